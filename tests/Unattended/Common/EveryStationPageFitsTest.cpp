// Every page of every station, on the touch screens sites have (1366 x 768 and 1024 x 600), full
// screen under a window manager as a kiosk stands: no value or caption cut, no button cut,
// scrolled away or off the screen, no scroll bar, no text squeezed, and the weight display whole
// with its unit.
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QSignalBlocker>
#include <QTest>

#include "Devices/Scale/DMScale.h"
#include "EndToEnd/Site/IndicatorProcess.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Controls/ImageSlider.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Unattended/Common/Screens/FrameUnattendedKiosk.h"
#include "Unattended/Common/StationViews.h"
#include "Unattended/Common/TouchScreenFit.h"
#include "Unattended/Common/UnattendedFixture.h"
#include "Unattended/FuelDepotKiosk/Screens/FrameUnattendedTouchQOV.h"
#include "Unattended/GenericTerminal/Screens/FrameUnattendedTouchXARN.h"
#include "Unattended/ReferenceTerminal/Screens/FrameUnattendedTouch2.h"
#include "Unattended/SecondCustomerKiosk/Screens/FrameUnattendedTouchHalvenrow.h"
#include "support/Display/WindowFit.h"
#include "support/Operator/Dialogs.h"

namespace {

enum class Station { Reference, Generic, FuelDepot, Halvenrow };

struct StationScreen {
    Station station;
    QSize screen;
};

// The yard's lists as the station's data module reads them: the fuel depot's of its own module.
TicketEngine EngineOf(const StationScreen &) { return TicketEngine::SQLite; }
UnattendedModule ModuleOf(const StationScreen &c)
{
    switch (c.station) {
    case Station::FuelDepot:
        return UnattendedModule::FuelDepot;
    case Station::Halvenrow:
        return UnattendedModule::Halvenrow;
    case Station::Reference:
    case Station::Generic:
        break;
    }
    return UnattendedModule::Reference;
}

std::string stationName(Station station)
{
    static const char *const names[] = {"Reference", "Generic", "FuelDepot", "Halvenrow"};
    return names[int(station)];
}

void PrintTo(const StationScreen &c, std::ostream *out) { *out << stationName(c.station) << ' ' << TouchScreenFit::SizeName(c.screen); }

class EveryStationPageFits : public UnattendedFixtureOf<StationScreen> {
protected:
    void SetUp() override
    {
        // The work is done on a screen of the case's size, in a run of its own.
        if (ScreenSize() != GetParam().screen)
            return;
        UnattendedFixtureOf<StationScreen>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Long texts where a driver reads them: a carrier's and a customer's names.
        db()->execSQL("UPDATE vndrel30_customer SET name = 'Northwest Aggregates and Haulage Co-operative' WHERE customer_id = 'C1'");
        ASSERT_TRUE(indicator.start(0)) << indicator.error().toStdString();
        DialogAnswerer stale(Ui::mbOK);
        PointTheScaleAt(indicator.device());
    }
    void TearDown() override
    {
        frame.reset();
        if (ScreenSize() == GetParam().screen)
            UnattendedFixtureOf<StationScreen>::TearDown();
    }

