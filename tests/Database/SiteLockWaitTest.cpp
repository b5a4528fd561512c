#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "Database/DatabaseFixture.h"
#include "Database/Helpers/LockWait.h"
#include "Database/Schema/SchemaRegister.h"
#include "Database/Schema/SchemaWorker.h"
#include "Database/SideSession.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Query.h"
#include "support/TableTaken.h"

namespace {

enum class Engine { SQLite, PostgreSQL, MariaDB };
// The sessions the program opens to the site's database: its own, one beside the window for a
// save, and the one database work runs over beside the window.
enum class Kind { Program, SaveBeside, DatabaseWork };

using Case = std::tuple<Engine, Kind>;

std::string CaseName(const testing::TestParamInfo<Case> &info)
{
    const char *engines[] = {"SQLite", "PostgreSQL", "MariaDB"};
    const char *kinds[] = {"Program", "SaveBeside", "DatabaseWork"};
    return std::string(engines[int(std::get<0>(info.param))]) + "_" + kinds[int(std::get<1>(info.param))];
}

// The site's own wait in the data source's advanced text, each engine in its own words: SQLite's
// busy time, PostgreSQL's lock_timeout through its client library, MariaDB's row lock wait.
constexpr int SqliteWaitMs = 1000;
constexpr int PostgresWaitMs = 1500;
constexpr int MariaDbWaitSeconds = 3;

class SiteLockWait : public DatabaseFixture, public testing::WithParamInterface<Case> {
protected:
    Engine engine() const { return std::get<0>(GetParam()); }

    bool useSiteWait()
    {
        switch (engine()) {
        case Engine::SQLite:
            m_file = useFreshSqliteFile();
            editDataSource([](TFDConnectionSettings &s) { s.ODBCAdvanced = QStringLiteral("BusyTimeout=%1").arg(SqliteWaitMs); });
            return true;
        case Engine::PostgreSQL:
            if (!useServer(ScratchDatabase::Engine::PostgreSQL))
                return false;
            editDataSource([](TFDConnectionSettings &s) { s.ODBCAdvanced += QStringLiteral(";options=-c lock_timeout=%1").arg(PostgresWaitMs); });
            return true;
        case Engine::MariaDB:
            if (!useServer(ScratchDatabase::Engine::MariaDB))
                return false;
            editDataSource([](TFDConnectionSettings &s) { s.ODBCAdvanced += QStringLiteral(";innodb_lock_wait_timeout=%1").arg(MariaDbWaitSeconds); });
            return true;
        }
        return false;
    }

    // How long the session waits for a row another session holds: as the server reports it, or
    // on SQLite (whose side sessions wait with a handler of their own) timed against a computer
    // that holds the file for writing.
    int waitMs(Data::Connection &session)
    {
        switch (engine()) {
        case Engine::PostgreSQL:
            return session.execSQLScalar(QStringLiteral("SELECT CAST(setting AS integer) FROM pg_settings WHERE name = 'lock_timeout'")).toInt();
        case Engine::MariaDB: return session.execSQLScalar(QStringLiteral("SELECT @@SESSION.innodb_lock_wait_timeout")).toInt() * 1000;
        case Engine::SQLite: break;
        }
        const QString name = QStringLiteral("holder");
        int waited = -1;
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            holder.setDatabaseName(m_file);
            EXPECT_TRUE(holder.open());
            QSqlQuery hold(holder);
            EXPECT_TRUE(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
            QElapsedTimer timer;
            timer.start();
            try {
                session.execSQL(QStringLiteral("DELETE FROM vndrel30_systab WHERE 1 = 0"));
                ADD_FAILURE() << "the write went through a held file";
            } catch (const Data::DbError &) {
                waited = int(timer.elapsed());
            }
            hold.exec(QStringLiteral("ROLLBACK"));
        }
        QSqlDatabase::removeDatabase(name);
        return waited;
    }

    // The wait of the kind of session the case is about, opened now.
    int waitOfKind()
    {
        Data::Connection &program = *module->GetConnection();
        switch (std::get<1>(GetParam())) {
        case Kind::Program: return waitMs(program);
        case Kind::SaveBeside: {
            TSideSession side(program);
            return waitMs(side.Open());
        }
        case Kind::DatabaseWork: {
            int waited = -1;
            EXPECT_TRUE(m_worker.Run(program, QStringLiteral("Reading the lock wait..."), [&](Data::Connection &own) { waited = waitMs(own); }));
            return waited;
        }
        }
        return -1;
    }

    void expectSiteWait(int waited, const char *when)
    {
        switch (engine()) {
        case Engine::SQLite:
            // Its own second, not the program's 8 or 10.
            EXPECT_GE(waited, SqliteWaitMs - 100) << when;
            EXPECT_LT(waited, 4000) << when;
            break;
        case Engine::PostgreSQL: EXPECT_EQ(waited, PostgresWaitMs) << when; break;
        case Engine::MariaDB: EXPECT_EQ(waited, MariaDbWaitSeconds * 1000) << when; break;
        }
    }

    void TearDown() override
    {
        m_worker.Close();
        DatabaseFixture::TearDown();
    }

