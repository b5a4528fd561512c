// Posting on the PostgreSQL test server: a grouped run of 50 invoices (one per customer) over 500
// tickets, on a scratch database of its own, beside the same statements issued bare through
// QSqlQuery in one transaction. Goal (Release build): the run under 2 s. Five repetitions; the
// medians are the figures.
//
// Run (the server and its VENDREL_TEST_PG_* environment as the tests have them, see
// bench/README.md): build/bench/bench_PostTicketsPostgres

#include <cstdio>
#include <memory>

#include "BenchSize.h"
#include "BenchMain.h"
#include "PostingBench.h"
#include "support/Data/ScratchDatabase.h"

namespace {

struct Database {
    std::unique_ptr<ScratchDatabase> scratch;
    Data::Connection connection;
    std::unique_ptr<PostingBench::Tickets> tickets;

    explicit Database(const TestEnvironment::ServerAddress &server)
    {
        scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, server);
        connection.setDriverName(QStringLiteral("PG"));
        connection.params().setValue(QStringLiteral("Server"), server.host);
        connection.params().setValue(QStringLiteral("Port"), QString::number(server.port));
        connection.params().setValue(QStringLiteral("Database"), scratch->name());
        connection.params().setValue(QStringLiteral("User_Name"), server.user);
        connection.params().setValue(QStringLiteral("Password"), server.password);
        connection.open();
        tickets = std::make_unique<PostingBench::Tickets>(connection, 50, 10);
    }
    ~Database()
    {
        tickets.reset();
        connection.close();
    }
};

Database *database = nullptr;

void BM_PostTicketsGroupedPostgres(benchmark::State &state)
{
    database->tickets->benchmarkProgram(state, 1000);
}

void BM_PostTicketsBarePostgres(benchmark::State &state)
{
    database->tickets->benchmarkBare(state, 1000);
}

BENCHMARK(BM_PostTicketsGroupedPostgres)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(BenchCount(5, 1));
BENCHMARK(BM_PostTicketsBarePostgres)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(BenchCount(5, 1));

} // namespace

int main(int argc, char **argv)
{
    const std::optional<TestEnvironment::ServerAddress> server = TestEnvironment::postgres();
    if (!server) {
        std::fprintf(stderr, "test server not available: PostgreSQL (set VENDREL_TEST_PG_HOST, _PORT, _USER and _PASSWORD, see bench/README.md)\n");
        return 2;
    }
    return RunProgramBenchmarks(
        argc, argv, [&server] { database = new Database(*server); },
        [] {
            delete database;
            database = nullptr;
        });
}
