// Today's totals of the agricultural screen: the tickets of the list added up by material,
// customer, truck, order, Location 1 and Location 2 with SQL over the rows already loaded (the
// ticket list and the cached material, customer and truck lists), never another trip to the
// database.
#include "Database/Helpers/Dbhelpers.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/LocalSql.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/PrintModules/DMTicketsAgriPrintPrivate.h"
#include "Tickets/PrintModules/DMTicketsPrint.h"

namespace {

// The values are indexes into the joined and joinColumns arrays of UpdateTodaysTotals, and less 1
// into TotalsJoins::empty, so a change of order here must be made in those three places too.
enum Joined { None, Materials, Customers, Trucks };

// One totals table and how it is filled. The table is a pointer to member, so the one static list
// serves whichever module object runs it; labels needs one entry for each result column of the
// statement, in result order.
struct Grouping {
    Data::MemTable *TDMTicketsAgriPrint::*table;
    Joined joined;
    QStringList statement;
    std::vector<const char *> labels; // c1, c2, c3, [c4,] loads_today, quantity_today
};

// The cast adds net_3 up as a number even where it is stored as text. The name has no table before
// it, so a joined list must not offer a column called net_3.
const QString sum = QStringLiteral("COUNT(*) loads_today, SUM(CAST(net_3 AS REAL)) quantity_today");

// Each left join keeps a ticket whose code is not in the list, with c3 null. Two tickets of one
// date and material with net_3 10.5 and 4.5 give one row, 2 loads and quantity 15. The count is
// taken after the join, so a code that stood twice in a joined list would count its tickets twice.
const std::vector<Grouping> &groupings()
{
    static const std::vector<Grouping> all = {
        {&TDMTicketsAgriPrint::FDMemTableTodaysTotalsByMaterial, Materials,
         {"SELECT &t1.ticket_date_date c1, &t1.material_code c2, &t2.description c3, " + sum, "FROM &t1",
          "LEFT JOIN &t2 ON &t2.material_code = &t1.material_code", "GROUP BY c1, c2, c3"},
         {"Date", "Material ID", "Description", "Loads", "Quantity"}},
        {&TDMTicketsAgriPrint::FDMemTableTodaysTotalsByCustomer, Customers,
         {"SELECT &t1.ticket_date_date c1, &t1.customer_id c2, &t2.name c3, " + sum, "FROM &t1",
          "LEFT JOIN &t2 ON &t2.customer_id = &t1.customer_id", "GROUP BY c1, c2, c3"},
         {"Date", "Customer ID", "Name", "Loads", "Quantity"}},
        {&TDMTicketsAgriPrint::FDMemTableTodaysTotalsByTruck, Trucks,
         {"SELECT &t1.ticket_date_date c1, &t1.truck_id c2, &t2.owner c3, " + sum, "FROM &t1",
          "LEFT JOIN &t2 ON &t2.truck_id = &t1.truck_id", "GROUP BY c1, c2, c3"},
         {"Date", "Truck ID", "Owner", "Loads", "Quantity"}},
        {&TDMTicketsAgriPrint::FDMemTableTodaysTotalsByOrder, None,
         {"SELECT &t1.ticket_date_date c1, &t1.customer_id c2, &t1.contract_id c3, &t1.item c4, " + sum, "FROM &t1", "GROUP BY c1, c2, c3, c4"},
         {"Date", "Customer ID", "Order ID", "Item ID", "Loads", "Quantity"}},
        {&TDMTicketsAgriPrint::FDMemTableTodaysTotalsByPlacedAt, None,
         {"SELECT &t1.ticket_date_date c1, &t1.customer_id c2, &t1.contract_id c3, &t1.placed_at c4, " + sum, "FROM &t1",
          "GROUP BY c1, c2, c3, c4"},
         {"Date", "Customer ID", "Order ID", "Location 1", "Loads", "Quantity"}},
        {&TDMTicketsAgriPrint::FDMemTableTodaysTotalsByStation, None,
         {"SELECT &t1.ticket_date_date c1, &t1.customer_id c2, &t1.contract_id c3, &t1.station c4, " + sum, "FROM &t1",
          "GROUP BY c1, c2, c3, c4"},
         {"Date", "Customer ID", "Order ID", "Location 2", "Loads", "Quantity"}},
    };
    return all;
}

// The columns the statements read of each table.
const QStringList ticketColumns = {"ticket_date_date", "material_code", "customer_id", "truck_id", "contract_id",
                                   "item",             "placed_at",     "station",     "net_3"};

const QStringList resultColumns = {"c1", "c2", "c3", "c4", "loads_today", "quantity_today"};

// The label index moves on only when a column is found, which lets five labels serve a result
// without c4: Date, Material ID and Description go to c1, c2 and c3, c4 is passed over, and Loads
// and Quantity take entries 3 and 4.
void captionColumns(Data::Dataset &dataset, const Grouping &grouping)
{
    size_t label = 0;
    for (const QString &column : resultColumns)
        if (Data::Field *field = dataset.findField(column))
            field->setDisplayLabel(QString::fromLatin1(grouping.labels[label++]));
}

} // namespace

