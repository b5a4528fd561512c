// The weighing screen's link to its ticket data module: the module made and freed, the screen's
// data sources and header controls bound to its lists and its scratch pad.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "Database/Lookups/CompanyLookup.h"
#include "Database/Lookups/DMLookupTables.h"
#include "MasterData/Modules/DMCarrier.h"
#include "MasterData/Modules/DMSource.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Ui/DataControls/LookupNames.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Tickets/Data/Writing/TicketInsert.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Frame/FrameTicketParts.h"
#include "Tickets/Screen/Shared/WeighingControls.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace {

// Turns a missing data source into a null dataset, so callers can chain through optional modules
// and test just the result. A source that exists but has no dataset gives null as well.
Data::Dataset *datasetOf(const Data::DataSource *source)
{
    return source ? source->dataSet() : nullptr;
}

// Fills a plain combo box with the rows of a list: the key as its data, the shown column as text.
// The ticket tables by their captions, the box's choice kept where the list still has it.
void fillTableCombo(QComboBox *combo, Data::Dataset *tables)
{
    // Clearing and refilling would otherwise send currentIndexChanged several times, with the box
    // empty or half filled. The blocker holds for the whole function, so restoring the choice is
    // silent too.
    const QSignalBlocker quiet(combo);
    const QVariant current = combo->currentData();
    combo->clear();
    TicketTableFamily::AddTablesTo(combo, tables);
    // findData gives -1 when the old key is no longer in the list, and an index of -1 leaves the
    // box with nothing chosen.
    combo->setCurrentIndex(combo->findData(current));
}

} // namespace

// The module is made without an owner, so the screen must release it through freeDataModule. The
// methods below that use the module without testing it, such as bindToData and
// handOverRefreshActions, may run only after this one.
void TFrameTicket::createDataModule()
{
    FDMTicketsPrint = Ui::Create<TDMTicketsPrint>(nullptr);
    // The report module is optional. Where it exists it shares the screen's own print button
    // action instead of having one of its own.
    if (FDMTicketsPrint->DMReportCustomTicket)
        FDMTicketsPrint->DMReportCustomTicket->PrintAction = PrintButtonAction;
}

// The sources belong to the screen while their datasets come from the module, so they are detached
// first. Deleting the module first would leave them attached to datasets that are being destroyed.
void TFrameTicket::freeDataModule()
{
    DataSourceTicketScratchPad->setDataSet(nullptr);
    DataSourceTicketInbound->setDataSet(nullptr);
    for (Data::DataSource *source : {DataSourceTruck_, DataSourceTrailer1_, DataSourceTrailer2_, DataSourceCustomer_, DataSourceContract_,
                                     DataSourceItems_, DataSourceMaterial_, DataSourcePlacedAt_, DataSourceStation_, _DataSourceItemTotals})
        source->setDataSet(nullptr);
    delete FDMTicketsPrint;
    // weighedByCount, preselectWeighedBy, readyTicketInsert and TruckAllowsOverloads test this
    // pointer, so it has to be null once the module is gone.
    FDMTicketsPrint = nullptr;
}

// Ties an editor to one field of the scratch pad and records the link in FFieldLinks. The link
// goes through the data source and not the dataset, so editors can be linked whatever dataset the
// source has at that moment.
Ui::FieldLink *TFrameTicket::link(QWidget *editor, const QString &fieldName)
{
    auto *made = new Ui::FieldLink(editor, DataSourceTicketScratchPad, fieldName);
    FFieldLinks.append(made);
    return made;
}

