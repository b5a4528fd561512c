/*
 * Links a customer's orders with their items, haul rates, two kinds of location and contacts,
 * fills new rows with defaults and stores what is posted. The customer, material and zone lists
 * live in three helper modules created here: the current customer selects the orders, and the
 * current order selects the rows of its detail lists. The list hooks compare the list they are
 * given with the module's queries, and on opening or refreshing rebuild the memory tables behind
 * the pick lists. Defaults arrive through insert and field-change handlers that can set off one
 * another, so the order of assignments matters. PostState carries the order's state from before a
 * post to after it.
 */
#include "MasterData/Modules/DMOrder.h"

#include "Database/FirstListReads.h"
#include "Database/ListsReadBeside.h"

#include <QComboBox>
#include <QDate>

#include "Accounting/DMImportExport.h"
#include "Database/DMDatabase.h"
#include "Database/ListsReadBeside.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Mail/Data/DMEmailSettings.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMMaterial.h"
#include "MasterData/Modules/DMZone.h"
#include "MasterData/Modules/Support/OrderItemRecount.h"
#include "MasterData/Modules/Support/FieldHelpers.h"
#include "MasterData/Modules/Support/LegacyTableMigration.h"
#include "MasterData/Modules/Support/LocalListCopy.h"
#include "MasterData/Modules/Support/LookupItems.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/PriceRules/VdPriceRule.h"

using namespace OrderMessages;

namespace {

// The schema scripts, the totals script, the field labels and the field settings are all looked up
// under this name, so it has to match the folder they are stored in.
const QString moduleFolder = QStringLiteral("DMOrder");

// These values are positions in the base class's lists, so their order must stay that of the
// definitions in the constructor. The first five must also match the event names there and the
// words in listOfEvent.
enum ListIndex { OrderList, ItemList, HaulRateList, PlacedAtList, StationList, ContactList };

// The totals of every order item, when no script of the module folder replaces them.
const char *const builtInItemTotals[] = {
    "SELECT",
    "row_id,",
    "item,",
    "description,",
    "parent_name,",
    "source,",
    "date_first_load,",
    "date_last_load,",
    "{ fn IIF(date_last_load <> { fn CONVERT({ fn CURDATE() }, DATE) }, 0, loads_today) } loads_today,",
    "{ fn IIF(date_last_load <> { fn CONVERT({ fn CURDATE() }, DATE) }, 0.0, quantity_today) } quantity_today,",
    "loads_to_date + { fn IFNULL(loads_to_date_adjustment, 0) } loads_to_date,",
    "quantity_to_date + { fn IFNULL(quantity_to_date_adjustment, 0) } quantity_to_date,",
    "{ fn IFNULL(quantity_plan, 0) } quantity_plan,",
    "{ fn IFNULL(quantity_plan, 0) } - quantity_to_date - { fn IFNULL(quantity_to_date_adjustment, 0) } balance,",
    "{ fn IIF({ fn IFNULL(quantity_plan, 0) } = 0, 0, { fn ROUND((quantity_to_date + { fn IFNULL(quantity_to_date_adjustment, 0) }) / "
    "quantity_plan * 100.0, 2) }) } pct_complete ",
    "FROM",
    "{IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}vndrel30_contract_item",
};

// Copies every column the target shares by name with the source's current row; the target's
// own key stays.
void copySameNamed(const Data::Dataset *source, Data::Dataset *target)
{
    // Only stored columns are filled. The row_id is left out because copying the parent's key
    // would give the new row the identity of another table's row.
    for (Data::Field *field : target->fields()) {
        if (field->fieldName() == QLatin1String("row_id") || field->fieldKind() != Data::FieldKind::Data)
            continue;
        // A column the source lacks keeps what the target already holds, so defaults set earlier
        // survive the copy.
        if (const Data::Field *from = source->findField(field->fieldName()))
            field->setValue(from->value());
    }
}

// An item's figures of today count only when its latest load was today, as the item totals
// reckon them: from a day gone by they read 0 (an item without a latest load keeps its own).
void readTodaysFiguresAsOfToday(const QStringList &columns, std::vector<QVariant> &values)
{
    // Columns and values run in parallel: the position of a name in one is the position of its
    // value in the other. Without date_last_load, or with a row too short to hold it, nothing can
    // be judged and the row stays as read.
    const qsizetype lastLoad = columns.indexOf(QLatin1String("date_last_load"));
    if (lastLoad < 0 || size_t(lastLoad) >= values.size())
        return;
    const QVariant &stored = values[size_t(lastLoad)];
    if (!stored.isValid() || stored.isNull())
        return;
    // The value is reduced to its date, so the time of the load does not matter. An item last
    // loaded yesterday with 4 loads and a quantity of 80 reads 0 and 0 today, while one loaded
    // this morning keeps both.
    const QDate day = Data::ConvertValue(stored, Data::FieldType::Date).toDate();
    if (!day.isValid() || day == QDate::currentDate())
        return;
    // Only the row in memory is changed here. Each column is looked up separately, so a list that
    // has just one of the two still gets that one corrected.
    for (const char *name : {"loads_today", "quantity_today"})
        if (const qsizetype column = columns.indexOf(QLatin1String(name)); column >= 0 && size_t(column) < values.size())
            values[size_t(column)] = QVariant(0);
}

// Accepts a null dataset, so callers can pass a data source's dataset without testing it first. An
// inactive dataset is ruled out before it is asked whether it is empty.
bool isOpenWithRow(const Data::Dataset *dataset)
{
    return dataset && dataset->isActive() && !dataset->isEmpty();
}

// A missing column is passed over silently, which lets one set of defaults serve lists whose
// columns differ. A misspelt column name is therefore not reported either.
void setIfPresent(Data::Dataset *dataset, const char *name, const QVariant &value)
{
    if (Data::Field *field = dataset->findField(QLatin1String(name)))
        field->setValue(value);
}

// Makes a memory list for a one-column pick list and hides its null entry. The filter is needed
// because not every query that fills such a list excludes nulls itself. The data source is handed
// back through the reference, so the caller's member is set by the call.
Data::MemTable *filteredList(QObject *owner, const QString &name, const char *column, Data::DataSource *&source, const QString &sourceName)
{
    Data::MemTable *table = MakeMemoryList(owner, name, QString(), source, sourceName);
    table->setFilter(QLatin1String(column) + QStringLiteral(" IS NOT NULL"));
    table->setFiltered(true);
    return table;
}

} // namespace

