// The program starts on a data source whose server takes the connection and never says a word (a
// server that hangs, a machine that is going down). The window goes on answering the whole time
// the connect waits: the progress window says what is waited for, and after the connect's
// time-out, the same on each engine, the site is told in its words which server did not answer.
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Harness/OfficeComputer.h"
#include "EndToEnd/Harness/RoadHome.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "support/Fakes/SilentServer.h"

namespace {

enum class Engine { PostgreSQL, MariaDB };

class DatabaseServerThatDoesNotAnswer : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(PrepareRoadHome(home, &shots)); }

    void shot(const QString &name)
    {
        QTest::qWait(300);
        const QString engine = GetParam() == Engine::PostgreSQL ? QStringLiteral("pg") : QStringLiteral("mariadb");
        EXPECT_TRUE(computer->display().screenshot(QDir(shots).filePath(QStringLiteral("silent-db-%1-%2.png").arg(engine, name))));
    }

    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-silent-db-XXXXXX")};
    QString shots;
    std::unique_ptr<OfficeComputer> computer;
};

TEST_P(DatabaseServerThatDoesNotAnswer, TheWindowAnswersWhileTheConnectWaitsAndTheSiteIsToldAtTheTimeOut)
{
    SilentServer silent;
    ASSERT_TRUE(silent.isListening());
    {
        // The engine's data source as a site sets it up, its defaults kept.
        TFDConnectionSettings settings(QStringLiteral("DataSource"));
        const bool pg = GetParam() == Engine::PostgreSQL;
        settings.SetDriverID(pg ? QStringLiteral("PG") : QStringLiteral("MySQL"));
        settings.Server = QStringLiteral("127.0.0.1");
        settings.Database = QStringLiteral("vendrel");
        settings.User_Name = QStringLiteral("scale");
        settings.Password = QStringLiteral("scale-house");
        settings.ODBCAdvanced = pg ? QStringLiteral("port=%1;").arg(silent.port()) + settings.ODBCAdvanced : QStringLiteral("Port=%1").arg(silent.port());
        settings.Save();
    }
    const QString server = QStringLiteral("127.0.0.1:%1").arg(silent.port());
    computer = std::make_unique<OfficeComputer>(QStringLiteral("office"), home.path());
    ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
    QElapsedTimer started;
    started.start();
    ASSERT_TRUE(computer->start()) << computer->error().toStdString();
    ProbedScreen &screen = computer->screen();

    const QString progress = QStringLiteral("^Database$");
    ASSERT_TRUE(screen.waitForWindow(progress, 15000)) << screen.shownWindows().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::showing(QStringLiteral("Connecting to the database server %1...").arg(server), progress), 5000))
        << screen.shownWindows().toStdString();
    EXPECT_TRUE(screen.waitFor(Look::showing(QStringLiteral("Cancel"), progress).ofClass(QStringLiteral("QPushButton")), 2000));
    ASSERT_TRUE(screen.probe().longestStallMs().has_value()) << screen.probe().lastError().toStdString();
    shot(QStringLiteral("connecting"));
    // Clicks on the progress window are taken while the connect waits.
    for (int look = 0; look < 4 && screen.isShown(progress); ++look) {
        if (const std::optional<ShownThing> text = screen.waitFor(Look::containing(QStringLiteral("Connecting to the database server"), progress), 1000))
            screen.click(*text);
        QTest::qWait(500);
    }

    const QString words = QStringLiteral("The database server %1 did not answer within 10 seconds.").arg(server);
    const bool told = QTest::qWaitFor([&] { return !screen.probe().find(Look::containing(words)).isEmpty(); }, 30000);
    const qint64 tellingTook = started.elapsed();
    shot(QStringLiteral("told"));
    ASSERT_TRUE(told) << screen.shownWindows().toStdString();
    EXPECT_TRUE(screen.waitUntilGone(progress, 5000)) << screen.shownWindows().toStdString();
    // One wait of the time-out, not one for the database's making and one for its open.
    EXPECT_LT(tellingTook, 25000) << "the site was told " << tellingTook << " ms after the start";
    const std::optional<qint64> longest = screen.probe().longestStallMs();
    ASSERT_TRUE(longest.has_value());
    EXPECT_LT(*longest, 1000) << "the window did not answer for " << *longest << " ms while the connect waited";
    std::cout << "[ FIGURE   ] told " << tellingTook << " ms after the start; the window's longest wait: " << *longest << " ms" << std::endl;
    computer->stop();
}

INSTANTIATE_TEST_SUITE_P(Servers, DatabaseServerThatDoesNotAnswer, testing::Values(Engine::PostgreSQL, Engine::MariaDB),
                         [](const testing::TestParamInfo<Engine> &info) { return info.param == Engine::PostgreSQL ? "PostgreSQL" : "MariaDB"; });

} // namespace
