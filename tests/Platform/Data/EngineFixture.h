/*
 * Lets one test body run against SQLite, PostgreSQL and MariaDB. EngineTest reads the engine from
 * the test parameter and opens a connection before the body starts, to a file in a temporary
 * folder for SQLite or to a scratch database on a server for the others. A suite derives from it
 * and is then instantiated for its engines, usually with the macro below. Tests that need another
 * session get one from the fixture as well.
 */
#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "Platform/Data/Sql/Connection.h"
#include "support/Data/ScratchDatabase.h"
#include "support/TestEnvironment.h"

// A connection to a scratch database ("PG" or "MySQL"), opened.
inline std::unique_ptr<Data::Connection> OpenScratchConnection(const ScratchDatabase &scratch, const QString &driverName)
{
    // The caller owns the connection and should let it go before the scratch database it points
    // to.
    auto c = std::make_unique<Data::Connection>();
    c->setDriverName(driverName);
    c->params().setValue(QStringLiteral("Server"), scratch.server().host);
    c->params().setValue(QStringLiteral("Port"), QString::number(scratch.server().port));
    c->params().setValue(QStringLiteral("Database"), scratch.name());
    c->params().setValue(QStringLiteral("User_Name"), scratch.server().user);
    c->params().setValue(QStringLiteral("Password"), scratch.server().password);
    c->open();
    return c;
}

// One test run per engine: a SQLite file, and scratch databases on the loopback PostgreSQL and
// MariaDB servers.
enum class TestEngine { SQLite, PostgreSQL, MariaDB };

// Gives the last part of a test's name, as in Engines/EngineSql.DoubleQuotedNamesWork/SQLite.
// GoogleTest wants these unique within a suite and made of letters, digits and underscores.
inline std::string EngineName(const testing::TestParamInfo<TestEngine> &info)
{
    switch (info.param) {
    case TestEngine::SQLite: return "SQLite";
    case TestEngine::PostgreSQL: return "PostgreSQL";
    case TestEngine::MariaDB: return "MariaDB";
    }
    return "Unknown";
}

// Kills a session of a server engine from a second connection, as a server restart or a network
// cut would end it.
inline void KillSession(TestEngine engine, Data::Connection &victim, Data::Connection &killer)
{
    // The victim is asked for its own session id, so it must still be alive here. Every engine but
    // PostgreSQL takes the second branch, whose statements are MariaDB's.
    if (engine == TestEngine::PostgreSQL) {
        const QVariant pid = victim.execSQLScalar(QStringLiteral("SELECT pg_backend_pid()"));
        killer.execSQL(QStringLiteral("SELECT pg_terminate_backend(:pid)"), {pid});
    } else {
        const QVariant id = victim.execSQLScalar(QStringLiteral("SELECT CONNECTION_ID()"));
        killer.execSQL(QStringLiteral("KILL ") + QString::number(id.toLongLong()));
    }
}

// The suite's parameter must be a TestEngine. A suite that suits fewer engines calls
// INSTANTIATE_TEST_SUITE_P itself.
#define VENDREL_ALL_ENGINES(Suite)                                                                          \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                                \
                             testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB), \
                             EngineName)

class EngineTest : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        connection = std::make_unique<Data::Connection>();
        if (GetParam() == TestEngine::SQLite) {
            // A fatal failure in SetUp keeps GoogleTest from running the test body, which would
            // use the connection unopened.
            ASSERT_TRUE(folder.isValid());
            connection->setDriverName(QStringLiteral("SQLite"));
            connection->params().setValue(QStringLiteral("Database"), folder.filePath(QStringLiteral("test.sqlite")));
        } else {
            const bool pg = GetParam() == TestEngine::PostgreSQL;
            const auto server = pg ? TestEnvironment::postgres() : TestEnvironment::mariadb();
            // The server is dereferenced from here on, so this check has to come first.
            VENDREL_REQUIRE_SERVER(server);
            scratch = std::make_unique<ScratchDatabase>(pg ? ScratchDatabase::Engine::PostgreSQL : ScratchDatabase::Engine::MariaDB, *server);
            connection->setDriverName(pg ? QStringLiteral("PG") : QStringLiteral("MySQL"));
            useServerParams(*connection);
        }
        connection->open();
    }

    // Reads the scratch database, so it can be called only once that is made, and not on SQLite,
    // where it stays null.
    void useServerParams(Data::Connection &c) const
    {
        c.params().setValue(QStringLiteral("Server"), scratch->server().host);
        c.params().setValue(QStringLiteral("Port"), QString::number(scratch->server().port));
        c.params().setValue(QStringLiteral("Database"), scratch->name());
        c.params().setValue(QStringLiteral("User_Name"), scratch->server().user);
        c.params().setValue(QStringLiteral("Password"), scratch->server().password);
    }

    // A second connection to the same database.
    std::unique_ptr<Data::Connection> secondConnection() const
    {
        // On SQLite this opens the same file again, by the path the first connection was given.
        // The caller owns the result; kept in a local of the test body, it is gone before
        // TearDown.
        auto c = std::make_unique<Data::Connection>();
        c->setDriverName(connection->driverName());
        if (GetParam() == TestEngine::SQLite)
            c->params().setValue(QStringLiteral("Database"), connection->params().value(QStringLiteral("Database")));
        else
            useServerParams(*c);
        c->open();
        return c;
    }

    // The auto-increment key column of a test table on this engine.
    static QString serialKey()
    {
        // Of the three blocks, the one for the engine in use is meant to stay when the statement
        // runs. SQLite numbers the rows of an INTEGER PRIMARY KEY by itself.
        return QStringLiteral(
            "{IF SQLITE}INTEGER PRIMARY KEY{FI}{IF PG}SERIAL PRIMARY KEY{FI}{IF MYSQL}INTEGER AUTO_INCREMENT PRIMARY KEY{FI}");
    }

    void TearDown() override
    {
        // The connection goes first, so that it holds no session on the scratch database when that
        // is let go: PostgreSQL refuses to drop a database in use.
        connection.reset();
        scratch.reset();
    }

    // Removes its files when destroyed, which comes after TearDown has released the connection.
    QTemporaryDir folder;
    std::unique_ptr<ScratchDatabase> scratch;
    std::unique_ptr<Data::Connection> connection;
};
