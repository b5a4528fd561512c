#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "Database/Helpers/LockWait.h"
#include "Database/Schema/SchemaCatalog.h"
#include "Platform/Data/Dataset/DataError.h"
#include "DatabaseFixture.h"
#include "support/SqliteFileLock.h"

namespace {

using SchemaCheckOnAHeldFile = DatabaseFixture;

// Another program's own session on the same file, as a second station has.
void RunOnAnotherSession(const QString &file, const QString &sql)
{
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("another-station"));
        other.setDatabaseName(file);
        ASSERT_TRUE(other.open());
        ASSERT_TRUE(QSqlQuery(other).exec(sql)) << sql.toStdString();
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("another-station"));
}

TEST_F(SchemaCheckOnAHeldFile, TablesAndViewsAreToldAtOnceAsThisProgramLeftThem)
{
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    Data::Connection *connection = db->GetConnection();
    connection->execSQL(QStringLiteral("CREATE TABLE vndrel30_zz_kept (id INTEGER)"));
    connection->execSQL(QStringLiteral("CREATE TABLE vndrel30_zz_dropped (id INTEGER)"));
    connection->execSQL(QStringLiteral("CREATE VIEW vndrel30_zz_view AS SELECT * FROM vndrel30_zz_kept"));
    connection->execSQL(QStringLiteral("DROP TABLE vndrel30_zz_dropped"));

    const int busyTime = scalar(connection, QStringLiteral("PRAGMA busy_timeout")).toInt();
    ASSERT_GT(busyTime, 1000);
    SqliteFileLock held(GetDatabaseFileName(connection));
    ASSERT_TRUE(held.held());
    struct Case {
        const char *name;
        bool table;
        bool view;
    };
    const Case cases[] = {{"vndrel30_systab", true, false},      {"VNDREL30_ZZ_KEPT", true, false},     {"vndrel30_zz_view", false, true},
                          {"vndrel30_zz_dropped", false, false}, {"vndrel30_zz_never", false, false}, {"vndrel30_zz\"view", false, false}};
    for (const Case &c : cases) {
        QElapsedTimer asked;
        asked.start();
        EXPECT_EQ(ConnectionHasTable(connection, QLatin1String(c.name)), c.table) << c.name;
        EXPECT_EQ(ConnectionHasView(connection, QLatin1String(c.name)), c.view) << c.name;
        // The busy time is 10 s: an answer in well under that did not wait for the file.
        EXPECT_LT(asked.elapsed(), 5000) << c.name;
    }
    held.release();

    // The busy time is the site's again: a read waits out another program's short write.
    EXPECT_EQ(scalar(connection, QStringLiteral("PRAGMA busy_timeout")).toInt(), busyTime);
    // Free, the file itself answers: another program's change to it is told at once.
    ASSERT_NO_FATAL_FAILURE(RunOnAnotherSession(GetDatabaseFileName(connection), QStringLiteral("CREATE TABLE vndrel30_zz_theirs (id INTEGER)")));
    EXPECT_TRUE(ConnectionHasTable(connection, QStringLiteral("vndrel30_zz_theirs")));
    ASSERT_NO_FATAL_FAILURE(RunOnAnotherSession(GetDatabaseFileName(connection), QStringLiteral("DROP VIEW vndrel30_zz_view")));
    EXPECT_FALSE(ConnectionHasView(connection, QStringLiteral("vndrel30_zz_view")));
}

// Another station adds a table and a column while this session has read the schema, then another
// program holds the file whole: a read of the new table or column cannot read the schema again,
// and SQLite says "no such table" (or column) of it. It is the held file, told as a lock not had
// in time, the busy words, not a missing table; once the file is free the same reads go in, and a
// table nobody made is still told missing.
TEST_F(SchemaCheckOnAHeldFile, ATableAnotherStationAddedIsToldBusyWhileTheFileIsHeld)
{
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    Data::Connection *connection = db->GetConnection();
    connection->execSQL(QStringLiteral("CREATE TABLE vndrel30_zz_kept (id INTEGER)"));
    connection->execSQL(QStringLiteral("INSERT INTO vndrel30_zz_kept (id) VALUES (7)"));
    ASSERT_EQ(scalar(connection, QStringLiteral("SELECT COUNT(*) FROM vndrel30_zz_kept")).toInt(), 1);
    const QString file = GetDatabaseFileName(connection);
    ASSERT_NO_FATAL_FAILURE(RunOnAnotherSession(file, QStringLiteral("CREATE TABLE vndrel30_zz_theirs (id INTEGER)")));
    ASSERT_NO_FATAL_FAILURE(RunOnAnotherSession(file, QStringLiteral("ALTER TABLE vndrel30_zz_kept ADD COLUMN extra INTEGER")));
    // The wait for the file cut short: the test needs only its end.
    connection->execSQL(QStringLiteral("PRAGMA busy_timeout = 300"));

    struct Case {
        const char *sql;
        const char *whenFree; // the engine's words once the file is free, empty: read
    };
    const Case cases[] = {
        {"SELECT COUNT(*) FROM vndrel30_zz_theirs", ""},
        {"SELECT COUNT(extra) FROM vndrel30_zz_kept", ""},
        {"SELECT COUNT(*) FROM vndrel30_zz_never", "no such table: vndrel30_zz_never"},
    };
    const auto told = [&](const char *sql) {
        try {
            connection->execSQLScalar(QLatin1String(sql));
        } catch (const Data::DbError &error) {
            return error;
        }
        return Data::DbError(QString());
    };
    {
        SqliteFileLock held(file);
        ASSERT_TRUE(held.held());
        for (const Case &c : cases) {
            const Data::DbError error = told(c.sql);
            EXPECT_EQ(error.message(), QString::fromLatin1(Data::DbError::LockedMessage)) << c.sql;
            EXPECT_TRUE(TLockWait::IsLockTimeout(error, Data::Engine::SQLite)) << c.sql;
        }
    }
    for (const Case &c : cases)
        EXPECT_EQ(told(c.sql).message(), QLatin1String(c.whenFree)) << c.sql;
}

} // namespace