// The steps depend on each other: the lists come first, then the helper modules, then the data
// sources over those modules' queries, and last the master links and edit items that use those
// sources.
TDMOrder::TDMOrder(QObject *owner)
    : TDMReferenceTable(owner, QStringLiteral("TDMOrder"), moduleFolder, TEventAlerterRoute::SharedPerClass),
      PostState(Data::DatasetState::Inactive)
{
    // The first two members are addresses of this module's own pointers, so the loop below can
    // both create a list and store its query and source where the rest of the class finds them.
    struct ListDef {
        Data::Query **query;
        Data::DataSource **source;
        const char *queryName, *sourceName, *table, *subject;
    };
    // One row for each ListIndex value, in the same order, because List(OrderList) and its like
    // reach the lists by the position in which they were added.
    const ListDef defs[] = {
        {&QueryOrder, &DataSourceOrder, "QueryOrder", "DataSourceOrder", "Order Table", "An Order"},
        {&QueryItems, &DataSourceItems, "QueryItems", "DataSourceItems", "Item Table", "An Order Item"},
        {&QueryHaulRate, &DataSourceHaulRate, "QueryHaulRate", "DataSourceHaulRate", "Haul Rate Table", "An Order Zone"},
        {&QueryPlacedAt, &DataSourcePlacedAt, "QueryPlacedAt", "DataSourcePlacedAt", "Placed At Table", "A Location 1"},
        {&QueryStation, &DataSourceStation, "QueryStation", "DataSourceStation", "Station Table", "A Location 2"},
        {&QueryContact, &DataSourceContact, "QueryContact", "DataSourceContact", "Contact Table", ""},
    };
    for (const ListDef &def : defs) {
        TList &list = AddList(QLatin1String(def.queryName), QLatin1String(def.sourceName), QLatin1String(def.table), QLatin1String(def.subject));
        *def.query = list.Query;
        *def.source = list.Source;
        // A changed row is identified by row_id when it is written back, so the visible codes,
        // such as the contract or item, can be edited without losing the row.
        list.Query->updateOptions().keyFields = QStringLiteral("row_id");
    }
    // The contacts have no change events of their own.
    List(ContactList).HoldsEvents = false;

    // The index starts with the column that links to the customer, so the orders of one customer
    // lie together and are sorted by contract_id among themselves. The detail lists follow the
    // same pattern with contract_row_id first.
    QueryOrder->setIndexFieldNames(QStringLiteral("customer_row_id;contract_id"));
    QueryItems->setIndexFieldNames(QStringLiteral("contract_row_id;item"));
    // The rule corrects each row as it is read, so the item list agrees with the totals list,
    // whose query makes the same correction in SQL.
    QueryItems->setReadRule(readTodaysFiguresAsOfToday);
    QueryHaulRate->setIndexFieldNames(QStringLiteral("contract_row_id;zone;vehicle_type"));
    // The two location lists are ordered by ticket date within an order, which takes a named index
    // instead of a plain list of index fields.
    for (Data::Query *locations : {QueryPlacedAt, QueryStation}) {
        locations->addIndex({QStringLiteral("by_ticket_date"), QStringLiteral("contract_row_id;ticket_date"), QStringLiteral("ticket_date"), {}});
        locations->setIndexName(QStringLiteral("by_ticket_date"));
    }
    QueryContact->setIndexFieldNames(QStringLiteral("contract_row_id"));

    const char *const events[] = {"Order", "Item", "HaulRate", "Location1", "Location2"};
    // The messages are numbered without gaps from WM_ADD_ORDER, three to a list in the order add,
    // update, delete. AddOrder gets the first number, UpdateItem the first plus 4 and
    // DeleteLocation2 the first plus 14, so the message constants must keep this sequence.
    quint32 message = WM_ADD_ORDER;
    for (int list = 0; list < 5; ++list) {
        for (const char *kind : {"Add", "Update", "Delete"})
            AddEventName(QLatin1String(kind) + QLatin1String(events[list]), message++, list);
    }

    // Indexed by row_id because this list is later linked to the current item by that column.
    FDMemTableItemTotals = MakeMemoryList(this, QStringLiteral("FDMemTableItemTotals"), QStringLiteral("row_id"), DataSourceItemTotals,
                                          QStringLiteral("DataSourceItemTotals"));
    FDMemTableItemDescription = filteredList(this, QStringLiteral("FDMemTableItemDescription"), "description", DataSourceItemDescription,
                                             QStringLiteral("DataSourceItemDescription"));
    FDMemTableItemParentName = filteredList(this, QStringLiteral("FDMemTableItemParentName"), "parent_name", DataSourceItemParentName,
                                            QStringLiteral("DataSourceItemParentName"));
    FDMemTableSource = filteredList(this, QStringLiteral("FDMemTableSource"), "source", DataSourceSource, QStringLiteral("DataSourceSource"));
    FDMemTableJobTitle =
        filteredList(this, QStringLiteral("FDMemTableJobTitle"), "job_title", DataSourceJobTitle, QStringLiteral("DataSourceJobTitle"));
    FDMemTableSalutation =
        filteredList(this, QStringLiteral("FDMemTableSalutation"), "salutation", DataSourceSalutation, QStringLiteral("DataSourceSalutation"));
    FDMemTablePhoneDescription = filteredList(this, QStringLiteral("FDMemTablePhoneDescription"), "phone_description",
                                              DataSourcePhoneDescription, QStringLiteral("DataSourcePhoneDescription"));
    // Holds each zone once per order, whatever the number of vehicle types priced for it. The
    // index begins with contract_row_id, the column that links it to the current order.
    FDMemTableHaulRateDistinct = MakeMemoryList(this, QStringLiteral("FDMemTableHaulRateDistinct"), QStringLiteral("contract_row_id;zone"),
                                                DataSourceHaulRateDistinct, QStringLiteral("DataSourceHaulRateDistinct"));
    FDMemTableZoneDistinct = MakeMemoryList(this, QStringLiteral("FDMemTableZoneDistinct"), QString(), DataSourceZoneDistinct,
                                            QStringLiteral("DataSourceZoneDistinct"));
    FDMemTableHaulRateDescription = filteredList(this, QStringLiteral("FDMemTableHaulRateDescription"), "description",
                                                 DataSourceHaulRateDescription, QStringLiteral("DataSourceHaulRateDescription"));
    FDMemTableHaulRateParentName = filteredList(this, QStringLiteral("FDMemTableHaulRateParentName"), "parent_name",
                                                DataSourceHaulRateParentName, QStringLiteral("DataSourceHaulRateParentName"));

    RestoreSettings();
    // These four objects get no owner, so the destructor has to delete them itself.
    EmailSettings = new TDMEmailSettings(nullptr);
    MaterialModule = Ui::Create<TDMMaterial>(nullptr);
    ZoneModule = Ui::Create<TDMZone>(nullptr);
    CustomerModule = Ui::Create<TDMCustomer>(nullptr);
    // Runs before this constructor links the lists, and the module's own lists are still closed at
    // this point, so no open query stands on a table while it is changed.
    UpdateSchema();

    // The source stands on the customer module's own query, not on a copy. Moving to another
    // customer in that module therefore also changes which orders are shown here.
    DataSourceCustomer = new Data::DataSource(CustomerModule->QueryCustomer, this);
    DataSourceCustomer->setObjectName(QStringLiteral("DataSourceCustomer"));
    DataSourceCustomer->setAutoEdit(false);
    DataSourceMaterial = new Data::DataSource(MaterialModule->QueryMaterial, this);
    DataSourceMaterial->setObjectName(QStringLiteral("DataSourceMaterial"));
    DataSourceMaterial->setAutoEdit(false);
    // A posted customer may have changed values that the orders show, so the order list is read
    // again afterwards.
    connect(CustomerModule->QueryCustomer, &Data::Dataset::afterPost, this, &TDMOrder::CustomerAfterPost);

    // The order chain: customer, its orders, and the details of the current order.
    QueryOrder->setMasterSource(DataSourceCustomer);
    // The customer's row_id is matched with customer_row_id of the orders. The link uses the key,
    // so a customer_id that is renamed does not cut the customer off from its orders.
    QueryOrder->setMasterFields(QStringLiteral("row_id"));
    QueryOrder->setDetailFields(QStringLiteral("customer_row_id"));
    // All five details hang on the order's source directly. The locations of a single item are
    // narrowed down by a filter in QueryItemsAfterScroll, not by a master link to the items.
    for (Data::Query *detail : {QueryItems, QueryHaulRate, QueryPlacedAt, QueryStation, QueryContact}) {
        detail->setMasterSource(DataSourceOrder);
        detail->setMasterFields(QStringLiteral("row_id"));
        detail->setDetailFields(QStringLiteral("contract_row_id"));
    }
    // Both sides use row_id because the totals hold one row per order item under the item's own
    // key. The list thus shows the totals of the current item alone.
    FDMemTableItemTotals->setMasterSource(DataSourceItems);
    FDMemTableItemTotals->setMasterFields(QStringLiteral("row_id"));
    FDMemTableItemTotals->setDetailFields(QStringLiteral("row_id"));
    FDMemTableHaulRateDistinct->setMasterSource(DataSourceOrder);
    FDMemTableHaulRateDistinct->setMasterFields(QStringLiteral("row_id"));
    FDMemTableHaulRateDistinct->setDetailFields(QStringLiteral("contract_row_id"));

    connect(QueryOrder, &Data::Dataset::afterInsert, this, &TDMOrder::QueryOrderAfterInsert);
    connect(QueryOrder, &Data::Dataset::beforePost, this, &TDMOrder::QueryOrderBeforePost);
    connect(QueryItems, &Data::Dataset::afterInsert, this, &TDMOrder::QueryItemsAfterInsert);
    connect(QueryItems, &Data::Dataset::afterClose, this, &TDMOrder::QueryItemsAfterClose);
    connect(QueryItems, &Data::Dataset::afterScroll, this, &TDMOrder::QueryItemsAfterScroll);
    connect(QueryHaulRate, &Data::Dataset::afterInsert, this, &TDMOrder::QueryHaulRateAfterInsert);
    connect(QueryHaulRate, &Data::Dataset::beforePost, this, &TDMOrder::QueryHaulRateBeforePost);
    connect(QueryHaulRate, &Data::Dataset::afterClose, this, &TDMOrder::QueryHaulRateAfterClose);
    // This signal reports which field changed, so one handler can watch both the zone and the
    // vehicle type.
    connect(DataSourceHaulRate, &Data::DataSource::dataChange, this,
            [this](Data::DataSource *, Data::Field *field) { DataSourceHaulRateDataChange(field); });
    connect(QueryPlacedAt, &Data::Dataset::afterInsert, this, &TDMOrder::QueryPlacedAtAfterInsert);
    connect(QueryStation, &Data::Dataset::afterInsert, this, &TDMOrder::QueryStationAfterInsert);
    connect(QueryContact, &Data::Dataset::afterInsert, this, &TDMOrder::QueryContactAfterInsert);

    using LookupItems::Column;
    using Style = Ui::EditRepositoryItem::ListStyle;
    // The edit items below are shared definitions over the data sources made above, so those
    // sources must exist by now. Lookup items offer the rows of a list, while pick lists offer the
    // texts used so far.
    auto *repository = cxEditRepositoryContract = new Ui::EditRepository(this);
    cxEditRepositoryContract->setObjectName(QStringLiteral("cxEditRepositoryContract"));
    cxEditRepositoryContractLookupComboBoxCustomerID =
        LookupItems::Lookup(repository, QStringLiteral("cxEditRepositoryContractLookupComboBoxCustomerID"), DataSourceCustomer,
                            QStringLiteral("customer_id"), {Column(QStringLiteral("customer_id")), Column(QStringLiteral("name"))}, 0, Style::Fixed);
    cxEditRepositoryContractLookupComboBoxContractID = LookupItems::Lookup(
        repository, QStringLiteral("cxEditRepositoryContractLookupComboBoxContractID"), DataSourceOrder, QStringLiteral("contract_id"),
        {Column(QStringLiteral("contract_id")), Column(QStringLiteral("internal_contract_id")), Column(QStringLiteral("purchase_order")),
         Column(QStringLiteral("description"))},
        0, Style::Fixed);
    cxEditRepositoryContractLookupComboBoxItemID = LookupItems::Lookup(
        repository, QStringLiteral("cxEditRepositoryContractLookupComboBoxItemID"), DataSourceItems, QStringLiteral("item"),
        {Column(QStringLiteral("item")), Column(QStringLiteral("material_code")), Column(QStringLiteral("description")),
         Column(QStringLiteral("parent_name")), Column(QStringLiteral("source")), Column(QStringLiteral("ticket_unit"))},
        0, Style::Fixed);
    cxEditRepositoryContractLookupComboBoxMaterialID = LookupItems::Lookup(
        repository, QStringLiteral("cxEditRepositoryContractLookupComboBoxMaterialID"), DataSourceMaterial, QStringLiteral("material_code"),
        {Column(QStringLiteral("material_code")), Column(QStringLiteral("description")), Column(QStringLiteral("parent_name")),
         Column(QStringLiteral("source")), Column(QStringLiteral("ticket_unit"))},
        0, Style::Fixed);
    // Choosing a material copies its defaults into the item being edited, while choosing an item
    // further down only moves the lists to it.
    connect(cxEditRepositoryContractLookupComboBoxMaterialID, &Ui::EditRepositoryItem::change, this,
            &TDMOrder::cxEditRepositoryContractLookupComboBoxMaterialIDPropertiesChange);
    connect(cxEditRepositoryContractLookupComboBoxItemID, &Ui::EditRepositoryItem::change, this,
            &TDMOrder::cxEditRepositoryContractLookupComboBoxItemIDPropertiesChange);
    cxEditRepositoryContractLookupComboBoxSource = LookupItems::PickList(
        repository, QStringLiteral("cxEditRepositoryContractLookupComboBoxSource"), DataSourceSource, QStringLiteral("source"));
    cxEditRepositoryContractLookupComboBoxPlacedAt = LookupItems::Lookup(
        repository, QStringLiteral("cxEditRepositoryContractLookupComboBoxPlacedAt"), DataSourcePlacedAt, QStringLiteral("description"),
        {Column(QStringLiteral("description"))}, 0, Style::Edit);
    cxEditRepositoryContractLookupComboBoxPlacedAt->buttons.append({QString(), QStringLiteral("View Directions on Google Maps"), 0, false});
    cxEditRepositoryContractLookupComboBoxStation = LookupItems::Lookup(
        repository, QStringLiteral("cxEditRepositoryContractLookupComboBoxStation"), DataSourceStation, QStringLiteral("description"),
        {Column(QStringLiteral("description"))}, 0, Style::Edit);
    // Reads the merged zone list rather than the order's own zones, so a zone that the order has
    // not used yet can be chosen too.
    cxEditRepositoryContractLookupComboBoxZoneID = LookupItems::Lookup(
        repository, QStringLiteral("cxEditRepositoryContractLookupComboBoxZoneID"), DataSourceZoneDistinct, QStringLiteral("zone"),
        {Column(QStringLiteral("zone"))}, 0, Style::Fixed);
    cxEditRepositoryContractLookupComboBoxHaulRateDescription =
        LookupItems::PickList(repository, QStringLiteral("cxEditRepositoryContractLookupComboBoxHaulRateDescription"),
                              DataSourceHaulRateDescription, QStringLiteral("description"));
    cxEditRepositoryContractLookupComboBoxHaulRateParentName =
        LookupItems::PickList(repository, QStringLiteral("cxEditRepositoryContractLookupComboBoxHaulRateParentName"),
                              DataSourceHaulRateParentName, QStringLiteral("parent_name"));
    cxEditRepositoryContractLookupComboBoxItemDescription = LookupItems::PickList(
        repository, QStringLiteral("cxEditRepositoryContractLookupComboBoxItemDescription"), DataSourceItemDescription, QStringLiteral("description"));
    cxEditRepositoryContractLookupComboBoxItemParentName = LookupItems::PickList(
        repository, QStringLiteral("cxEditRepositoryContractLookupComboBoxItemParentName"), DataSourceItemParentName, QStringLiteral("parent_name"));
    cxEditRepositoryContractLookupComboBoxSalutation = LookupItems::PickList(
        repository, QStringLiteral("cxEditRepositoryContractLookupComboBoxSalutation"), DataSourceSalutation, QStringLiteral("salutation"));
    cxEditRepositoryContractLookupComboBoxJobTitle = LookupItems::PickList(
        repository, QStringLiteral("cxEditRepositoryContractLookupComboBoxJobTitle"), DataSourceJobTitle, QStringLiteral("job_title"));
    cxEditRepositoryContractLookupComboBoxPhoneDescription =
        LookupItems::PickList(repository, QStringLiteral("cxEditRepositoryContractLookupComboBoxPhoneDescription"), DataSourcePhoneDescription,
                              QStringLiteral("phone_description"));
    cxEditRepositoryContractCheckBox =
        repository->createItem(Ui::EditRepositoryItem::Kind::CheckBox, QStringLiteral("cxEditRepositoryContractCheckBox"));
    // A ticked box is posted at once instead of waiting until the user leaves the row.
    cxEditRepositoryContractCheckBox->immediatePost = true;
    cxEditRepositoryContractButtonEditSendEmail =
        repository->createItem(Ui::EditRepositoryItem::Kind::ButtonEdit, QStringLiteral("cxEditRepositoryContractButtonEditSendEmail"));
    cxEditRepositoryContractButtonEditSendEmail->buttons.append({QStringLiteral("Email"), QString(), -1, true});

    connect(cxEditRepositoryContractLookupComboBoxPlacedAt, &Ui::EditRepositoryItem::buttonClick, this,
            [this](QObject *sender, int index) { PlacedAtDirectionsButtonClick(sender, index); });
    // The action is looked up when the button is clicked, not when the handler is connected, which
    // is why createActions may run after this line.
    connect(cxEditRepositoryContractButtonEditSendEmail, &Ui::EditRepositoryItem::buttonClick, this, [this] { ActionSendEmail->trigger(); });
    createActions();

    // The price rules need a connection, so without a database module the pointer stays null.
    // PriceRuleNameChange tests for that and then treats every rule as not found.
    PriceRule = DMDatabase ? new TVdPriceRule(DMDatabase->GetConnection(), this) : nullptr;
}

