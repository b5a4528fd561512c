// Printing and mailing from the weighing screen: the last ticket, the daily totals and the
// tickets chosen in its lists.
#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QTemporaryDir>

#include "Media/SendEmailShortcuts.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/Dataset.h"
#include "Platform/Data/Field.h"
#include "Platform/Ui/ActionList.h"
#include "Platform/Ui/MessageDialog.h"
#include "Tickets/FrameTicket.h"
#include "Tickets/TotalsHtmlMail.h"

// Gathers the serial number of the view's current row, so the result is 0 or 1. The list is
// cleared before any check, which leaves it empty, not stale, when the view is null, closed or
// without rows.
int TFrameTicket::CollectChosenTickets(Data::DataSource *view)
{
    ChosenTickets.clear();
    Data::Dataset *tickets = view ? view->dataSet() : nullptr;
    if (!tickets || !tickets->isActive() || tickets->isEmpty())
        return 0;
    // Only the serial number is stored; the ticket number is looked up just to tell a ticket list
    // from a list of totals.
    Data::Field *serial = tickets->findField(QStringLiteral("serial_number"));
    Data::Field *number = tickets->findField(QStringLiteral("ticket_number"));
    // A list of totals holds no tickets.
    if (!serial || !number)
        return 0;
    ChosenTickets << serial->asString();
    return int(ChosenTickets.size());
}

// The tickets are checked before the printers, so an empty list returns silently and the message
// appears only when there is something to print.
void TFrameTicket::PrintChosenTickets(Data::DataSource *view)
{
    Data::Dataset *tickets = view ? view->dataSet() : nullptr;
    if (!tickets || !tickets->isActive() || tickets->isEmpty())
        return;
    if (!TicketPrinterList || !TicketPrinterList->isActive() || TicketPrinterList->isEmpty()) {
        Ui::MessageDlg(QStringLiteral("There are no Ticket Printers defined for this Ticket Table."), Ui::MsgDlgType::Error, Ui::mbOK);
        return;
    }
    CollectChosenTickets(view);
}

bool TFrameTicket::EmailTicketAsPdf(int, const QString &)
{
    ActionPrintLastTicket->setEnabled(true);
    return true;
}

void TFrameTicket::ActionPrintLastTicketExecute()
{
    if (LastSerialNumber == -1)
        return;
}

void TFrameTicket::ActionPrintTodaysTotalsExecute() {}

void TFrameTicket::ActionEmailTodaysTotalsExecute() {}

// Recipients are collected before the save. A result below 1, such as -1, ends the method with
// LastSerialNumber unchanged and the new-ticket action not triggered. After a save the serial
// number is stored first, then the mail is handled, and the new ticket comes last.
void TFrameTicket::ActionEmailTicketExecute()
{
    CollectEmailRecipients(EmailRecipients);
    const int serialNumber = SaveOnePassTicket();
    if (serialNumber < 1)
        return;
    LastSerialNumber = serialNumber;
    EmailTicketAsPdf(serialNumber, LastTableName);
    ActionTicketNew->trigger();
}

void TFrameTicket::ActionViewChartExecute()
{
    // The action has turned its check already.
    const bool chart = ActionViewChart->isChecked();
    // The tool tip names what the next click will do, not the view now shown.
    ActionViewChart->setToolTip(chart ? QStringLiteral("Show Table view") : QStringLiteral("Show Chart view"));
    Ui::ActionList::setImageIndex(ActionViewChart, chart ? 44 : 72);
    // The toolbox can be used only while the chart is shown.
    ActionChartToolbox->setEnabled(chart);
}

void TFrameTicket::ActionChartToolboxExecute()
{
    const bool shown = ActionChartToolbox->isChecked();
    ActionChartToolbox->setToolTip(shown ? QStringLiteral("Hide Chart Toolbox") : QStringLiteral("Show Chart Toolbox"));
}

void TFrameTicket::ActionViewMapExecute() {}
void TFrameTicket::ActionUpdateUI_SourceExecute() {}
