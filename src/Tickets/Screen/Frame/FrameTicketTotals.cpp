// Printing and mailing from the weighing screen: the last ticket, the daily totals, the tickets
// chosen in its lists and the saved ticket as PDF files.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "Database/DMDatabase.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Mail/Data/DMSendMail.h"
#include "Mail/Data/MailCompose.h"
#include "Mail/Screens/FormSendEmail.h"
#include "Mail/Screens/SendEmailShortcuts.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Print/ComponentPrinter.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridChartView.h"
#include "Platform/Ui/Grid/GridExporter.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Reports/PdfFileNameFormat.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Data/Dialogs/CashSaleDialog.h"
#include "Tickets/Data/Writing/TicketSerialByUuid.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/ModuleParts/TicketPrinterRow.h"
#include "Tickets/Screen/Shared/TotalsHtmlMail.h"

namespace Row = TicketPrinterRow;

namespace {

const QString DefaultMailPdfName = QStringLiteral("Ticket %ld.pdf");

// The grid view whose data source it is, among the views of the daily totals.
Ui::GridTableView *viewOf(Ui::Grid *grid, Data::DataSource *source)
{
    for (int level = 0; level < grid->levelCount(); ++level)
        if (auto *view = qobject_cast<Ui::GridTableView *>(grid->levelView(level)); view && source && view->dataSource() == source)
            return view;
    return nullptr;
}

// The register's current row holds the table, or is moved to it (letter case ignored).
void locateTicketTable(Data::Dataset *tables, const QString &tableName)
{
    if (!tables || !tables->isActive() || tableName.isEmpty())
        return;
    if (Row::Text(tables, "table_name").compare(tableName, Qt::CaseInsensitive) != 0)
        tables->locate(QStringLiteral("table_name"), tableName, Data::LocateOption::CaseInsensitive);
}

void firstRow(Data::Dataset *rows)
{
    if (rows && rows->isActive())
        rows->first();
}

} // namespace

int TFrameTicket::CollectChosenTickets(Data::DataSource *view)
{
    ChosenTickets.clear();
    Data::Dataset *tickets = view ? view->dataSet() : nullptr;
    if (!tickets || !tickets->isActive() || tickets->isEmpty())
        return 0;
    Data::Field *serial = tickets->findField(QStringLiteral("serial_number"));
    Data::Field *number = tickets->findField(QStringLiteral("ticket_number"));
    // A list of totals holds no tickets.
    if (!serial || !number)
        return 0;
    Ui::GridTableView *grid = viewOf(cxGridTotalsByDate, view);
    if (!grid && IncompleteGrid && IncompleteGridSource() == view)
        grid = IncompleteGrid->cxGridFrameQGridDBTableView1;
    const QList<int> selected = grid ? grid->selectedRecordIndexes() : QList<int>();
    if (selected.isEmpty()) {
        ChosenTickets << serial->asString();
        return int(ChosenTickets.size());
    }
    for (int record : selected)
        ChosenTickets << tickets->valueAt(record, serial).toString();
    ChosenTickets.sort(Qt::CaseInsensitive);
    return int(ChosenTickets.size());
}

void TFrameTicket::PrintChosenTickets(Data::DataSource *view)
{
    Data::Dataset *tickets = view ? view->dataSet() : nullptr;
    if (!tickets || !tickets->isActive() || tickets->isEmpty())
        return;
    if (!TicketPrinterList || !TicketPrinterList->isActive() || TicketPrinterList->isEmpty()) {
        Ui::MessageDlg(QStringLiteral("There are no Ticket Printers defined for this Ticket Table."), Ui::MsgDlgType::Error, Ui::mbOK);
        return;
    }
    if (!FDMTicketsPrint)
        return;
    TDMReportCustomTicket *report = FDMTicketsPrint->DMReportCustomTicket;
    report->SetReprint(true);
    CollectChosenTickets(view);
    try {
        FDMTicketsPrint->PrintTickets(ChosenTickets);
    } catch (...) {
        report->SetReprint(false);
        throw;
    }
    report->SetReprint(false);
}