TDMOrder::~TDMOrder()
{
    // The module's handlers are gone with its derived part: the lists closing as the modules
    // they read from go must not reach them.
    for (int index = 0; index < ListCount(); ++index) {
        // Both the query and its source are cut off, since either can still send signals while the
        // modules are deleted below.
        List(index).Query->disconnect(this);
        List(index).Source->disconnect(this);
    }
    delete MaterialModule;
    delete ZoneModule;
    delete CustomerModule;
    delete EmailSettings;
    delete ImportExport;
}

void TDMOrder::AfterConstruction()
{
    TDMReferenceTable::AfterConstruction();
}

// Brings the module's tables up to date in three steps: the folder's scripts, then the move of old
// tables, then the views under the old names. The views come last because a name becomes free for
// a view only when no table bears it any more.
void TDMOrder::UpdateSchema()
{
    // Returning here also skips the move and the views, so with schema updates switched off this
    // method leaves the database untouched.
    if (!DMDatabase || !DMDatabase->SchemaUpdateEnabled)
        return;
    UpdateMigratingModuleSchema(moduleFolder, {}, {}, true);
    // The previous version's tables live on SQL Anywhere only; each table moves once.
    if (DMDatabase->GetConnection()->rdbmsKind() == Data::Engine::ASA)
        MigrateTables();
    // An old table that is still there keeps its name: a view cannot take it, and the start
    // must not fail on a database of the previous version.
    QStringList views;
    // The check is made after the move, so it sees which old tables are still there. If contract
    // is still a table and the other four are gone, four views are created.
    for (const char *name : {"contract", "contract_item", "haul_rate", "placed_at", "station"}) {
        if (!DMDatabase->TableExists(QLatin1String(name)))
            views << QLatin1String(name);
    }
    CreateCompatibilityViews(*DMDatabase, views);
}

