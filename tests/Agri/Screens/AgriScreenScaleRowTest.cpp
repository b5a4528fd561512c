// The grain screen's row of commands over the live weight shows this computer's scale chooser (a
// site of two scales) or the note that no scale is set up. The scale connects a moment after the
// screen shows: nothing the operator sees moves then, on a laptop's page or on a 1024 x 600
// monitor's, however many scales the computer has.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

#include "AgriScreenFixture.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Tickets/Data/DMWeighedIn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "support/Operator/ScreenPicture.h"

namespace {

struct RowCase {
    const char *name;
    // The screen's page in a main window maximised on the monitor.
    QSize page;
    int scales;
};

void PrintTo(const RowCase &row, std::ostream *out)
{
    *out << row.name;
}

class AgriScreenScaleRow : public AgriScreenFixture, public testing::WithParamInterface<RowCase> {
protected:
    void SetUp() override
    {
        AgriScreenFixture::SetUp();
        if (IsSkipped())
            return;
        makeInAndOutSite();
        // The screen opened once makes the loads' table; a truck waits in it.
        makeScreen();
        screen.reset();
        db()->execSQL(QStringLiteral("INSERT INTO vndrel30_weighed_in (truck_id, weight_in, ticket_table) VALUES ('T1', 14000, 'grain_a')"));
    }
    // Where the operator finds the truck weighed in (the list's first row), the Print button and
    // the truck box.
    QList<QPoint> clickTargets() const
    {
        const QTableView *loads = screen->WeighedInGrid->cxGridFrameQGridDBTableView1->table();
        const QRect row = loads->visualRect(loads->model()->index(0, 0));
        return {loads->viewport()->mapTo(screen.get(), row.topLeft()), placeOf(screen->cxButtonPrint).topLeft(), placeOf(screen->cxDBLookupComboBoxTruckID).topLeft()};
    }
};

TEST_P(AgriScreenScaleRow, NothingMovesWhenTheScaleConnectsAfterTheScreenShows)
{
    const RowCase &row = GetParam();
    QStringList names;
    for (int scale = 1; scale <= row.scales; ++scale)
        names << QStringLiteral("Scale%1").arg(scale);
    if (!names.isEmpty()) {
        const QString port = startIndicator(8200);
        ASSERT_FALSE(port.isEmpty());
        addTcpScales(names, port);
    }
    makeScreen();
    screen->resize(row.page);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    settle();
    ASSERT_EQ(screen->WeighedInModule()->QueryWeighedIn->recordCount(), 1);
    const QList<QPoint> shown = clickTargets();

    // The tile's timer: the scale opens, its chooser and note shown as they are.
    screen->TimerOpenScaleTimer();
    ASSERT_NE(screen->ScaleModule(), nullptr);
    if (!names.isEmpty())
        ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == 8200; }, 10000));
    settle();
    EXPECT_EQ(screen->cxLookupComboBoxScaleName->isVisible(), row.scales > 1) << "the chooser of a site of two scales";
    EXPECT_EQ(screen->cxLabelNoData->isVisible(), row.scales == 0) << "the note that no scale is set up";
    const QList<QPoint> connected = clickTargets();
    const char *targets[] = {"the weighed-in row", "Print", "the truck box"};
    for (int target = 0; target < 3; ++target)
        EXPECT_EQ(connected.at(target), shown.at(target)) << targets[target] << " moved from " << shown.at(target).y() << " to " << connected.at(target).y();
    KeepWindowPictures(screen.get(), QStringLiteral("agri-scale-row-%1").arg(QLatin1String(row.name)));
}

std::string RowCaseName(const testing::TestParamInfo<RowCase> &info)
{
    return info.param.name;
}

// The pages of a main window maximised on 1366 x 768 and on 1024 x 600.
INSTANTIATE_TEST_SUITE_P(Pages, AgriScreenScaleRow,
                         testing::Values(RowCase{"LaptopNoScale", {1294, 690}, 0}, RowCase{"LaptopOneScale", {1294, 690}, 1},
                                         RowCase{"LaptopTwoScales", {1294, 690}, 2}, RowCase{"NarrowNoScale", {934, 534}, 0},
                                         RowCase{"NarrowOneScale", {934, 534}, 1}, RowCase{"NarrowTwoScales", {934, 534}, 2}),
                         RowCaseName);

} // namespace