QString TFrameTicket::writeMailPdf(int serialNumber, const QString &tableName, int ticketNumber)
{
    const Data::Dataset *rows = TicketPrinterList;
    const QString format = Row::Text(rows, "pdf_file_name_format");
    const QString name = WithPdfExtension(FormatPdfFileName(format.isEmpty() ? DefaultMailPdfName : format, ticketNumber));
    // Without a folder of its own, or one that cannot be made, the PDF goes to the user data
    // folder as the other PDFs do (never the program's working folder).
    QString folder = Row::Text(rows, "pdf_folder");
    if (folder.isEmpty() || !(QFileInfo(folder).isDir() || QDir().mkpath(folder)))
        folder = TDMFolderUtils().GetUserDataFolder();
    const QString path = QDir(folder).filePath(name);
    TDMReportCustomTicket *report = FDMTicketsPrint->DMReportCustomTicket;
    report->SetPrinterName(Row::Text(rows, "printer_name"));
    report->LoadTicketFormat(Row::LayoutPath(rows));
    report->SetShowPrintDialog(false);
    report->SelectTicket(tableName, serialNumber);
    report->SetPDFFileName(path);
    report->frxPDFExport1->OpenAfterExport = Row::Flag(rows, "pdf_open");
    report->frxPDFExport1->Info.subject = QFileInfo(name).completeBaseName();
    report->frxPDFExport1->Info.title = report->frxPDFExport1->Info.subject;
    // Written afresh for every mail, replacing a file of the same name only when the new one is
    // whole: a file left from an earlier ticket of that number never goes out in its place.
    if (!report->ExportPDF())
        return {};
    const QString written = report->GetPDFFileName();
    return QFileInfo(written).isFile() ? written : QString();
}

bool TFrameTicket::EmailTicketAsPdf(int serialNumber, const QString &tableName)
{
    ShowCashSaleDialog(tableName, serialNumber, false);
    const int ticketNumber = GetTicketNumberBySerial(DMDatabase ? DMDatabase->GetConnection() : nullptr, tableName, serialNumber);
    locateTicketTable(TicketNumberList, tableName);
    firstRow(TicketPrinterList);
    QStringList paths;
    bool allWritten = true;
    if (TicketPrinterList && TicketPrinterList->isActive() && FDMTicketsPrint) {
        for (int visited = 0; visited < TicketPrinterList->recordCount(); ++visited, TicketPrinterList->next()) {
            if (!Row::Flag(TicketPrinterList, "pdf_email") && TicketPrinterList->recordCount() != 1)
                continue;
            const QString path = writeMailPdf(serialNumber, tableName, ticketNumber);
            if (path.isEmpty())
                allWritten = false;
            else
                paths << path;
        }
    }
    const TDMEmailSettings settings;
    // A ticket whose PDF could not be written (the export has said why) is not mailed in part.
    if (!paths.isEmpty() && allWritten && settings.IsEmailEnabled()) {
        TDMSendMail mail(this);
        mail.GetRecipients() = EmailRecipients;
        mail.Subject = QStringLiteral("%1 %2%3%4")
                           .arg(Row::Text(TicketNumberList, "label"), Row::Text(TicketNumberList, "prefix"),
                                Row::Text(TicketNumberList, "prefix_seperator"))
                           .arg(ticketNumber);
        mail.GetPlainText() = QStringList{mail.Subject};
        for (const QString &path : paths)
            mail.AddAttachment(path);
        if (mail.ActionSendUsingDefaultClient->isEnabled()) {
            mail.ActionSendUsingDefaultClient->trigger();
        } else {
            std::unique_ptr<TFormSendEmail> dialog(Ui::Create<TFormSendEmail>(this, &mail));
            dialog->ExecSending([&mail] { SendComposedEmail(mail); });
        }
    }
    ActionPrintLastTicket->setEnabled(true);
    return true;
}

void TFrameTicket::ActionPrintLastTicketExecute()
{
    if (LastSerialNumber == -1 || !FDMTicketsPrint)
        return;
    TDMReportCustomTicket *report = FDMTicketsPrint->DMReportCustomTicket;
    report->SetReprint(true);
    try {
        FDMTicketsPrint->ReprintTicket(LastSerialNumber, LastTableName, 2);
    } catch (...) {
        report->SetReprint(false);
        throw;
    }
    report->SetReprint(false);
}

void TFrameTicket::ActionPrintTodaysTotalsExecute()
{
    if (cxGridTotalsByDate->activeView() != cxGridTotalsByDateDBTableView5) {
        PopupMenuItemPrintGridClick();
        return;
    }
    PopupMenuItemPrintTicketClick();
}

void TFrameTicket::PopupMenuItemPrintGridClick()
{
    // The preview opens on the link's page set-up: landscape Letter with its margins.
    if (dxComponentPrinter1->currentLink())
        dxComponentPrinter1->preview(this);
}