// Opens the lists from master to detail: customers, then orders, then what belongs to an order.
// Opening the items and the haul rates also opens the material and zone lists, through
// ListAfterOpen.
void TDMOrder::OpenQueries()
{
    // Beside the window: where another computer holds a table its list is left closed, told
    // once, and read once the table is free.
    TFirstListReads reads;
    for (Data::DataSource *source :
         {DataSourceCustomer, DataSourceOrder, DataSourceItems, DataSourceHaulRate, DataSourcePlacedAt, DataSourceStation, DataSourceContact}) {
        // The try block stands inside the loop so that one failing list does not keep the
        // following ones from being opened.
        try {
            // A closed query goes through the waiting reader. A dataset that is already active, or
            // is not a query, takes the plain open call instead.
            if (auto *list = qobject_cast<Data::Query *>(source->dataSet()); list && !list->isActive())
                reads.Open(*list, QStringLiteral("Reading the orders..."));
            else
                source->dataSet()->open();
        } catch (const VdError &) {
            // A list whose table or script is missing stays closed; the others still open.
        }
    }
}

// Closing the items and the haul rates also closes the material and zone lists, through their
// afterClose handlers.
void TDMOrder::CloseQueries()
{
    for (Data::DataSource *source :
         {DataSourceCustomer, DataSourceOrder, DataSourceItems, DataSourceHaulRate, DataSourcePlacedAt, DataSourceStation, DataSourceContact})
        source->dataSet()->close();
}

// List() cannot be called on a const object, hence the cast. Only the flag is read, so the method
// still changes nothing. The four methods below work in the same way.
bool TDMOrder::RefreshPendingOrder() const
{
    return const_cast<TDMOrder *>(this)->List(OrderList).RefreshPending;
}

bool TDMOrder::RefreshPendingItems() const
{
    return const_cast<TDMOrder *>(this)->List(ItemList).RefreshPending;
}

bool TDMOrder::RefreshPendingHaulRate() const
{
    return const_cast<TDMOrder *>(this)->List(HaulRateList).RefreshPending;
}

bool TDMOrder::RefreshPendingPlacedAt() const
{
    return const_cast<TDMOrder *>(this)->List(PlacedAtList).RefreshPending;
}

bool TDMOrder::RefreshPendingStation() const
{
    return const_cast<TDMOrder *>(this)->List(StationList).RefreshPending;
}

// Gives null when the order list has no such column, so a caller that cannot rely on the column
// has to test the result.
Data::Field *TDMOrder::orderField(const char *name) const
{
    return QueryOrder->findField(QLatin1String(name));
}

// Orders, items and haul rates share one handler for the rule name. It finds the row to discount
// through the field that sent the signal. The fields are looked up once the list is open, hence
// the calls from ListAfterOpen.
void TDMOrder::hookPriceRule(Data::Dataset *dataset)
{
    if (Data::Field *rule = dataset->findField(QStringLiteral("pr_rule_name")))
        connect(rule, &Data::Field::changed, this, &TDMOrder::PriceRuleNameChange);
}

// ---- opening, posting, refreshing ----

void TDMOrder::ListAfterOpen(TList &list)
{
    // Opening has just read the rows, so a refresh that was still waiting for this list is no
    // longer needed.
    list.RefreshPending = false;
    TDMReferenceTable::ListAfterOpen(list);
    if (list.Query == QueryOrder) {
        hookPriceRule(QueryOrder);
        // Drops the state left by an earlier post, so that a value of Insert cannot be taken for a
        // new order later on.
        PostState = QueryOrder->state();
    } else if (list.Query == QueryItems) {
        hookPriceRule(QueryItems);
        if (Data::Field *material = QueryItems->findField(QStringLiteral("material_code")))
            connect(material, &Data::Field::changed, this, &TDMOrder::ItemMaterialCodeChange);
        // Opened before the totals are loaded, because LoadItemTotals merges the material module's
        // pick lists with the texts of the items.
        MaterialModule->QueryMaterial->open();
        LoadItemTotals();
    } else if (list.Query == QueryHaulRate) {
        hookPriceRule(QueryHaulRate);
        // Opened first for the same reason: the haul rate pick lists join in the texts of the zone
        // module. PriceHaulRateFromZone also needs this list open to find a price.
        ZoneModule->QueryZone->open();
        LoadHaulRatePickLists();
        if (Data::Field *description = QueryHaulRate->findField(QStringLiteral("description")))
            description->setDisplayWidth(40);
    } else if (list.Query == QueryStation) {
        // With the item column hidden by the settings file, every Location 2 of the order shows.
        if (Data::Field *item = QueryStation->findField(QStringLiteral("item")); item && item->visible())
            QueryStation->setFiltered(true);
    } else if (list.Query == QueryContact) {
        LoadContactLookups();
    }
}

