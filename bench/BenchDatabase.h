#pragma once

// The database a benchmark's program runs on: a SQLite file of the run's own, or a scratch
// database of the PostgreSQL test server the tests use (VENDREL_TEST_PG_*, see bench/README.md),
// made for the run and dropped at its end.

#include <cstdio>
#include <memory>
#include <optional>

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

} // namespace BenchDatabase