// Runs once the module exists. The order matters throughout: the pad first, then the new row, then
// the ticket tables, then the lists, and last the header controls that read those lists.
void TFrameTicket::bindToData()
{
    TDMTicketsPrint *dm = FDMTicketsPrint;
    DataSourceTicketScratchPad->setDataSet(dm->QueryTicketScratchPad);
    DataSourceTicketInbound->setDataSet(dm->QueryTicketInbound);
    // Connected after the datasets are set, so attaching them does not run these handlers, but
    // before ActionTicketNew is triggered below, so what that does to the pad reaches them.
    connect(DataSourceTicketScratchPad, &Data::DataSource::stateChange, this, &TFrameTicket::DataSourceTicketScratchPadStateChange);
    connect(DataSourceTicketScratchPad, &Data::DataSource::dataChange, this, &TFrameTicket::DataSourceTicketScratchPadDataChange);
    connect(DataSourceTicketInbound, &Data::DataSource::stateChange, this, &TFrameTicket::DataSourceTicketInboundStateChange);

    // The operators offered are those of the table the screen saves into, unless the module
    // chose a table for them itself.
    // A site without a default ticket table keeps the module's own choice.
    if (Data::Macro *table = dm->QueryWeighedBy->findMacro(QStringLiteral("table_name"));
        table && table->isEmpty() && !DefaultTicketTableName.isEmpty())
        table->setAsIdentifier(DefaultTicketTableName);
    ActionTicketNew->trigger();
    // Either list stays null when the module has no such source. buildByNumberMenu and
    // selectDefaultTicketTable test for that and then do nothing with the list.
    TicketNumberList = datasetOf(dm->DataSourceTicketNumber);
    TicketPrinterList = datasetOf(dm->DataSourceTicketPrinter);
    if (TicketNumberList && TicketNumberList->isActive())
        if (Data::Field *tableName = TicketNumberList->findField(QStringLiteral("table_name")))
            tableName->setReadOnly(true);
    // The menu comes before the default table because buildByNumberMenu ends by moving the list to
    // its first row. In the other order the row that selectDefaultTicketTable located would be
    // lost again.
    buildByNumberMenu();
    selectDefaultTicketTable();
    // Asks DMLookupTables for the current ticket table, so it has to follow
    // selectDefaultTicketTable, which tells DMLookupTables which table to locate.
    fillTableLookups();
    readyTicketInsert();
    // Connected only after the boxes are filled and the insert was readied once by the direct
    // call. From here on each change of the ticket table readies the insert again for the newly
    // chosen table.
    connect(cxLookupComboBoxTicketTable, &QComboBox::currentIndexChanged, this, &TFrameTicket::readyTicketInsert);

    if (dm->DMTruck)
        dm->DMTruck->OpenQueries();
    // The order lists are optional, and so is their OpenQueries callback, hence the double test.
    // The queries are opened before their datasets go to the screen's sources.
    TTicketOrderLists *order = dm->GetDMOrder();
    if (order && order->OpenQueries)
        order->OpenQueries();
    // Without a truck module the three vehicle sources are explicitly given no dataset, so nothing
    // stays attached from an earlier binding.
    DataSourceTruck_->setDataSet(dm->DMTruck ? datasetOf(dm->DMTruck->DataSourceTruck) : nullptr);
    DataSourceTrailer1_->setDataSet(dm->DMTruck ? datasetOf(dm->DMTruck->DataSourceTrailer1) : nullptr);
    DataSourceTrailer2_->setDataSet(dm->DMTruck ? datasetOf(dm->DMTruck->DataSourceTrailer2) : nullptr);
    if (order) {
        DataSourceCustomer_->setDataSet(datasetOf(order->DataSourceCustomer));
        DataSourceContract_->setDataSet(datasetOf(order->DataSourceOrder));
        DataSourceItems_->setDataSet(datasetOf(order->DataSourceItems));
        DataSourceMaterial_->setDataSet(datasetOf(order->DataSourceMaterial));
        DataSourcePlacedAt_->setDataSet(datasetOf(order->DataSourcePlacedAt));
        DataSourceStation_->setDataSet(datasetOf(order->DataSourceStation));
        DataSourceZone_->setDataSet(datasetOf(order->DataSourceZoneDistinct));
    }
    // Pairs each list with the action that refreshes the part of the screen depending on it.
    // Placed at, station and zone have no entry, so a state change in those lists triggers nothing
    // here.
    const std::pair<Data::DataSource *, QAction *> refreshes[] = {
        {DataSourceTruck_, ActionUpdateUI_Truck},       {DataSourceTrailer1_, ActionUpdateUI_Trailer1}, {DataSourceTrailer2_, ActionUpdateUI_Trailer2},
        {DataSourceCustomer_, ActionUpdateUI_Customer}, {DataSourceContract_, ActionUpdateUI_Contract}, {DataSourceItems_, ActionUpdateUI_Item},
        {DataSourceMaterial_, ActionUpdateUI_Material},
    };
    // Connected after the datasets were handed over, so the binding itself triggers no refresh.
    // The action is the context object, which makes Qt drop the connection if the action is
    // destroyed.
    for (const auto &[source, action] : refreshes)
        connect(source, &Data::DataSource::stateChange, action, [action](Data::DataSource *changed) {
            // Only arriving in Browse counts. A list that goes from Browse to Edit and back
            // refreshes once, on the way back, when its values are settled.
            if (changed->state() == Data::DatasetState::Browse)
                action->trigger();
        });
    // A measurement system of 1 selects pounds, and every other value falls to kilograms.
    if (DMLookupTables)
        DMLookupTables->LocateMeasurementUnit(MeasurementSystem == 1 ? QStringLiteral("lb") : QStringLiteral("kg"));
    bindHeaderLookups();
    // The ticket unit of the new row, now that its lookups are set.
    if (FieldTicketUnit && DataSourceTicketScratchPad->state() != Data::DatasetState::Browse)
        FieldTicketUnit->setAsString(WeighOutSettings->DefaultTicketUnit);
}