// Decides how a posted row reaches the database. Orders and items with a changed unit take their
// own way; everything else follows the base class.
void TDMOrder::ListAfterPost(TList &list)
{
    if (list.Query == QueryOrder) {
        QueryOrderAfterPost();
        return;
    }
    // While the flag is set, a posted item is not applied here and stays among the list's pending
    // changes.
    if (list.Query == QueryItems && FHoldItemApply)
        return;
    // This has to be asked before the change is applied, since the answer depends on the pending
    // change and on the value the field had when it was read.
    if (list.Query == QueryItems && itemUnitChanged()) {
        // What the item counted so far is worked out again in its new unit, in the transaction
        // that stores the unit.
        const TOrderItemRecount recount = TOrderItemRecount::OfItem(QueryItems->fieldByName(QStringLiteral("contract_id"))->asString(),
                                                                    QueryItems->fieldByName(QStringLiteral("item"))->asString());
        // The new unit and the recounted figures are stored together or not at all, so an item
        // cannot end up with the new unit beside quantities counted in the old one.
        ApplyInTransaction(list, [&recount](Data::Connection &connection) { recount.Run(connection); });
        return;
    }
    TDMReferenceTable::ListAfterPost(list);
}

bool TDMOrder::itemUnitChanged() const
{
    // A stored item whose unit the post changed; a new one has counted nothing yet.
    const Data::Field *unit = QueryItems->findField(QStringLiteral("invoice_unit"));
    // Without the unit column, or with no pending change, there is nothing to compare, and the
    // item is stored in the ordinary way.
    if (!unit || QueryItems->changeCount() == 0)
        return false;
    // A null old value is how a new item, or one stored without a unit, is recognised; neither
    // calls for a recount.
    const QVariant read = unit->oldValue();
    // Letter case is ignored: going from "MT" to "mt" is no change, while going from "MT" to "IT"
    // is one and leads to the recount.
    return read.isValid() && !read.isNull() && read.toString().compare(unit->asString(), Qt::CaseInsensitive) != 0;
}

void TDMOrder::QueryOrderAfterPost()
{
    TList &list = List(OrderList);
    // Taken from PostState because the query itself has left the insert state by the time this
    // runs. It must be read before PostState is overwritten below.
    const bool added = PostState == Data::DatasetState::Insert;
    ApplyAndReadAgainOnceStored(list);
    PostState = QueryOrder->state();
    // A new order that was stored is offered its materials at once.
    if (added && list.LastApplyResult == 0 && !QueryOrder->updatesPending())
        AddMaterialsToOrder();
}

// A deleted contact is applied and committed directly. The result is still kept in
// LastApplyResult, where the other lists' results are found too.
void TDMOrder::ListAfterDelete(TList &list)
{
    if (list.Query == QueryContact) {
        list.LastApplyResult = ApplyAndCommitUpdates(QueryContact, 0);
        return;
    }
    TDMReferenceTable::ListAfterDelete(list);
}

// Brings along whatever was derived from the refreshed list. The totals and pick lists are copies
// in memory and would otherwise go on showing the rows as they were before.
void TDMOrder::ListAfterRefresh(TList &list)
{
    TDMReferenceTable::ListAfterRefresh(list);
    if (list.Query == QueryOrder) {
        // The details follow the order only while change events are active.
        if (DMDatabase && DMDatabase->IsEventAlerterActive()) {
            // A detail being edited is refreshed after its post, not under the user's edit.
            RefreshLists({&List(ItemList), &List(HaulRateList), &List(PlacedAtList), &List(StationList), &List(ContactList)});
        }
    } else if (list.Query == QueryItems) {
        LoadItemTotals();
    } else if (list.Query == QueryHaulRate) {
        LoadHaulRatePickLists();
    } else if (list.Query == QueryContact) {
        LoadContactLookups();
    }
}

// The orders are refreshed only when they are open, not being edited and without pending changes,
// so a customer's post cannot disturb work on an order.
void TDMOrder::CustomerAfterPost()
{
    // The customer module applies its own change first (it was connected before this module).
    if (QueryOrder->isActive() && QueryOrder->state() == Data::DatasetState::Browse && !QueryOrder->updatesPending())
        QueryOrder->refresh();
}

// ---- change events ----

TDMReferenceTable::TList *TDMOrder::listOfEvent(const QString &lowerName)
{
    // The first word the name contains decides: "order" before "item" and so on.
    const char *const words[] = {"order", "item", "haulrate", "location1", "location2"};
    // The position of a word is the position of its list: "updatelocation1" contains none of the
    // first three words, matches the fourth and gives index 3, the Location 1 list. The words are
    // in lower case, so the name has to be lowered before the call.
    for (int index = 0; index < 5; ++index) {
        if (lowerName.contains(QLatin1String(words[index])))
            return &List(index);
    }
    // Null tells the caller that the event concerns none of these lists.
    return nullptr;
}

void TDMOrder::FDEventAlerter1Alert(const QString &eventName)
{
    // Lowered once and then used for both steps, finding the list and handling the alert. A name
    // that matches no list is ignored.
    const QString name = eventName.toLower();
    if (TList *list = listOfEvent(name))
        ListAlert(*list, name);
}

// ---- orders ----

void TDMOrder::QueryOrderAfterInsert()
{
    Data::Dataset *customer = DataSourceCustomer->dataSet();
    // Without a current customer there is nothing to take defaults from, so the order stays blank
    // and the checks before the post ask for the required values.
    if (!isOpenWithRow(customer))
        return;
    // The general copy comes first because the lines below set or replace individual columns where
    // the order's name or rule differs from the customer's.
    copySameNamed(customer, QueryOrder);
    // A column the customer list lacks gives an empty value, which toInt turns into 0 and toString
    // into an empty text.
    auto customerValue = [customer](const char *name) {
        const Data::Field *field = customer->findField(QLatin1String(name));
        return field ? field->value() : QVariant();
    };
    // Set explicitly because the customer's key has another name here, and because the link to the
    // customer depends on it.
    setIfPresent(QueryOrder, "customer_row_id", customerValue("row_id").toInt());
    setIfPresent(QueryOrder, "owner", customerValue("name"));
    setIfPresent(QueryOrder, "source_id", customerValue("company_id"));
    setIfPresent(QueryOrder, "effective_date", QDate::currentDate());
    // Cleared after the copy, so a new order has no end date even if the customer row has a column
    // of that name.
    setIfPresent(QueryOrder, "expiry_date", QVariant());
    setIfPresent(QueryOrder, "contract_type", customerValue("payment_terms").toInt());
    setIfPresent(QueryOrder, "material_taxes_payable", customerValue("material_taxes_payable"));
    setIfPresent(QueryOrder, "delivery_taxes_payable", customerValue("delivery_taxes_payable"));
    setIfPresent(QueryOrder, "pr_rule_name", customerValue("pr_rule_name").toString());
    // Only a company that is still empty is filled in, so a company taken over from the customer
    // is kept.
    Data::Field *company = orderField("company_id");
    if (company && company->asString().isEmpty() && QueryOrder->connection()) {
        // The query yields a company only when the table holds exactly one. With none or several
        // the CASE has no matching branch and gives null, so the user has to choose and the check
        // before the post insists on it.
        const QVariant single = QueryOrder->connection()->execSQLScalar(
            QStringLiteral("SELECT CASE WHEN COUNT(*) = 1 THEN MIN(company_id) END FROM {IF ASA}dba.{FI}{IF MSSQL}dba.{FI}vndrel30_company_info"));
        if (!single.isNull()) {
            company->setValue(single);
            // The source follows the company because new items take their own source from
            // source_id of the order.
            setIfPresent(QueryOrder, "source_id", single);
        }
    }
}

// Refuses an order that lacks a required value and otherwise notes whether the post is an insert,
// which QueryOrderAfterPost needs to know.
void TDMOrder::QueryOrderBeforePost()
{
    struct Check {
        const char *column, *text;
    };
    static const Check checks[] = {
        {"customer_id", "You must select a Customer ID prior to saving this Order."},
        {"company_id", "You must select a Company ID prior to saving this Order."},
        {"contract_type", "You must select Payment Terms prior to saving this Order."},
    };
    QStringList texts;
    // All the checks run before anything is shown, so two missing values appear in one message,
    // separated by a blank line. A column that the list does not have counts as passed.
    for (const Check &check : checks) {
        const Data::Field *field = orderField(check.column);
        if (field && field->asString().isEmpty())
            texts << QLatin1String(check.text);
    }
    if (!texts.isEmpty()) {
        Ui::MessageDlg(texts.join(QStringLiteral("\n\n")), Ui::MsgDlgType::Error, Ui::mbOK);
        // Ends the post here, so the row stays in edit and PostState is not updated for a post
        // that did not happen.
        Data::Abort();
    }
    // Recorded at the last moment at which the query still shows whether it is inserting or
    // editing.
    PostState = QueryOrder->state();
}

