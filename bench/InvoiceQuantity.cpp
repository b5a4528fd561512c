// The quantity an invoice line is billed on, as the dialect writes it (INVOICE_QUANTITY, twice a
// line as the invoice's statements have it: the quantity and the total worked out from it), over
// 6,000 ticket lines joined to their invoice units, beside its bare form: the item quantity for a
// quantity unit, else net_3, as every line of a site of one unit is billed. On SQLite and on the
// PostgreSQL test server, every line read.
// - One-unit site: every weighed ticket is sold by the unit it was ticketed in (short tons of a
//   pound scale), one line in five by the load; both forms bill the same quantities (the run
//   says so: the counter "quantity" is the sum of the lines read).
// - Mixed-unit site: half the weighed tickets are sold by the metric tonne, which the program
//   converts from the net; the bare form bills those their short tons, wrongly, and stands only
//   as the lower bound of the work there.
// Goal (Release build, medians of five): on the one-unit site, within 5 % of the bare form.
//
// Run: build-release/bench/bench_InvoiceQuantity (the PostgreSQL half needs the VENDREL_TEST_PG_*
// environment, see bench/README.md; without it only SQLite runs and the PostgreSQL half skips)

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <memory>

#include "BenchMain.h"
#include "BenchSize.h"
#include "Platform/Data/Sql/SqlPreprocessor.h"
#include "support/Data/ScratchDatabase.h"
#include "support/TestEnvironment.h"

namespace {

constexpr int Lines = 6000;

enum class Site { OneUnit, MixedUnits };

[[noreturn]] void fail(const QSqlQuery &query)
{
    std::fprintf(stderr, "%s\n%s\n", qPrintable(query.lastQuery()), qPrintable(query.lastError().text()));
    std::exit(1);
}

void run(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql))
        fail(query);
}

// The invoice units and the ticket lines, the columns of the shipped tables' types. A load of
// 30,000 to 40,000 lb is 15 to 20 short tons (net_3); the mixed site sells every second weighed
// load by the metric tonne.
void makeSite(QSqlDatabase db, Data::Engine engine, Site site)
{
    const QString real = engine == Data::Engine::PostgreSQL ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    QSqlQuery query(db);
    run(query, QStringLiteral("DROP TABLE IF EXISTS bench_ticket"));
    run(query, QStringLiteral("DROP TABLE IF EXISTS vndrel30_measurement_unit"));
    run(query, QStringLiteral("CREATE TABLE vndrel30_measurement_unit (unit_id VARCHAR(10) PRIMARY KEY, unit_type INTEGER NOT NULL DEFAULT 1, "
                              "conversion_factor_2 %1)")
                   .arg(real));
    run(query, QStringLiteral("INSERT INTO vndrel30_measurement_unit VALUES ('TN', 1, 0.0005), ('MT', 1, 0.00045359237), ('LD', 2, NULL)"));
    run(query, QStringLiteral("CREATE TABLE bench_ticket (serial_number INTEGER PRIMARY KEY, ticket_unit VARCHAR(10), item_uom VARCHAR(10), "
                              "item_qty %1, net %1, net_3 %1, conversion_factor_2 %1, unit_price %1)")
                   .arg(real));
    db.transaction();
    query.prepare(QStringLiteral("INSERT INTO bench_ticket VALUES (?, 'TN', ?, ?, ?, ?, 0.0005, 12.5)"));
    for (int line = 1; line <= Lines; ++line) {
        const int net = 30000 + (line * 37) % 10000;
        const bool byTheLoad = line % 5 == 0;
        const bool byTheTonne = site == Site::MixedUnits && !byTheLoad && line % 2 == 0;
        query.addBindValue(line);
        query.addBindValue(byTheLoad ? QStringLiteral("LD") : byTheTonne ? QStringLiteral("MT") : QStringLiteral("TN"));
        query.addBindValue(byTheLoad ? 1.0 : 0.0);
        query.addBindValue(double(net));
        query.addBindValue(std::round(net / 20.0) / 100.0); // net x 0.0005 to the hundredth
        if (!query.exec())
            fail(query);
    }
    db.commit();
    if (engine == Data::Engine::PostgreSQL)
        run(query, QStringLiteral("ANALYZE bench_ticket"));
}

// The invoice lines' statement with the quantity written by the program or bare.
QString linesStatement(Data::Engine engine, bool bare)
{
    const QString quantity = bare ? QStringLiteral("CASE WHEN qu.unit_type = 2 THEN {fn IFNULL(t1.item_qty, 0)} ELSE {fn IFNULL(t1.net_3, 0)} END")
                                  : QStringLiteral("{fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, "
                                                   "t1.conversion_factor_2, qu.conversion_factor_2)}");
    const QString sql = QStringLiteral("SELECT t1.serial_number, %1 AS quantity, (%1) * t1.unit_price AS total "
                                       "FROM (SELECT * FROM bench_ticket t1) t1 LEFT JOIN vndrel30_measurement_unit qu ON qu.unit_id = t1.item_uom "
                                       "ORDER BY t1.serial_number")
                            .arg(quantity);
    return Data::SqlPreprocessor::process(sql, engine).text;
}