// Gives the header controls their links to the scratch pad. It reads the datasets of the truck,
// trailer and zone sources as they are now, so bindToData must have set them before the call;
// otherwise those combo boxes would be bound to null lists.
void TFrameTicket::bindHeaderLookups()
{
    TDMTicketsPrint *dm = FDMTicketsPrint;
    // One row of the table below: the box, the pad field it edits, the repository item that goes
    // with it, the list it offers and the column of that list whose value is stored in the field.
    struct Lookup {
        QComboBox *combo;
        const char *field;
        Ui::EditRepositoryItem *item;
        Data::Dataset *list;
        const char *key;
    };
    TTicketOrderLists *order = dm->GetDMOrder();
    // Takes a pointer to member so that the table can name a source of the order lists without
    // testing the module in every row. Without order lists each such row gets a null list.
    const auto orderList = [order](QPointer<Data::DataSource> TTicketOrderLists::*member) {
        return order ? datasetOf(order->*member) : nullptr;
    };
    // The field and the key column often differ. The box for trailer 1 edits trailer_1 but takes
    // its value from truck_id of the trailer list, and the three carrier boxes share one carrier
    // list under three different fields. Driver, placed at and station store a name or description
    // instead of a code. A new lookup needs just one more row here.
    const Lookup lookups[] = {
        {cxDBLookupComboBoxTruckID, "truck_id", dm->cxEditRepositoryTicketLookupComboBoxTruckID, datasetOf(DataSourceTruck_), "truck_id"},
        {cxDBLookupComboBoxTrailer1, "trailer_1", dm->cxEditRepositoryTicketLookupComboBoxTrailer1, datasetOf(DataSourceTrailer1_), "truck_id"},
        {cxDBLookupComboBoxTrailer2, "trailer_2", dm->cxEditRepositoryTicketLookupComboBoxTrailer2, datasetOf(DataSourceTrailer2_), "truck_id"},
        {cxDBLookupComboBoxOwner, "carrier_id", dm->cxEditRepositoryTicketLookupComboBoxCarrierID,
         dm->DMCarrier ? datasetOf(dm->DMCarrier->DataSourceCarrier) : nullptr, "carrier_id"},
        {cxDBLookupComboBoxCarrierTrailer1, "carrier_id_trailer_1", dm->cxEditRepositoryTicketLookupComboBoxCarrierTrailer1,
         dm->DMCarrier ? datasetOf(dm->DMCarrier->DataSourceCarrier) : nullptr, "carrier_id"},
        {cxDBLookupComboBoxCarrierTrailer2, "carrier_id_trailer_2", dm->cxEditRepositoryTicketLookupComboBoxCarrierTrailer2,
         dm->DMCarrier ? datasetOf(dm->DMCarrier->DataSourceCarrier) : nullptr, "carrier_id"},
        {cxDBLookupComboBoxDriver, "driver", dm->cxEditRepositoryTicketLookupComboBoxDriver,
         dm->DMCarrier ? datasetOf(dm->DMCarrier->DataSourceDriver) : nullptr, "name"},
        {cxDBLookupComboBoxCustomerID, "customer_id", dm->cxEditRepositoryTicketLookupComboBoxCustomerID, orderList(&TTicketOrderLists::DataSourceCustomer), "customer_id"},
        {cxDBLookupComboBoxContractID, "contract_id", dm->cxEditRepositoryTicketLookupComboBoxContractID, orderList(&TTicketOrderLists::DataSourceOrder), "contract_id"},
        {cxDBLookupComboBoxItemID, "item", dm->cxEditRepositoryTicketLookupComboBoxItemID, orderList(&TTicketOrderLists::DataSourceItems), "item"},
        {cxDBLookupComboBoxMaterialCode, "material_code", dm->cxEditRepositoryTicketLookupComboBoxMaterialID, orderList(&TTicketOrderLists::DataSourceMaterial), "material_code"},
        {cxDBLookupComboBoxSource, "source", dm->cxEditRepositoryTicketLookupComboBoxSource,
         dm->GetDMSource() ? datasetOf(dm->GetDMSource()->DataSourceSource) : nullptr, "source"},
        {cxDBLookupComboBoxPlacedAt, "placed_at", dm->cxEditRepositoryTicketLookupComboBoxPlacedAt, orderList(&TTicketOrderLists::DataSourcePlacedAt), "description"},
        {cxDBLookupComboBoxStation, "station", dm->cxEditRepositoryTicketLookupComboBoxStation, orderList(&TTicketOrderLists::DataSourceStation), "description"},
        {cxDBLookupComboBoxZoneID, "zone", dm->cxEditRepositoryTicketLookupComboBoxNewZoneID, datasetOf(DataSourceZone_), "zone"},
        {cxDBLookupComboBoxPurchaseOrder, "purchase_order", dm->cxEditRepositoryTicketLookupComboBoxPurchaseOrder, dm->QueryDistinctPurchaseOrder, "purchase_order"},
        {cxDBLookupComboBoxWeighedBy, "weighed_by", dm->cxEditRepositoryTicketLookupComboBoxWeighedBy, dm->QueryWeighedBy, "weighed_by"},
    };
    for (const Lookup &lookup : lookups) {
        const QString field = QLatin1String(lookup.field);
        // The link is made even when the list is null, so the field is still tied to its box.
        BindTicketLookup(link(lookup.combo, field), lookup.combo, lookup.list, QLatin1String(lookup.key), lookup.item, DataSourceTicketScratchPad, field);
    }
    // Company, unit and vehicle type take their lists from the shared lookup tables. Without those
    // tables the three boxes get no link at all, unlike the rows above.
    if (DMLookupTables) {
        LinkCompanyLookup(link(cxDBLookupComboBoxCompanyID, QStringLiteral("company_id")));
        // The save converts by the unit: one deleted from the list shows as missing, not by its old name.
        Ui::SayMissingCodes(cxDBLookupComboBoxUnitID);
        // The unit is stored by unit_id and offered by its description, while the vehicle type
        // below names one column for both purposes.
        link(cxDBLookupComboBoxUnitID, QStringLiteral("ticket_unit"))->setLookup(DMLookupTables->FDMemTableTicketUnit, QStringLiteral("unit_id"), QStringLiteral("description"));
        link(cxDBLookupComboBoxVehicleType, QStringLiteral("vehicle_type"))
            ->setLookup(DMLookupTables->FDMemTableVehicleType, QStringLiteral("vehicle_type"), QStringLiteral("vehicle_type"));
    }
    // These editors hold values typed by hand and have no list, so a bare link to the pad is
    // enough.
    for (const std::pair<QWidget *, const char *> &plain : std::initializer_list<std::pair<QWidget *, const char *>>{
             {cxDBTextEditTare, "tare"}, {cxDBTextEditTrailer1Tare, "trailer_1_tare"}, {cxDBTextEditTrailer2Tare, "trailer_2_tare"},
             {cxDBTextEditItemQty2, "item_qty"}, {cxDBMemoNote, "note"}})
        link(plain.first, QLatin1String(plain.second));
}