// Turns the chosen rule into one of two discounts on the same row, which may be an order, an item
// or a haul rate. Both columns are written each time, so the discount of the previous rule cannot
// remain beside the new one.
void TDMOrder::PriceRuleNameChange(Data::Field *sender)
{
    Data::Dataset *row = sender->dataSet();
    // The rule is found by its name: the rule list may stand on any other rule.
    const QString name = sender->asString();
    const bool found = !name.isEmpty() && PriceRule && PriceRule->Locate(name);
    const QString type = found ? PriceRule->GetAdjustmentType() : QString();
    const double value = found ? PriceRule->GetAdjustmentValue() : 0.0;
    // A "Percent" rule with the value 5 gives pct_discount 5 and unit_price_discount 0, and an
    // "Amount" rule with 5 gives the reverse. An empty or unknown name sets both to 0.
    if (Data::Field *percent = row->findField(QStringLiteral("pct_discount")))
        percent->setAsFloat(type == QLatin1String("Percent") ? value : 0.0);
    if (Data::Field *amount = row->findField(QStringLiteral("unit_price_discount")))
        amount->setAsFloat(type == QLatin1String("Amount") ? value : 0.0);
}

// ---- order items ----

void TDMOrder::QueryItemsAfterInsert()
{
    // An item takes its defaults from the current order, so without one the new row is left as it
    // is.
    if (!isOpenWithRow(QueryOrder))
        return;
    copySameNamed(QueryOrder, QueryItems);
    // The general copy passes over row_id, so the link to the order has to be set here. Without it
    // the item would not belong to the order's detail rows.
    setIfPresent(QueryItems, "contract_row_id", orderField("row_id")->asInteger());
    setIfPresent(QueryItems, "source", orderField("source_id") ? orderField("source_id")->value() : QVariant());
    // Read from the item after the copy, so the cost unit starts out the same as the invoice unit
    // the item has just received.
    if (const Data::Field *invoiceUnit = QueryItems->findField(QStringLiteral("invoice_unit")))
        setIfPresent(QueryItems, "cost_unit", invoiceUnit->value());
    if (const Data::Field *taxes = orderField("material_taxes_payable"))
        setIfPresent(QueryItems, "taxes_payable", taxes->value());
}

// The material list is kept open only for the items, as ListAfterOpen opens it with them.
void TDMOrder::QueryItemsAfterClose()
{
    MaterialModule->QueryMaterial->close();
    PostState = QueryItems->state();
}

void TDMOrder::QueryItemsAfterScroll()
{
    const Data::Field *item = QueryItems->findField(QStringLiteral("item"));
    QString code = item ? item->asString() : QString();
    // Quotes inside the code are doubled so that they do not end the text early: the item A'1
    // gives [item] = 'A''1'. The filter text is renewed on each move, while ListAfterOpen decides
    // whether it is in force.
    QueryStation->setFilter(QStringLiteral("[item] = '%1'").arg(code.replace(QLatin1Char('\''), QStringLiteral("''"))));
}

// Settles the item's taxes after its material changed. The order's setting comes first, the
// material's is used only when the order has none, and the field is emptied when neither has one.
void TDMOrder::ItemMaterialCodeChange(Data::Field *sender)
{
    Data::Field *taxes = QueryItems->findField(QStringLiteral("taxes_payable"));
    if (!taxes)
        return;
    const Data::Field *orderTaxesField = QueryOrder->isActive() ? orderField("material_taxes_payable") : nullptr;
    const QString orderTaxes = orderTaxesField ? orderTaxesField->asString() : QString();
    // With the material cleared, the item falls back to the order's setting even if that is empty,
    // so the taxes of the former material do not linger.
    if (sender->asString().isEmpty() || !orderTaxes.isEmpty()) {
        taxes->setAsString(orderTaxes);
        return;
    }
    Data::Dataset *materials = DataSourceMaterial->dataSet();
    // Reads the current row of the material list, so the list must already stand on the chosen
    // material for its taxes to be the right ones.
    const Data::Field *materialTaxes = isOpenWithRow(materials) ? materials->findField(QStringLiteral("taxes_payable")) : nullptr;
    taxes->setAsString(materialTaxes ? materialTaxes->asString() : QString());
}

// Fills the item being edited from the chosen material. Outside edit and insert it does nothing,
// so merely showing a value in the combo box cannot alter an item.
void TDMOrder::cxEditRepositoryContractLookupComboBoxMaterialIDPropertiesChange(QWidget *sender)
{
    const Data::DatasetState state = QueryItems->state();
    if (state != Data::DatasetState::Edit && state != Data::DatasetState::Insert)
        return;
    Data::Dataset *materials = DataSourceMaterial->dataSet();
    if (!isOpenWithRow(materials))
        return;
    // The chosen entry becomes the material list's current row.
    if (auto *combo = qobject_cast<QComboBox *>(sender)) {
        // The entry's stored code is preferred, and the visible text serves only when the entry
        // carries no data. If the code is not in the list nothing is copied, rather than the
        // values of some other material.
        const QVariant code = combo->currentData().isValid() ? combo->currentData() : QVariant(combo->currentText());
        if (!materials->locate(QStringLiteral("material_code"), code))
            return;
    }
    // Value hands the content over as it is, null included, while the other kinds go through a
    // conversion to a whole number, a number or text.
    enum class Kind { Integer, Value, Number, Text };
    struct Copy {
        const char *item, *material;
        Kind kind;
    };
    // Most names are the same on both sides. The exceptions are material_row_id from row_id, item
    // from material_code, and item_cost_code from charge_code.
    static const Copy copies[] = {
        {"material_row_id", "row_id", Kind::Integer}, {"item", "material_code", Kind::Value},  {"description", "description", Kind::Value},
        {"parent_name", "parent_name", Kind::Value},  {"source", "source", Kind::Value},       {"unit_price", "unit_price", Kind::Number},
        {"additional_fee", "additional_fee", Kind::Number}, {"minimum_charge", "minimum_charge", Kind::Number},
        {"item_cost_code", "charge_code", Kind::Value}, {"cost_rate", "cost_rate", Kind::Number}, {"cost_fee", "cost_fee", Kind::Number},
        {"cost_code", "cost_code", Kind::Value},      {"ticket_table", "ticket_table", Kind::Text}, {"ticket_unit", "ticket_unit", Kind::Text},
        {"invoice_unit", "invoice_unit", Kind::Text}, {"cost_unit", "cost_unit", Kind::Text},
    };
    for (const Copy &copy : copies) {
        Data::Field *target = QueryItems->findField(QLatin1String(copy.item));
        const Data::Field *source = materials->findField(QLatin1String(copy.material));
        // A column that either list lacks is skipped, and the remaining ones are still copied.
        if (!target || !source)
            continue;
        switch (copy.kind) {
        case Kind::Integer: target->setAsInteger(source->asInteger()); break;
        case Kind::Value: target->setValue(source->value()); break;
        case Kind::Number: target->setAsFloat(source->asFloat()); break;
        case Kind::Text: target->setAsString(source->asString()); break;
        }
    }
}

// Moves the item list to the chosen item and then the material list to that item's material, so
// that both stand on matching rows. No field of either is changed.
void TDMOrder::cxEditRepositoryContractLookupComboBoxItemIDPropertiesChange(QWidget *sender)
{
    Data::Dataset *materials = DataSourceMaterial->dataSet();
    if (!materials || !materials->isActive() || !QueryItems->isActive())
        return;
    if (auto *combo = qobject_cast<QComboBox *>(sender)) {
        const QVariant item = combo->currentData().isValid() ? combo->currentData() : QVariant(combo->currentText());
        if (!QueryItems->locate(QStringLiteral("item"), item))
            return;
    }
    const Data::Field *material = QueryItems->findField(QStringLiteral("material_row_id"));
    // The material is found by its key, so the item finds it even when its code has been renamed
    // since. An item without a material leaves the material list where it stands.
    if (material && !material->isNull())
        materials->locate(QStringLiteral("row_id"), material->asInteger(), Data::LocateOption::CaseInsensitive);
}