// One database at a time: the SQLite file or the scratch database on the PostgreSQL test server,
// with the site last made in it.
class Database {
public:
    // None when the PostgreSQL test server is not given.
    static Database *Open(Data::Engine engine, Site site)
    {
        std::unique_ptr<Database> &current = kept();
        if (!current || current->m_engine != engine) {
            current.reset();
            if (engine == Data::Engine::PostgreSQL && !TestEnvironment::postgres()) {
                std::fprintf(stderr, "no PostgreSQL test server: set VENDREL_TEST_PG_HOST, _PORT, _USER and _PASSWORD (see bench/README.md)\n");
                return nullptr;
            }
            current.reset(new Database(engine));
        }
        if (current->m_site != int(site)) {
            makeSite(current->m_db, engine, site);
            current->m_site = int(site);
        }
        return current.get();
    }

    ~Database()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("bench-quantity"));
        m_scratch.reset();
    }

    // Before the application goes.
    static void Close() { kept().reset(); }

    QSqlDatabase db() const { return m_db; }

private:
    static std::unique_ptr<Database> &kept()
    {
        static std::unique_ptr<Database> database;
        return database;
    }

    explicit Database(Data::Engine engine) : m_engine(engine)
    {
        if (engine == Data::Engine::PostgreSQL) {
            m_scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, *TestEnvironment::postgres());
            m_db = m_scratch->open(QStringLiteral("bench-quantity"));
        } else {
            m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-quantity"));
            m_db.setDatabaseName(m_folder.filePath(QStringLiteral("lines.sqlite")));
            if (!m_db.open()) {
                std::fprintf(stderr, "%s\n", qPrintable(m_db.lastError().text()));
                std::exit(1);
            }
        }
    }

    Data::Engine m_engine;
    QTemporaryDir m_folder;
    std::unique_ptr<ScratchDatabase> m_scratch;
    QSqlDatabase m_db;
    int m_site = -1;
};

void readLines(benchmark::State &state, Data::Engine engine, Site site, bool bare)
{
    Database *database = Database::Open(engine, site);
    if (!database) {
        state.SkipWithError("test server not available");
        return;
    }
    QSqlQuery query(database->db());
    query.setForwardOnly(true);
    if (!query.prepare(linesStatement(engine, bare)))
        fail(query);
    int lines = 0;
    double quantity = 0;
    for (auto _ : state) {
        if (!query.exec())
            fail(query);
        lines = 0;
        quantity = 0;
        while (query.next()) {
            benchmark::DoNotOptimize(query.value(0));
            quantity += query.value(1).toDouble();
            benchmark::DoNotOptimize(query.value(2));
            ++lines;
        }
        query.finish();
    }
    state.counters["lines"] = lines;
    state.counters["quantity"] = quantity;
}

void BM_OneUnitSiteSQLite(benchmark::State &state) { readLines(state, Data::Engine::SQLite, Site::OneUnit, false); }
void BM_BareOneUnitSiteSQLite(benchmark::State &state) { readLines(state, Data::Engine::SQLite, Site::OneUnit, true); }
void BM_MixedUnitSiteSQLite(benchmark::State &state) { readLines(state, Data::Engine::SQLite, Site::MixedUnits, false); }
void BM_BareMixedUnitSiteSQLite(benchmark::State &state) { readLines(state, Data::Engine::SQLite, Site::MixedUnits, true); }
void BM_OneUnitSitePostgres(benchmark::State &state) { readLines(state, Data::Engine::PostgreSQL, Site::OneUnit, false); }
void BM_BareOneUnitSitePostgres(benchmark::State &state) { readLines(state, Data::Engine::PostgreSQL, Site::OneUnit, true); }
void BM_MixedUnitSitePostgres(benchmark::State &state) { readLines(state, Data::Engine::PostgreSQL, Site::MixedUnits, false); }
void BM_BareMixedUnitSitePostgres(benchmark::State &state) { readLines(state, Data::Engine::PostgreSQL, Site::MixedUnits, true); }

// Each site's two forms side by side, SQLite first: one database at a time, each site made once.
#define QUANTITY_PATH(name) BENCHMARK(name)->Repetitions(BenchCount(5, 1))->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)
QUANTITY_PATH(BM_OneUnitSiteSQLite);
QUANTITY_PATH(BM_BareOneUnitSiteSQLite);
QUANTITY_PATH(BM_MixedUnitSiteSQLite);
QUANTITY_PATH(BM_BareMixedUnitSiteSQLite);
QUANTITY_PATH(BM_OneUnitSitePostgres);
QUANTITY_PATH(BM_BareOneUnitSitePostgres);
QUANTITY_PATH(BM_MixedUnitSitePostgres);
QUANTITY_PATH(BM_BareMixedUnitSitePostgres);

} // namespace

int main(int argc, char **argv)
{
    return RunProgramBenchmarks(argc, argv, {}, [] { Database::Close(); });
}
