// The standard weighing screen's data module over a ticket table of 2,000,000 tickets spread
// over ten years: building the module (its ticket table pass finds everything in place), the
// incomplete-ticket list and today's ticket list with today's totals.
//
// Run: build/bench/bench_TicketsPrintOpen (SQLite; the generated database is kept beside the
// program, in its kept-data folder, and reused). On PostgreSQL: VENDREL_BENCH_PG="host|port|user|password|database"
// names an existing database, which is filled on the first run.

#include <QScopeGuard>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "Database/DMDatabase.h"
#include "Database/DMFireDACDrivers.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Helper/Ui/CustomMessageDialogForm.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Settings/Store/ShippedFiles.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "BenchMain.h"
#include "BenchSize.h"
#include "ConnectedProgram.h"
#include "support/Operator/Dialogs.h"

namespace {

const int ticketCount = BenchCount(2000000, 5000);
const int days = BenchCount(3650, 10);
const QString table = QStringLiteral("shipment_ticket");

void run(Data::Connection *db, const QString &sql)
{
    QSqlQuery query(db->database());
    if (!query.exec(sql)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(query.lastError().text()));
        std::exit(1);
    }
}

// 2,000,000 tickets, the newest today: about 550 a day, all complete but the last 25 of today
// (20 weighed in, 5 scheduled). Written with the table's own triggers off, which is what a
// bulk load does; the lists read what the triggers would have written.
void dropTriggersSQLite(Data::Connection *db)
{
    for (const QString &trigger :
         db->execSQLScalar(QStringLiteral("SELECT group_concat(name, ' ') FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'shipment_ticket'"))
             .toString()
             .split(QLatin1Char(' '), Qt::SkipEmptyParts))
        run(db, QStringLiteral("DROP TRIGGER \"%1\"").arg(trigger));
}

// How many days the newest ticket of a kept database lies behind today: the tickets were dated
// from the day the database was made, and a later run would time an empty day.
int daysBehind(Data::Connection *db, bool postgres)
{
    return db->execSQLScalar(postgres ? QStringLiteral("SELECT current_date - MAX(ticket_date_date) FROM shipment_ticket")
                                      : QStringLiteral("SELECT CAST(julianday(date('now', 'localtime')) - julianday(MAX(ticket_date_date)) AS INTEGER) "
                                                       "FROM shipment_ticket"))
        .toInt();
}

// Moves every ticket of a kept database forward by the days it lies behind, so that its newest
// day is today again.
void redate(Data::Connection *db, bool postgres, int days)
{
    QElapsedTimer timer;
    timer.start();
    if (postgres) {
        run(db, QStringLiteral("ALTER TABLE shipment_ticket DISABLE TRIGGER USER"));
        run(db, QStringLiteral("UPDATE shipment_ticket SET ticket_date = ticket_date + make_interval(days => %1), "
                               "ticket_date_date = ticket_date_date + %1").arg(days));
        run(db, QStringLiteral("ALTER TABLE shipment_ticket ENABLE TRIGGER USER"));
        run(db, QStringLiteral("ANALYZE shipment_ticket"));
    } else {
        dropTriggersSQLite(db);
        run(db, QStringLiteral("UPDATE shipment_ticket SET ticket_date = strftime('%Y-%m-%dT%H:%M:%S', ticket_date, '+%1 days'), "
                               "ticket_date_date = date(ticket_date_date, '+%1 days')").arg(days));
        run(db, QStringLiteral("ANALYZE"));
    }
    std::fprintf(stderr, "moved the kept tickets %d days forward to today in %lld s\n", days, timer.elapsed() / 1000);
}

