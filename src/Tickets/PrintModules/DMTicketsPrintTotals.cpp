// Today's totals: the complete tickets of the ticket list added up by material, customer,
// truck, order, Location 1, Location 2 and hour, by SQL over the list's rows.
#include <vector>

#include "Database/Helpers/Dbhelpers.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Connection.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/LocalSql.h"
#include "Platform/Data/MemTable.h"
#include "Platform/Data/Query.h"
#include "Tickets/PrintModules/DMTicketsPrintPrivate.h"

using namespace TicketsPrint;

namespace {

// One totals statement, the list it joins and the captions of its result. lines must end with a
// null pointer, as statement() looks for it to stop.
struct Grouping {
    const char *const *lines;
    // The joined list (0 none, 1 materials, 2 customers, 3 trucks).
    int joined;
    // Result column and caption, in result order. Held by value: a grouping is copied into the
    // table it fills, which an initializer list would leave pointing at its gone temporary.
    std::vector<std::pair<const char *, const char *>> captions;
};

// Only tickets whose parent_serial_number is 0 or -2 are counted; a null one matches neither and
// drops out. The left join keeps a ticket whose material is not in the list, with c3 null. The
// brackets let the alias hold a space, and the captions in CalcTodaysTotals look the column up by
// that same text.
const char *const materialLines[] = {
    "SELECT &t1.ticket_date_date c1, &t1.material_code AS [Group Name], &t2.description c3, COUNT(*) loads_today, SUM(CAST(net_3 AS REAL)) quantity_today",
    "FROM &t1", "LEFT JOIN &t2 ON &t2.material_code = &t1.material_code", "WHERE &t1.parent_serial_number = 0 OR &t1.parent_serial_number = -2",
    "GROUP BY c1, [Group Name], c3", nullptr};
const char *const customerLines[] = {
    "SELECT &t1.ticket_date_date c1, &t1.customer_id [Group Name], &t2.name c3, COUNT(*) loads_today, SUM(CAST(net_3 AS REAL)) quantity_today",
    "FROM &t1", "LEFT JOIN &t2 ON &t2.customer_id = &t1.customer_id", "WHERE &t1.parent_serial_number = 0 OR &t1.parent_serial_number = -2",
    "GROUP BY c1, [Group Name], c3", nullptr};
const char *const truckLines[] = {
    "SELECT &t1.ticket_date_date c1, &t1.truck_id [Group Name], &t2.owner c3, COUNT(*) loads_today, SUM(CAST(net_3 AS REAL)) quantity_today",
    "FROM &t1", "LEFT JOIN &t2 ON &t2.truck_id = &t1.truck_id", "WHERE &t1.parent_serial_number = 0 OR &t1.parent_serial_number = -2",
    "GROUP BY c1, [Group Name], c3", nullptr};
// Nothing is joined here, so &t2 does not occur and joined is 0. The item is part of the group:
// three tickets of one order on one date, two for item A and one for item B, give two rows with 2
// and 1 loads.
const char *const orderLines[] = {
    "SELECT &t1.ticket_date_date c1, &t1.customer_id c2, &t1.contract_id [Group Name], &t1.item c4, COUNT(*) loads_today, SUM(CAST(net_3 AS REAL)) quantity_today",
    "FROM &t1", "WHERE &t1.parent_serial_number = 0 OR &t1.parent_serial_number = -2", "GROUP BY c1, c2, [Group Name], c4", nullptr};
// length() is 0 for an empty text and null for a null, so both are left out. The brackets round
// the OR are needed because AND binds tighter: without them a ticket with parent_serial_number 0
// would count even with an empty placed_at.
const char *const placedAtLines[] = {
    "SELECT &t1.ticket_date_date c1, &t1.customer_id c2, &t1.contract_id c3, &t1.placed_at c4, COUNT(*) loads_today, SUM(CAST(net_3 AS REAL)) quantity_today",
    "FROM &t1", "WHERE (&t1.parent_serial_number = 0 OR &t1.parent_serial_number = -2) AND length(&t1.placed_at) > 0", "GROUP BY c1, c2, c3, c4",
    nullptr};
const char *const stationLines[] = {
    "SELECT &t1.ticket_date_date c1, &t1.customer_id c2, &t1.contract_id c3, &t1.station c4, COUNT(*) loads_today, SUM(CAST(net_3 AS REAL)) quantity_today",
    "FROM &t1", "WHERE (&t1.parent_serial_number = 0 OR &t1.parent_serial_number = -2) AND length(&t1.station) > 0", "GROUP BY c1, c2, c3, c4",
    nullptr};
// Groups by hour alone, without the date: tickets of 14:05 and 14:50 share the row 14, whatever
// their dates. The { fn } form is an ODBC-style escape, which the query component must turn into
// the engine's own function.
const char *const hourLines[] = {"SELECT { fn HOUR(&t1.ticket_date) } [Group Name], COUNT(*) loads_today, SUM(&t1.net_3) quantity_today", "FROM &t1",
                                 "WHERE &t1.parent_serial_number = 0 OR &t1.parent_serial_number = -2", "GROUP BY [Group Name]", nullptr};

QString statement(const char *const *lines)
{
    QStringList text;
    for (const char *const *line = lines; *line; ++line)
        text << QString::fromLatin1(*line);
    return text.join(QLatin1Char('\n'));
}

// A list the totals join but the module could not get: an empty table of the columns read.
Data::MemTable *emptyList(QObject *owner, const char *name, const char *key, const char *shown)
{
    // The list belongs to owner, so the caller's object decides how long it lives.
    auto *list = new Data::MemTable(owner);
    list->setObjectName(QString::fromLatin1(name));
    list->addFieldDef(QString::fromLatin1(key), Data::FieldType::String, 40);
    list->addFieldDef(QString::fromLatin1(shown), Data::FieldType::String, 60);
    // Opened with no rows, it lets the left join run and yield null for the shown column.
    list->open();
    return list;
}

Data::Dataset *listOf(const QPointer<Data::DataSource> &source)
{
    Data::Dataset *list = source ? source->dataSet() : nullptr;
    return list && list->isActive() ? list : nullptr;
}

} // namespace