    // The station as its tile makes it, full screen, its scale reading the heaviest weight a
    // display shows on these sites.
    void open()
    {
        switch (GetParam().station) {
        case Station::Reference:
            frame.reset(Ui::Create<TFrameUnattendedTouch2>(nullptr));
            break;
        case Station::Halvenrow:
            frame.reset(Ui::Create<TFrameUnattendedTouchHalvenrow>(nullptr));
            break;
        case Station::Generic:
            frame = std::make_unique<TFrameUnattendedTouchXARN>(nullptr);
            break;
        case Station::FuelDepot:
            frame.reset(Ui::Create<TFrameUnattendedTouchQOV>(nullptr));
            break;
        }
        frame->showFullScreen();
        if (GetParam().station != Station::Generic)
            frame->OpenScale();
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->frameGeometry().size() == GetParam().screen; }, 5000))
            << "the window manager gave " << frame->frameGeometry().width() << "x" << frame->frameGeometry().height();
        ASSERT_TRUE(indicator.playWeight(136540));
        ASSERT_TRUE(WaitFor([&] { return frame->Weight() == 136540; }, 30000)) << "the scale's weight was not taken";
    }

    // Off a screen of the case's size, the test run again in a child on one (true): the work is
    // done there.
    bool ranOnAScreenOfItsSize()
    {
        if (ScreenSize() == GetParam().screen)
            return false;
        const ScreenSizeRun run = RunCurrentTestOnScreen(GetParam().screen);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return true;
    }

    Ui::WizardControl *wizard() const { return frame->findChild<Ui::WizardControl *>(QStringLiteral("dxWizardControl1")); }

    // The faults of the page shown, each led by its title (and the view over it, where one is
    // named).
    QStringList faultsOf(int page, const QString &view = {})
    {
        // The page's short transition and the layouts it set off are over.
        WaitFor([] { return false; }, 400);
        const QString name = wizard()->page(page)->objectName() + (view.isEmpty() ? QString() : QStringLiteral("-") + view);
        const QString title = QStringLiteral("page %1 (%2)").arg(page).arg(name);
        QStringList faults;
        for (const QString &fault : WindowFitFaults(frame.get(), QRect(QPoint(0, 0), GetParam().screen)))
            faults << title + QStringLiteral(" | ") + fault;
        // Nothing of the station scrolled, clipped or squeezed: the window's own look lets a
        // page scroll up and down.
        for (const QString &fault : TouchScreenFit::StationFaults(frame.get(), frame.get()))
            faults << title + QStringLiteral(" | ") + fault;
        const Ui::GaugeControl *display = frame->dxGaugeControl1;
        if (display && display->isVisibleTo(frame.get()) && !TouchScreenFit::WholeIn(frame.get(), display))
            faults << title + QStringLiteral(" | the weight display is cut: ") + QString::fromStdString(TouchScreenFit::PlaceOf(frame.get(), display));
        // The weight's unit beside it, whole.
        const QLabel *unit = frame->dxLayoutLabeledItemScaleUnits;
        if (display && display->isVisibleTo(frame.get()) && (!unit || unit->text().isEmpty() || !TouchScreenFit::WholeIn(frame.get(), unit)))
            faults << title + QStringLiteral(" | the weight shows no whole unit: ") +
                          (unit ? QStringLiteral("\"%1\" ").arg(unit->text()) + QString::fromStdString(TouchScreenFit::PlaceOf(frame.get(), unit))
                                : QStringLiteral("none"));
        // The row above the page keeps the page's side margins, as its title and buttons do: the
        // weight's unit stood in the margin, against the screen's edge.
        const int margin = wizard()->mapTo(frame.get(), QPoint(0, 0)).x() + wizard()->layout()->contentsMargins().left();
        const QRect withinMargins(margin, 0, frame->width() - 2 * margin, frame->height());
        const QWidget *const topRow[] = {frame->dxImageSliderTrafficSignal, display, unit};
        for (const QWidget *part : topRow) {
            if (!part || !part->isVisibleTo(frame.get()))
                continue;
            const QRect place(part->mapTo(frame.get(), QPoint(0, 0)), part->size());
            if (!withinMargins.contains(place))
                faults << title + QStringLiteral(" | %1 lies outside the page's margins %2..%3: ")
                                      .arg(part->objectName())
                                      .arg(withinMargins.left())
                                      .arg(withinMargins.right())
                              + QString::fromStdString(TouchScreenFit::PlaceOf(frame.get(), part));
        }
        TouchScreenFit::Shoot(frame.get(), QString::fromStdString("fit-" + stationName(GetParam().station)), name);
        return faults;
    }

    IndicatorProcess indicator;
    std::unique_ptr<TFrameUnattendedKiosk> frame;
};

