// The weighed-in (incomplete) ticket list of the weighing screen and its panel actions.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>

#include "Database/FirstListReads.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Grids/InitQGridTickets.h"
#include "Grids/QGridHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

int incompleteTicketCount(const TFrameTicket &screen)
{
    const Data::Dataset *inbound = screen.DataSourceTicketInbound ? screen.DataSourceTicketInbound->dataSet() : nullptr;
    return inbound && inbound->isActive() ? inbound->recordCount() : 0;
}

// Two-pass weighing shows the list on a page beside the inspector's; without it only the
// inspector shows, with its own caption and border.
void arrangeLeftSide(TFrameTicket &screen)
{
    const bool inOut = screen.InOutWeighing;
    screen.dxLayoutGroupInspectorInbound->setTabbed(inOut);
    if (inOut)
        screen.dxLayoutGroupInspectorInbound->setItemIndex(0);
    screen.dxLayoutGroupInbound->setVisible(inOut);
    screen.dxLayoutGroupInspector->setVisible(true);
    screen.dxLayoutGroupInspector->setCaptionVisible(!inOut);
    screen.dxLayoutGroupInspector->setShowBorder(!inOut);
    screen.dxLayoutItemWeighIn->setVisible(inOut);
    screen.dxLayoutGroupTicketInfo->setVisible(inOut);
}

// The state mark of a weighed-in ticket: three traffic lights on `parent_serial_number`.
void addStateMark(TFrameQGrid &grid)
{
    Ui::GridTableView *view = grid.cxGridFrameQGridDBTableView1;
    Ui::GridBatchUpdate update(view);
    view->clearConditionalFormatting();
    Ui::GridColumn *state = view->findColumnByFieldName(QStringLiteral("parent_serial_number"));
    Ui::GridIconSetRule *rule = state ? grid.AddIconSetRule(int(view->columns().indexOf(state))) : nullptr;
    if (!rule)
        return;
    rule->presetName = QStringLiteral("3TrafficLights1");
    rule->stops.clear();
    for (double stop : {-1.0, -4.0, -2.0})
        rule->stops.append({stop, Ui::IconSetStopValueType::Value, true});
}

// Entering and leaving the list as a whole: moving between its own parts is neither.
void watchGridFocus(TFrameTicket &screen, TFrameQGrid *grid)
{
    QObject::connect(qApp, &QApplication::focusChanged, grid, [&screen, grid](QWidget *old, QWidget *now) {
        const bool wasIn = old && grid->isAncestorOf(old);
        const bool isIn = now && grid->isAncestorOf(now);
        if (isIn && !wasIn)
            screen.IncompleteGridEnter();
        else if (wasIn && !isIn)
            screen.IncompleteGridExit();
    });
}

} // namespace

void TFrameTicket::InitIncompleteTicketGrid()
{
    const int incomplete = incompleteTicketCount(*this);
    InOutWeighing = (WeighOutSettings && WeighOutSettings->GetAllowInOut()) || incomplete > 0;
    const Data::Query *inbound = FDMTicketsPrint ? FDMTicketsPrint->QueryTicketInbound : nullptr;
    InOutWeighingAwaitsTheList = !InOutWeighing && inbound && TFirstListReads::LeftClosed(*inbound);
    if (InOutWeighing)
        buildIncompleteGrid();
    arrangeLeftSide(*this);
    // A list left collapsed opens again when tickets wait in it.
    if (InOutWeighing && !dxLayoutGroupInbound->isExpanded() && incomplete > 0)
        dxLayoutGroupInbound->setExpanded(true);
}

