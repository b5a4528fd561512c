// The scale house computer started with "--tile print-tickets", as its shortcut starts it: the
// switch opens the weighing screen as the tile does, with the site's ticket table and today's
// lists, and a truck is weighed in and out on it.
#include <QTest>
#include <gtest/gtest.h>

#include "OfficeDay.h"

namespace {

class OfficeTileSwitch : public OfficeDay {};

TEST_P(OfficeTileSwitch, OpensTheWeighingScreenWithItsTicketTableAndWeighsATruckInAndOut)
{
    ASSERT_NO_FATAL_FAILURE(startTheOfficeComputer());
    ASSERT_NO_FATAL_FAILURE(importTheMasterData());
    office->stop();
    office->setArguments({QStringLiteral("--tile"), QStringLiteral("print-tickets")});
    ASSERT_TRUE(office->start()) << office->error().toStdString();
    ProbedScreen &screen = office->screen();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxButtonTicketNew"), mainWindow()), 90000)) << fails(*office);
    ASSERT_TRUE(scaleShows(14000)) << "the weighing screen shows no live weight; " << screen.shownWindows().toStdString();
    shot(*office, QStringLiteral("switch-opened"));
    EXPECT_FALSE(screen.isShown(QStringLiteral("^Error"))) << screen.boxText(QStringLiteral("^Error")).toStdString();

    const OfficeMasterData::Load *twoPass = nullptr;
    for (const OfficeMasterData::Load &load : OfficeMasterData::Loads())
        if (!load.onePass() && !twoPass)
            twoPass = &load;
    ASSERT_NE(twoPass, nullptr);
    ASSERT_NO_FATAL_FAILURE(weighInAndOut(*twoPass));
    shot(*office, QStringLiteral("switch-weighed"));
    EXPECT_EQ(completedTickets(), 1);
    EXPECT_EQ(siteValue(QStringLiteral("SELECT net FROM shipment_ticket WHERE parent_serial_number = -2")).toInt(),
              twoPass->loadedWeight - twoPass->emptyWeight);
    EXPECT_FALSE(screen.isShown(QStringLiteral("^Error"))) << screen.boxText(QStringLiteral("^Error")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, OfficeTileSwitch, testing::Values(SiteEngine::SQLite, SiteEngine::PostgreSQL),
                         [](const testing::TestParamInfo<SiteEngine> &info) { return EngineName(info.param); });

} // namespace
