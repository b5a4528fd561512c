#include "Unattended/FuelDepotKiosk/Data/DMUnattendedQOV.h"

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "MasterData/Modules/Support/LocalListCopy.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Data/ShownWeights.h"
#include "Unattended/Common/Data/UnattendedMessages.h"

using namespace UnattendedLists;

namespace {

// The two lists split from the truck query: a vehicle type of "trailer" in any letter case makes
// a trailer, any other type a truck, a vehicle without a type neither (the lists' selects over
// the query, "lower(vehicle_type) = 'trailer'" and "<> 'trailer'", have it so); a vehicle without
// owner is listed under "(Other)". Split here rather than through the local SQL engine: copying
// the site's vehicles into it and reading them out again at every truck change cost three times
// the read of the vehicles itself.
const QString otherOwner = QStringLiteral("(Other)");
const std::vector<Data::MemTable::CopiedField> trailerListFields{
    {QStringLiteral("truck_id"), {}},     {QStringLiteral("owner"), otherOwner}, {QStringLiteral("description"), {}},
    {QStringLiteral("vehicle_type"), {}}, {QStringLiteral("tare"), {}},          {QStringLiteral("tare_date"), {}}};
const std::vector<Data::MemTable::CopiedField> truckListFields = [] {
    std::vector<Data::MemTable::CopiedField> fields = trailerListFields;
    for (const char *name : {"contact_email", "driver", "manual_tare"})
        fields.push_back({QLatin1String(name), {}});
    return fields;
}();

bool namesATrailer(const QString &vehicleType)
{
    return vehicleType.compare(QLatin1String("trailer"), Qt::CaseInsensitive) == 0;
}

// The places of the query's trucks and of its trailers.
std::pair<std::vector<int>, std::vector<int>> splitVehicles(Data::Dataset *trucks)
{
    std::pair<std::vector<int>, std::vector<int>> places;
    Data::Field *type = trucks->findField(QStringLiteral("vehicle_type"));
    if (!type)
        return places;
    for (int row = 0; row < trucks->recordCount(); ++row) {
        const QVariant value = trucks->storedValueAt(row, type);
        if (!value.isNull())
            (namesATrailer(value.toString()) ? places.second : places.first).push_back(row);
    }
    return places;
}

void fillList(Data::Dataset *trucks, const std::vector<Data::MemTable::CopiedField> &fields, const std::vector<int> &rows,
              Data::MemTable *list)
{
    try {
        CopyReadOnlyRows(trucks, fields, rows, list);
    } catch (const std::exception &) {
        // A truck query without one of the columns leaves the list as it is; the other still fills.
    }
}

QString filterOn(const char *column, const QString &value)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QStringLiteral("[%1] = '%2'").arg(QLatin1String(column), quoted);
}

void setListFilter(Data::Dataset *list, const QString &filter)
{
    list->setFiltered(false);
    list->setFilter(filter);
    list->setFiltered(true);
}

// Reads a list again in place and goes back to the row of the kept value.
void refreshAt(Data::Query *list, const QString &column, const QVariant &kept)
{
    if (!list->isActive())
        return;
    list->refresh();
    ReturnTo(list, column, kept, true);
}

} // namespace

