// The weighed-in (incomplete) ticket list of the weighing screen and its panel actions.
#include <QAction>
#include <QComboBox>

#include "Platform/Data/DataSource.h"
#include "Platform/Data/Dataset.h"
#include "Platform/Data/Field.h"
#include "Platform/Ui/LayoutControl.h"
#include "Tickets/FrameTicket.h"
#include "Tickets/WeighOutSettings.h"

namespace {

int incompleteTicketCount(const TFrameTicket &screen)
{
    const Data::Dataset *inbound = screen.DataSourceTicketInbound ? screen.DataSourceTicketInbound->dataSet() : nullptr;
    return inbound && inbound->isActive() ? inbound->recordCount() : 0;
}

// Two-pass weighing shows the list beside the inspector; without it only the inspector shows,
// with its own caption and border.
void arrangeLeftSide(TFrameTicket &screen)
{
    const bool inOut = screen.InOutWeighing;
    screen.dxLayoutGroupInbound->setVisible(inOut);
    screen.dxLayoutGroupInspector->setVisible(true);
    screen.dxLayoutGroupInspector->setCaptionVisible(!inOut);
    screen.dxLayoutGroupInspector->setShowBorder(!inOut);
    screen.dxLayoutItemWeighIn->setVisible(inOut);
    screen.dxLayoutGroupTicketInfo->setVisible(inOut);
}

} // namespace

void TFrameTicket::InitIncompleteTicketGrid()
{
    const int incomplete = incompleteTicketCount(*this);
    InOutWeighing = (WeighOutSettings && WeighOutSettings->GetAllowInOut()) || incomplete > 0;
    // The list itself is the standard grid frame, built here once that frame is part of the
    // program; until then the place keeps its label.
    arrangeLeftSide(*this);
}

Data::DataSource *TFrameTicket::IncompleteGridSource() const
{
    return nullptr;
}

QString TFrameTicket::GetLookupListTableName(QComboBox *lookup) const
{
    if (!lookup)
        return {};
    // A lookup over a list of ticket tables stands on the list's current row.
    if (auto *list = qobject_cast<Data::DataSource *>(lookup->property("listSource").value<QObject *>())) {
        Data::Dataset *tables = list->dataSet();
        Data::Field *name = tables && tables->isActive() && !tables->isEmpty() ? tables->findField(QStringLiteral("table_name")) : nullptr;
        return name ? name->asString() : QString();
    }
    return lookup->currentData().toString();
}

void TFrameTicket::DataSourceTicketInboundStateChange(Data::DataSource *source)
{
    Data::Dataset *inbound = source ? source->dataSet() : nullptr;
    if (!inbound) {
        ActionCompleteInboundTicket->setEnabled(false);
        return;
    }
    ActionCompleteInboundTicket->setEnabled(inbound->state() == Data::DatasetState::Browse && inbound->recordCount() > 0);
    if (inbound->state() == Data::DatasetState::Browse)
        FieldInboundTicketNumber = inbound->fieldByName(QStringLiteral("ticket_number"));
    else if (inbound->state() == Data::DatasetState::Inactive)
        FieldInboundTicketNumber = nullptr;
}

void TFrameTicket::ActionPrintInboundTicketsExecute()
{
    const QString tableName = GetLookupListTableName(cxLookupComboBoxTicketInboundTableName);
    if (tableName.isEmpty())
        return;
    if (TicketNumberList)
        TicketNumberList->locate(QStringLiteral("table_name"), tableName, Data::LocateOption::CaseInsensitive);
    if (TicketPrinterList && TicketPrinterList->isActive())
        TicketPrinterList->first();
    PrintChosenTickets(IncompleteGridSource());
}

// The list is not built until the grid frame is part of the program: nothing to expand or
// collapse.
void TFrameTicket::ActionIncompleteExpandAllExecute() {}
void TFrameTicket::ActionIncompleteCollapseAllExecute() {}
