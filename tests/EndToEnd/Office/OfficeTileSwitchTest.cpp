// The scale house computer started with "--tile print-tickets", as its shortcut starts it: the
// switch opens the weighing screen as the tile does, with the site's ticket table and today's
// lists, and a truck is weighed in and out on it. The office's other shortcuts, "--tile charts"
// and "--tile fast-reports", open their screens on the day's tickets as their tiles do.
#include <QTest>
#include <gtest/gtest.h>

#include "OfficeDay.h"

namespace {

// Each test first fills a site through a normal start, then stops the program and starts it again
// with a "--tile" argument pair, so the screen under test is reached without a click on its tile.
// The first test weighs a load on the screen opened that way. The second weighs its load
// beforehand and restarts twice, so the charts and the report have to find a ticket that an
// earlier run stored.
class OfficeTileSwitch : public OfficeDay {};

TEST_P(OfficeTileSwitch, OpensTheWeighingScreenWithItsTicketTableAndWeighsATruckInAndOut)
{
    ASSERT_NO_FATAL_FAILURE(startTheOfficeComputer());
    ASSERT_NO_FATAL_FAILURE(importTheMasterData());
    // The arguments are set between stop and start because a process takes its command line only
    // when it starts.
    office->stop();
    office->setArguments({QStringLiteral("--tile"), QStringLiteral("print-tickets")});
    ASSERT_TRUE(office->start()) << office->error().toStdString();
    ProbedScreen &screen = office->screen();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxButtonTicketNew"), mainWindow()), 90000)) << fails(*office);
    ASSERT_TRUE(scaleShows(14000)) << "the weighing screen shows no live weight; " << screen.shownWindows().toStdString();
    shot(*office, QStringLiteral("switch-opened"));
    EXPECT_FALSE(screen.isShown(QStringLiteral("^Error"))) << screen.boxText(QStringLiteral("^Error")).toStdString();

    // The first load with a nonzero empty weight is taken: T101 at 14020 empty and 36040 loaded.
    // The pointer stays valid because Loads() returns a static list.
    const OfficeMasterData::Load *twoPass = nullptr;
    for (const OfficeMasterData::Load &load : OfficeMasterData::Loads())
        if (!load.onePass() && !twoPass)
            twoPass = &load;
    ASSERT_NE(twoPass, nullptr);
    ASSERT_NO_FATAL_FAILURE(weighInAndOut(*twoPass));
    shot(*office, QStringLiteral("switch-weighed"));
    EXPECT_EQ(completedTickets(), 1);
    // For T101 the net is 36040 - 14020 = 22020, from the weight read on the scale and not the
    // stored tare of 14000.
    EXPECT_EQ(siteValue(QStringLiteral("SELECT net FROM shipment_ticket WHERE parent_serial_number = -2")).toInt(),
              twoPass->loadedWeight - twoPass->emptyWeight);
    EXPECT_FALSE(screen.isShown(QStringLiteral("^Error"))) << screen.boxText(QStringLiteral("^Error")).toStdString();
}

// The charts switch opens the Charts screen without a chart chosen; the one the clerk clicks
// counts the day's load. The reports switch opens the reports page, and its report previews the
// day's ticket.
TEST_P(OfficeTileSwitch, TheChartsAndReportsSwitchesOpenTheirScreensOnTheDaysTickets)
{
    ASSERT_NO_FATAL_FAILURE(startTheOfficeComputer());
    ASSERT_NO_FATAL_FAILURE(importTheMasterData());
    const OfficeMasterData::Load *twoPass = nullptr;
    for (const OfficeMasterData::Load &load : OfficeMasterData::Loads())
        if (!load.onePass() && !twoPass)
            twoPass = &load;
    ASSERT_NE(twoPass, nullptr);
    ASSERT_NO_FATAL_FAILURE(openTile(*office, QStringLiteral("dxTileControl1ItemTicket")));
    ASSERT_NO_FATAL_FAILURE(weighInAndOut(*twoPass));
    // This has to be fatal: the two queries below have no ORDER BY, so they name a definite ticket
    // only while there is just one.
    ASSERT_EQ(completedTickets(), 1);
    ASSERT_NO_FATAL_FAILURE(backHome(*office));
    // The ticket number and material are read from the database before the restarts, as the values
    // the chart and the preview must show.
    const QString ticket = siteValue(QStringLiteral("SELECT ticket_number FROM shipment_ticket WHERE parent_serial_number = -2")).toString();
    const QString materialCode = siteValue(QStringLiteral("SELECT material_code FROM shipment_ticket WHERE parent_serial_number = -2")).toString();
    ProbedScreen &screen = office->screen();

    office->stop();
    office->setArguments({QStringLiteral("--tile"), QStringLiteral("charts")});
    ASSERT_TRUE(office->start()) << office->error().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxTreeView1"), mainWindow()), 90000)) << fails(*office);
    ASSERT_TRUE(screen.clickCell(QStringLiteral("cxTreeView1"), mainWindow(), QString(), QStringLiteral("Loads by Material"), true)) << fails(*office);
    std::optional<UiProbeClient::Rows> chart;
    // The lambda keeps the latest answer in chart and treats an empty one as not ready yet. Once
    // the wait succeeds, chart holds exactly one row and can be dereferenced below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (chart = screen.probe().rows(QStringLiteral("cxGridFilter"), mainWindow())) && chart->rows.size() == 1; }, 15000))
        << "the chart's table does not list the day's material; " << fails(*office);
    shot(*office, QStringLiteral("switch-charts"));
    // Columns are found by their headers, so their order may change. A negative index stops the
    // test before at() would be called with it.
    const int material = chart->column(QStringLiteral("Material")), loads = chart->column(QStringLiteral("Loads"));
    ASSERT_TRUE(material >= 0 && loads >= 0) << chart->header.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(chart->rows.at(0).at(material), materialCode);
    EXPECT_EQ(chart->rows.at(0).at(loads), QStringLiteral("1"));
    EXPECT_FALSE(screen.isShown(QStringLiteral("^Error"))) << screen.boxText(QStringLiteral("^Error")).toStdString();

    office->stop();
    office->setArguments({QStringLiteral("--tile"), QStringLiteral("fast-reports")});
    ASSERT_TRUE(office->start()) << office->error().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("dxTreeViewControl1"), mainWindow()), 90000)) << fails(*office);
    ASSERT_TRUE(screen.clickCell(QStringLiteral("dxTreeViewControl1"), mainWindow(), QString(), QStringLiteral("Loads by Customer"), true))
        << fails(*office);
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Page 1 of"), mainWindow()), 30000)) << "no preview; " << fails(*office);
    // The page count alone would also appear for a report without this load, so the ticket number
    // is awaited separately.
    ASSERT_TRUE(screen.waitFor(Look::containing(ticket, mainWindow()), 30000)) << "ticket " << ticket.toStdString() << " is not in the preview";
    shot(*office, QStringLiteral("switch-reports"));
    EXPECT_FALSE(screen.isShown(QStringLiteral("^Error"))) << screen.boxText(QStringLiteral("^Error")).toStdString();
}

// Both tests run on both engines, four runs in all, with the engine's name as the suffix of each
// test name.
INSTANTIATE_TEST_SUITE_P(Engines, OfficeTileSwitch, testing::Values(SiteEngine::SQLite, SiteEngine::PostgreSQL),
                         [](const testing::TestParamInfo<SiteEngine> &info) { return EngineName(info.param); });

} // namespace