void TFrameTicket::fillTableLookups()
{
    Data::Dataset *tables = DMLookupTables ? DMLookupTables->FDMemTableTicketNumber : nullptr;
    // All three boxes offer the same tables. Each first keeps its earlier choice, which the steps
    // below then replace with the current ticket table.
    for (QComboBox *combo : {cxLookupComboBoxTicketTable, cxLookupComboBoxTicketInboundTableName, cxLookupComboBoxDailyTotalsTableName})
        fillTableCombo(combo, tables);
    const QString current = DMLookupTables ? DMLookupTables->GetTicketTableName() : QString();
    SetTicketTableName(current);
    for (QComboBox *combo : {cxLookupComboBoxTicketInboundTableName, cxLookupComboBoxDailyTotalsTableName}) {
        // MatchFixedString without the case flag ignores case, so a current name of "Tickets"
        // finds an entry whose key is "tickets". With no match the index is -1 and the box shows
        // no choice.
        const int index = combo->findData(current, Qt::UserRole, Qt::MatchFixedString);
        combo->setCurrentIndex(index);
    }
}

// Prepares the module's insert query for the chosen table. It also runs as the slot of the ticket
// table box, so it must cope with an empty choice and with a module already freed; in both cases
// it does nothing.
void TFrameTicket::readyTicketInsert()
{
    const QString table = TicketTableName();
    if (FDMTicketsPrint && !table.isEmpty())
        TicketInsert::Ready(FDMTicketsPrint->QueryTicketInsert, table);
}

