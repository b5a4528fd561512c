#pragma once

// The database a benchmark's program runs on: a SQLite file of the run's own, or a scratch
// database of the PostgreSQL test server the tests use (VENDREL_TEST_PG_*, see bench/README.md),
// made for the run and dropped at its end.

#include <QScopeGuard>
#include <cstdio>
#include <memory>
#include <optional>

#include "Database/DMDatabase.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "support/Data/ScratchDatabase.h"

namespace BenchDatabase {

enum class Engine { SQLite, PostgreSQL };

// The PostgreSQL test server; none, with a note on stderr, when the environment does not give it.
inline std::optional<TestEnvironment::ServerAddress> PostgresServer()
{
    std::optional<TestEnvironment::ServerAddress> server = TestEnvironment::postgres();
    if (!server)
        std::fprintf(stderr, "no PostgreSQL test server: set VENDREL_TEST_PG_HOST, _PORT, _USER and _PASSWORD (see bench/README.md)\n");
    return server;
}

// The program's data source "DataSource" on that engine: the SQLite file, or a scratch database
// made on the server, which `scratch` keeps (and drops when it goes).
inline void UseDataSource(Engine engine, const QString &sqliteFile, const std::optional<TestEnvironment::ServerAddress> &server,
                          std::unique_ptr<ScratchDatabase> &scratch)
{
    TFDConnectionSettings settings(QStringLiteral("DataSource"));
    // Written as the block ends: a settings object stores only when asked.
    const auto storeOnLeaving = qScopeGuard([&settings] { settings.Save(); });
    if (engine == Engine::SQLite) {
        settings.SetDriverID(QStringLiteral("SQLite"));
        settings.DatabaseFile = sqliteFile;
        return;
    }
    scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, *server);
    settings.SetDriverID(QStringLiteral("PG"));
    settings.Server = server->host;
    settings.Database = scratch->name();
    settings.User_Name = server->user;
    settings.Password = server->password;
    settings.ODBCAdvanced = QStringLiteral("port=%1").arg(server->port);
}

// One site of type S at a time (the program has one database module): Open gives the site on
// that engine, made on the first call for it (the one before goes first); none when the
// PostgreSQL test server is not given. S is made from the engine and the server, and tells its
// engine by engine(); it makes this class its friend when its constructor is private.
template <typename S>
class OneSite {
public:
    static S *Open(Engine engine)
    {
        std::unique_ptr<S> &site = current();
        if (site && site->engine() == engine)
            return site.get();
        site.reset();
        std::optional<TestEnvironment::ServerAddress> server;
        if (engine == Engine::PostgreSQL && !(server = PostgresServer()))
            return nullptr;
        site.reset(new S(engine, server));
        return site.get();
    }
    // Before the application goes.
    static void Close() { current().reset(); }

private:
    static std::unique_ptr<S> &current()
    {
        static std::unique_ptr<S> site;
        return site;
    }
};

// The program's lookups and database module gone, then the scratch database dropped.
inline void Disconnect(std::unique_ptr<TDMDatabase> &database, std::unique_ptr<ScratchDatabase> &scratch)
{
    delete DMLookupTables;
    DMLookupTables = nullptr;
    database.reset();
    DMDatabase = nullptr;
    scratch.reset();
}

} // namespace BenchDatabase