void TFrameTicket::buildIncompleteGrid()
{
    const QString settingsName = LabelIncompleteGridPlace->text();
    if (dxLayoutItemIncompleteGrid->control() == LabelIncompleteGridPlace)
        dxLayoutItemIncompleteGrid->replaceControl(nullptr);
    LabelIncompleteGridPlace->hide();
    delete IncompleteGrid;
    IncompleteGrid = new TFrameQGrid(this, settingsName);
    IncompleteGrid->setObjectName(QStringLiteral("IncompleteGrid"));
    // Its navigator asks for more width than the list has beside the ticket.
    IncompleteGrid->setMinimumWidth(320);
    IncompleteGrid->SetSettingsFolder(QDir(TDMFolderUtils().GetLayoutFolder()).filePath(settingsName));
    IncompleteGrid->SetLayoutFileName(settingsName + QStringLiteral("_grid.ini"));
    IncompleteGrid->SetPrintFileName(settingsName + QStringLiteral("_print.bin"));
    Ui::GridTableView *view = IncompleteGrid->cxGridFrameQGridDBTableView1;
    dxLayoutItemIncompleteGrid->replaceControl(IncompleteGrid);
    view->setNavigatorVisible(true);
    IncompleteGrid->HideCustomNavigatorButtons();
    watchGridFocus(*this, IncompleteGrid);
    InitQGridTicket(IncompleteGrid->cxGridFrameQGrid, view, FDMTicketsPrint, QStringLiteral("DataSourceTicketInbound"));
    // Deleting a row deletes the weighed-in ticket through the list's query.
    view->options.deleting = true;
    view->options.groupByBox = false;
    view->optionsChanged();
    view->navigator()->setConfirmDelete(GridConfirmDeleteSetting());
    // Its columns fit their captions and the tickets waiting ("Last Modified" with its time), and
    // again as trucks weigh in and out; a layout the site saved keeps its own widths.
    KeepGridColumnsFitted(view, IncompleteGrid->LayoutFileName());
    IncompleteGrid->RestoreLayout();
    addStateMark(*IncompleteGrid);
}

Data::DataSource *TFrameTicket::IncompleteGridSource() const
{
    return IncompleteGrid ? IncompleteGrid->cxGridFrameQGridDBTableView1->dataSource() : nullptr;
}

void TFrameTicket::cxLookupComboBoxTicketInboundTableNamePropertiesChange()
{
    TFirstListReads reads;
    openInboundList(reads);
}

void TFrameTicket::openInboundList(TFirstListReads &reads)
{
    const QString tableName = GetLookupListTableName(cxLookupComboBoxTicketInboundTableName);
    if (tableName.isEmpty() || !FDMTicketsPrint)
        return;
    Data::Query *inbound = FDMTicketsPrint->QueryTicketInbound;
    inbound->close();
    inbound->macroByName(QStringLiteral("table_name")).setAsIdentifier(tableName);
    reads.Open(*inbound, QStringLiteral("Reading the weighed-in tickets..."));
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

int TFrameTicket::LoadedInboundSerial() const
{
    const Data::Dataset *pad = FieldTare ? FieldTare->dataSet() : nullptr;
    const Data::Field *serial = pad && pad->isActive() ? pad->findField(QStringLiteral("serial_number")) : nullptr;
    return serial && !serial->isNull() ? serial->asInteger() : 0;
}

void TFrameTicket::DataSourceTicketInboundStateChange(Data::DataSource *source)
{
    Data::Dataset *inbound = source ? source->dataSet() : nullptr;
    if (!inbound) {
        ActionCompleteInboundTicket->setEnabled(false);
        return;
    }
    // A weigh-in on the screen can still be completed when the list let it go after another
    // computer's change: the completion then tells what happened to it.
    ActionCompleteInboundTicket->setEnabled(inbound->state() == Data::DatasetState::Browse && (inbound->recordCount() > 0 || LoadedInboundSerial() > 0));
    if (inbound->state() == Data::DatasetState::Browse)
        FieldInboundTicketNumber = inbound->fieldByName(QStringLiteral("ticket_number"));
    // First read after the screen opened without it: tickets waiting there offer two-pass
    // weighing as they would have at the opening. Arranged once the open is over.
    if (InOutWeighingAwaitsTheList && inbound->state() == Data::DatasetState::Browse) {
        InOutWeighingAwaitsTheList = false;
        if (inbound->recordCount() > 0)
            QMetaObject::invokeMethod(this, [this] { InitIncompleteTicketGrid(); }, Qt::QueuedConnection);
    }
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

// Without the list (no two-pass weighing) there is nothing to expand or collapse.
void TFrameTicket::ActionIncompleteExpandAllExecute()
{
    if (IncompleteGrid)
        IncompleteGrid->GridExpandAll->trigger();
}

void TFrameTicket::ActionIncompleteCollapseAllExecute()
{
    if (IncompleteGrid)
        IncompleteGrid->GridCollapseAll->trigger();
}