TDMUnattendedQOV::TDMUnattendedQOV(QObject *owner) : TDMUnattendedBase(owner, QStringLiteral("DMUnattendedQOV"))
{
    QueryStation = addQuery(QStringLiteral("QueryStation"), DataSourceStation);
    QueryStation->updateOptions().readOnly = true;
    // The driver's truck list is the memory list of the chosen owner's trucks.
    delete DataSourceTruck;
    FDMemTableTruck = MakeMemoryList(this, QStringLiteral("FDMemTableTruck"), QStringLiteral("owner"), DataSourceTruck,
                                     QStringLiteral("DataSourceTruck"));
    FDMemTableTrailer1 = MakeMemoryList(this, QStringLiteral("FDMemTableTrailer1"), QStringLiteral("owner"), DataSourceTrailer1,
                                        QStringLiteral("DataSourceTrailer1"));
    for (Data::MemTable *list : {FDMemTableTruck, FDMemTableTrailer1}) {
        ShownWeights->Add(list, QStringLiteral("tare"));
        list->setMasterSource(DataSourceOwner);
        list->setMasterFields(QStringLiteral("owner"));
        list->updateOptions().checkRequired = false;
    }
    // The weigh-in list shows each weigh-in's weight, kept in its tare column.
    ShownWeights->Add(QueryTicketInbound, QStringLiteral("tare"));
    // The customers follow the truck only through parameters of their text, when it has any.
    QueryCustomer->setMasterSource(DataSourceTruck);
    linkDetail(QueryOrder, DataSourceCustomer, QStringLiteral("row_id"), QStringLiteral("customer_row_id"));
    linkDetail(QueryOrderItem, DataSourceOrder, QStringLiteral("row_id"), QStringLiteral("contract_row_id"));
    linkDetail(QueryStation, DataSourceOrder, QStringLiteral("row_id"), QStringLiteral("contract_row_id"));
    linkDetail(QueryCompanyInfo, DataSourceOrder, QStringLiteral("company_id"), QStringLiteral("company_id"));
    linkDetail(FDQueryMeasurementUnit, DataSourceOrderItem, QStringLiteral("ticket_unit"), QStringLiteral("unit_id"));

    connect(QueryTruck, &Data::Dataset::afterOpen, this, &TDMUnattendedQOV::QueryTruckAfterOpen);
    connect(QueryCategory, &Data::Dataset::afterScroll, this, &TDMUnattendedQOV::QueryCategoryAfterScroll);
    connect(QueryOrder, &Data::Dataset::afterOpen, this, &TDMUnattendedQOV::QueryOrderAfterOpen);
    connect(QueryOrderItem, &Data::Dataset::afterOpen, this, &TDMUnattendedQOV::QueryOrderItemAfterOpen);
    connect(QueryOrderItem, &Data::Dataset::afterScroll, this, &TDMUnattendedQOV::QueryOrderItemAfterScroll);
    connect(FDQueryTicketNumber, &Data::Dataset::afterOpen, this, &TDMUnattendedQOV::FDQueryTicketNumberAfterOpen);

    changeSchema();
    SetEventNames(UnattendedQOVEventNames());
    SetChangeLists({{QStringLiteral("truck"), QStringLiteral("A Truck"), QueryTruck, QStringLiteral("truck_id")},
                    {QStringLiteral("customer"), QStringLiteral("A Customer"), QueryCustomer, QStringLiteral("customer_id")},
                    {QStringLiteral("order"), QStringLiteral("An Order"), QueryOrder, QStringLiteral("row_id")},
                    {QStringLiteral("item"), QStringLiteral("An Order Item"), QueryOrderItem, QStringLiteral("row_id")},
                    {QStringLiteral("location2"), QStringLiteral("A Location 2"), QueryStation, QStringLiteral("row_id")},
                    {QStringLiteral("ticket"), QStringLiteral("A Ticket"), QueryTicketInbound, QStringLiteral("serial_number")}});
    SetAlertOnChange(true);
    SetScriptQueries({{QueryOwner, QStringLiteral("Owner Table")},
                      {QueryTruck, QStringLiteral("Truck Table")},
                      {QueryCustomer, QStringLiteral("Customer Table")},
                      {QueryOrder, QStringLiteral("Order Table")},
                      {QueryCategory, QStringLiteral("Category Table")},
                      {QueryOrderItem, QStringLiteral("Order Item Table")},
                      {QueryStation, QStringLiteral("Station Table")},
                      {QueryCompanyInfo, QStringLiteral("Company Info Table")},
                      {QueryTicketInsert, QStringLiteral("Ticket Table")},
                      {QueryTicketInbound, QStringLiteral("Ticket Inbound Table")},
                      {QueryTicketAttachment, QStringLiteral("Ticket Attachment Table")}});
}

// The load numbers' last use may be unknown: the column has no default and takes null. The two
// statements are sent as they stand; an engine that refuses one keeps its column as it is.
TDMUnattendedQOV::~TDMUnattendedQOV() = default;

void TDMUnattendedQOV::changeSchema()
{
    if (!DMDatabase || !DMDatabase->GetConnection())
        return;
    const TDMDatabase::ErrorsToldByCaller quiet(DMDatabase);
    try {
        Data::Connection *connection = DMDatabase->GetConnection();
        connection->execSQL(QStringLiteral("ALTER TABLE vndrel30_station ALTER COLUMN ticket_date DROP DEFAULT"));
        connection->execSQL(QStringLiteral("ALTER TABLE vndrel30_station ALTER COLUMN ticket_date DROP NOT NULL"));
    } catch (const std::exception &) {
        // Our tables have the column so already.
    }
}

void TDMUnattendedQOV::QueryTruckAfterOpen(Data::Dataset *)
{
    LoadFieldLabels(QueryTruck, ModuleName());
    // The owner's lists hear of the owner list read again once it stands on its owner, and the
    // lists are filled for that owner: not once for each row the owner list passes on its way.
    const Data::ControlsDisabled ownersHeld(QueryOwner);
    const QVariant owner = CurrentValue(QueryOwner, QStringLiteral("owner"));
    QueryOwner->close();
    QueryOwner->open();
    ReturnTo(QueryOwner, QStringLiteral("owner"), owner, true);
    FillTruckTables(QueryTruck);
}

void TDMUnattendedQOV::FillTruckTables(Data::Dataset *truckDataset)
{
    const auto [truckRows, trailerRows] = splitVehicles(truckDataset);
    fillList(truckDataset, truckListFields, truckRows, FDMemTableTruck);
    fillList(truckDataset, trailerListFields, trailerRows, FDMemTableTrailer1);
    if (Data::Field *trailer = FDMemTableTrailer1->findField(QStringLiteral("truck_id")))
        trailer->setDisplayLabel(QStringLiteral("Trailer ID"));
}