void fill(Data::Connection *db, bool postgres)
{
    if (db->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt() >= ticketCount) {
        if (const int days = daysBehind(db, postgres); days != 0)
            redate(db, postgres, days);
        return;
    }
    QElapsedTimer timer;
    timer.start();
    const QString state = QStringLiteral("CASE WHEN n > %1 THEN -1 WHEN n > %2 THEN -4 ELSE -2 END").arg(ticketCount - 20).arg(ticketCount - 25);
    if (postgres) {
        run(db, QStringLiteral("ALTER TABLE shipment_ticket DISABLE TRIGGER USER"));
        run(db, QStringLiteral("INSERT INTO shipment_ticket (ml_uuid, ticket_number, parent_serial_number, ticket_date, ticket_date_date, "
                               "truck_id, customer_id, contract_id, item, material_code, placed_at, station, gross, tare, net, net_3) "
                               "SELECT CAST(md5(n::text) AS uuid), n, %1, d, CAST(d AS date), 'T' || (n % 300), 'C' || (n % 120), 'O' || (n % 400), "
                               "'M' || (n % 40), 'M' || (n % 40), 'Site ' || (n % 50), '', 30000, 12000, 18000, 18.0 "
                               "FROM (SELECT n, CAST(current_date AS timestamp) - make_interval(secs => (%2 - n) * (86400.0 * %3 / %2)) "
                               "+ interval '23 hours' AS d FROM generate_series(1, %2) AS n) s")
                    .arg(state)
                    .arg(ticketCount)
                    .arg(days));
        run(db, QStringLiteral("ALTER TABLE shipment_ticket ENABLE TRIGGER USER"));
        run(db, QStringLiteral("ANALYZE shipment_ticket"));
    } else {
        dropTriggersSQLite(db);
        run(db, QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
                               "INSERT INTO shipment_ticket (ml_uuid, ticket_number, parent_serial_number, ticket_date, ticket_date_date, "
                               "truck_id, customer_id, contract_id, item, material_code, placed_at, station, gross, tare, net, net_3) "
                               "SELECT 'u' || n, n, %2, d, substr(d, 1, 10), 'T' || (n % 300), 'C' || (n % 120), 'O' || (n % 400), "
                               "'M' || (n % 40), 'M' || (n % 40), 'Site ' || (n % 50), '', 30000, 12000, 18000, 18.0 "
                               "FROM (SELECT n, strftime('%Y-%m-%dT%H:%M:%S', date('now', 'localtime'), '+23 hours', "
                               "printf('-%d seconds', CAST((%1 - n) * (86400.0 * %3 / %1) AS INTEGER))) AS d FROM s)")
                    .arg(ticketCount)
                    .arg(state)
                    .arg(days));
        run(db, QStringLiteral("ANALYZE"));
    }
    std::fprintf(stderr, "generated %d tickets in %lld s\n", ticketCount, timer.elapsed() / 1000);
}

struct Program {
    QString file;
    std::unique_ptr<DialogAnswerer> answerer;
    std::unique_ptr<TDMDatabase> database;
    std::unique_ptr<TDMTicketsPrint> print;

    Program()
    {
        InstallShippedFiles(QStringLiteral(VENDREL_SOURCE_DATA_DIR), TDMFolderUtils().GetDataFolder());
        const QStringList pg = qEnvironmentVariable("VENDREL_BENCH_PG").split(QLatin1Char('|'));
        {
            TFDConnectionSettings settings(QStringLiteral("DataSource"));
            // Written as the block ends: a settings object stores only when asked.
            const auto storeOnLeaving = qScopeGuard([&settings] { settings.Save(); });
            if (pg.size() == 5) {
                settings.SetDriverID(QStringLiteral("PG"));
                settings.Server = pg.at(0);
                settings.ODBCAdvanced = QStringLiteral("port=%1").arg(pg.at(1));
                settings.User_Name = pg.at(2);
                settings.Password = pg.at(3);
                settings.Database = pg.at(4);
            } else {
                settings.SetDriverID(QStringLiteral("SQLite"));
                settings.DatabaseFile = BenchKeptFile(QStringLiteral("print-open-%1-tickets.sqlite").arg(ticketCount));
            }
        }
        ConnectProgram(answerer, database);
        DMLookupTables = new TDMLookupTables;
        DMLookupTables->LoadTicketTables();
        // The first module makes the ticket tables and their indexes.
        print.reset(Ui::Create<TDMTicketsPrint>(nullptr));
        fill(database->GetConnection(), pg.size() == 5);
    }
};

Program &program()
{
    static Program instance;
    return instance;
}

void BM_OpenModule(benchmark::State &state)
{
    program().print.reset();
    for (auto _ : state)
        program().print.reset(Ui::Create<TDMTicketsPrint>(nullptr));
}
BENCHMARK(BM_OpenModule)->Unit(benchmark::kMillisecond)->Iterations(BenchCount(10, 1));

void BM_IncompleteList(benchmark::State &state)
{
    Data::Query *inbound = program().print->QueryTicketInbound;
    inbound->macroByName(QStringLiteral("table_name")).setAsIdentifier(table);
    for (auto _ : state) {
        inbound->close();
        inbound->open();
    }
    state.counters["rows"] = inbound->recordCount();
}
BENCHMARK(BM_IncompleteList)->Unit(benchmark::kMillisecond)->Iterations(BenchCount(20, 2));

// Today's list: its open computes today's totals.
void BM_TodaysListWithTotals(benchmark::State &state)
{
    TDMTicketsPrint &print = *program().print;
    Data::Query *tickets = print.QueryTicket;
    tickets->macroByName(QStringLiteral("table_name")).setAsIdentifier(table);
    tickets->macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE t1.ticket_date_date = :ticket_date_date"));
    tickets->paramByName(QStringLiteral("ticket_date_date")).setValue(QDate::currentDate());
    for (auto _ : state) {
        tickets->close();
        tickets->open();
    }
    state.counters["rows"] = tickets->recordCount();
    state.counters["materials"] = print.FDMemTableTodaysTotalsByMaterial->recordCount();
}
BENCHMARK(BM_TodaysListWithTotals)->Unit(benchmark::kMillisecond)->Iterations(BenchCount(20, 2));

