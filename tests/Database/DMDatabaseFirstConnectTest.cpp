#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "Database/Schema/SchemaCatalog.h"
#include "DatabaseFixture.h"

namespace {

// The first connect to a new database runs the table scripts of its module over the data source
// the site chose, on each engine. A script that keeps the server busy for seconds (a large table
// being made, another computer's lock) must leave the window answering and say what it waits for.
enum class Engine { SQLite, PostgreSQL, MariaDB };

class DMDatabaseFirstConnectTest : public DatabaseFixture, public testing::WithParamInterface<Engine> {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        switch (GetParam()) {
        case Engine::SQLite: databaseFile = useFreshSqliteFile(); break;
        case Engine::PostgreSQL: ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL)); break;
        case Engine::MariaDB: ASSERT_TRUE(useServer(ScratchDatabase::Engine::MariaDB)); break;
        }
    }
    void TearDown() override
    {
        for (const QString &script : std::as_const(written))
            QFile::remove(script);
        DatabaseFixture::TearDown();
    }

    // A script of the database module's own folder for this engine, removed after the test.
    void writeModuleScript(const QString &name, const QByteArray &text)
    {
        const char *folder = GetParam() == Engine::SQLite ? "SQLite" : GetParam() == Engine::PostgreSQL ? "PG" : "MySQL";
        const QString path = dataFolder + QStringLiteral("/%1/DMDb/").arg(QLatin1String(folder)) + name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        written << path;
    }

    // The register rows of an object, read over a connection of the test's own.
    int registerRows(const QString &objectName)
    {
        const QString name = QStringLiteral("register-reader");
        int rows = -1;
        {
            QSqlDatabase db;
            if (GetParam() == Engine::SQLite) {
                db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(databaseFile);
                db.open();
            } else {
                db = scratchConnection(name);
            }
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM vndrel30_systab WHERE object_name = '%1'").arg(objectName)) && query.next())
                rows = query.value(0).toInt();
        }
        QSqlDatabase::removeDatabase(name);
        return rows;
    }

    QString databaseFile;
    QStringList written;
};

