// The scale house computer runs the program, weighing screen open on its indicator, and someone
// starts the program a second time (a second click on the shortcut). The second copy says that
// one already runs on this data folder and ends when told so; started all the same, it is
// refused the scale's port in the user's words, and the first copy's scale reads on; once the
// first copy ends, the second one's scale reads the freed port by itself.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Harness/OfficeComputer.h"
#include "EndToEnd/Harness/RoadHome.h"
#include "EndToEnd/Site/IndicatorProcess.h"
#include "EndToEnd/Site/SiteSetup.h"

namespace {

class SecondCopy : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrepareRoadHome(home, &shots, &dataFolder));
        ASSERT_TRUE(indicator.start(14000, home.filePath(QStringLiteral("ttyScale")))) << indicator.error().toStdString();
        PointTheScaleAt(indicator.device());
        WeighTrucksInAndOut();
    }

    void shot(OfficeComputer &computer, const QString &name)
    {
        QTest::qWait(300);
        EXPECT_TRUE(computer.display().screenshot(QDir(shots).filePath(QStringLiteral("second-copy-%1.png").arg(name))));
    }

    static bool gaugeShows(OfficeComputer &computer, int pounds, int timeoutMs = 15000)
    {
        return QTest::qWaitFor(
            [&] {
                const QList<ShownThing> gauge = computer.screen().probe().find(Look::named(QStringLiteral("dxGaugeControl1"), MainWindowTitle()));
                return !gauge.isEmpty() && gauge.first().text.trimmed() == QString::number(pounds);
            },
            timeoutMs);
    }

    static void openTheWeighingScreen(OfficeComputer &computer)
    {
        ProbedScreen &screen = computer.screen();
        ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), MainWindowTitle()), 30000)) << screen.why().toStdString();
        ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxButtonTicketNew"), MainWindowTitle()), 60000)) << screen.why().toStdString();
    }

    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-second-copy-XXXXXX")};
    QString shots;
    QString dataFolder;
    IndicatorProcess indicator;
};

TEST_F(SecondCopy, IsToldOfTheFirstOnItsDataFolderAndRefusedItsScalePort)
{
    OfficeComputer first(QStringLiteral("office"), home.path());
    ASSERT_TRUE(first.error().isEmpty()) << first.error().toStdString();
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(first));
    ASSERT_NO_FATAL_FAILURE(openTheWeighingScreen(first));
    ASSERT_TRUE(gaugeShows(first, 14000)) << "the first copy's scale does not read; " << first.screen().shownWindows().toStdString();

    // The same user, the same data folder: a second copy of the program.
    OfficeComputer second(QStringLiteral("office-again"), home.path());
    ASSERT_TRUE(second.error().isEmpty()) << second.error().toStdString();
    ASSERT_TRUE(second.start()) << second.error().toStdString();
    ProbedScreen &screen = second.screen();
    ASSERT_TRUE(screen.waitForWindow(QStringLiteral("^Warning$"), 60000)) << "the second copy says nothing; " << screen.shownWindows().toStdString();
    const QString told = screen.boxText(QStringLiteral("^Warning$"));
    EXPECT_TRUE(told.startsWith(QStringLiteral("Vendrel is already running on this computer (process "))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral(") with the data folder"))) << told.toStdString();
    EXPECT_TRUE(told.contains(dataFolder)) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Start this copy all the same?"))) << told.toStdString();
    EXPECT_FALSE(screen.isShown(MainWindowTitle())) << "the second copy's window came up before the user answered";
    // Its title bar names the program, as every box of the program does.
    EXPECT_EQ(second.display().windows(QStringLiteral("^Warning")).value(0).name, QStringLiteral("Warning \u2014 Vendrel"));
    shot(second, QStringLiteral("told"));
    ASSERT_TRUE(screen.answerBox(QStringLiteral("^Warning$"), QStringLiteral("No"))) << screen.why().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !second.isRunning(); }, 30000)) << "the second copy did not end at No";
    EXPECT_TRUE(first.isRunning());
    EXPECT_TRUE(gaugeShows(first, 14000)) << "the first copy's scale stopped reading";

    // Started all the same, the second copy is refused the port the first one reads.
    ASSERT_TRUE(second.start()) << second.error().toStdString();
    ASSERT_TRUE(screen.waitForWindow(QStringLiteral("^Warning$"), 60000)) << screen.shownWindows().toStdString();
    ASSERT_TRUE(screen.answerBox(QStringLiteral("^Warning$"), QStringLiteral("Yes"))) << screen.why().toStdString();
    // The first copy stored its first start as it greeted the site: the second is not greeted.
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("dxTileControl1ItemTicket"), MainWindowTitle()), 60000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), MainWindowTitle()), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitForWindow(QStringLiteral("^Error$"), 60000)) << "the second copy took the port without a word; "
                                                                        << screen.shownWindows().toStdString();
    const QString refused = screen.boxText(QStringLiteral("^Error$"));
    EXPECT_TRUE(refused.contains(QStringLiteral("Scale 1 is trying to use serial port"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("That port is already in use by another application."))) << refused.toStdString();
    shot(second, QStringLiteral("port-refused"));
    ASSERT_TRUE(screen.answerBox(QStringLiteral("^Error$"), QStringLiteral("OK"))) << screen.why().toStdString();
    EXPECT_FALSE(gaugeShows(second, 14000, 3000)) << "the second copy reads the first one's scale";
    ASSERT_TRUE(indicator.playWeight(23500));
    EXPECT_TRUE(gaugeShows(first, 23500)) << "the first copy's scale stopped reading";

    // Once the first copy ends, the port is free: the second copy's scale reads without its
    // screen being opened again.
    first.stop();
    EXPECT_TRUE(gaugeShows(second, 23500, 30000)) << "the second copy's scale does not read the freed port; "
                                                   << screen.shownWindows().toStdString();
    shot(second, QStringLiteral("port-freed"));
}

} // namespace