// ---- order zones ----

void TDMOrder::QueryHaulRateAfterInsert()
{
    // The defaults below come from the current order, so nothing is filled in without one.
    if (!isOpenWithRow(QueryOrder))
        return;
    setIfPresent(QueryHaulRate, "contract_row_id", orderField("row_id")->asInteger());
    setIfPresent(QueryHaulRate, "contract_id", orderField("contract_id")->value());
    setIfPresent(QueryHaulRate, "parent_name", QVariant());
    setIfPresent(QueryHaulRate, "taxes_payable", orderField("delivery_taxes_payable")->value());
    setIfPresent(QueryHaulRate, "pr_rule_name", orderField("pr_rule_name")->asString());
    // Both discounts are set after the rule name, because changing the name runs
    // PriceRuleNameChange, which writes them too. In the reverse order the rule's figures would
    // replace those of the order.
    setIfPresent(QueryHaulRate, "pct_discount", orderField("pct_discount")->value());
    setIfPresent(QueryHaulRate, "unit_price_discount", 0);

    Data::Connection *connection = QueryHaulRate->connection();
    const QString table = QualifiedTableName(QStringLiteral("vndrel30_vehicle_type"));
    const int types = connection->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    // With exactly one vehicle type there is nothing to choose, so the new row gets that type and
    // its rates at once. With none or several, the row starts without a type.
    if (types == 1) {
        Data::Query type;
        type.setConnection(connection);
        type.setSql(QStringLiteral("SELECT * FROM ") + table);
        type.open();
        // Set before the rates because a changed vehicle type runs the zone pricing, which fills
        // the same columns. The rates copied below must come after it to remain.
        setIfPresent(QueryHaulRate, "vehicle_type", type.fieldByName(QStringLiteral("type"))->value());
        for (const char *name : {"description", "charge_rate", "charge_fee", "charge_unit", "charge_code", "pay_rate", "pay_fee", "pay_unit",
                                 "pay_code", "minimum_charge", "minimum_quantity"}) {
            if (const Data::Field *source = type.findField(QLatin1String(name)))
                setIfPresent(QueryHaulRate, name, source->value());
        }
        return;
    }
    // Setting the type runs the zone pricing, which with no zone yet gives the same defaults.
    setIfPresent(QueryHaulRate, "vehicle_type", QVariant());
    const QVariant invoiceUnit = orderField("invoice_unit")->value();
    // Amounts start at 0 and texts at null, and both the charge and the pay unit start as the
    // order's invoice unit.
    for (const auto &[name, value] : std::initializer_list<std::pair<const char *, QVariant>>{
             {"description", QVariant()}, {"charge_rate", 0}, {"charge_fee", 0}, {"charge_unit", invoiceUnit}, {"charge_code", QVariant()},
             {"pay_rate", 0}, {"pay_fee", 0}, {"pay_unit", invoiceUnit}, {"pay_code", QVariant()}, {"minimum_charge", 0}, {"minimum_quantity", 0}})
        setIfPresent(QueryHaulRate, name, value);
}

void TDMOrder::DataSourceHaulRateDataChange(Data::Field *field)
{
    // A null field means that no single column changed. The test on the two names also stops the
    // pricing from running again on its own account, since PriceHaulRateFromZone writes other
    // columns of this row, and each of those changes comes back here.
    if (!field || (field->fieldName() != QLatin1String("zone") && field->fieldName() != QLatin1String("vehicle_type")))
        return;
    PriceHaulRateFromZone();
}

// Prices the current haul rate from the zone list, and falls back to plain defaults when the pair
// of zone and vehicle type is not there. Rates typed in by hand are replaced, so this runs only
// when one of those two columns changes.
void TDMOrder::PriceHaulRateFromZone()
{
    const Data::Field *zoneField = QueryHaulRate->findField(QStringLiteral("zone"));
    const Data::Field *typeField = QueryHaulRate->findField(QStringLiteral("vehicle_type"));
    const QString zone = zoneField ? zoneField->asString() : QString();
    const QString type = typeField ? typeField->asString() : QString();
    Data::Query *zones = ZoneModule->QueryZone;
    // Both columns must match, since one zone can have a different price for each vehicle type.
    // Zone 1 with a type priced only in zone 2 counts as not found. Letter case does not matter,
    // and a closed zone list finds nothing.
    const bool found = zones->isActive() && zones->locate(QStringLiteral("zone;vehicle_type"), QVariantList{zone, type},
                                                          Data::LocateOption::CaseInsensitive);
    const bool orderOpen = isOpenWithRow(QueryOrder);
    // Gives an empty value when no order is current or the column is missing, so the fallback
    // below also works without an order.
    auto orderValue = [this, orderOpen](const char *name) {
        const Data::Field *field = orderOpen ? orderField(name) : nullptr;
        return field ? field->value() : QVariant();
    };
    const char *const copied[] = {"parent_name", "description", "charge_rate", "charge_fee", "charge_unit", "charge_code", "pay_rate",
                                  "pay_fee",     "pay_unit",    "pay_code",    "taxes_payable", "minimum_charge", "minimum_quantity"};
    if (found) {
        // The values are copied as they are, so an empty column of the zone also empties that of
        // the haul rate and nothing of the previous zone is left.
        for (const char *name : copied) {
            if (const Data::Field *source = zones->findField(QLatin1String(name)))
                setIfPresent(QueryHaulRate, name, source->value());
        }
    } else {
        // Each column copied in the other branch is reset here as well, so the price of a zone
        // chosen earlier does not stay on a row whose new zone is unknown.
        const QVariant invoiceUnit = orderValue("invoice_unit");
        for (const auto &[name, value] : std::initializer_list<std::pair<const char *, QVariant>>{
                 {"parent_name", QVariant()}, {"description", QVariant()}, {"charge_rate", 0}, {"charge_fee", 0}, {"charge_unit", invoiceUnit},
                 {"charge_code", QVariant()}, {"pay_rate", 0}, {"pay_fee", 0}, {"pay_unit", invoiceUnit}, {"pay_code", QVariant()},
                 {"taxes_payable", orderValue("delivery_taxes_payable")}, {"minimum_charge", 0}, {"minimum_quantity", 0}})
            setIfPresent(QueryHaulRate, name, value);
    }
    // The discounts are taken from the order in both cases, because the zone list is not asked for
    // them.
    setIfPresent(QueryHaulRate, "pct_discount", orderValue("pct_discount"));
    setIfPresent(QueryHaulRate, "unit_price_discount", 0);
}

// The vehicle type is half of what a price is found by, so a row without one is refused and the
// abort keeps it in edit.
void TDMOrder::QueryHaulRateBeforePost()
{
    const Data::Field *type = QueryHaulRate->findField(QStringLiteral("vehicle_type"));
    if (type && type->asString().isEmpty()) {
        Ui::MessageDlg(QStringLiteral("You must specify an Vehicle Type ID prior to saving this Zone."), Ui::MsgDlgType::Error, Ui::mbOK);
        Data::Abort();
    }
}

void TDMOrder::QueryHaulRateAfterClose()
{
    // The zone list is open exactly while the order zones are.
    ZoneModule->QueryZone->close();
}

