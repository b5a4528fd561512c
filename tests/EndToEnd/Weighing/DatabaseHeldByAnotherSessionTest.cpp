// Another session holds what the program's start needs on a server that answers: at a first start
// what the making of the new database copies (PostgreSQL: the template database, which another
// session is changing; MariaDB: a backup that blocks every schema change), at a later start a
// table the lists read (another computer's upgrade under way). The window goes on answering the
// whole time: a progress window says, in the site's words, what waits, with a Cancel, and the
// start goes on once the other session lets go.
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Harness/OfficeComputer.h"
#include "EndToEnd/Harness/RoadHome.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "support/Data/ScratchDatabase.h"
#include "support/TestEnvironment.h"

namespace {

enum class Engine { PostgreSQL, MariaDB };

class DatabaseHeldByAnotherSession : public testing::TestWithParam<Engine> {
protected:
    bool pg() const { return GetParam() == Engine::PostgreSQL; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrepareRoadHome(home, &shots));
        const auto server = pg() ? TestEnvironment::postgres() : TestEnvironment::mariadb();
        VENDREL_REQUIRE_SERVER(server);
        base = std::make_unique<ScratchDatabase>(pg() ? ScratchDatabase::Engine::PostgreSQL : ScratchDatabase::Engine::MariaDB, *server);
        newDatabase = base->name() + QStringLiteral("_new");
        holder = base->open(QStringLiteral("other-pc"));
        TFDConnectionSettings settings(QStringLiteral("DataSource"));
        settings.SetDriverID(pg() ? QStringLiteral("PG") : QStringLiteral("MySQL"));
        settings.Server = server->host;
        settings.Database = newDatabase;
        settings.User_Name = server->user;
        settings.Password = server->password;
        settings.ODBCAdvanced = pg() ? QStringLiteral("port=%1;").arg(server->port) + settings.ODBCAdvanced : QStringLiteral("Port=%1").arg(server->port);
        settings.Save();
    }

    void TearDown() override
    {
        if (computer)
            computer->stop();
        release();
        if (holder.isValid()) {
            holder.close();
            holder.setDatabaseName(base->name());
            if (holder.open())
                QSqlQuery(holder).exec(QStringLiteral("DROP DATABASE IF EXISTS %1%2").arg(newDatabase, pg() ? QStringLiteral(" WITH (FORCE)") : QString()));
        }
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other-pc"));
    }

    void hold(const QStringList &statements, const QString &releasing)
    {
        QSqlQuery query(holder);
        for (const QString &statement : statements)
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString() << ": " << query.lastError().text().toStdString();
        releaseStatement = releasing;
    }
    void release()
    {
        if (!releaseStatement.isEmpty() && holder.isOpen())
            QSqlQuery(holder).exec(releaseStatement);
        releaseStatement.clear();
    }

    void shot(const QString &name)
    {
        QTest::qWait(300);
        const QString engine = pg() ? QStringLiteral("pg") : QStringLiteral("mariadb");
        EXPECT_TRUE(computer->display().screenshot(QDir(shots).filePath(QStringLiteral("held-db-%1-%2.png").arg(engine, name))));
    }

    // The program, stopped after its first start, starts again while another computer's upgrade
    // holds the materials table of the new database.
    void startAgainWhileTheMaterialsAreHeld()
    {
        computer->stop();
        computer.reset();
        holder.close();
        holder.setDatabaseName(newDatabase);
        ASSERT_TRUE(holder.open()) << holder.lastError().text().toStdString();
        ASSERT_NO_FATAL_FAILURE(pg() ? hold({QStringLiteral("BEGIN"), QStringLiteral("LOCK TABLE vndrel30_material IN ACCESS EXCLUSIVE MODE")}, QStringLiteral("ROLLBACK"))
                                     : hold({QStringLiteral("LOCK TABLES vndrel30_material WRITE")}, QStringLiteral("UNLOCK TABLES")));
        computer = std::make_unique<OfficeComputer>(QStringLiteral("office"), home.path());
        ASSERT_TRUE(computer->start()) << computer->error().toStdString();
    }

    // The progress window shows the text with its Cancel, the window answering meanwhile.
    void waitShown(const QString &text)
    {
        ProbedScreen &screen = computer->screen();
        const QString progress = QStringLiteral("^Database$");
        ASSERT_TRUE(screen.waitFor(Look::showing(text, progress), 30000)) << screen.shownWindows().toStdString();
        EXPECT_TRUE(screen.waitFor(Look::showing(QStringLiteral("Cancel"), progress).ofClass(QStringLiteral("QPushButton")), 2000));
        ASSERT_TRUE(screen.probe().longestStallMs().has_value()) << screen.probe().lastError().toStdString();
        // It keeps showing while the other session holds on.
        QTest::qWait(2000);
        EXPECT_TRUE(screen.isShown(progress)) << screen.shownWindows().toStdString();
    }

    void expectTheWindowAnswered(const char *while_)
    {
        const std::optional<qint64> longest = computer->screen().probe().longestStallMs();
        ASSERT_TRUE(longest.has_value());
        EXPECT_LT(*longest, 1000) << "the window did not answer for " << *longest << " ms " << while_;
        std::cout << "[ FIGURE   ] the window's longest wait " << while_ << ": " << *longest << " ms" << std::endl;
    }

    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-held-db-XXXXXX")};
    QString shots;
    std::unique_ptr<ScratchDatabase> base;
    QString newDatabase;
    QSqlDatabase holder;
    QString releaseStatement;
    std::unique_ptr<OfficeComputer> computer;
};