TEST_P(EveryStationPageFits, OnTheTouchScreensFullScreen)
{
    if (ranOnAScreenOfItsSize())
        return;
    ASSERT_NO_FATAL_FAILURE(open());
    Ui::WizardControl *pages = wizard();
    ASSERT_NE(pages, nullptr);
    QStringList faults;
    for (int page = 0; page < pages->pageCount(); ++page) {
        pages->setActivePageIndex(page);
        if (pages->activePageIndex() != page) {
            // The station passes over this page here (nothing chosen before it): it is shown
            // all the same, as it stands, without the station's turn of the page.
            const QSignalBlocker quiet(pages);
            pages->setActivePageIndex(page);
        }
        ASSERT_EQ(pages->activePageIndex(), page);
        faults << faultsOf(page);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The staff's process log shown with their shortcut below every page: the page whole above it
// and a few of its lines shown; the shortcut hides it again.
TEST_P(EveryStationPageFits, WithTheProcessLogBelowEveryPage)
{
    if (ranOnAScreenOfItsSize())
        return;
    ASSERT_NO_FATAL_FAILURE(open());
    auto *action = frame->findChild<QAction *>(QStringLiteral("ActionProcessLogVisible"));
    ASSERT_NE(action, nullptr);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::keySequence(frame.get(), action->shortcut());
    StationViews::Settle();
    ASSERT_TRUE(action->isChecked()) << action->shortcut().toString().toStdString() << " did not show the log";
    const QWidget *lines = frame->findChild<QWidget *>(QStringLiteral("cxGridLogDBTableView1"));
    if (!lines)
        lines = frame->findChild<QWidget *>(QStringLiteral("cxMemoProcessLog"));
    ASSERT_NE(lines, nullptr);
    Ui::WizardControl *pages = wizard();
    QStringList faults;
    for (int page = 0; page < pages->pageCount(); ++page) {
        StationViews::ShowPage(pages, page);
        faults << faultsOf(page, QStringLiteral("log"));
        if (!StationViews::WhollyShown(frame.get(), lines) || lines->height() < 3 * lines->fontMetrics().lineSpacing())
            faults << QStringLiteral("page %1 | the log shows too little: ").arg(page) + StationViews::PlaceIn(frame.get(), lines);
    }
    QTest::keySequence(frame.get(), action->shortcut());
    StationViews::Settle();
    EXPECT_FALSE(lines->isVisible()) << "the shortcut did not hide the log";
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The stations whose lists offer card views (the Generic terminal's offer none).
class EveryCardViewOfAStation : public EveryStationPageFits {};

// Each card view the lists' menu offers (chosen with a right click over the cards), on every
// list page: the cards' view whole with the record the driver reads, and the page around it.
TEST_P(EveryCardViewOfAStation, OnEveryListPage)
{
    if (ranOnAScreenOfItsSize())
        return;
    ASSERT_NO_FATAL_FAILURE(open());
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    Ui::WizardControl *pages = wizard();
    const QList<int> lists = StationViews::ListPagesOf(frame.get());
    ASSERT_FALSE(lists.isEmpty());
    const QList<QAction *> modes = StationViews::CardModesOf(frame.get());
    ASSERT_FALSE(modes.isEmpty()) << "no card views offered";
    QStringList faults;
    for (QAction *mode : modes) {
        ASSERT_TRUE(StationViews::ChooseCardMode(frame.get(), mode)) << "a right click over the cards opened no menu";
        for (int page : lists) {
            StationViews::ShowPage(pages, page);
            faults << faultsOf(page, mode->objectName());
            faults << StationViews::CardViewFaults(QStringLiteral("page %1, %2").arg(page).arg(mode->text()), frame.get(),
                                                   pages->page(page)->findChild<Ui::GridLayoutView *>());
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

std::vector<StationScreen> everyStationAndScreen()
{
    std::vector<StationScreen> cases;
    for (Station station : {Station::Reference, Station::Generic, Station::FuelDepot, Station::Halvenrow})
        for (const QSize &screen : TouchScreenFit::Sizes)
            cases.push_back({station, screen});
    return cases;
}

std::string caseName(const testing::TestParamInfo<StationScreen> &info)
{
    return stationName(info.param.station) + "_" + TouchScreenFit::SizeName(info.param.screen);
}

std::vector<StationScreen> everyCardStationAndScreen()
{
    std::vector<StationScreen> cases;
    for (const StationScreen &c : everyStationAndScreen())
        if (c.station != Station::Generic)
            cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Stations, EveryStationPageFits, testing::ValuesIn(everyStationAndScreen()), caseName);
INSTANTIATE_TEST_SUITE_P(Stations, EveryCardViewOfAStation, testing::ValuesIn(everyCardStationAndScreen()), caseName);

} // namespace