// Rebuilds four memory lists by running SELECT statements over datasets already in memory, without
// going back to the database. In these statements a dataset is addressed by its object name, so
// renaming one of the objects changes the SQL.
void TDMOrder::LoadHaulRatePickLists()
{
    const QString copy = QueryHaulRate->objectName();
    // Every dataset named in one of the statements below has to be in this list, or its name could
    // not be resolved.
    QList<Data::Dataset *> sources{QueryHaulRate, ZoneModule->FDMemTableZoneDistinct, ZoneModule->FDMemTableDescription,
                                   ZoneModule->FDMemTableParentName};
    const QString zones = ZoneModule->FDMemTableZoneDistinct->objectName();
    const QString descriptions = ZoneModule->FDMemTableDescription->objectName();
    const QString parents = ZoneModule->FDMemTableParentName->objectName();
    CopyLocalSelect(sources, QStringLiteral("SELECT DISTINCT contract_row_id, zone FROM\n%1").arg(copy), FDMemTableHaulRateDistinct);
    // UNION drops duplicates across both parts: order rows with the zones 1 and 2 and a zone list
    // with 2 and 3 give 1, 2 and 3.
    CopyLocalSelect(sources, QStringLiteral("SELECT DISTINCT zone FROM\n%1\nUNION SELECT zone FROM\n%2").arg(copy, zones), FDMemTableZoneDistinct);
    CopyLocalSelect(sources,
                    QStringLiteral("SELECT DISTINCT description FROM\n%1\nWHERE length(description) > 0\nUNION SELECT description FROM\n%2\n"
                                   "WHERE length(description) > 0")
                        .arg(copy, descriptions),
                    FDMemTableHaulRateDescription);
    // The second part has no length test, so a null from the zone module can get in. The list's
    // own IS NOT NULL filter hides it.
    CopyLocalSelect(sources,
                    QStringLiteral("SELECT DISTINCT parent_name FROM\n%1\nWHERE length(parent_name) > 0\nUNION SELECT parent_name FROM\n%2")
                        .arg(copy, parents),
                    FDMemTableHaulRateParentName);
}

// ---- item totals ----

void TDMOrder::LoadItemTotals()
{
    Data::Query totals;
    // The local statements below use this name as their table name, so the two must stay the same.
    totals.setObjectName(QStringLiteral("QueryItemTotals"));
    totals.setConnection(QueryItems->connection());
    totals.updateOptions().readOnly = true;
    LoadQuerySQL(moduleFolder, &totals);
    // A script in the module folder takes precedence, and the built-in text is used only when none
    // was loaded. With a plan of 200, a quantity to date of 50 and an adjustment of 10, that text
    // gives a balance of 140 and 30 percent complete; a missing or zero plan gives 0 percent
    // instead of a division by zero.
    if (totals.sql().trimmed().isEmpty()) {
        QStringList lines;
        for (const char *line : builtInItemTotals)
            lines << QString::fromUtf8(line);
        totals.setSql(lines.join(QLatin1Char('\n')));
    }
    // Beside the window: the totals read the items' table, which another computer may hold.
    OpenBesideTheWindow(totals, QStringLiteral("Reading the order's totals..."));
    // Labels and settings go onto the query's fields first, since CopyFieldProperties at the end
    // passes them on to the memory list.
    LoadFieldLabels(&totals, moduleFolder);
    LoadFieldSettings(&totals, moduleFolder);
    const QList<Data::Dataset *> sources{&totals, MaterialModule->FDMemTableDescription, MaterialModule->FDMemTableParentName,
                                         MaterialModule->FDMemTableSource};
    const struct {
        const char *column;
        Data::MemTable *materialList, *target;
    } pickLists[] = {
        {"description", MaterialModule->FDMemTableDescription, FDMemTableItemDescription},
        {"parent_name", MaterialModule->FDMemTableParentName, FDMemTableItemParentName},
        {"source", MaterialModule->FDMemTableSource, FDMemTableSource},
    };
    for (const auto &list : pickLists) {
        // Placeholder %1 is the column, used throughout, and %2 the material module's list. The
        // result holds the texts of the items together with those of the materials, each once and
        // without empty ones.
        CopyLocalSelect(sources,
                        QStringLiteral("SELECT DISTINCT %1 FROM\nQueryItemTotals\nWHERE length(%1) > 0\nUNION SELECT DISTINCT %1 FROM\n%2\n"
                                       "WHERE length(%1) > 0")
                            .arg(QLatin1String(list.column), list.materialList->objectName()),
                        list.target);
    }
    // The totals query is local and ends with this method, so its rows are copied into a list that
    // lasts. The texts are left out because the pick lists above have already taken them, and
    // pct_complete is not carried over.
    CopyLocalSelect(sources,
                    QStringLiteral("SELECT\nrow_id,\nitem,\ndate_first_load,\ndate_last_load,\nloads_today,\nquantity_today,\nloads_to_date,\n"
                                   "quantity_to_date,\nquantity_plan,\nbalance\nFROM\nQueryItemTotals"),
                    FDMemTableItemTotals);
    CopyFieldProperties(&totals, FDMemTableItemTotals);
}

// ---- locations and contacts ----

void TDMOrder::QueryPlacedAtAfterInsert()
{
    // Without a current order there is no key to link the location to and no position to start
    // from.
    if (!isOpenWithRow(QueryOrder))
        return;
    setIfPresent(QueryPlacedAt, "contract_row_id", orderField("row_id")->asInteger());
    // A new Location 1 starts at the order's own latitude and longitude, which the user can then
    // correct. Columns the order lacks are passed over.
    for (const char *name : {"contract_id", "location_latitude", "location_longitude"}) {
        if (const Data::Field *source = orderField(name))
            setIfPresent(QueryPlacedAt, name, source->value());
    }
}

void TDMOrder::QueryStationAfterInsert()
{
    if (isOpenWithRow(QueryOrder)) {
        setIfPresent(QueryStation, "contract_row_id", orderField("row_id")->asInteger());
        setIfPresent(QueryStation, "contract_id", orderField("contract_id")->value());
    }
    // The row is tied to the current item because the list is filtered by item code: without the
    // code, a new Location 2 would not match the filter.
    if (isOpenWithRow(QueryItems))
        setIfPresent(QueryStation, "item", QueryItems->fieldByName(QStringLiteral("item"))->value());
}

void TDMOrder::QueryContactAfterInsert()
{
    // A contact needs nothing from the order but the link to it.
    if (isOpenWithRow(QueryOrder))
        setIfPresent(QueryContact, "contract_row_id", orderField("row_id")->asString());
}

// Fills the lists of job titles, salutations and phone descriptions from the customer module's
// contacts, so that texts already in use can be picked again.
void TDMOrder::LoadContactLookups()
{
    Data::Query *contacts = CustomerModule->QueryContactLookups;
    // Opened on first use only. Later calls work on the rows that are already in memory.
    if (!contacts->isActive())
        contacts->open();
    const QString name = contacts->objectName();
    CopyLocalSelect(contacts, QStringLiteral("SELECT DISTINCT job_title FROM\n%1\nWHERE length(job_title) > 0").arg(name), FDMemTableJobTitle);
    CopyLocalSelect(contacts, QStringLiteral("SELECT DISTINCT salutation FROM\n%1\nWHERE length(salutation) > 0").arg(name), FDMemTableSalutation);
    // A contact has two phone description columns, and the common alias brings both into one.
    // UNION leaves a text once even if it occurs in both.
    CopyLocalSelect(contacts,
                    QStringLiteral("SELECT DISTINCT phone1_description AS phone_description FROM\n%1\nWHERE length(phone1_description) > 0\n"
                                   "UNION SELECT DISTINCT phone2_description AS phone_description FROM\n%1\nWHERE length(phone2_description) > 0")
                        .arg(name),
                    FDMemTablePhoneDescription);
    // The two descriptions every phone list offers, used or not.
    FDMemTablePhoneDescription->updateOptions().readOnly = false;
    // The list has to be writable for the additions and is locked again afterwards. The search
    // before each append prevents a second "Phone" or "Fax" when the contacts already use it.
    for (const QString &description : {QStringLiteral("Phone"), QStringLiteral("Fax")}) {
        if (!FDMemTablePhoneDescription->locate(QStringLiteral("phone_description"), description))
            FDMemTablePhoneDescription->appendRecord({description});
    }
    FDMemTablePhoneDescription->updateOptions().readOnly = true;
    // Appending leaves the list on the row added last, so it is put back to its beginning.
    FDMemTablePhoneDescription->first();
}