// Registers the ticket list and the three joined lists with an engine kept between calls, then
// runs one statement per grouping and copies its result into that grouping's table. It runs when
// the ticket list opens and again after a ticket is stored.
void TDMTicketsAgriPrint::UpdateTodaysTotals(Data::Dataset *tickets)
{
    if (!tickets)
        return;
    FDConnectionLocalSQL->setDriverName(QStringLiteral("SQLite"));
    if (!FDConnectionLocalSQL->isConnected())
        FDConnectionLocalSQL->open();
    if (!FTotals)
        FTotals = std::make_unique<TotalsJoins>(this);
    if (!FTotals->engine)
        FTotals->engine = std::make_unique<Data::LocalSql>(FDConnectionLocalSQL);

    Data::Dataset *joined[4] = {nullptr, nullptr, nullptr, nullptr};
    const auto listOf = [](const QPointer<Data::DataSource> &source) -> Data::Dataset * {
        Data::Dataset *list = source ? source->dataSet() : nullptr;
        return list && list->isActive() ? list : nullptr;
    };
    joined[Materials] = DMOrder ? listOf(DMOrder->DataSourceMaterial) : nullptr;
    joined[Customers] = DMOrder ? listOf(DMOrder->DataSourceCustomer) : nullptr;
    joined[Trucks] = DMTruck ? listOf(DMTruck->DataSourceTruck) : nullptr;
    const QStringList joinColumns[4] = {{}, {"material_code", "description"}, {"customer_id", "name"}, {"truck_id", "owner"}};
    // Materials is 1, so list - 1 starts at empty[0]; the empty tables were built in the order
    // materials, customers, trucks.
    for (int list = Materials; list <= Trucks; ++list)
        if (!joined[list])
            joined[list] = FTotals->empty[size_t(list - 1)];

    // Each dataset once: registered again, it would be copied again.
    const auto add = [this](Data::Dataset *dataset, const QStringList &columns) {
        // The entries are QPointers: one whose dataset has been destroyed turns null, so a new
        // dataset at the same address is still registered.
        if (FTotals->registered.contains(dataset))
            return;
        FTotals->engine->addDataSet(dataset, QString(), columns);
        FTotals->registered << dataset;
    };
    add(tickets, ticketColumns);
    for (int list = Materials; list <= Trucks; ++list)
        add(joined[list], joinColumns[list]);

    Data::Query query;
    query.setConnection(FDConnectionLocalSQL);
    for (const Grouping &grouping : groupings()) {
        query.setSql(grouping.statement.join(QLatin1Char('\n')));
        query.macroByName(QStringLiteral("t1")).setAsIdentifier(tickets->objectName());
        // The name comes from whichever list was chosen above. An empty table and the real list
        // may both be registered after a few calls, so their object names have to differ.
        if (grouping.joined != None)
            query.macroByName(QStringLiteral("t2")).setAsIdentifier(joined[grouping.joined]->objectName());
        query.open();
        Data::MemTable *table = this->*grouping.table;
        // The grids hear of the new table once it is captioned: told at its opening, they would
        // take the column names for their captions.
        const Data::ControlsDisabled quiet(table);
        table->close();
        // The copy has to come before the query closes, as the rows are read from it.
        table->copyDataSet(&query, Data::MemTable::CopyOptions(Data::MemTable::CopyStructure | Data::MemTable::CopyData |
                                                                Data::MemTable::CopyCalcFields | Data::MemTable::CopyRestart |
                                                                Data::MemTable::CopyAppend));
        query.close();
        if (!table->isActive())
            table->open();
        // The captions take the place of labels from the file, so the grids never show a column name.
        captionColumns(*table, grouping);
    }
}

void TDMTicketsAgriPrint::QueryTicketAfterOpen(Data::Dataset *dataset)
{
    LoadFieldLabels(dataset, ModuleFolderName);
    LoadFieldSettings(dataset, ModuleFolderName);
    UpdateTodaysTotals(dataset);
}

namespace {
// Shared by the six handlers below, so that each totals table takes its labels and settings from
// the same module folder.
void applyTotalsFiles(Data::Dataset *dataset)
{
    LoadFieldLabels(dataset, TDMTicketsAgriPrint::ModuleFolderName);
    LoadFieldSettings(dataset, TDMTicketsAgriPrint::ModuleFolderName);
}
} // namespace

void TDMTicketsAgriPrint::FDMemTableTodaysTotalsByMaterialAfterOpen(Data::Dataset *dataset) { applyTotalsFiles(dataset); }
void TDMTicketsAgriPrint::FDMemTableTodaysTotalsByCustomerAfterOpen(Data::Dataset *dataset) { applyTotalsFiles(dataset); }
void TDMTicketsAgriPrint::FDMemTableTodaysTotalsByOrderAfterOpen(Data::Dataset *dataset) { applyTotalsFiles(dataset); }
void TDMTicketsAgriPrint::FDMemTableTodaysTotalsByTruckAfterOpen(Data::Dataset *dataset) { applyTotalsFiles(dataset); }
void TDMTicketsAgriPrint::FDMemTableTodaysTotalsByPlacedAtAfterOpen(Data::Dataset *dataset) { applyTotalsFiles(dataset); }
void TDMTicketsAgriPrint::FDMemTableTodaysTotalsByStationAfterOpen(Data::Dataset *dataset) { applyTotalsFiles(dataset); }