QString TDMUnattendedQOV::CategoryOfProduct(const QString &customerId, const QString &contractId, const QString &item)
{
    if (item.isEmpty() || !DMDatabase || !DMDatabase->GetConnection())
        return QString();
    try {
        Data::Query query;
        query.setConnection(DMDatabase->GetConnection());
        LoadQuerySQLFromFile(&query, ModuleName(), QStringLiteral("QueryProductCategory.sql"));
        query.paramByName(QStringLiteral("customer_id")).setValue(customerId);
        query.paramByName(QStringLiteral("contract_id")).setValue(contractId);
        query.paramByName(QStringLiteral("item")).setValue(item);
        query.open();
        return query.isEmpty() ? QString() : query.fields().value(0)->asString();
    } catch (const std::exception &error) {
        // The lists then stay on the category they show, as the driver may still choose.
        Log(QStringLiteral("Database"), QStringLiteral("CategoryOfProduct()"), item, QString::fromUtf8(error.what()).left(128));
        return QString();
    }
}

void TDMUnattendedQOV::QueryCategoryAfterScroll(Data::Dataset *)
{
    if (QueryCategory->isEmpty())
        return;
    const QString filter = filterOn("parent_name", CurrentValue(QueryCategory, QStringLiteral("parent_name")).toString());
    setListFilter(QueryCustomer, filter);
    setListFilter(QueryOrderItem, filter);
    // The filter moves the product list without a scroll of its own: the load numbers follow the
    // product it now stands on, not the one of the category before.
    QueryOrderItemAfterScroll(QueryOrderItem);
}

// The orders are filtered with no text: every order of the customer shows.
void TDMUnattendedQOV::QueryOrderAfterOpen(Data::Dataset *)
{
    QueryOrder->setFiltered(true);
}

void TDMUnattendedQOV::QueryOrderItemAfterOpen(Data::Dataset *)
{
    // Both choices are taken first: reading the categories again filters the customers.
    const QVariant category = CurrentValue(QueryCategory, QStringLiteral("parent_name"));
    const QVariant customer = CurrentValue(QueryCustomer, QStringLiteral("customer_id"));
    refreshAt(QueryCategory, QStringLiteral("parent_name"), category);
    refreshAt(QueryCustomer, QStringLiteral("customer_id"), customer);
}

void TDMUnattendedQOV::QueryOrderItemAfterScroll(Data::Dataset *)
{
    if (QueryOrderItem->isEmpty())
        return;
    setListFilter(QueryStation, filterOn("item", CurrentValue(QueryOrderItem, QStringLiteral("item")).toString()));
}

void TDMUnattendedQOV::FDQueryTicketNumberAfterOpen(Data::Dataset *)
{
    FDQueryTicketNumber->locate(QStringLiteral("table_name"), WeighOutSettings->DefaultTicketTable, Data::LocateOption::CaseInsensitive);
    FDQueryTicketNumberAfterScroll(FDQueryTicketNumber);
}

// The load number the ticket was written for was last used now. The ticket is stored already:
// a stamp the database refuses is logged and does not undo it.
void TDMUnattendedQOV::TicketInserted(Data::Dataset *dataset)
{
    auto *query = qobject_cast<Data::Query *>(dataset);
    if (!query || !query->connection())
        return;
    try {
        query->connection()->execSQL(
            QStringLiteral("UPDATE vndrel30_station SET ticket_date = CURRENT_TIMESTAMP WHERE contract_id = :contract_id AND description = :station"),
            {dataset->fieldByName(QStringLiteral("contract_id"))->asString(), dataset->fieldByName(QStringLiteral("station"))->asString()});
    } catch (const std::exception &error) {
        Log(QStringLiteral("Database"), dataset->objectName(), QStringLiteral("Load number not stamped"),
            QString::fromUtf8(error.what()).left(128));
    }
}

void TDMUnattendedQOV::ReReadList(Data::Query *list, const QString &keyField)
{
    if (list == QueryTruck) {
        reReadTrucks();
        return;
    }
    TDMUnattendedBase::ReReadList(list, keyField);
    // The products' reading again takes the categories and customers along, in place.
    if (list == QueryOrderItem)
        QueryOrderItemAfterOpen(QueryOrderItem);
}

// The truck query is opened again, which reads the owners and fills both memory lists; the
// driver's owner, truck and trailer stay chosen while they exist.
void TDMUnattendedQOV::reReadTrucks()
{
    const Data::ControlsDisabled trucksHeld(FDMemTableTruck);
    const Data::ControlsDisabled trailersHeld(FDMemTableTrailer1);
    const QVariant truck = CurrentValue(FDMemTableTruck, QStringLiteral("truck_id"));
    const QVariant trailer = CurrentValue(FDMemTableTrailer1, QStringLiteral("truck_id"));
    QueryTruck->close();
    QueryTruck->open();
    ReturnTo(FDMemTableTruck, QStringLiteral("truck_id"), truck);
    ReturnTo(FDMemTableTrailer1, QStringLiteral("truck_id"), trailer);
}
