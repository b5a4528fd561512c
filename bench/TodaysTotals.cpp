// Today's totals of the weighing screen's data module on a day of 500 and of 2,000 complete
// tickets, on SQLite and on the PostgreSQL test server, each beside its bare form in the same run:
// - today's totals (the seven groupings of the day's list: material, customer, truck, order,
//   Location 1, Location 2 and hour, the first three with the names of their lists) against the
//   same seven groupings in bare SQL on the ticket table (prepared statements, every value read);
// - today's list with its totals (the list opened on today's tickets, which counts the totals)
//   against the same bare grouped SQL, and against the bare list read beside it (SELECT * of
//   today's tickets, every value read, then the seven groupings).
// Fixed workload: each day size (DayOfTickets.h) is made afresh before the benchmarks of its size.
// Goal (Release build, medians of five): today's totals and today's list with totals within 3x
// of the bare grouped SQL at 500 and 2,000 tickets, on each engine.
//
// Run: build-release/bench/bench_TodaysTotals (the PostgreSQL half needs the VENDREL_TEST_PG_*
// environment, see bench/README.md; without it only SQLite runs and the PostgreSQL half skips)

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "BenchSize.h"
#include "BenchDatabase.h"
#include "BenchMain.h"
#include "ConnectedProgram.h"
#include "DayOfTickets.h"
#include "Database/Lookups/DMLookupTables.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMTruck.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/ShippedFiles.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"

namespace {

using BenchDatabase::Engine;

const QString table = QStringLiteral("shipment_ticket");

QString today()
{
    return DayOfTickets::Today();
}

// The program connected to one engine (one at a time, BenchDatabase::OneSite), its weighing
// screen's data module made, the material, customer and truck lists filled.
class Site {
public:
    static Site *Open(Engine engine) { return BenchDatabase::OneSite<Site>::Open(engine); }
    static void Close() { BenchDatabase::OneSite<Site>::Close(); }

    ~Site()
    {
        m_module.reset();
        BenchDatabase::Disconnect(m_database, m_scratch);
    }

    Engine engine() const { return m_engine; }
    bool postgres() const { return m_engine == Engine::PostgreSQL; }
    QSqlDatabase database() const { return m_database->GetConnection()->database(); }
    TDMTicketsPrint &module() const { return *m_module; }

    // Today holds exactly `count` complete tickets; the list is opened on them.
    void makeDay(int count)
    {
        if (m_day == count)
            return;
        QSqlQuery q(database());
        if (!DayOfTickets::Make(database(), count, q))
            fail(q);
        if (postgres() && !q.exec(QStringLiteral("ANALYZE shipment_ticket")))
            fail(q);
        m_day = count;
        openList();
    }

    // Today's list as the screen opens it; its open counts today's totals.
    void openList()
    {
        Data::Query *tickets = m_module->QueryTicket;
        tickets->close();
        tickets->macroByName(QStringLiteral("table_name")).setAsIdentifier(table);
        tickets->macroByName(QStringLiteral("where_clause"))
            .setAsRaw(QStringLiteral("WHERE { fn CONVERT(t1.ticket_date_date, DATE) } = { fn CONVERT(:ticket_date_date, DATE) }"));
        tickets->paramByName(QStringLiteral("ticket_date_date")).setValue(today());
        tickets->open();
    }

private:
    friend class BenchDatabase::OneSite<Site>;
    Site(Engine engine, const std::optional<TestEnvironment::ServerAddress> &server) : m_engine(engine)
    {
        static bool started = false;
        if (!started) {
            InstallShippedFiles(QStringLiteral(VENDREL_SOURCE_DATA_DIR), TDMFolderUtils().GetDataFolder());
            InstallOrderModuleLists();
            started = true;
        }
        BenchDatabase::UseDataSource(engine, m_folder.filePath(QStringLiteral("site.sqlite")), server, m_scratch);
        ConnectProgram(m_answerer, m_database);
        if (!m_database->IsConnected()) {
            std::fprintf(stderr, "the site's database does not connect\n");
            std::exit(1);
        }
        UpdateMasterDataSchemas();
        TDMOrder::UpdateSchema();
        QSqlQuery lists(database());
        if (!DayOfTickets::MakeLists(database(), lists))
            fail(lists);
        DMLookupTables = new TDMLookupTables;
        DMLookupTables->LoadTicketTables();
        // The module makes the ticket tables and their indexes; the lists it joins the names
        // from are opened as the weighing screen opens them, so that the totals look up the
        // material, customer and truck names the bare statements join.
        m_module.reset(Ui::Create<TDMTicketsPrint>(nullptr));
        if (m_module->DMTruck)
            m_module->DMTruck->OpenQueries();
        TTicketOrderLists *order = m_module->GetDMOrder();
        if (order && order->OpenQueries)
            order->OpenQueries();
    }