void TFrameTicket::PopupMenuItemPrintTicketClick()
{
    // The register and printers are moved to the panel's table first, so that the tickets are
    // printed on the printers of the table the list shows.
    const QString tableName = GetLookupListTableName(cxLookupComboBoxDailyTotalsTableName);
    if (tableName.isEmpty())
        return;
    locateTicketTable(TicketNumberList, tableName);
    if (!TicketNumberList || Row::Text(TicketNumberList, "table_name").compare(tableName, Qt::CaseInsensitive) != 0)
        return;
    firstRow(TicketPrinterList);
    PrintChosenTickets(activeTotalsSource());
}

void TFrameTicket::ActionEmailTodaysTotalsExecute()
{
    if (cxGridTotalsByDate->activeView() == cxGridTotalsByDateDBTableView5) {
        PopupMenuItemEmailTicketClick();
        return;
    }
    emailTotalsGrid();
}

void TFrameTicket::PopupMenuItemEmailGridClick()
{
    emailTotalsGrid();
}

void TFrameTicket::PopupMenuItemEmailTicketClick()
{
    // The settings as they are when Email is pressed: another copy of the program may have
    // switched mail off since this screen greyed or offered its button.
    if (!TDMSendMail(this).SetUpOrTold())
        return;
    // The mailed tickets must be the list's: the register is moved to the list's table, and
    // nothing is mailed when that table is not registered.
    const QString tableName = GetLookupListTableName(cxLookupComboBoxDailyTotalsTableName);
    locateTicketTable(TicketNumberList, tableName);
    if (tableName.isEmpty() || !TicketNumberList || Row::Text(TicketNumberList, "table_name").compare(tableName, Qt::CaseInsensitive) != 0)
        return;
    CollectChosenTickets(cxGridTotalsByDateDBTableView5->dataSource());
    if (FDMTicketsPrint)
        FDMTicketsPrint->EmailTicketsAsPDF(ChosenTickets);
}

// The active level as an HTML page in a folder of its own that goes with the mail, so that no
// file or picture folder of the user's is written over or removed.
void TFrameTicket::emailTotalsGrid()
{
    if (!TDMSendMail(this).SetUpOrTold())
        return;
    QWidget *active = cxGridTotalsByDate->activeView();
    auto *view = qobject_cast<Ui::GridTableView *>(active);
    if (!view)
        view = cxGridTotalsByDateDBTableView1;
    ApplyGridBestFit(view);
    const QTemporaryDir folder;
    if (!folder.isValid())
        throw VdError(QStringLiteral("The daily totals cannot be mailed: no temporary folder can be made."));
    // Named as the level's data is: its caption, else what the level shows.
    Data::Dataset *rows = view->dataSet();
    QString base = rows ? rows->property("Tag").toString() : QString();
    for (int level = 0; base.isEmpty() && level < cxGridTotalsByDate->levelCount(); ++level)
        if (cxGridTotalsByDate->levelView(level) == view)
            base = cxGridTotalsByDate->levelName(level);
    if (base.isEmpty())
        base = QStringLiteral("Daily Totals");
    const QString page = folder.filePath(base + QStringLiteral(".html"));
    Ui::WriteGridHtml(Ui::CollectGridExportTable(view, false), page, base);
    TotalsHtmlMail::Send(page, cxDateEditDailyTotalsFilterDate->text(),
                         [](const QString &html, const QString &subject, const QStringList *pictures) { SendHtmlFileAsEmail(html, subject, pictures); });
}

void TFrameTicket::ActionEmailTicketExecute()
{
    CollectEmailRecipients(EmailRecipients);
    const int serialNumber = SaveOnePassTicket();
    if (serialNumber < 1)
        return;
    LastSerialNumber = serialNumber;
    EmailTicketAsPdf(serialNumber, LastTableName);
    ApplyGridBestFit(cxGridTotalsByDate->activeView());
    ActionTicketNew->trigger();
}

void TFrameTicket::ActionViewChartExecute()
{
    // The action has turned its check already; the grouping's arrangement names the button.
    ActionChartToolbox->setEnabled(ActionViewChart->isChecked());
    cxComboBoxDailyTotalsGroupByNamePropertiesChange();
}

void TFrameTicket::ActionChartToolboxExecute()
{
    const bool shown = ActionChartToolbox->isChecked();
    ActionChartToolbox->setToolTip(shown ? QStringLiteral("Hide Chart Toolbox") : QStringLiteral("Show Chart Toolbox"));
    cxGridTotalsByDateDBChartView1->setToolbox(shown, shown, shown ? Ui::GridChartView::DataLevelsInfo::Always : Ui::GridChartView::DataLevelsInfo::Never);
}