    QString m_file;
    TSchemaWorker m_worker;
};

TEST_P(SiteLockWait, HoldsOnTheFirstSessionAndOnTheOneAfterAReconnect)
{
    if (engine() == Engine::PostgreSQL)
        VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    if (engine() == Engine::MariaDB)
        VENDREL_REQUIRE_SERVER(TestEnvironment::mariadb());
    ASSERT_TRUE(useSiteWait());
    // The first connect to the site's database, which makes its tables.
    ASSERT_TRUE(connect()->IsConnected()) << alertTexts().join('\n').toStdString();
    expectSiteWait(waitOfKind(), "first connect");
    // The session lost and taken up again, as the program does once the server answers.
    ASSERT_TRUE(module->GetConnection()->reconnect());
    expectSiteWait(waitOfKind(), "after the reconnect");
}

INSTANTIATE_TEST_SUITE_P(Table, SiteLockWait,
                         testing::Combine(testing::Values(Engine::SQLite, Engine::PostgreSQL, Engine::MariaDB),
                                          testing::Values(Kind::Program, Kind::SaveBeside, Kind::DatabaseWork)),
                         CaseName);

class SiteLockWaitSetting : public DatabaseFixture {};

// A wait that is no number of seconds is told at the connect, naming it, and nothing is opened.
TEST_F(SiteLockWaitSetting, ThatIsNoWholeNumberOfSecondsIsRefusedAtTheConnectInTheSitesWords)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::mariadb());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::MariaDB));
    editDataSource([](TFDConnectionSettings &s) { s.ODBCAdvanced += QStringLiteral(";innodb_lock_wait_timeout=soon"); });
    EXPECT_FALSE(connect()->IsConnected());
    EXPECT_FALSE(module->GetConnection()->isConnected());
    EXPECT_EQ(alertTexts().filter(QStringLiteral("The setting innodb_lock_wait_timeout=soon of the data source is not valid: it takes a "
                                                 "whole number of seconds, 1 or more."))
                  .size(),
              1)
        << alertTexts().join('\n').toStdString();
}

// What the window reads over the program's own session (a list a screen opens as it is built)
// while another computer holds the whole table: it waits the program's lock wait, or the site's
// shorter one, never the engine's own (MariaDB a year for a table, PostgreSQL for ever), and is
// told in the program's words; once the table is free the same read goes through. MariaDB's row
// wait stays the site's, or the server's where the site sets none. So after a reconnect too.
struct ProgramReadCase {
    const char *name;
    Engine engine;
    QString siteText;     // added to the data source's advanced text
    int expectedWaitMs;   // the read's wait for the table
    int rowWaitSeconds;   // MariaDB's row wait on the program's session; 0: the server's own
};

class ProgramSessionOnATableTaken : public DatabaseFixture, public testing::WithParamInterface<ProgramReadCase> {};

TEST_P(ProgramSessionOnATableTaken, AReadWaitsTheLockWaitIsToldAndGoesThroughOnceFree)
{
    const ProgramReadCase &c = GetParam();
    const bool pg = c.engine == Engine::PostgreSQL;
    if (pg)
        VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    else
        VENDREL_REQUIRE_SERVER(TestEnvironment::mariadb());
    ASSERT_TRUE(useServer(pg ? ScratchDatabase::Engine::PostgreSQL : ScratchDatabase::Engine::MariaDB));
    if (!c.siteText.isEmpty())
        editDataSource([&](TFDConnectionSettings &s) { s.ODBCAdvanced += c.siteText; });
    ASSERT_TRUE(connect()->IsConnected()) << alertTexts().join('\n').toStdString();
    Data::Connection &program = *module->GetConnection();
    for (const char *when : {"first connect", "after the reconnect"}) {
        SCOPED_TRACE(when);
        if (!c.rowWaitSeconds && !pg)
            EXPECT_EQ(program.execSQLScalar(QStringLiteral("SELECT @@SESSION.innodb_lock_wait_timeout")).toInt(),
                      program.execSQLScalar(QStringLiteral("SELECT @@GLOBAL.innodb_lock_wait_timeout")).toInt());
        else if (!pg)
            EXPECT_EQ(program.execSQLScalar(QStringLiteral("SELECT @@SESSION.innodb_lock_wait_timeout")).toInt(), c.rowWaitSeconds);
        const std::unique_ptr<Data::Connection> other = OpenSecondSession(program);
        TableTakenByAnotherComputer::takeOver(*other, TSchemaRegister::TableName);
        Data::Query list;
        list.setConnection(&program);
        list.setSql(QStringLiteral("SELECT * FROM %1").arg(TSchemaRegister::TableName));
        QElapsedTimer timer;
        timer.start();
        QString told;
        try {
            list.open();
        } catch (const Data::DbError &error) {
            told = error.message();
            EXPECT_TRUE(TLockWait::IsLockTimeout(error, program.rdbmsKind())) << error.nativeCode().toStdString();
        }
        const qint64 waited = timer.elapsed();
        TableTakenByAnotherComputer::giveBack(*other);
        EXPECT_EQ(told, QString::fromLatin1(Data::DbError::LockedMessage));
        EXPECT_GE(waited, c.expectedWaitMs - 300);
        EXPECT_LT(waited, c.expectedWaitMs + 6000);
        list.close();
        list.open();
        EXPECT_GT(list.recordCount(), 0) << "the register's rows once the table is free";
        list.close();
        ASSERT_TRUE(program.reconnect());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramSessionOnATableTaken,
    testing::Values(ProgramReadCase{"PostgreSQL", Engine::PostgreSQL, {}, TLockWait::Seconds * 1000, 0},
                    ProgramReadCase{"PostgreSQLSiteWait", Engine::PostgreSQL, QStringLiteral(";options=-c lock_timeout=%1").arg(PostgresWaitMs),
                                    PostgresWaitMs, 0},
                    ProgramReadCase{"MariaDB", Engine::MariaDB, {}, TLockWait::Seconds * 1000, 0},
                    ProgramReadCase{"MariaDBSiteRowWait", Engine::MariaDB,
                                    QStringLiteral(";innodb_lock_wait_timeout=%1").arg(MariaDbWaitSeconds), TLockWait::Seconds * 1000,
                                    MariaDbWaitSeconds}),
    [](const testing::TestParamInfo<ProgramReadCase> &info) { return std::string(info.param.name); });

} // namespace