    static void fail(const QSqlQuery &q)
    {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(q.lastQuery()), qPrintable(q.lastError().text()));
        std::exit(1);
    }

    Engine m_engine;
    QTemporaryDir m_folder{QDir::tempPath() + QStringLiteral("/vendrel-bench-totals-XXXXXX")};
    std::unique_ptr<DialogAnswerer> m_answerer;
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<TDMDatabase> m_database;
    std::unique_ptr<TDMTicketsPrint> m_module;
    int m_day = -1;
};

Site *siteOnDay(benchmark::State &state, Engine engine)
{
    Site *site = Site::Open(engine);
    if (!site) {
        state.SkipWithError("test server not available: PostgreSQL");
        return nullptr;
    }
    site->makeDay(int(state.range(0)));
    if (site->module().QueryTicket->recordCount() != state.range(0)) {
        state.SkipWithError("the list does not hold the day's tickets");
        return nullptr;
    }
    return site;
}

void countersOf(benchmark::State &state, const TDMTicketsPrint &module)
{
    state.counters["material_rows"] = double(module.FDMemTableTodaysTotalsByMaterial->recordCount());
    state.counters["order_rows"] = double(module.FDMemTableTodaysTotalsByOrder->recordCount());
}

void todaysTotals(benchmark::State &state, Engine engine)
{
    Site *site = siteOnDay(state, engine);
    if (!site)
        return;
    TDMTicketsPrint &module = site->module();
    for (auto _ : state)
        module.CalcTodaysTotals(module.QueryTicket);
    countersOf(state, module);
}

void todaysListWithTotals(benchmark::State &state, Engine engine)
{
    Site *site = siteOnDay(state, engine);
    if (!site)
        return;
    for (auto _ : state)
        site->openList();
    countersOf(state, site->module());
}

// The seven groupings in bare SQL on the ticket table, the joined names from their tables.
std::vector<QString> groupedStatements(bool postgres)
{
    const QString complete = QStringLiteral("t.ticket_date_date = ? AND (t.parent_serial_number = 0 OR t.parent_serial_number = -2)");
    const QString sum = postgres ? QStringLiteral("COUNT(*), SUM(CAST(t.net_3 AS DOUBLE PRECISION))") : QStringLiteral("COUNT(*), SUM(CAST(t.net_3 AS REAL))");
    const QString hour = postgres ? QStringLiteral("CAST(EXTRACT(HOUR FROM t.ticket_date) AS INTEGER)") : QStringLiteral("CAST(strftime('%H', t.ticket_date) AS INTEGER)");
    const QStringList statements = {
        QStringLiteral("SELECT t.ticket_date_date, t.material_code, m.description, %1 FROM shipment_ticket t LEFT JOIN vndrel30_material m ON "
                       "m.material_code = t.material_code WHERE %2 GROUP BY 1, 2, 3 ORDER BY 1, 2, 3"),
        QStringLiteral("SELECT t.ticket_date_date, t.customer_id, c.name, %1 FROM shipment_ticket t LEFT JOIN vndrel30_customer c ON "
                       "c.customer_id = t.customer_id WHERE %2 GROUP BY 1, 2, 3 ORDER BY 1, 2, 3"),
        QStringLiteral("SELECT t.ticket_date_date, t.truck_id, k.owner, %1 FROM shipment_ticket t LEFT JOIN vndrel30_truck k ON k.truck_id = "
                       "t.truck_id WHERE %2 GROUP BY 1, 2, 3 ORDER BY 1, 2, 3"),
        QStringLiteral("SELECT t.ticket_date_date, t.customer_id, t.contract_id, t.item, %1 FROM shipment_ticket t WHERE %2 GROUP BY 1, 2, 3, 4 "
                       "ORDER BY 1, 2, 3, 4"),
        QStringLiteral("SELECT t.ticket_date_date, t.customer_id, t.contract_id, t.placed_at, %1 FROM shipment_ticket t WHERE %2 AND "
                       "length(t.placed_at) > 0 GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4"),
        QStringLiteral("SELECT t.ticket_date_date, t.customer_id, t.contract_id, t.station, %1 FROM shipment_ticket t WHERE %2 AND "
                       "length(t.station) > 0 GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4"),
        QStringLiteral("SELECT %3, %1 FROM shipment_ticket t WHERE %2 GROUP BY 1 ORDER BY 1"),
    };
    std::vector<QString> texts;
    for (const QString &text : statements)
        texts.push_back(QString(text).replace(QLatin1String("%1"), sum).replace(QLatin1String("%2"), complete).replace(QLatin1String("%3"), hour));
    return texts;
}

