#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

#include "Database/PrivatePostgres.h"
#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Harness/OfficeComputer.h"
#include "EndToEnd/Harness/RoadHome.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "support/Data/ScratchDatabase.h"
#include "support/TestEnvironment.h"

namespace {

// The program of one computer on a database server, with the status bar that names the server
// and says when the connection is lost.
class ServerOnTheStatusBar : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrepareRoadHome(home, &shots));
    }

    void startTheProgram()
    {
        computer = std::make_unique<OfficeComputer>(QStringLiteral("office"), home.path());
        ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
        ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
    }

    // The status bar's panel that shows the text, within the time.
    bool statusShows(const QString &text, int timeoutMs = 15000)
    {
        return QTest::qWaitFor(
            [&] { return !computer->screen().probe().find(Look::containing(text, MainWindowTitle()).ofClass(QStringLiteral("Ui::StatusTextPanel"))).isEmpty(); },
            timeoutMs);
    }
    QString statusTexts()
    {
        QStringList texts;
        for (const ShownThing &panel : computer->screen().probe().find(Look::named(QString(), MainWindowTitle()).ofClass(QStringLiteral("Ui::StatusTextPanel"))))
            texts << panel.text;
        return texts.join(QStringLiteral(" | "));
    }

    QString shot(const QString &name)
    {
        // A window that has just come up paints a moment after the probe sees it.
        QTest::qWait(400);
        const QString path = QDir(shots).filePath(QStringLiteral("status-bar-%1.png").arg(name));
        EXPECT_TRUE(computer->display().screenshot(path)) << computer->display().lastError().toStdString();
        return path;
    }

    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-status-XXXXXX")};
    QString shots;
    std::unique_ptr<OfficeComputer> computer;
};

// MariaDB tells the program of no other computer's change: the status bar names the server by
// its address, as on PostgreSQL, and says that the lists take them in at each save.
TEST_F(ServerOnTheStatusBar, OnMariaDbItNamesTheServerAndSaysWhatTheListsFollow)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::mariadb());
    const ScratchDatabase database(ScratchDatabase::Engine::MariaDB, *TestEnvironment::mariadb());
    {
        TFDConnectionSettings settings(QStringLiteral("DataSource"));
        settings.SetDriverID(QStringLiteral("MySQL"));
        settings.Server = database.server().host;
        settings.Database = database.name();
        settings.User_Name = database.server().user;
        settings.Password = database.server().password;
        settings.ODBCAdvanced = QStringLiteral("Port=%1").arg(database.server().port);
        settings.Save();
    }
    ASSERT_NO_FATAL_FAILURE(startTheProgram());
    // The test's database has a long name, which the panel shortens in the middle.
    // Named by the engine the site runs, which shares the MySQL driver.
    const QString begins = QStringLiteral("MariaDB : %1 : ").arg(database.server().host);
    const QString ends = QStringLiteral(" (lists refresh at each save)");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (const ShownThing &panel : computer->screen().probe().find(Look::containing(ends, MainWindowTitle()).ofClass(QStringLiteral("Ui::StatusTextPanel"))))
                if (panel.text.startsWith(begins) && panel.text.endsWith(ends))
                    return true;
            return false;
        },
        15000))
        << statusTexts().toStdString();
    shot(QStringLiteral("mariadb"));

    // On the data source page, disconnected, the ping and the automatic reconnect are both on,
    // as a shared server's defaults have them; unticking and ticking the ping leaves the
    // reconnect alone, and the page keeps both.
    ProbedScreen &screen = computer->screen();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemSettings"), MainWindowTitle()), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxNavBar1GroupDataSourceHeader"), MainWindowTitle()))) << screen.why().toStdString();
    // The data source's Info page names the engine as the status bar does.
    ASSERT_TRUE(screen.clickNavLink(QStringLiteral("dxNavBar1GroupDataSource_dxNavBar1ItemDataSourceInfo"), MainWindowTitle()))
        << screen.why().toStdString();
    const Look driver = Look::named(QStringLiteral("cxLabelDataSourceDriverName"), MainWindowTitle());
    const auto driverText = [&] {
        const QList<ShownThing> found = screen.probe().find(driver);
        return found.isEmpty() ? QString() : found.first().text;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return driverText() == QStringLiteral("MariaDB"); }, 15000)) << driverText().toStdString();
    shot(QStringLiteral("mariadb-info-page"));
    ASSERT_TRUE(screen.clickNavLink(QStringLiteral("dxNavBar1GroupDataSource_dxNavBar1ItemDataSourceConnection"), MainWindowTitle()))
        << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonDataSourceDisconnect"), MainWindowTitle()))) << screen.why().toStdString();
    const Look options = Look::named(QStringLiteral("dxLayoutGroupConnectionOptionsExpandButton"), MainWindowTitle());
    ASSERT_TRUE(screen.click(options, 10000)) << screen.why().toStdString();
    const Look ping = Look::named(QStringLiteral("cxCheckBoxPingConnection"), MainWindowTitle());
    const Look reconnect = Look::named(QStringLiteral("cxCheckBoxDataSourceAutoReconnect"), MainWindowTitle());
    const Look interval = Look::named(QStringLiteral("cxSpinEditPingInterval"), MainWindowTitle());
    const auto state = [&](const Look &look) {
        const QList<ShownThing> found = screen.probe().find(look);
        return found.isEmpty() ? QStringLiteral("not shown") : QStringLiteral("%1%2").arg(found.first().checked ? "ticked" : "unticked", found.first().enabled ? "" : " disabled");
    };
    const auto shows = [&](const Look &look, const QString &expected) { return QTest::qWaitFor([&] { return state(look) == expected; }, 10000); };
    ASSERT_TRUE(shows(ping, QStringLiteral("ticked"))) << state(ping).toStdString();
    ASSERT_TRUE(shows(reconnect, QStringLiteral("ticked"))) << state(reconnect).toStdString();
    ASSERT_TRUE(screen.click(ping)) << screen.why().toStdString();
    EXPECT_TRUE(shows(ping, QStringLiteral("unticked"))) << state(ping).toStdString();
    EXPECT_TRUE(shows(interval, QStringLiteral("unticked disabled"))) << state(interval).toStdString();
    EXPECT_EQ(state(reconnect), QStringLiteral("ticked"));
    ASSERT_TRUE(screen.click(ping)) << screen.why().toStdString();
    EXPECT_TRUE(shows(ping, QStringLiteral("ticked"))) << state(ping).toStdString();
    EXPECT_TRUE(shows(interval, QStringLiteral("unticked"))) << state(interval).toStdString();
    EXPECT_EQ(state(reconnect), QStringLiteral("ticked"));
    shot(QStringLiteral("mariadb-data-source-page"));
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("BackButton"), MainWindowTitle()))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("dxTileControl1ItemSettings"), MainWindowTitle()), 30000)) << screen.why().toStdString();
    TFDConnectionSettings stored(QStringLiteral("DataSource"));
    EXPECT_TRUE(stored.PingConnection);
    EXPECT_TRUE(stored.AutoReconnect);
}