void BM_TodaysTotalsOnly(benchmark::State &state)
{
    TDMTicketsPrint &print = *program().print;
    for (auto _ : state)
        print.CalcTodaysTotals(print.QueryTicket);
}
BENCHMARK(BM_TodaysTotalsOnly)->Unit(benchmark::kMillisecond)->Iterations(BenchCount(20, 2));

// The bare path: the same rows read with plain QtSql statements, every value of every row taken
// as the program's list takes it, and today's totals grouped by the database itself in the seven
// ways the program's totals group them (material, customer, truck, order, first and second
// location, hour), the three named ones joined to their names.
int bareRows(QSqlQuery &query, const QString &sql, benchmark::State &state)
{
    query.prepare(sql);
    query.addBindValue(QDate::currentDate());
    if (!query.exec()) {
        state.SkipWithError(qPrintable(query.lastError().text()));
        return -1;
    }
    const int columns = query.record().count();
    int rows = 0;
    while (query.next()) {
        for (int column = 0; column < columns; ++column)
            benchmark::DoNotOptimize(query.value(column));
        ++rows;
    }
    query.finish();
    return rows;
}

void bareSelect(benchmark::State &state, const QStringList &statements)
{
    QSqlDatabase db = DMDatabase->GetConnection()->database();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const QString &sql : statements) {
            const int read = bareRows(query, sql, state);
            if (read < 0)
                return;
            rows += read;
        }
    }
    state.counters["rows"] = rows;
}

void BM_BareIncompleteList(benchmark::State &state)
{
    bareSelect(state, {QStringLiteral("SELECT * FROM shipment_ticket WHERE (parent_serial_number = -1 OR parent_serial_number = -4) AND CAST(? AS DATE) IS NOT NULL")});
}
BENCHMARK(BM_BareIncompleteList)->Unit(benchmark::kMillisecond)->Iterations(BenchCount(20, 2));

void BM_BareTodaysList(benchmark::State &state)
{
    bareSelect(state, {QStringLiteral("SELECT * FROM shipment_ticket WHERE ticket_date_date = ?")});
}
BENCHMARK(BM_BareTodaysList)->Unit(benchmark::kMillisecond)->Iterations(BenchCount(20, 2));

QStringList bareTotalsStatements()
{
    const bool postgres = DMDatabase->GetConnection()->rdbmsKind() == Data::Engine::PostgreSQL;
    const QString hour = postgres ? QStringLiteral("EXTRACT(HOUR FROM t.ticket_date)") : QStringLiteral("substr(t.ticket_date, 12, 2)");
    const QString today = QStringLiteral(" FROM shipment_ticket t %1 WHERE t.ticket_date_date = ? AND t.parent_serial_number IN (0, -2) GROUP BY %2");
    const auto grouped = [&today](const QString &keys, const QString &join = QString(), const QString &name = QString()) {
        const QString shown = name.isEmpty() ? keys : keys + QStringLiteral(", ") + name;
        return QStringLiteral("SELECT %1, COUNT(*), SUM(t.net_3)").arg(shown) + today.arg(join, shown);
    };
    return {grouped(QStringLiteral("t.ticket_date_date, t.material_code"), QStringLiteral("LEFT JOIN vndrel30_material m ON m.material_code = t.material_code"),
                    QStringLiteral("m.description")),
            grouped(QStringLiteral("t.ticket_date_date, t.customer_id"), QStringLiteral("LEFT JOIN vndrel30_customer c ON c.customer_id = t.customer_id"),
                    QStringLiteral("c.name")),
            grouped(QStringLiteral("t.ticket_date_date, t.truck_id"), QStringLiteral("LEFT JOIN vndrel30_truck k ON k.truck_id = t.truck_id"),
                    QStringLiteral("k.owner")),
            grouped(QStringLiteral("t.ticket_date_date, t.customer_id, t.contract_id, t.item")),
            grouped(QStringLiteral("t.ticket_date_date, t.customer_id, t.contract_id, t.placed_at")),
            grouped(QStringLiteral("t.ticket_date_date, t.customer_id, t.contract_id, t.station")),
            grouped(hour)};
}

void BM_BareTodaysTotals(benchmark::State &state)
{
    bareSelect(state, bareTotalsStatements());
}
BENCHMARK(BM_BareTodaysTotals)->Unit(benchmark::kMillisecond)->Iterations(BenchCount(20, 2));

// The program's list with its totals against the bare list and the bare totals in one.
void BM_BareTodaysListWithTotals(benchmark::State &state)
{
    QStringList statements{QStringLiteral("SELECT * FROM shipment_ticket WHERE ticket_date_date = ?")};
    statements += bareTotalsStatements();
    bareSelect(state, statements);
}
BENCHMARK(BM_BareTodaysListWithTotals)->Unit(benchmark::kMillisecond)->Iterations(BenchCount(20, 2));

} // namespace

int main(int argc, char **argv)
{
    return RunProgramBenchmarks(argc, argv, [] { program(); }, [] {
        program().print.reset();
        delete DMLookupTables;
        DMLookupTables = nullptr;
        program().database.reset();
        DMDatabase = nullptr;
    });
}
