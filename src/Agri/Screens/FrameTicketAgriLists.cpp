// The lists of the agricultural weighing screen: the trucks weighed in, the RZV6000 terminal's
// transactions, the ticket tables (default table and "By Number" menu), today's totals with the
// ticket list of the chosen table, and the container total that is trailer 1's tare.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <memory>

#include "Database/DMDatabase.h"
#include "Database/FirstListReads.h"
#include "Database/ModuleEventWindow.h"
#include "Database/Lookups/CompanyLookup.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Grids/InitQGridTickets.h"
#include "Grids/QGridHelpers.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Ui/DataControls/LookupNames.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Dataset/OpenCells.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/FocusWatch.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "Tickets/Data/DMWeighedIn.h"
#include "Tickets/Data/Reactions/TicketMessages.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Shared/ContainerGrid.h"
#include "Tickets/Screen/Shared/TransOutList.h"
#include "Tickets/Screen/Shared/WeighingControls.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace {

const QString TodaysTicketsClause =
    QStringLiteral("WHERE { fn CONVERT(\"t1\".\"ticket_date_date\", DATE) } = { fn CONVERT({ fn CURDATE() }, DATE) }");

Data::Dataset *datasetOf(const Data::DataSource *source)
{
    return source ? source->dataSet() : nullptr;
}

// Fills a ticket-table combo from the register: the table name as data, its description shown.
void fillTableCombo(QComboBox *combo, Data::Dataset *tables)
{
    const QSignalBlocker quiet(combo);
    combo->clear();
    TicketTableFamily::AddTablesTo(combo, tables);
}

// The weighed-in list's columns as the operator reads them; the row's keys stay out of view.
void labelWeighedInColumns(Data::Dataset *list)
{
    static const QHash<QString, QString> captions = {
        {QStringLiteral("truck_id"), QStringLiteral("Truck ID")},     {QStringLiteral("tare"), QStringLiteral("Tare")},
        {QStringLiteral("trailer_1"), QStringLiteral("Trailer 1")},   {QStringLiteral("trailer_2"), QStringLiteral("Trailer 2")},
        {QStringLiteral("trailer_1_tare"), QStringLiteral("Trailer 1 Tare")}, {QStringLiteral("trailer_2_tare"), QStringLiteral("Trailer 2 Tare")},
        {QStringLiteral("weight_in"), QStringLiteral("Weight In")},   {QStringLiteral("is_manual"), QStringLiteral("Manual")},
        {QStringLiteral("time_in"), QStringLiteral("Time In")},       {QStringLiteral("customer_id"), QStringLiteral("Customer")},
        {QStringLiteral("contract_id"), QStringLiteral("Order")},     {QStringLiteral("item"), QStringLiteral("Item")},
        {QStringLiteral("material_code"), QStringLiteral("Material")}, {QStringLiteral("ticket_table"), QStringLiteral("Ticket Table")},
        {QStringLiteral("moisture"), QStringLiteral("Moisture (%)")}, {QStringLiteral("note"), QStringLiteral("Note")},
    };
    for (Data::Field *field : list->fields()) {
        const QString name = field->fieldName().toLower();
        if (captions.contains(name))
            field->setDisplayLabel(captions.value(name));
        else if (name == QLatin1String("row_id") || name == QLatin1String("ml_uuid") || name == QLatin1String("container_data"))
            field->setVisible(false);
        else if (field->displayLabel() == field->fieldName()) {
            // Other columns read as words: "placed_at" as "Placed At".
            QStringList words = name.split(QLatin1Char('_'), Qt::SkipEmptyParts);
            for (QString &word : words)
                word = word == QLatin1String("id") ? QStringLiteral("ID") : word.left(1).toUpper() + word.mid(1);
            field->setDisplayLabel(words.join(QLatin1Char(' ')));
        }
    }
}

