// An agricultural site's computer: with the industry setting on grain (WeighOutViewType 2) the
// start screen's Ticket tile opens the agricultural weighing screen, and the scale's weight
// shows on it once the scale has connected, on a small and a wide screen.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "FirstStart.h"
#include "IndicatorProcess.h"
#include "OfficeComputer.h"
#include "SiteSetup.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/DataFolder.h"
#include "support/ScratchDatabase.h"
#include "support/TestEnvironment.h"

namespace {

struct AgriSite {
    bool postgres;
    QSize screen;
};

std::string AgriSiteName(const testing::TestParamInfo<AgriSite> &info)
{
    return std::string(info.param.postgres ? "PostgreSQL" : "SQLite") + "_" + std::to_string(info.param.screen.width()) + "x" +
           std::to_string(info.param.screen.height());
}

class AgriScreenOnTheProgram : public testing::TestWithParam<AgriSite> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        TestEnvironment::usePrivateHome(home.path());
        PrepareTestDataFolder();
        shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR", home.filePath(QStringLiteral("shots")));
        QDir().mkpath(shots);
        if (GetParam().postgres) {
            VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
            scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, *TestEnvironment::postgres());
            UseTheServerDatabase(*scratch);
        }
        ASSERT_TRUE(indicator.start(32500, home.filePath(QStringLiteral("ttyScale")))) << indicator.error().toStdString();
        PointTheScaleAt(indicator.device());
        WeighTrucksInAndOut();
        TWeighOutSettings settings;
        settings.WeighOutViewType = 2;
        settings.Save();
        computer = std::make_unique<OfficeComputer>(QStringLiteral("grain"), home.path(), GetParam().screen);
        ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
    }

    void TearDown() override { computer.reset(); }

    void shot(const QString &name)
    {
        const AgriSite site = GetParam();
        const QString path = QDir(shots).filePath(QStringLiteral("agri-screen-%1-%2x%3-%4.png")
                                                      .arg(site.postgres ? QStringLiteral("pg") : QStringLiteral("sqlite"))
                                                      .arg(site.screen.width())
                                                      .arg(site.screen.height())
                                                      .arg(name));
        EXPECT_TRUE(computer->display().screenshot(path)) << computer->display().lastError().toStdString();
    }

    QTemporaryDir home;
    QString shots;
    std::unique_ptr<ScratchDatabase> scratch;
    IndicatorProcess indicator;
    std::unique_ptr<OfficeComputer> computer;
};

TEST_P(AgriScreenOnTheProgram, TheTicketTileOpensTheGrainScreenWhichShowsTheScalesWeight)
{
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
    ProbedScreen &screen = computer->screen();
    const QString main = MainWindowTitle();
    shot(QStringLiteral("01-home"));
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), main), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxButtonPrint"), main), 60000)) << screen.why().toStdString();
    // Two seconds after the screen shows, the scale connects and its weight comes in.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<ShownThing> net = screen.probe().find(Look::named(QStringLiteral("LabelNetWtValue"), main));
            return !net.isEmpty() && net.first().text == QLatin1String("32500");
        },
        30000))
        << "the net shows the scale's weight; " << screen.shownWindows().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxDBLookupComboBoxTruckID"), main), 5000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxGridTotalsByDate"), main), 5000)) << screen.why().toStdString();
    shot(QStringLiteral("02-grain-screen"));
}

INSTANTIATE_TEST_SUITE_P(Sites, AgriScreenOnTheProgram,
                         testing::Values(AgriSite{false, QSize(1366, 768)}, AgriSite{false, QSize(1920, 1080)}, AgriSite{true, QSize(1366, 768)},
                                         AgriSite{true, QSize(1920, 1080)}),
                         AgriSiteName);

} // namespace