TEST_P(DMDatabaseFirstConnectTest, AScriptTheServerTakesSecondsOverLeavesTheWindowAnsweringAndSaysWhatItWaitsFor)
{
    // The servers sleep in the script; SQLite's file is held by another program (a second
    // computer's write) that lets go after three seconds, told by a timer of the window's thread.
    QSqlDatabase holder;
    const QString holderName = QStringLiteral("other-program");
    const auto dropHolder = qScopeGuard([&] {
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase(holderName);
    });
    bool connected = false;
    bool releasedDuringTheConnect = false;
    QObject releaseTimerOwner; // ends the timer with the test
    switch (GetParam()) {
    case Engine::SQLite: {
        writeModuleScript(QStringLiteral("vndrel30_zz_slow_Create.sql"), "CREATE TABLE vndrel30_zz_slow (id INTEGER);\n");
        holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holderName);
        holder.setDatabaseName(databaseFile);
        ASSERT_TRUE(holder.open());
        QSqlQuery hold(holder);
        ASSERT_TRUE(hold.exec(QStringLiteral("CREATE TABLE other_program (x INTEGER)")));
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
        ASSERT_TRUE(hold.exec(QStringLiteral("INSERT INTO other_program VALUES (1)"))) << hold.lastError().text().toStdString();
        // A precise timer: a coarse one may fire a twentieth early.
        QTimer::singleShot(3000, Qt::PreciseTimer, &releaseTimerOwner, [&] {
            QSqlQuery(holder).exec(QStringLiteral("COMMIT"));
            releasedDuringTheConnect = !connected;
        });
        break;
    }
    case Engine::PostgreSQL:
        writeModuleScript(QStringLiteral("vndrel30_zz_slow_Create.sql"), "CREATE TABLE vndrel30_zz_slow (id INTEGER);\nSELECT pg_sleep(3);\n");
        break;
    case Engine::MariaDB:
        writeModuleScript(QStringLiteral("vndrel30_zz_slow_Create.sql"), "CREATE TABLE vndrel30_zz_slow (id INTEGER);\nSELECT SLEEP(3);\n");
        break;
    }

    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longestGap = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    ticks.start(20);
    QString shownTitle, shownText;
    QTimer::singleShot(1500, [&] {
        if (QProgressDialog *progress = shownProgress()) {
            shownTitle = progress->windowTitle();
            shownText = progress->labelText();
        }
    });
    QElapsedTimer connecting;
    connecting.start();
    TDMDatabase *db = connect();
    connected = true;
    const qint64 took = connecting.elapsed();
    ticks.stop();

    ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    if (GetParam() == Engine::SQLite)
        EXPECT_TRUE(releasedDuringTheConnect) << "the script did not wait for the other program (the connect took " << took << " ms)";
    else
        EXPECT_GE(took, 2900) << "the script did not wait on the server";
    EXPECT_LT(longestGap, 1000) << "the window's thread waited on the server (the connect took " << took << " ms)";
    EXPECT_EQ(shownTitle, "Database");
    EXPECT_EQ(shownText, "Preparing the database for this version of the program...");
    EXPECT_TRUE(ConnectionHasTable(db->GetConnection(), "vndrel30_zz_slow"));
    EXPECT_EQ(scalar(db->GetConnection(), "SELECT COUNT(*) FROM vndrel30_systab WHERE object_name = 'vndrel30_zz_slow'").toInt(), 1);
    EXPECT_TRUE(QTest::qWaitFor([] { return shownProgress() == nullptr; }, 2000)) << "the progress window stays once the work is done";

    // What the session knows of the tables is what the scripts made beside it.
    db->GetConnection()->execSQL("INSERT INTO vndrel30_zz_slow (id) VALUES (7)");
    EXPECT_EQ(scalar(db->GetConnection(), "SELECT id FROM vndrel30_zz_slow").toInt(), 7);
}

// A script the server refuses half-way: told once, in the site's words first, with the step that
// failed; the connection is not left half-prepared, the script is not recorded as run, and no
// progress window stays to say the work goes on.
TEST_P(DMDatabaseFirstConnectTest, AScriptTheServerRefusesIsToldOnceAndRecordedAsNotRun)
{
    writeModuleScript(QStringLiteral("vndrel30_zz_refused_Create.sql"),
                      "CREATE TABLE vndrel30_zz_refused (id INTEGER);\nINSERT INTO no_such_table VALUES (1);\n");
    TDMDatabase *db = connect();
    processPostedEvents();
    EXPECT_FALSE(db->IsConnected());
    EXPECT_TRUE(db->ActionDatabaseConnect->isEnabled());
    const QStringList told = alertTexts().filter("vndrel30_zz_refused_Create.sql, statement 2");
    ASSERT_EQ(told.size(), 1) << alertTexts().join('\n').toStdString();
    EXPECT_TRUE(told.front().startsWith("Error: The database could not be prepared for this version of the program.\n\n")) << told.front().toStdString();
    EXPECT_TRUE(told.front().contains("no_such_table")) << told.front().toStdString();
    EXPECT_EQ(registerRows("vndrel30_zz_refused"), 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return shownProgress() == nullptr; }, 2000));

    // Mended, it runs at the next connect.
    writeModuleScript(QStringLiteral("vndrel30_zz_refused_Create.sql"), "CREATE TABLE IF NOT EXISTS vndrel30_zz_refused (id INTEGER);\n");
    connect();
    ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    EXPECT_EQ(registerRows("vndrel30_zz_refused"), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, DMDatabaseFirstConnectTest, testing::Values(Engine::SQLite, Engine::PostgreSQL, Engine::MariaDB),
                         [](const testing::TestParamInfo<Engine> &info) {
                             return info.param == Engine::SQLite ? "SQLite" : info.param == Engine::PostgreSQL ? "PostgreSQL" : "MariaDB";
                         });

} // namespace