void TFrameTicket::buildByNumberMenu()
{
    // Clearing a QMenu deletes the actions it owns, so the list of button pointers is emptied
    // together with it and keeps none that are gone.
    dxBarSubItemTicketTable->clear();
    ByNumberButtons.clear();
    Data::Dataset *tables = TicketNumberList;
    if (!tables || !tables->isActive())
        return;
    const Data::Field *tableName = tables->findField(QStringLiteral("table_name"));
    const Data::Field *description = tables->findField(QStringLiteral("description"));
    // The table name is required because the buttons pass it on. The description only improves the
    // caption and may be absent.
    if (!tableName)
        return;
    for (int row = 0; row < tables->recordCount(); ++row) {
        // A row described as "Scale house" with the table "tickets_a" gives the caption "Scale
        // house..." and the hint "tickets_a". With no description column the caption is
        // "tickets_a...".
        QAction *button = dxBarSubItemTicketTable->addAction(
            (description ? tables->valueAt(row, description).toString() : tables->valueAt(row, tableName).toString()) + QStringLiteral("..."));
        button->setToolTip(tables->valueAt(row, tableName).toString());
        // The action of the buttons finds the table by the hint of the one clicked.
        connect(button, &QAction::triggered, this, [this, button] {
            // All buttons share one print action, so the table name is stored in it just before it
            // is triggered.
            ActionPrintTicketByNumber->setData(button->toolTip());
            ActionPrintTicketByNumber->trigger();
        });
        ByNumberButtons.append(button);
    }
    tables->first();
}