// The row of the combo whose table is the name, matched without regard to case; -1 when none.
int tableRow(const QComboBox *combo, const QString &tableName)
{
    for (int row = 0; row < combo->count(); ++row)
        if (combo->itemData(row).toString().compare(tableName, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

} // namespace

void TFrameTicketAgri::buildWeighedInList()
{
    FDMWeighedIn = std::make_unique<TDMWeighedIn>(nullptr);
    const bool opened = openWeighedInList(TFirstListReads());
    _DataSourceWeighedIn->setDataSet(FDMWeighedIn->QueryWeighedIn);
    connect(_DataSourceWeighedIn, &Data::DataSource::stateChange, this, [this] { readWeighedInListIfOwed(); });

    const QString settingsName = cxLabelFFrameQGridWeighedIn->text();
    if (dxLayoutItemFFrameQGridWeighedIn->control() == cxLabelFFrameQGridWeighedIn)
        dxLayoutItemFFrameQGridWeighedIn->replaceControl(nullptr);
    cxLabelFFrameQGridWeighedIn->hide();
    WeighedInGrid = new TFrameQGrid(this, settingsName);
    WeighedInGrid->setObjectName(QStringLiteral("WeighedInGrid"));
    WeighedInGrid->setMinimumHeight(WeighedInListHeight);
    WeighedInGrid->setMinimumWidth(320);
    WeighedInGrid->SetSettingsFolder(QDir(TDMFolderUtils().GetLayoutFolder()).filePath(settingsName));
    WeighedInGrid->SetLayoutFileName(settingsName + QStringLiteral("_grid.ini"));
    WeighedInGrid->SetPrintFileName(settingsName + QStringLiteral("_print.bin"));
    Ui::GridTableView *view = WeighedInGrid->cxGridFrameQGridDBTableView1;
    view->options.deleting = true;
    view->options.groupByBox = false;
    view->optionsChanged();
    view->navigator()->setConfirmDelete(GridConfirmDeleteSetting());
    dxLayoutItemFFrameQGridWeighedIn->replaceControl(WeighedInGrid);
    dxLayoutItemFFrameQGridWeighedIn->setVisible(true);
    view->setNavigatorVisible(true);
    connect(view->navigator(), &Ui::DBNavigator::buttonsButtonClick, this,
            [this](int index, bool *done) {
                bool handled = *done;
                WeighedInNavigatorButtonClick(index, handled);
                *done = handled;
            });
    WeighedInGrid->HideCustomNavigatorButtons();
    // Entering the list as a whole (not moving within it) re-reads it; a list that cannot be read
    // (the connection lost) is told, not raised through the toolkit's focus code.
    Ui::WatchFocusOf(WeighedInGrid, [this] { WeighedInGridEnter(); }, {});
    WeighedInGrid->SetDataSource(FDMWeighedIn->DataSourceWeighedIn);
    if (opened)
        makeWeighedInColumns();
}

// The loads' first read, with the columns made from its fields once the grid is there: a table
// another computer holds keeps the window answering for the lock wait at most; the operator is
// then told, the screen opens without the loads, and the list is read by this again once the
// table is free (or as the operator comes into it, or with the next event).
bool TFrameTicketAgri::openWeighedInList(TFirstListReads &&reads)
{
    const QPointer<TFrameTicketAgri> self(this);
    const bool opened = reads.Open(*FDMWeighedIn->QueryWeighedIn, QStringLiteral("Reading the weighed-in loads..."), [self] {
        if (self && self->FDMWeighedIn)
            self->openWeighedInList(TFirstListReads(TFirstListReads::Held::Quiet));
    });
    if (opened && WeighedInGrid)
        makeWeighedInColumns();
    return opened;
}

// The columns come from the list's fields: made once it was first read.
void TFrameTicketAgri::makeWeighedInColumns()
{
    Ui::GridTableView *view = WeighedInGrid->cxGridFrameQGridDBTableView1;
    labelWeighedInColumns(FDMWeighedIn->QueryWeighedIn);
    CreateColumnsFromFields(view, FDMWeighedIn->DataSourceWeighedIn);
    view->options.groupByBox = false;
    view->options.deleting = true;
    view->optionsChanged();
    // The loads' trucks, trailers and customers whole, again as trucks weigh in and out.
    KeepGridColumnsFitted(view, WeighedInGrid->LayoutFileName());
    WeighedInGrid->RestoreLayout();
}

void TFrameTicketAgri::WeighedInNavigatorButtonClick(int button, bool &handled)
{
    // The standard buttons keep their standard work.
    Q_UNUSED(button);
    Q_UNUSED(handled);
}

void TFrameTicketAgri::WeighedInGridEnter()
{
    Data::Dataset *list = FDMWeighedIn ? FDMWeighedIn->QueryWeighedIn : nullptr;
    // Read again first, beside the window: a truck another computer weighed in counts, and a
    // table another computer holds just then keeps the window answering until the lock wait
    // ends. Not while a load of the list is being changed or goes in beside the window: its
    // change would be lost, and the save reads the list again itself.
    const bool changing = list && (list->state() != Data::DatasetState::Browse || list->updatesPending());
    if (list && list->isActive() && !changing)
        FDMWeighedIn->ReadListAgain();
    else if (list && !list->isActive())
        openWeighedInList(TFirstListReads());
    ActionPrintWeighedInTicket->setEnabled(list && list->isActive() && !list->isEmpty());
    // The row the list stands on is the load the operator came for.
    if (ActionPrintWeighedInTicket->isEnabled())
        _DataSourceWeighedInDataChange(nullptr);
}

// As on the other weighing screens, the lists follow what other computers store through the
// database's events: the weighed-in table's for the loads (a truck weighed in, its load changed,
// weighed out), the ticket tables' for the day's tickets (of any day: the list may show another).
void TFrameTicketAgri::followOtherComputers()
{
    using namespace TicketMessages;
    const TEventNameList names = {
        {QStringLiteral("AddWeighedIn"), WM_ADD_WEIGHED_IN},
        {QStringLiteral("UpdateWeighedIn"), WM_UPDATE_WEIGHED_IN},
        {QStringLiteral("DeleteWeighedIn"), WM_DELETE_WEIGHED_IN},
        {QStringLiteral("AddTicketCurrentDate"), WM_ADD_TICKET_CURRENT_DATE},
        {QStringLiteral("UpdateTicketCurrentDate"), WM_UPDATE_TICKET_CURRENT_DATE},
        {QStringLiteral("DeleteTicketCurrentDate"), WM_DELETE_TICKET_CURRENT_DATE},
        {QStringLiteral("AddTicket"), WM_ADD_TICKET},
        {QStringLiteral("UpdateTicket"), WM_UPDATE_TICKET},
        {QStringLiteral("DeleteTicket"), WM_DELETE_TICKET},
    };
    FListEvents = std::make_unique<TModuleEventWindow>(*this, QStringLiteral("TicketsAgriEventWindow"), names,
                                                       [this](Sys::WindowMessage &message) { ListsChangedElsewhere(message.msg); });
    if (FDMWeighedIn)
        FDMWeighedIn->ReadOnTheTablesEvents();
}

void TFrameTicketAgri::ListsChangedElsewhere(quint32 message)
{
    using namespace TicketMessages;
    if (message == WM_ADD_WEIGHED_IN || message == WM_UPDATE_WEIGHED_IN || message == WM_DELETE_WEIGHED_IN)
        readWeighedInListAgain();
    else if (FDMTicketsAgriPrint)
        FDMTicketsAgriPrint->ReadTicketsAgain();
}

void TFrameTicketAgri::readWeighedInListAgain()
{
    Data::Query *list = FDMWeighedIn ? FDMWeighedIn->QueryWeighedIn : nullptr;
    if (!list)
        return;
    // Opened without, its table held then: read now with its columns, without a word.
    if (TFirstListReads::LeftClosed(*list)) {
        openWeighedInList(TFirstListReads(TFirstListReads::Held::Quiet));
        return;
    }
    if (!list->isActive())
        return;
    // What is typed in a cell reaches the load only as the cell closes: a read now would drop it.
    // A load being changed or going in would lose its change: the list is read once it is in.
    if (!Data::ReadAgainWhenFree({list}, this, [this] { readWeighedInListAgain(); })) {
        FWeighedInReadOwed = true;
        return;
    }
    FWeighedInReadOwed = false;
    // The load the operator chose to weigh out stays chosen, untouched by the read; one another
    // computer weighed out meanwhile is chosen again, not a neighbour taken in its place.
    const Data::Field *key = list->findField(QStringLiteral("row_id"));
    const QVariant chosen = key && !list->isEmpty() ? key->value() : QVariant();
    {
        const QScopedValueRollback quiet(FillingInspector, true);
        FDMWeighedIn->ReadListAgain();
    }
    key = list->isActive() ? list->findField(QStringLiteral("row_id")) : nullptr;
    if (ActionPrintWeighedInTicket->isEnabled() && (!key || list->isEmpty() || !Data::SameValue(key->value(), chosen)))
        ActionPrintWeighedInTicket->setEnabled(false);
}

void TFrameTicketAgri::readWeighedInListIfOwed()
{
    const Data::Query *list = FDMWeighedIn ? FDMWeighedIn->QueryWeighedIn : nullptr;
    // Right after a post the load is not applied yet: the event its store raises reads the list.
    if (FWeighedInReadOwed && list && list->state() == Data::DatasetState::Browse && !list->updatesPending())
        readWeighedInListAgain();
}

void TFrameTicketAgri::buildTransOutList()
{
    const TransOutList list =
        BuildTransOutList(this, FWeighOutSettings->RZVFServerFolder, dxLayoutGroupTransOut, dxLayoutItemFFrameQGridTransOut, cxLabelFFrameQGridTransOut);
    FolderMonitor = list.monitor;
    TransOutGrid = list.grid;
    dxLayoutSplitterItemTransOut->setVisible(TransOutGrid != nullptr);
}

void TFrameTicketAgri::buildByNumberMenu()
{
    dxBarSubItemTicketTable->clear();
    ByNumberButtons.clear();
    Data::Dataset *tables = TicketNumberList;
    if (!tables || !tables->isActive() || !RegisterTableName)
        return;
    const Data::Field *description = tables->findField(QStringLiteral("description"));
    for (int row = 0; row < tables->recordCount(); ++row) {
        const QString table = tables->valueAt(row, RegisterTableName).toString();
        QAction *button = dxBarSubItemTicketTable->addAction((description ? tables->valueAt(row, description).toString() : table) + QStringLiteral("..."));
        button->setToolTip(table);
        // The action finds the table by the hint of the button clicked.
        connect(button, &QAction::triggered, this, [this, button] {
            ActionPrintTicketByNumber->setData(button->toolTip());
            ActionPrintTicketByNumber->trigger();
        });
        ByNumberButtons.append(button);
    }
    tables->first();
}

void TFrameTicketAgri::selectDefaultTicketTable()
{
    const QString wanted = FWeighOutSettings->DefaultTicketTable;
    if (TicketNumberList && TicketNumberList->isActive() && RegisterTableName && RegisterTableName->asString() != wanted)
        TicketNumberList->locate(QStringLiteral("table_name"), wanted, Data::LocateOption::CaseInsensitive);
    fillTableCombo(cxLookupComboBoxDailyTotalsTableName, TicketNumberList);
    Data::Dataset *lookupTables = DMLookupTables ? DMLookupTables->FDMemTableTicketNumber : nullptr;
    fillTableCombo(cxLookupComboBoxTicketTable, lookupTables ? lookupTables : TicketNumberList);
    {
        const QSignalBlocker quiet(cxLookupComboBoxDailyTotalsTableName);
        cxLookupComboBoxDailyTotalsTableName->setCurrentIndex(tableRow(cxLookupComboBoxDailyTotalsTableName, wanted));
    }
    if (lookupTables && lookupTables->isActive())
        lookupTables->locate(QStringLiteral("table_name"), wanted, Data::LocateOption::CaseInsensitive);
    // The combo takes the default as its value even where no row has it.
    const int row = tableRow(cxLookupComboBoxTicketTable, wanted);
    cxLookupComboBoxTicketTable->setEditable(row < 0);
    if (row >= 0)
        cxLookupComboBoxTicketTable->setCurrentIndex(row);
    else
        cxLookupComboBoxTicketTable->setEditText(wanted);
}

void TFrameTicketAgri::bindTicketControls()
{
    TDMTicketsAgriPrint *dm = FDMTicketsAgriPrint.get();
    TTicketOrderLists *order = dm->DMOrder.get();
    const auto orderList = [order](QPointer<Data::DataSource> TTicketOrderLists::*member) { return order ? datasetOf(order->*member) : nullptr; };
    struct Lookup {
        QComboBox *combo;
        const char *field;
        Ui::EditRepositoryItem *item;
        Data::Dataset *list;
        const char *key;
    };
    const Lookup lookups[] = {
        {cxDBLookupComboBoxTruckID, "truck_id", dm->cxEditRepositoryTicketLookupComboBoxTruckID, datasetOf(_DataSourceTruck), "truck_id"},
        {cxDBLookupComboBoxTrailer1, "trailer_1", dm->cxEditRepositoryTicketLookupComboBoxTrailer1, datasetOf(_DataSourceTrailer1), "truck_id"},
        {cxDBLookupComboBoxTrailer2, "trailer_2", dm->cxEditRepositoryTicketLookupComboBoxTrailer2, datasetOf(_DataSourceTrailer2), "truck_id"},
        {cxDBLookupComboBoxCustomerID, "customer_id", dm->cxEditRepositoryTicketLookupComboBoxCustomerID, orderList(&TTicketOrderLists::DataSourceCustomer), "customer_id"},
        {cxDBLookupComboBoxContractID, "contract_id", dm->cxEditRepositoryTicketLookupComboBoxContractID, orderList(&TTicketOrderLists::DataSourceOrder), "contract_id"},
        {cxDBLookupComboBoxItemID, "item", dm->cxEditRepositoryTicketLookupComboBoxItemID, orderList(&TTicketOrderLists::DataSourceItems), "item"},
        {cxDBLookupComboBoxMaterialCode, "material_code", dm->cxEditRepositoryTicketLookupComboBoxMaterialCode, orderList(&TTicketOrderLists::DataSourceMaterial), "material_code"},
        {cxDBLookupComboBoxPlacedAt, "placed_at", dm->cxEditRepositoryTicketLookupComboBoxPlacedAt, orderList(&TTicketOrderLists::DataSourcePlacedAt), "description"},
        {cxDBLookupComboBoxStation, "station", dm->cxEditRepositoryTicketLookupComboBoxStation, orderList(&TTicketOrderLists::DataSourceStation), "description"},
        {cxDBLookupComboBoxZoneID, "zone", dm->cxEditRepositoryTicketLookupComboBoxZoneID, datasetOf(_DataSourceZone), "zone"},
        {cxDBLookupComboBoxPurchaseOrder, "purchase_order", dm->cxEditRepositoryTicketLookupComboBoxPurchaseOrder, dm->QueryDistinctPurchaseOrder, "purchase_order"},
        {cxDBLookupComboBoxWeighedBy, "weighed_by", dm->cxEditRepositoryTicketLookupComboBoxWeighedBy, dm->QueryWeighedBy, "weighed_by"},
        {cxDBLookupComboBox2, "moisture", dm->erTicketLookupComboBoxMoisture, orderList(&TTicketOrderLists::DataSourceMaterialDrying), "moisture"},
        {cxDBLookupComboBox1, "moisture", dm->erTicketLookupComboBoxMoisture, orderList(&TTicketOrderLists::DataSourceMaterialDrying), "moisture"},
    };
    for (const Lookup &lookup : lookups) {
        const QString field = QLatin1String(lookup.field);
        BindTicketLookup(link(lookup.combo, field), lookup.combo, lookup.list, QLatin1String(lookup.key), lookup.item, DataSourceTicketScratchPad, field);
    }
    if (DMLookupTables) {
        LinkCompanyLookup(link(cxDBLookupComboBoxCompanyID, QStringLiteral("company_id")));
        for (QComboBox *source : {cxDBLookupComboBoxSource1, cxDBLookupComboBoxSource2})
            link(source, QStringLiteral("source"))->setLookup(DMLookupTables->FDMemTableSource, QStringLiteral("source"), QStringLiteral("source"));
        // The save converts by the unit: one deleted from the list shows as missing, not by its old name.
        Ui::SayMissingCodes(cxDBLookupComboBoxUnitID);
        link(cxDBLookupComboBoxUnitID, QStringLiteral("ticket_unit"))
            ->setLookup(DMLookupTables->FDMemTableTicketUnit, QStringLiteral("unit_id"), QStringLiteral("description"));
    }
    const std::pair<QWidget *, const char *> plain[] = {
        {cxDBTextEditTare, "tare"}, {cxDBTextEditTrailer1Tare, "trailer_1_tare"}, {cxDBTextEditTrailer2Tare, "trailer_2_tare"},
        {cxDBTextEditItemQty1, "item_qty"}, {cxDBTextEditItemQty2, "item_qty"}, {cxDBMemoNote, "note"},
        {cxDBTextEdit1, "shrinkage"}, {cxDBTextEdit3, "shrinkage"}, {cxDBTextEdit2, "drying_cost"}, {cxDBTextEdit4, "drying_cost"},
        {cxDBTextEdit5, "test_weight"}, {cxDBTextEdit7, "test_weight"}, {cxDBTextEdit6, "fines"}, {cxDBTextEdit8, "fines"},
        {cxDBLabel1, "item_uom"}, {cxDBLabel4, "item_uom"},
    };
    for (const auto &[editor, field] : plain)
        link(editor, QLatin1String(field));
}

void TFrameTicketAgri::initTotalsViews()
{
    TDMTicketsAgriPrint *dm = FDMTicketsAgriPrint.get();
    const std::pair<int, Data::DataSource *> totals[] = {
        {0, dm->DataSourceTodaysTotalsByMaterial}, {1, dm->DataSourceTodaysTotalsByCustomer}, {2, dm->DataSourceTodaysTotalsByOrder},
        {3, dm->DataSourceTodaysTotalsByTruck},    {5, dm->DataSourceTodaysTotalsByPlacedAt}, {6, dm->DataSourceTodaysTotalsByStation},
    };
    for (const auto &[level, source] : totals) {
        // New figures (a longer material code) may need more of the page's width.
        if (Data::Dataset *figures = datasetOf(source))
            connect(figures, &Data::Dataset::rowsReset, this, &TFrameTicketAgri::fitLeftColumnSoon);
        makeColumnsOnceRead(level, source, [this, view = cxGridTotalsByDateDBTableView[level], source] { initTotalsView(view, source); });
        // The columns fitted to the figures once their rows have come (after the rows' reset):
        // the lists are given the room those columns lack then.
        connect(cxGridTotalsByDateDBTableView[level]->table()->horizontalHeader(), &QHeaderView::sectionResized, this,
                &TFrameTicketAgri::giveTheListsRoomSoon);
    }
    makeColumnsOnceRead(TicketListLevel, dm->DataSourceTicket, [this] { initTicketListView(); });
}

void TFrameTicketAgri::makeColumnsOnceRead(int level, const Data::DataSource *source, const std::function<void()> &make)
{
    Ui::GridTableView *view = cxGridTotalsByDateDBTableView[level];
    make();
    // The columns come from the fields of the rows read: a day's tickets the screen opened
    // without (another computer held their table) get them once they are read, whichever road
    // reads them (the table freed, the next store's event, another day or table chosen).
    Data::Dataset *rows = datasetOf(source);
    if (view->columnCount() > 0 || !rows)
        return;
    const QPointer<Ui::GridTableView> shown(view);
    const QPointer<Data::Dataset> read(rows);
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(rows, &Data::Dataset::afterOpen, view, [this, shown, read, make, once](Data::Dataset *) {
        // After the open has run its course: the totals are made from the tickets as they open.
        QTimer::singleShot(0, shown, [this, shown, read, make] {
            if (!shown || !read || shown->columnCount() > 0 || !read->isActive())
                return;
            make();
            ApplyGridBestFit(cxGridTotalsByDate->activeView());
        });
        disconnect(*once);
    });
}

void TFrameTicketAgri::initTotalsView(Ui::GridTableView *view, Data::DataSource *source)
{
    // The left column is as wide as the day's figures need: a date or material code is not
    // cut while the screen has room for it.
    view->options.columnAutoWidthKeepsContents = true;
    InitQGridTotalsByDate(cxGridTotalsByDate, view, source);
}

void TFrameTicketAgri::initTicketListView()
{
    TDMTicketsAgriPrint *dm = FDMTicketsAgriPrint.get();
    Ui::GridTableView *tickets = cxGridTotalsByDateDBTableView[TicketListLevel];
    InitQGridTicketAgri(cxGridTotalsByDate, tickets, dm);
    tickets->setDataSource(dm->DataSourceTicket);
    tickets->setGridMode(true);
    tickets->options.multiSelect = true;
    tickets->options.checkBoxesOnRows = true;
    tickets->optionsChanged();
    tickets->setFooterVisible(true);
    // The day's tickets are only looked at and chosen here (the check boxes): as on the totals,
    // no navigator of editing buttons that could never be pressed.
    tickets->setNavigatorVisible(false);
}

void TFrameTicketAgri::cxLookupComboBoxDailyTotalsTableNamePropertiesChange()
{
    const QString tableName = cxLookupComboBoxDailyTotalsTableName->currentData().toString();
    if (tableName.isEmpty())
        return;
    // Register rows are anyone's to write: only a plain table name reaches the list's statement.
    try {
        TicketTableFamily::CheckTableName(tableName);
    } catch (const VdError &error) {
        Ui::MessageDlg(QStringLiteral("The tickets of \"%1\" cannot be listed: %2").arg(tableName, error.message()), Ui::MsgDlgType::Error, Ui::mbOK);
        return;
    }
    QList<Data::Query *> queries;
    for (int level = 0; level < cxGridTotalsByDate->levelCount(); ++level) {
        auto *query = qobject_cast<Data::Query *>(datasetOf(GetGridViewDataSource(cxGridTotalsByDate->levelView(level))));
        if (query && !queries.contains(query))
            queries << query;
    }
    // Before its views are set up the ticket list is reached through the data module.
    if (queries.isEmpty() && FDMTicketsAgriPrint)
        queries << FDMTicketsAgriPrint->QueryTicket;
    // Read beside the window, as the weighed-in loads are: a table another computer holds is
    // told once and the day's tickets are read with the next store.
    TFirstListReads reads;
    for (Data::Query *query : queries) {
        Data::Macro &where = query->macroByName(QStringLiteral("where_clause"));
        const QString kept = where.value();
        query->close();
        query->macroByName(QStringLiteral("table_name")).setAsIdentifier(tableName);
        where.setAsRaw(kept.isEmpty() ? TodaysTicketsClause : kept);
        reads.Open(*query, QStringLiteral("Reading the day's tickets..."));
    }
    ApplyGridBestFit(cxGridTotalsByDate->activeView());
}

qint64 TFrameTicketAgri::ContainerTareOf(const TContainerGrid &grid)
{
    // Each line is the decimal product of its tare and quantity as typed, so that a typed half
    // is a half (25 x 2.3 is 57.5, where the doubles make it 57.4999...).
    Data::Decimal sum;
    for (const TContainerGrid::Line &line : grid.Lines())
        sum = sum + Data::Decimal::fromDouble(line.tare) * Data::Decimal::fromDouble(line.quantity);
    return sum.toInt64(Data::RoundingMode::HalfEven);
}

void TFrameTicketAgri::cxGrid1TableView1TcxGridDataControllerTcxDataSummaryFooterSummaryItems0GetText(const QVariant &summary)
{
    Q_UNUSED(summary);
    if (!FieldTrailer1Tare)
        return;
    qint64 tare = 0;
    try {
        tare = ContainerTareOf(*cxGridContainer);
    } catch (const Data::DecimalError &) {
        tare = 0;
    }
    Data::Dataset *pad = FieldTrailer1Tare->dataSet();
    if (pad->state() == Data::DatasetState::Browse)
        pad->edit();
    FieldTrailer1Tare->setAsInteger(int(tare));
}
