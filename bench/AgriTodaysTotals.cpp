// The agricultural screen's today's totals over a day of 500 and of 2,000 loaded tickets: the
// module's computation (the day's list counted into the six groupings and their tables) beside
// the six bare GROUP BY statements on the same rows already in an in-memory SQLite database.
// Goal: within 3x of the bare grouping at each day size.
//
// Run headless: build-release/bench/bench_AgriTodaysTotals (SQLite, a fresh database in the
// temporary folder).

#include <QScopeGuard>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "BenchSize.h"
#include "Database/DMDatabase.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Settings/Store/ShippedFiles.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "BenchMain.h"
#include "ConnectedProgram.h"
#include "support/Operator/Dialogs.h"

namespace {


const QStringList bareStatements = {
    "SELECT ticket_date_date c1, material_code c2, COUNT(*), SUM(CAST(net_3 AS REAL)) FROM tickets GROUP BY c1, c2",
    "SELECT ticket_date_date c1, customer_id c2, COUNT(*), SUM(CAST(net_3 AS REAL)) FROM tickets GROUP BY c1, c2",
    "SELECT ticket_date_date c1, truck_id c2, COUNT(*), SUM(CAST(net_3 AS REAL)) FROM tickets GROUP BY c1, c2",
    "SELECT ticket_date_date c1, customer_id c2, contract_id c3, item c4, COUNT(*), SUM(CAST(net_3 AS REAL)) FROM tickets GROUP BY c1, c2, c3, c4",
    "SELECT ticket_date_date c1, customer_id c2, contract_id c3, placed_at c4, COUNT(*), SUM(CAST(net_3 AS REAL)) FROM tickets "
    "GROUP BY c1, c2, c3, c4",
    "SELECT ticket_date_date c1, customer_id c2, contract_id c3, station c4, COUNT(*), SUM(CAST(net_3 AS REAL)) FROM tickets "
    "GROUP BY c1, c2, c3, c4",
};

void run(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(query.lastError().text()));
        std::exit(1);
    }
}

struct Program {
    std::unique_ptr<DialogAnswerer> answerer;
    std::unique_ptr<TDMDatabase> database;
    std::unique_ptr<TDMTicketsAgriPrint> agri;
    int days = 0;
    QString file;

    Program()
    {
        InstallShippedFiles(QStringLiteral(VENDREL_SOURCE_DATA_DIR), TDMFolderUtils().GetDataFolder());
        file = QDir::temp().filePath(QStringLiteral("vendrel-bench-agri-%1.sqlite").arg(QUuid::createUuid().toString(QUuid::Id128)));
        {
            TFDConnectionSettings settings(QStringLiteral("DataSource"));
            // Written as the block ends: a settings object stores only when asked.
            const auto storeOnLeaving = qScopeGuard([&settings] { settings.Save(); });
            settings.SetDriverID(QStringLiteral("SQLite"));
            settings.DatabaseFile = file;
        }
        ConnectProgram(answerer, database);
        Data::Connection *db = database->GetConnection();
        db->execSQL(QStringLiteral("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('grain_ticket', 'Grain')"));
        DMLookupTables = new TDMLookupTables;
        DMLookupTables->LoadTicketTables();
        agri = std::make_unique<TDMTicketsAgriPrint>();
    }

    // A busy harvest day of `count` tickets: 8 materials, 60 customers, 150 trucks, 200 orders.
    void fillDay(int count)
    {
        Data::Query *tickets = agri->QueryTicket;
        if (tickets->isActive() && tickets->recordCount() == count)
            return;
        QSqlQuery query(database->GetConnection()->database());
        // The deleted tickets are kept by their identifier: each day's tickets have their own.
        ++days;
        run(query, QStringLiteral("DELETE FROM grain_ticket"));
        run(query, QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
                                  "INSERT INTO grain_ticket (ml_uuid, parent_serial_number, ticket_date, truck_id, customer_id, contract_id, "
                                  "item, material_code, placed_at, station, gross, tare, conversion_factor_1, conversion_factor_2) "
                                  "SELECT 'u%2-' || n, 0, datetime('now', 'localtime'), 'T' || (n % 150), 'C' || (n % 60), 'O' || (n % 200), "
                                  "'M' || (n % 8), 'M' || (n % 8), 'Field ' || (n % 30), '', 30000 + n, 12000, 1, 0.001 FROM s")
                               .arg(count)
                               .arg(days));
        tickets->close();
        tickets->macroByName(QStringLiteral("table_name")).setAsIdentifier(QStringLiteral("grain_ticket"));
        tickets->macroByName(QStringLiteral("where_clause")).setAsRaw(QString());
        tickets->open();
    }
};

Program &program()
{
    static Program instance;
    return instance;
}

// After a stored ticket the list has changed: it is copied into the local database again.
void BM_UpdateTodaysTotals(benchmark::State &state)
{
    program().fillDay(int(state.range(0)));
    TDMTicketsAgriPrint &agri = *program().agri;
    Data::Query *tickets = agri.QueryTicket;
    for (auto _ : state) {
        state.PauseTiming();
        tickets->refresh();
        state.ResumeTiming();
        agri.UpdateTodaysTotals(tickets);
    }
    state.counters["tickets"] = tickets->recordCount();
    state.counters["material_rows"] = agri.FDMemTableTodaysTotalsByMaterial->recordCount();
}
BENCHMARK(BM_UpdateTodaysTotals)->Apply([](benchmark::internal::Benchmark *b) { BenchSizes(b, {500, 2000}); })->Unit(benchmark::kMillisecond)->Iterations(BenchCount(50, 2));

// The bare path: the six groupings on the same rows, already in an in-memory SQLite database.
void BM_BareGroupBy(benchmark::State &state)
{
    program().fillDay(int(state.range(0)));
    QSqlDatabase memory = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-bare"));
    memory.setDatabaseName(QStringLiteral(":memory:"));
    memory.open();
    {
        QSqlQuery query(memory);
        run(query, QStringLiteral("CREATE TABLE tickets (ticket_date_date DATE, material_code TEXT, customer_id TEXT, truck_id TEXT, "
                                  "contract_id TEXT, item TEXT, placed_at TEXT, station TEXT, net_3 REAL)"));
        memory.transaction();
        query.prepare(QStringLiteral("INSERT INTO tickets VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        Data::Query *tickets = program().agri->QueryTicket;
        for (tickets->first(); !tickets->eof(); tickets->next()) {
            for (const char *column : {"ticket_date_date", "material_code", "customer_id", "truck_id", "contract_id", "item", "placed_at", "station",
                                       "net_3"})
                query.addBindValue(tickets->fieldByName(QString::fromLatin1(column))->value());
            query.exec();
        }
        memory.commit();
        int groups = 0;
        for (auto _ : state) {
            groups = 0;
            for (const QString &sql : bareStatements) {
                run(query, sql);
                while (query.next())
                    ++groups;
            }
        }
        state.counters["groups"] = groups;
    }
    memory.close();
    memory = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench-bare"));
}
BENCHMARK(BM_BareGroupBy)->Apply([](benchmark::internal::Benchmark *b) { BenchSizes(b, {500, 2000}); })->Unit(benchmark::kMillisecond)->Iterations(BenchCount(50, 2));

} // namespace

int main(int argc, char **argv)
{
    return RunProgramBenchmarks(argc, argv, [] { program(); }, [] {
        program().agri.reset();
        delete DMLookupTables;
        DMLookupTables = nullptr;
        program().database.reset();
        DMDatabase = nullptr;
        // The run's database goes with it.
        QFile::remove(program().file);
    });
}
