// Posting on SQLite: a grouped run of 1000 invoices (one per customer) over 5000 tickets, beside
// the same statements issued bare through QSqlQuery in one transaction, prepared once.
//
// Run: build/bench/bench_PostTickets

#include <QTemporaryDir>
#include <memory>

#include "BenchMain.h"
#include "PostingBench.h"

namespace {

struct Database {
    QTemporaryDir folder;
    Data::Connection connection;
    std::unique_ptr<PostingBench::Tickets> tickets;

    Database()
    {
        connection.setDriverName(QStringLiteral("SQLite"));
        connection.params().setValue(QStringLiteral("Database"), folder.filePath(QStringLiteral("post.sqlite")));
        connection.open();
        tickets = std::make_unique<PostingBench::Tickets>(connection, 1000, 5);
    }
};

Database *database = nullptr;

void BM_PostTicketsGrouped(benchmark::State &state)
{
    database->tickets->benchmarkProgram(state, 1000);
}

void BM_PostTicketsBareQtSql(benchmark::State &state)
{
    database->tickets->benchmarkBare(state, 1000);
}

BENCHMARK(BM_PostTicketsGrouped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostTicketsBareQtSql)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunProgramBenchmarks(
        argc, argv, [] { database = new Database; },
        [] {
            delete database;
            database = nullptr;
        });
}