void TFrameTicket::selectDefaultTicketTable()
{
    Data::Dataset *tables = TicketNumberList;
    if (tables && tables->isActive() && !tables->isEmpty()) {
        const Data::Field *tableName = tables->findField(QStringLiteral("table_name"));
        // The exact comparison only spares a needless move. A name that differs in case alone
        // still goes to locate, which ignores case and finds the same row.
        if (tableName && tableName->asString() != DefaultTicketTableName)
            tables->locate(QStringLiteral("table_name"), DefaultTicketTableName, Data::LocateOption::CaseInsensitive);
        // The field is read again after the move, so DMLookupTables gets the name as the list
        // spells it on its current row, not as the setting spells it.
        if (DMLookupTables && tableName)
            DMLookupTables->LocateTicketTable(tableName->asString());
    }
}

// Gives the module the same action objects that bindToData ties to the list sources, so a refresh
// started from either side runs the same code. The module must already exist.
void TFrameTicket::handOverRefreshActions()
{
    TDMTicketsPrint *dm = FDMTicketsPrint;
    dm->ActionUpdateUI_Truck = ActionUpdateUI_Truck;
    dm->ActionUpdateUI_Trailer1 = ActionUpdateUI_Trailer1;
    dm->ActionUpdateUI_Trailer2 = ActionUpdateUI_Trailer2;
    dm->ActionUpdateUI_Customer = ActionUpdateUI_Customer;
    dm->ActionUpdateUI_Contract = ActionUpdateUI_Contract;
    dm->ActionUpdateUI_Item = ActionUpdateUI_Item;
    dm->ActionUpdateUI_Material = ActionUpdateUI_Material;
}

void TFrameTicket::afterConstructionData()
{
    TDMTicketsPrint *dm = FDMTicketsPrint;
    connect(cxButtonViewInboundImages, &QPushButton::clicked, dm->ActionViewTicketInboundImages, &QAction::trigger);
    connect(cxButtonViewInboundAttachments, &QPushButton::clicked, dm->ActionViewTicketInboundAttachments, &QAction::trigger);
    // Where the repository item for new zones has a list source of its own, the screen adopts it
    // in place of its former zone source, so both work on the same list.
    DataSourceZone_ = dm->cxEditRepositoryTicketLookupComboBoxNewZoneID->listSource ? dm->cxEditRepositoryTicketLookupComboBoxNewZoneID->listSource.data()
                                                                                       : DataSourceZone_;
}

// A missing module or a closed query counts as no operators, which preselectWeighedBy treats the
// same as an empty list.
int TFrameTicket::weighedByCount() const
{
    const Data::Dataset *users = FDMTicketsPrint ? FDMTicketsPrint->QueryWeighedBy : nullptr;
    return users && users->isActive() ? users->recordCount() : 0;
}

// Settles the operator of the ticket in the pad. With three operators listed and selectFirst false
// the field is emptied; with just one listed it keeps the value it has.
void TFrameTicket::preselectWeighedBy(bool selectFirst)
{
    Data::Query *users = FDMTicketsPrint ? FDMTicketsPrint->QueryWeighedBy : nullptr;
    if (!FieldWeighedBy)
        return;
    Data::Dataset *pad = FieldWeighedBy->dataSet();
    // A field can be changed only while its record is being edited. A pad already in insert or
    // edit state is left as it is, so pending values stay.
    if (pad->state() == Data::DatasetState::Browse)
        pad->edit();
    if (selectFirst && users && users->isActive()) {
        users->first();
        FieldWeighedBy->setValue(users->fieldByName(QStringLiteral("weighed_by"))->value());
    } else if (weighedByCount() > 1) {
        // Several operators: the one weighing chooses.
        FieldWeighedBy->clear();
    }
    // With none listed yet (a new ticket table) the ticket keeps the logged-in user that the
    // new row was given, as every later ticket does.
}

// Without a data module there is no setting to ask, and the answer is that overloads are allowed.
bool TFrameTicket::TruckAllowsOverloads() const
{
    return !FDMTicketsPrint || FDMTicketsPrint->AllowOverloads;
}