TEST_P(DatabaseHeldByAnotherSession, TheWindowAnswersWhileTheDatabaseIsMadeAndWhileTheListsAreRead)
{
    // The first start: the new database is made once the other session lets go.
    ASSERT_NO_FATAL_FAILURE(pg() ? hold({QStringLiteral("BEGIN"), QStringLiteral("COMMENT ON DATABASE template1 IS 'held'")}, QStringLiteral("ROLLBACK"))
                                 : hold({QStringLiteral("BACKUP STAGE START"), QStringLiteral("BACKUP STAGE BLOCK_DDL")}, QStringLiteral("BACKUP STAGE END")));
    computer = std::make_unique<OfficeComputer>(QStringLiteral("office"), home.path());
    ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
    ASSERT_TRUE(computer->start()) << computer->error().toStdString();
    const auto server = pg() ? TestEnvironment::postgres() : TestEnvironment::mariadb();
    ASSERT_NO_FATAL_FAILURE(waitShown(QStringLiteral("Making the database %1 on the server %2:%3...").arg(newDatabase, server->host).arg(server->port)));
    shot(QStringLiteral("making"));
    expectTheWindowAnswered("while the database was being made");
    release();
    // The first start goes on to its wizard, walked through to the home screen.
    ASSERT_NO_FATAL_FAILURE(WalkTheGettingStartedWizard(*computer, SiteSystem::Metric));
    ASSERT_TRUE(computer->screen().waitFor(Look::named(QStringLiteral("dxTileControl1ItemSettings"), MainWindowTitle()), 60000))
        << computer->screen().shownWindows().toStdString();
    expectTheWindowAnswered("on the first start");

    // Another computer's upgrade holds the materials table while the program starts again.
    ASSERT_NO_FATAL_FAILURE(startAgainWhileTheMaterialsAreHeld());
    ASSERT_NO_FATAL_FAILURE(waitShown(QStringLiteral("Reading the lists of customers, materials, ticket tables and the other choices...")));
    shot(QStringLiteral("reading-lists"));
    expectTheWindowAnswered("while the lists waited");
    release();
    ProbedScreen &screen = computer->screen();
    EXPECT_TRUE(screen.waitUntilGone(QStringLiteral("^Database$"), 30000)) << screen.shownWindows().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("dxTileControl1ItemSettings"), MainWindowTitle()), 30000)) << screen.shownWindows().toStdString();
    shot(QStringLiteral("home"));
    expectTheWindowAnswered("after the lists were read");
}

// The site gives up waiting for the lists: it is told why its choices are empty, the program goes
// on to its home screen, and the next start, once the other computer has let go, reads them.
TEST_P(DatabaseHeldByAnotherSession, ACancelledReadOfTheListsSaysWhyAndTheNextStartReadsThem)
{
    computer = std::make_unique<OfficeComputer>(QStringLiteral("office"), home.path());
    ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
    ASSERT_TRUE(computer->start()) << computer->error().toStdString();
    ASSERT_NO_FATAL_FAILURE(WalkTheGettingStartedWizard(*computer, SiteSystem::Metric));
    ASSERT_TRUE(computer->screen().waitFor(Look::named(QStringLiteral("dxTileControl1ItemSettings"), MainWindowTitle()), 60000))
        << computer->screen().shownWindows().toStdString();

    ASSERT_NO_FATAL_FAILURE(startAgainWhileTheMaterialsAreHeld());
    ProbedScreen &screen = computer->screen();
    ASSERT_NO_FATAL_FAILURE(waitShown(QStringLiteral("Reading the lists of customers, materials, ticket tables and the other choices...")));
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Cancel"), QStringLiteral("^Database$")).ofClass(QStringLiteral("QPushButton"))))
        << screen.why().toStdString();
    // Told while the other computer still holds the table: the statement was given up.
    ASSERT_TRUE(screen.waitForWindow(QStringLiteral("^Error$"), 10000)) << screen.shownWindows().toStdString();
    shot(QStringLiteral("lists-cancelled"));
    const std::optional<QString> told = screen.answerBox(QStringLiteral("^Error$"), QStringLiteral("OK"));
    ASSERT_TRUE(told.has_value()) << screen.why().toStdString();
    EXPECT_EQ(told->simplified(), QStringLiteral("Reading the lists of customers, materials, ticket tables and the other choices was cancelled. "
                                                 "They are read again at the next connect."));
    EXPECT_TRUE(screen.waitUntilGone(QStringLiteral("^Database$"), 10000)) << screen.shownWindows().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("dxTileControl1ItemSettings"), MainWindowTitle()), 30000)) << screen.shownWindows().toStdString();
    expectTheWindowAnswered("while the lists waited and were cancelled");

    release();
    computer->stop();
    computer.reset();
    computer = std::make_unique<OfficeComputer>(QStringLiteral("office"), home.path());
    ASSERT_TRUE(computer->start()) << computer->error().toStdString();
    ProbedScreen &again = computer->screen();
    ASSERT_TRUE(again.waitFor(Look::named(QStringLiteral("dxTileControl1ItemSettings"), MainWindowTitle()), 60000)) << again.shownWindows().toStdString();
    EXPECT_FALSE(again.isShown(QStringLiteral("^(Error|Database)$"))) << again.shownWindows().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Servers, DatabaseHeldByAnotherSession, testing::Values(Engine::PostgreSQL, Engine::MariaDB),
                         [](const testing::TestParamInfo<Engine> &info) { return info.param == Engine::PostgreSQL ? "PostgreSQL" : "MariaDB"; });

} // namespace