// Builds an engine for this call alone, runs the seven statements one after the other and copies
// each result into its table. tickets must not be null, as its object name goes into every
// statement.
void TDMTicketsPrint::CalcTodaysTotals(Data::Dataset *tickets)
{
    if (!FDConnectionLocalSQL->isConnected())
        FDConnectionLocalSQL->open();
    // Owns the empty lists made below. Declared before the engine and the query, it is destroyed
    // after them, so the lists outlive the engine they are registered with.
    QObject scope;
    // The positions are those named at Grouping::joined; entry 0 stays null, for the statements
    // without a join.
    Data::Dataset *joined[4] = {nullptr, listOf(DMOrder ? DMOrder->DataSourceMaterial : nullptr),
                                listOf(DMOrder ? DMOrder->DataSourceCustomer : nullptr), listOf(DMTruck ? DMTruck->DataSourceTruck : nullptr)};
    if (!joined[1])
        joined[1] = emptyList(&scope, "MaterialList", "material_code", "description");
    if (!joined[2])
        joined[2] = emptyList(&scope, "CustomerList", "customer_id", "name");
    if (!joined[3])
        joined[3] = emptyList(&scope, "TruckList", "truck_id", "owner");
    Data::LocalSql engine(FDConnectionLocalSQL);
    engine.addDataSet(tickets);
    for (int i = 1; i < 4; ++i)
        engine.addDataSet(joined[i]);
    engine.setActive(true);
    Data::Query query;
    query.setConnection(FDConnectionLocalSQL);

    const std::pair<const char *, const char *> date{"c1", "Date"}, loads{"loads_today", "Loads"}, quantity{"quantity_today", "Quantity"};
    // A column name here has to match the alias in the statement, such as Group Name or c3: a name
    // that findField does not find is passed over, and its column gets no caption from this list.
    const std::pair<Data::MemTable *, Grouping> groupings[] = {
        {FDMemTableTodaysTotalsByMaterial, {materialLines, 1, {date, {"Group Name", "Material ID"}, {"c3", "Description"}, loads, quantity}}},
        {FDMemTableTodaysTotalsByCustomer, {customerLines, 2, {date, {"Group Name", "Customer ID"}, {"c3", "Name"}, loads, quantity}}},
        {FDMemTableTodaysTotalsByTruck, {truckLines, 3, {date, {"Group Name", "Truck ID"}, {"c3", "Owner"}, loads, quantity}}},
        {FDMemTableTodaysTotalsByOrder,
         {orderLines, 0, {date, {"c2", "Customer ID"}, {"Group Name", "Order ID"}, {"c4", "Item ID"}, loads, quantity}}},
        {FDMemTableTodaysTotalsByPlacedAt,
         {placedAtLines, 0, {date, {"c2", "Customer ID"}, {"c3", "Order ID"}, {"c4", "Location 1"}, loads, quantity}}},
        {FDMemTableTodaysTotalsByStation,
         {stationLines, 0, {date, {"c2", "Customer ID"}, {"c3", "Order ID"}, {"c4", "Location 2"}, loads, quantity}}},
        {FDMemTableTotalByHour, {hourLines, 0, {{"Group Name", "Hour"}, loads, quantity}}},
    };
    for (const auto &[table, grouping] : groupings) {
        query.close();
        query.setSql(statement(grouping.lines));
        // The statement reads the dataset by its object name, so the ticket list and the three
        // joined lists need four different names.
        query.macroByName(QStringLiteral("t1")).setAsIdentifier(tickets->objectName());
        if (grouping.joined)
            query.macroByName(QStringLiteral("t2")).setAsIdentifier(joined[grouping.joined]->objectName());
        query.open();
        // The copy takes the query's labels with its rows, so the grids never show a column name.
        for (const auto &[column, caption] : grouping.captions)
            if (Data::Field *field = query.findField(QString::fromLatin1(column)))
                field->setDisplayLabel(QString::fromLatin1(caption));
        table->close();
        table->copyDataSet(&query, Data::MemTable::CopyStructure | Data::MemTable::CopyData | Data::MemTable::CopyCalcFields
                                       | Data::MemTable::CopyRestart | Data::MemTable::CopyAppend);
        query.close();
        // Opens the table only if the copy has not already done so.
        if (!table->isActive())
            table->open();
    }
}