// The server goes away for about ten seconds while the program idles: the ping finds it within
// seconds, the status bar says Disconnected and the recovery is asked; once the server is back
// the question closes itself, without a click, and the status bar names the server again.
TEST_F(ServerOnTheStatusBar, AServerAwayForTenSecondsIsAskedAboutAndTheProgramComesBackWithoutAClick)
{
    if (!PrivatePostgres::available()) {
        if (TestEnvironment::serversRequired())
            FAIL() << "VENDREL_TEST_PG_BIN names no PostgreSQL bin folder";
        GTEST_SKIP() << "no PostgreSQL binaries (VENDREL_TEST_PG_BIN)";
    }
    PrivatePostgres server;
    ASSERT_TRUE(server.start()) << server.error.toStdString();
    {
        // A new data source on the server, with the defaults the engine brings.
        TFDConnectionSettings settings(QStringLiteral("DataSource"));
        server.describeDataSource(settings);
        settings.Save();
        ASSERT_TRUE(settings.PingConnection && settings.AutoReconnect) << "a shared server's defaults";
    }
    ASSERT_NO_FATAL_FAILURE(startTheProgram());
    const QString connected = QStringLiteral("PG : 127.0.0.1 : vendrel_private");
    ASSERT_TRUE(statusShows(connected)) << statusTexts().toStdString();
    shot(QStringLiteral("pg-connected"));

    server.stop();
    QElapsedTimer away;
    away.start();
    // The ping every 5 s, and slack for a loaded machine.
    ASSERT_TRUE(statusShows(QStringLiteral("Disconnected"), 20000)) << statusTexts().toStdString();
    std::cout << "[ FIGURE   ] Disconnected shown " << away.elapsed() << " ms after the server stopped" << std::endl;
    ProbedScreen &screen = computer->screen();
    const QString question = QStringLiteral("^Confirm$");
    ASSERT_TRUE(screen.waitForWindow(question, 20000)) << "no recovery question; " << screen.shownWindows().toStdString();
    EXPECT_TRUE(screen.boxText(question).contains(QStringLiteral("The active Data Source connection has been lost."))) << screen.boxText(question).toStdString();
    shot(QStringLiteral("pg-disconnected"));
    // The outage lasts its ten seconds: what is measured is the way back, not this wait.
    if (away.elapsed() < 10000)
        QTest::qWait(int(10000 - away.elapsed()));

    ASSERT_TRUE(server.restart()) << server.error.toStdString();
    QElapsedTimer back;
    back.start();
    EXPECT_TRUE(screen.waitUntilGone(question, 30000)) << "the question closes itself; " << screen.shownWindows().toStdString();
    EXPECT_TRUE(statusShows(connected, 30000)) << statusTexts().toStdString();
    std::cout << "[ FIGURE   ] connected again " << back.elapsed() << " ms after the server came back, without a click" << std::endl;
    shot(QStringLiteral("pg-restored"));
}

} // namespace