// Runs a prepared statement on today and reads every value of every row; the rows read.
qint64 readAll(QSqlQuery &query)
{
    query.addBindValue(today());
    if (!query.exec()) {
        std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
        std::exit(1);
    }
    qint64 rows = 0;
    const int columns = query.record().count();
    while (query.next()) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(query.value(c));
        ++rows;
    }
    query.finish();
    return rows;
}

void bareGroupedTotals(benchmark::State &state, Engine engine, bool withList)
{
    Site *site = siteOnDay(state, engine);
    if (!site)
        return;
    std::vector<std::unique_ptr<QSqlQuery>> queries;
    const auto add = [&](const QString &text) {
        queries.push_back(std::make_unique<QSqlQuery>(site->database()));
        queries.back()->setForwardOnly(true);
        queries.back()->prepare(text);
    };
    if (withList)
        add(QStringLiteral("SELECT * FROM shipment_ticket WHERE ticket_date_date = ?"));
    for (const QString &text : groupedStatements(site->postgres()))
        add(text);
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const auto &query : queries)
            rows += readAll(*query);
    }
    state.counters["result_rows"] = double(rows);
}

void BM_TodaysTotalsSQLite(benchmark::State &state) { todaysTotals(state, Engine::SQLite); }
void BM_TodaysListWithTotalsSQLite(benchmark::State &state) { todaysListWithTotals(state, Engine::SQLite); }
void BM_BareGroupedTotalsSQLite(benchmark::State &state) { bareGroupedTotals(state, Engine::SQLite, false); }
void BM_BareListAndGroupedTotalsSQLite(benchmark::State &state) { bareGroupedTotals(state, Engine::SQLite, true); }
void BM_TodaysTotalsPostgres(benchmark::State &state) { todaysTotals(state, Engine::PostgreSQL); }
void BM_TodaysListWithTotalsPostgres(benchmark::State &state) { todaysListWithTotals(state, Engine::PostgreSQL); }
void BM_BareGroupedTotalsPostgres(benchmark::State &state) { bareGroupedTotals(state, Engine::PostgreSQL, false); }
void BM_BareListAndGroupedTotalsPostgres(benchmark::State &state) { bareGroupedTotals(state, Engine::PostgreSQL, true); }

// SQLite first, then PostgreSQL, each size's paths side by side: the program holds one database
// at a time, and each day is made once per size.
#define TOTALS_AT(name, size) BENCHMARK(name)->Arg(size)->Repetitions(BenchCount(5, 1))->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)
#define TOTALS_PATHS(engine, size)                                                                 \
    TOTALS_AT(BM_TodaysTotals##engine, size);                                                      \
    TOTALS_AT(BM_TodaysListWithTotals##engine, size);                                              \
    TOTALS_AT(BM_BareGroupedTotals##engine, size);                                                 \
    TOTALS_AT(BM_BareListAndGroupedTotals##engine, size)
TOTALS_PATHS(SQLite, 500);
TOTALS_PATHS(SQLite, BenchCount(2000, 500));
TOTALS_PATHS(Postgres, 500);
TOTALS_PATHS(Postgres, BenchCount(2000, 500));

} // namespace

int main(int argc, char **argv)
{
    return RunProgramBenchmarks(argc, argv, {}, [] { Site::Close(); });
}