// The five handlers below call this one, so a change here reaches all six tables.
void TDMTicketsPrint::FDMemTableTodaysTotalsByMaterialAfterOpen(Data::Dataset *dataset)
{
    LoadFieldLabels(dataset, ModuleFolderName);
    LoadFieldSettings(dataset, ModuleFolderName);
}

void TDMTicketsPrint::FDMemTableTodaysTotalsByCustomerAfterOpen(Data::Dataset *dataset)
{
    FDMemTableTodaysTotalsByMaterialAfterOpen(dataset);
}

void TDMTicketsPrint::FDMemTableTodaysTotalsByOrderAfterOpen(Data::Dataset *dataset)
{
    FDMemTableTodaysTotalsByMaterialAfterOpen(dataset);
}

void TDMTicketsPrint::FDMemTableTodaysTotalsByTruckAfterOpen(Data::Dataset *dataset)
{
    FDMemTableTodaysTotalsByMaterialAfterOpen(dataset);
}

void TDMTicketsPrint::FDMemTableTodaysTotalsByPlacedAtAfterOpen(Data::Dataset *dataset)
{
    FDMemTableTodaysTotalsByMaterialAfterOpen(dataset);
}

void TDMTicketsPrint::FDMemTableTodaysTotalsByStationAfterOpen(Data::Dataset *dataset)
{
    FDMemTableTodaysTotalsByMaterialAfterOpen(dataset);
}
