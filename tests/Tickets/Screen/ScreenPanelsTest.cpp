/*
 * Drives the standard and compact weighing screens through their actions, widgets and messages,
 * and checks what the panels show, compute and keep for the next start. Most tests build a screen
 * over the fixture's fresh database, act on it and read the widgets back; settings and rows the
 * screen has to find at opening are written before it is made. Tests about kept state destroy one
 * screen and open another, so the second can know the first's state only from what was kept. The
 * compact screen is made by its own fixture under a plain main window, whose width sets its
 * margins. Layout checks let pending events run after a resize before they measure.
 */
#include <QAction>
#include <QFile>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUuid>
#include <functional>
#include <QtCharts/QAbstractBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

#include "support/Display/KeptLayout.h"
#include "Shell/TileScreens.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleMessages.h"
#include "Helper/Services/DMSkinController.h"
#include "Helper/Ui/SkinHelpers.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Application.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridChartView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Core/SkinController.h"
#include "ScreenFixture.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Tickets/Screen/Shared/ContainerGrid.h"
#include "support/Operator/Dialogs.h"
#include "Tickets/Screen/Frame/FrameTicketCompact.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

class ScreenPanelsTest : public ScreenFixture {};

// One case for the container grid: the lines put in, and the two results taken from the same sum.
// The whole number and the footer text are given apart because the first loses its decimals and
// the second keeps two of them.
struct Containers {
    // Becomes the last part of the test's name, so it has to be unique among the cases and hold
    // only letters, digits or underscores.
    const char *name;
    // Each line adds tare x quantity to the sum: {500, 3} and {120.5, 2} give 1500 + 241 = 1741.
    QList<QPair<double, double>> lines; // tare, quantity
    int containerTare;
    // Compared as text, with the thousands separator and two decimals; it is empty when the grid
    // has no lines.
    const char *footer;
};

class ContainerTares : public ScreenPanelsTest, public testing::WithParamInterface<Containers> {};

TEST_P(ContainerTares, TheFooterSumBecomesTheContainerTareTruncated)
{
    makeScreen();
    // No case expects -1, so a tare left untouched is noticed. This matters for "None": no line is
    // added there, and its 0 has to come from clearing the grid.
    screen->ContainerTare = -1;
    screen->cxGridContainer->Clear();
    for (const auto &[tare, quantity] : GetParam().lines)
        screen->cxGridContainer->AddLine("Bin", tare, quantity);
    // Truncated, not rounded: 33.33 x 3 = 99.99 becomes 99 here, where rounding would give 100,
    // while the footer below still reads 99.99.
    EXPECT_EQ(screen->ContainerTare, GetParam().containerTare);
    EXPECT_EQ(screen->cxGridContainer->FooterSummary->text(), GetParam().footer);
}

// "None" and "SavedWithQuantityZero" both end in a tare of 0 but differ in the footer: no lines
// leave it blank, while one line of 500 x 0 shows "0.00".
INSTANTIATE_TEST_SUITE_P(Lines, ContainerTares,
                         testing::Values(Containers{"Mixed", {{500, 3}, {120.5, 2}}, 1741, "1,741.00"},
                                         Containers{"NotRounded", {{33.33, 3}}, 99, "99.99"},
                                         Containers{"None", {}, 0, ""},
                                         Containers{"SavedWithQuantityZero", {{500, 0}}, 0, "0.00"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ScreenPanelsTest, AQuantityTypedInTheGridChangesTheContainerTare)
{
    makeScreen();
    // Starts at 500 x 3 = 1500, so the 2000 expected below can come only from the typed quantity.
    screen->cxGridContainer->AddLine("Bin", 500, 3);
    QAbstractItemModel *lines = screen->cxGridContainer->cxGridContainerTableView1->model();
    EXPECT_FALSE(lines->flags(lines->index(0, 1)) & Qt::ItemIsEditable) << "the tare is shown only";
    // Goes through the model with the edit role, the way a cell editor hands over its value.
    // Column 2 is the quantity; the line's total in column 3 and the screen's container tare both
    // have to follow, 500 x 4 = 2000.
    ASSERT_TRUE(lines->setData(lines->index(0, 2), 4, Qt::EditRole));
    EXPECT_EQ(screen->ContainerTare, 2000);
    EXPECT_EQ(lines->index(0, 3).data().toDouble(), 2000.0);
}

TEST_F(ScreenPanelsTest, WithoutTwoPassWeighingAndNoIncompleteTicketOnlyTheInspectorShows)
{
    {
        // Saved before makeScreen, because the screen takes the two-pass choice over when it is
        // made; the second half of the test makes a new screen for the other value.
        TWeighOutSettings settings;
        settings.SetAllowInOut(false);
        settings.Save();
    }
    makeScreen();
    EXPECT_FALSE(screen->InOutWeighing);
    EXPECT_FALSE(screen->dxLayoutGroupInbound->isVisible());
    EXPECT_TRUE(screen->dxLayoutGroupInspector->isVisible());
    // With the incomplete tickets hidden the inspector stands alone and needs its own caption and
    // border. Once both are shown, the expectation further down is that its caption goes.
    EXPECT_TRUE(screen->dxLayoutGroupInspector->isCaptionVisible());
    EXPECT_TRUE(screen->dxLayoutGroupInspector->showBorder());
    EXPECT_FALSE(screen->dxLayoutItemWeighIn->isVisible());
    EXPECT_FALSE(screen->dxLayoutGroupTicketInfo->isVisible());

    {
        TWeighOutSettings settings;
        settings.SetAllowInOut(true);
        settings.Save();
    }
    makeScreen();
    EXPECT_TRUE(screen->InOutWeighing);
    EXPECT_TRUE(screen->dxLayoutGroupInbound->isVisible());
    EXPECT_FALSE(screen->dxLayoutGroupInspector->isCaptionVisible());
    EXPECT_TRUE(screen->dxLayoutItemWeighIn->isVisible());
}

TEST_F(ScreenPanelsTest, TheChartViewToggleComesBackToWhereItStarted)
{
    makeScreen();
    // The rest of the test counts toggles from here: if the screen opened on the table, each
    // expectation below would be the wrong way round.
    ASSERT_TRUE(screen->ActionViewChart->isChecked());
    // Switches the toolbox on before the chart goes, so that its checked state can be seen to
    // outlast the time it is disabled.
    screen->ActionChartToolbox->trigger();
    screen->ActionViewChart->trigger();
    // The hint names the view the next click leads to, not the one showing: with the table up it
    // offers the chart.
    EXPECT_EQ(screen->ActionViewChart->toolTip(), "Show Chart view");
    EXPECT_EQ(Ui::ActionList::imageIndexOf(screen->ActionViewChart), 72);
    EXPECT_FALSE(screen->ActionChartToolbox->isEnabled());
    EXPECT_TRUE(screen->ActionChartToolbox->isChecked()) << "turning the chart off keeps the toolbox choice";
    screen->ActionViewChart->trigger();
    EXPECT_EQ(screen->ActionViewChart->toolTip(), "Show Table view");
    EXPECT_EQ(Ui::ActionList::imageIndexOf(screen->ActionViewChart), 44);
    EXPECT_TRUE(screen->ActionChartToolbox->isEnabled());
    EXPECT_EQ(screen->ActionChartToolbox->toolTip(), "Hide Chart Toolbox");
}

// The daily totals' view button says where it leads as the operator clicks it and changes the
// grouping: to the table while the chart shows, to the chart while the table does; a grouping
// without a chart leaves it off.
TEST_F(ScreenPanelsTest, TheChartViewButtonSaysWhereItLeads)
{
    makeScreen();
    screen->show();
    QToolButton *button = screen->cxButtonChartView;
    QComboBox *grouping = screen->cxComboBoxDailyTotalsGroupByName;
    // An unknown item gives index -1 and the result false, which stops the test at that step
    // instead of letting it go on with no grouping chosen.
    const auto chose = [grouping](const char *item) {
        const int index = grouping->findText(QLatin1String(item));
        grouping->setCurrentIndex(index);
        return index >= 0;
    };
    // The steps build on each other and cannot be reordered. "Ticket List" has no chart, yet
    // "Customer" after it shows the chart again, since the operator had not left it. After the
    // click on "Customer" the table is the operator's choice, so "Hourly" stays on the table even
    // though its button is enabled.
    const struct {
        const char *step;
        std::function<bool()> act;
        const char *caption;
        bool enabled, chartShown;
    } steps[] = {
        {"as the screen opens", [] { return true; }, "Table View", true, true},
        {"clicked", [button] { QTest::mouseClick(button, Qt::LeftButton); return true; }, "Chart View", true, false},
        {"clicked again", [button] { QTest::mouseClick(button, Qt::LeftButton); return true; }, "Table View", true, true},
        {"Ticket List chosen", [chose] { return chose("Ticket List"); }, "Chart View", false, false},
        {"Customer chosen", [chose] { return chose("Customer"); }, "Table View", true, true},
        {"clicked on Customer", [button] { QTest::mouseClick(button, Qt::LeftButton); return true; }, "Chart View", true, false},
        {"Location 1 chosen", [chose] { return chose("Location 1"); }, "Chart View", false, false},
        {"Hourly chosen", [chose] { return chose("Hourly"); }, "Chart View", true, false},
    };
    for (const auto &step : steps) {
        ASSERT_TRUE(step.act()) << step.step;
        EXPECT_EQ(button->text(), QLatin1String(step.caption)) << step.step;
        EXPECT_EQ(button->isEnabled(), step.enabled) << step.step;
        // Compares the grid's active view with the chart view itself, so a button with the right
        // caption over the wrong view still fails.
        EXPECT_EQ(screen->cxGridTotalsByDate->activeView() == screen->cxGridTotalsByDateDBChartView1, step.chartShown) << step.step;
    }
}

// The operator folds the incomplete tickets and the daily totals away by the buttons in their
// captions; the next start opens them as they were left, except that tickets waiting for their
// second weighing open their list again.
TEST_F(ScreenPanelsTest, FoldedListsOpenTheNextStartAsTheyWereLeft)
{
    {
        TWeighOutSettings settings;
        settings.SetAllowInOut(true);
        settings.Save();
    }
    const auto open = [&](const std::function<void()> &beforeScreen = {}) {
        // The old screen goes before the new one is made, as at a real restart, so that the new
        // one reads what the old one left.
        screen.reset();
        // The base class has to be named: the fixture's own makeScreen() without arguments hides
        // the one that takes beforeScreen.
        TicketScreenFixture::makeScreen(TicketEngine::SQLite, {}, beforeScreen);
        screen->resize(1300, 720);
        screen->show();
        QTest::qWait(100);
    };
    // Flips the group whichever way it stands, so the same helper unfolds the totals later on. It
    // clicks the real caption button, found by the group's object name plus "ExpandButton", and
    // waits up to 3 seconds for the state to change. A failed ASSERT leaves only this lambda, not
    // the test.
    const auto fold = [&](Ui::LayoutGroup *group) {
        auto *button = screen->findChild<QToolButton *>(group->objectName() + QStringLiteral("ExpandButton"));
        ASSERT_NE(button, nullptr) << group->objectName().toStdString();
        ASSERT_TRUE(button->isVisible()) << group->objectName().toStdString();
        const bool was = group->isExpanded();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return group->isExpanded() != was; }, 3000)) << group->objectName().toStdString();
    };
    open();
    ASSERT_TRUE(screen->InOutWeighing);
    ASSERT_NE(screen->IncompleteGrid, nullptr);
    EXPECT_TRUE(screen->IncompleteGrid->isVisible());
    EXPECT_TRUE(screen->cxGridTotalsByDate->isVisible());
    // Measured while the list is still open; the folded and unfolded heights below are both judged
    // against a third of it.
    const int tallList = screen->findChild<QTabWidget *>(QStringLiteral("dxLayoutGroupInspectorInbound"))->height();
    fold(screen->dxLayoutGroupInbound);
    fold(screen->dxLayoutGroupTodaysTotals);
    QTest::qWait(50);
    EXPECT_FALSE(screen->IncompleteGrid->isVisible());
    EXPECT_FALSE(screen->cxGridTotalsByDate->isVisible());
    // Looked up again after the folding instead of keeping an earlier pointer, as the page widgets
    // may be rebuilt when the layout changes.
    auto *pages = screen->findChild<QTabWidget *>(QStringLiteral("dxLayoutGroupInspectorInbound"));
    ASSERT_NE(pages, nullptr);
    EXPECT_LT(pages->height(), tallList / 3) << "the folded list keeps to its tab row";
    // A picture is saved only when this variable names a folder; no expectation depends on it.
    const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        screen->grab().save(QDir(folder).filePath(QStringLiteral("weighing-lists-folded.png")));

    open();
    EXPECT_FALSE(screen->dxLayoutGroupInbound->isExpanded()) << "an empty list stays folded";
    EXPECT_FALSE(screen->dxLayoutGroupTodaysTotals->isExpanded());
    EXPECT_FALSE(screen->cxGridTotalsByDate->isVisible());
    // The inspector's page has nothing to fold: the list's fold goes with its page.
    pages = screen->findChild<QTabWidget *>(QStringLiteral("dxLayoutGroupInspectorInbound"));
    ASSERT_NE(pages, nullptr);
    pages->setCurrentIndex(1);
    // The button is gone from the widget tree, not merely hidden, while the inspector's page is in
    // front; it is back once the first page is chosen again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->findChild<QToolButton *>(QStringLiteral("dxLayoutGroupInboundExpandButton")) == nullptr; }, 3000));
    pages = screen->findChild<QTabWidget *>(QStringLiteral("dxLayoutGroupInspectorInbound"));
    EXPECT_GT(pages->height(), tallList / 3);
    pages->setCurrentIndex(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->findChild<QToolButton *>(QStringLiteral("dxLayoutGroupInboundExpandButton")) != nullptr; }, 3000));
    // Unfolds the totals only. The incomplete tickets stay folded, so at the next start their
    // opening can come only from the ticket inserted there, while the totals open because they
    // were left open.
    fold(screen->dxLayoutGroupTodaysTotals);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->cxGridTotalsByDate->isVisible(); }, 3000));

    open([&] {
        // Inserted before the screen is made, so that the screen finds a ticket waiting at its
        // start. Only a tare is given, no gross, as for a truck weighed once.
        db()->execSQL("INSERT INTO shipment_ticket (ml_uuid, ticket_number, ticket_date, parent_serial_number, truck_id, tare) "
                      "VALUES (:u, 1042, CURRENT_TIMESTAMP, -1, 'T1', 14200)",
                      {QUuid::createUuid().toString()});
    });
    EXPECT_TRUE(screen->dxLayoutGroupTodaysTotals->isExpanded());
    EXPECT_TRUE(screen->dxLayoutGroupInbound->isExpanded()) << "a waiting ticket opens its list";
    // The grid pointer is tested in each round of the wait, because the grid may not be there yet
    // when the waiting begins.
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->IncompleteGrid && screen->IncompleteGrid->isVisible(); }, 3000));
}

// The chart's toolbox offers Customize: the series ticked off there leave the chart, and the
// next start shows the chart as it was left, with the diagram chosen beside it.
TEST_F(ScreenPanelsTest, TheChartsCustomizeChoosesItsSeriesAndIsKept)
{
    const auto open = [&] {
        screen.reset();
        makeScreen();
        screen->resize(1300, 720);
        screen->show();
        QTest::qWait(100);
    };
    open();
    // Belongs to the screen just opened and dies with it, which is why it is fetched anew after
    // the second open().
    Ui::GridChartView *chart = screen->cxGridTotalsByDateDBChartView1;
    ASSERT_TRUE(screen->ActionViewChart->isChecked());
    auto *customize = chart->findChild<QToolButton *>(QStringLiteral("CustomizeButton"));
    ASSERT_NE(customize, nullptr);
    EXPECT_FALSE(customize->isVisible()) << "the toolbox starts hidden";
    screen->ActionChartToolbox->trigger();
    EXPECT_TRUE(customize->isVisible());
    // Reads the names from the chart as drawn, not from the view's settings. A bar series holds
    // one bar set for each data series, so its sets are counted; other kinds, such as lines, count
    // by their own name. The number therefore means the same before and after the diagram is
    // changed.
    const auto shownSeries = [&] {
        QStringList names;
        const QChart *drawn = chart->findChild<QChartView *>()->chart();
        for (const QAbstractSeries *one : drawn->series())
            if (const auto *bars = qobject_cast<const QAbstractBarSeries *>(one))
                for (const QBarSet *set : bars->barSets())
                    names << set->label();
            else
                names << one->name();
        return names;
    };
    ASSERT_EQ(shownSeries().size(), 2);
    // The menu runs its own loop: the series is ticked off while it shows.
    QTimer::singleShot(200, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 2);
        EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Loads"));
        EXPECT_TRUE(menu->actions().at(0)->isChecked());
        menu->actions().at(0)->trigger();
        // Ends the menu's own loop; until then the mouse click that opened it does not return.
        menu->close();
    });
    // Blocks while the menu is open, so the timer that answers the menu has to be started before
    // this line.
    QTest::mouseClick(customize, Qt::LeftButton);
    QTest::qWait(300);
    EXPECT_FALSE(chart->isSeriesVisible(0));
    EXPECT_EQ(shownSeries().size(), 1);
    EXPECT_TRUE(shownSeries().first().startsWith(QStringLiteral("Quantity"))) << shownSeries().join(QLatin1Char(',')).toStdString();
    auto *diagrams = chart->findChild<QComboBox *>(QStringLiteral("DiagramSelector"));
    ASSERT_NE(diagrams, nullptr);
    diagrams->setCurrentIndex(diagrams->findText(QStringLiteral("Line")));
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand to stand for the operator's pick.
    emit diagrams->activated(diagrams->currentIndex());
    EXPECT_EQ(chart->activeDiagram(), Ui::GridChartView::Diagram::Line);
    const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        screen->grab().save(QDir(folder).filePath(QStringLiteral("weighing-chart-customized.png")));

    open();
    chart = screen->cxGridTotalsByDateDBChartView1;
    EXPECT_TRUE(screen->ActionChartToolbox->isChecked());
    EXPECT_FALSE(chart->isSeriesVisible(0)) << "the ticked-off series stays off";
    EXPECT_TRUE(chart->isSeriesVisible(1));
    EXPECT_EQ(chart->activeDiagram(), Ui::GridChartView::Diagram::Line);
    EXPECT_EQ(shownSeries().size(), 1);
}

// The place the screen has in the main window maximised on 1366 x 768 (beside the tile bar,
// under the title and above the status bar), and on larger screens: in every grouping (the
// "Ticket List" one makes Print and E-mail drop-down buttons), the whole Daily Totals panel and
// the ticket's side beside it are seen without scrolling.
TEST_F(ScreenPanelsTest, TheDailyTotalsPanelFitsTheScreenOfASmallDisplay)
{
    makeScreen();
    for (const char *grouping : {"Material", "Ticket List", "Hourly"}) {
        screen->cxComboBoxDailyTotalsGroupByName->setCurrentText(QLatin1String(grouping));
        // The smallest place comes first in each grouping and the larger ones follow, so the same
        // screen is also seen growing, and shrinking again when the next grouping begins.
        for (const QSize place : {QSize(1294, 690), QSize(1208, 946), QSize(1848, 1002)}) {
            SCOPED_TRACE(std::string(grouping) + " at " + std::to_string(place.width()));
            screen->resize(place);
            screen->show();
            // Lets the layout settle after the resize; measured earlier, the controls could still
            // have their old places.
            QApplication::processEvents();
            const QWidget *viewport = screen->dxLayoutControlFrameLayout->viewport();
            // The viewport and the controls are both mapped to the screen's coordinates, so that
            // the rectangles can be compared directly.
            const QRect seen(viewport->mapTo(screen.get(), QPoint(0, 0)), viewport->size());
            EXPECT_LE(screen->dxLayoutControlFrameLayout->widget()->width(), viewport->width()) << "the screen scrolls sideways";
            const QList<QWidget *> controls{screen->cxLookupComboBoxDailyTotalsTableName, screen->cxComboBoxDailyTotalsGroupByName,
                                            screen->cxDateEditDailyTotalsFilterDate, screen->cxButtonDailyTotalsPrint,
                                            screen->cxButtonDailyTotalsEmail, screen->cxButtonChartView, screen->cxButtonChartToolBox,
                                            screen->cxButtonViewTicketImages, screen->cxButton3, screen->cxGridTotalsByDate,
                                            screen->cxButtonPrint, screen->LabelNetWtValue, screen->cxDBLookupComboBoxContractID};
            for (QWidget *control : controls) {
                const QRect at(control->mapTo(screen.get(), QPoint(0, 0)), control->size());
                EXPECT_TRUE(seen.contains(at)) << control->objectName().toStdString() << " at " << at.x() << "," << at.y() << " "
                                               << at.width() << "x" << at.height() << " beyond the " << seen.width() << "x"
                                               << seen.height() << " pixels seen";
                // A control can lie wholly in view and still be too narrow for its content, which
                // the check above would not notice.
                EXPECT_GE(at.width(), control->minimumSizeHint().width()) << control->objectName().toStdString() << " is squeezed";
            }
            EXPECT_GE(screen->cxGridTotalsByDate->height(), screen->cxGridTotalsByDate->minimumHeight());
        }
    }
}

TEST_F(ScreenPanelsTest, TheWeightMessageShowsTheNetAndTheSkinMessageRecoloursTheTicketNumber)
{
    makeScreen();
    ASSERT_NE(screen->ScaleModule(), nullptr);
    // The message carries no weight itself: the screen reads this text when told. 23480 less the
    // tare of 3480 gives the net of 20000.
    screen->ScaleModule()->WeightText = "23480";
    screen->TotalTare = 3480;
    // SendMessage returns after the screen has handled the message, so the labels can be read at
    // once.
    Sys::SendMessage(screen.get(), WM_SCALE_WEIGHT);
    EXPECT_EQ(screen->GrossWeight, 23480);
    EXPECT_EQ(screen->LabelNetWtValue->text(), "20000");

    Sys::SendMessage(screen.get(), SkinMessages::WM_SKIN_CHANGED);
    EXPECT_EQ(screen->dxFormattedLabelTicketNumber->markup(), "[B][COLOR=#0000ff]New[/COLOR][/B]");
    Ui::SkinController skins;
    // Remembered and put back after the last message, since the skin choice reaches beyond this
    // screen and would colour later tests.
    const bool native = skins.nativeStyle();
    skins.setSkinName("Blueprint");
    skins.setNativeStyle(false);
    skins.setUseSkins(true);
    const QString link = ColorToHex(GetSkinColor("Editors", "HyperLinkTextColor", Qt::blue)).toLower();
    // Were the skin's link colour the default blue, the markup would be the same before and after,
    // and the last check would prove nothing.
    ASSERT_NE(link, "0000ff");
    Sys::SendMessage(screen.get(), SkinMessages::WM_SKIN_CHANGED);
    skins.setUseSkins(false);
    skins.setNativeStyle(native);
    EXPECT_EQ(screen->dxFormattedLabelTicketNumber->markup(), QStringLiteral("[B][COLOR=#%1]New[/COLOR][/B]").arg(link));
}

// Prepares the database without making the standard screen, and owns the compact one, which each
// test creates for itself.
class CompactScreenTest : public ScreenPanelsTest {
protected:
    void SetUp() override
    {
        ScreenPanelsTest::SetUp();
        prepareDatabase();
    }
    void TearDown() override
    {
        // The screen goes first, while its main window and the image lists still exist; the main
        // form is then cleared because the window is a member of this fixture and ends with it.
        compact.reset();
        Ui::SetMainForm(nullptr);
        ScreenPanelsTest::TearDown();
    }
    std::unique_ptr<TFrameTicketCompact> compact;
    // Parent of the compact screen. Being declared after the pointer, it is destroyed before it,
    // so the screen must already be gone by then or it would be deleted twice.
    QWidget mainWindow;
};

TEST_F(CompactScreenTest, TheColumnIsCentredInTheMainWindow)
{
    Ui::SetMainForm(&mainWindow);
    compact.reset(Ui::Create<TFrameTicketCompact>(&mainWindow));
    EXPECT_EQ(compact->cxDBMemoNote->width(), 368);
    EXPECT_EQ(compact->LayoutFileName().section('/', -1), "FrameTicketCompact_layout.ini");
    Ui::LayoutItemBase *complete = compact->dxLayoutControlFrameLayout->findItem("dxLayoutItemWeighOut");
    ASSERT_NE(complete, nullptr);
    EXPECT_FALSE(complete->isVisible());

    QLayout *content = compact->dxLayoutControlFrameLayout->widget()->layout();
    // The margin is half of what the window has beyond 1024, truncated and never below 0: 1026
    // gives 1, 2047 gives 1023 / 2 = 511, and both 1025 and 800 give 0.
    for (const auto &[width, margin] : {std::pair{1024, 0}, {1025, 0}, {1026, 1}, {1920, 448}, {2047, 511}, {800, 0}}) {
        mainWindow.resize(width, 700);
        compact->FrameResize();
        EXPECT_EQ(content->contentsMargins().left(), margin) << width;
        EXPECT_EQ(content->contentsMargins().right(), margin) << width;
    }
    // Resizing the screen alone leaves the margins; Keep Centered gives the same, checked or not.
    compact->resize(500, 500);
    // The main window is still 800 wide from the last round, hence 0; at 1920 the same action
    // gives (1920 - 1024) / 2 = 448. The screen's own 500 plays no part.
    compact->ActionLayoutKeepCenteredExecute();
    EXPECT_EQ(content->contentsMargins().left(), 0);
    mainWindow.resize(1920, 700);
    compact->ActionLayoutKeepCenteredExecute();
    EXPECT_EQ(content->contentsMargins().left(), 448);
}

} // namespace

namespace {

// The weighed-in list as the data module holds it: a table of tickets with their numbers.
class IncompleteListStateTest : public ScreenPanelsTest {
protected:
    void SetUp() override
    {
        ScreenPanelsTest::SetUp();
        tickets.addFieldDef("serial_number", Data::FieldType::Integer);
        tickets.addFieldDef("ticket_number", Data::FieldType::Integer);
        list = std::make_unique<Data::DataSource>(&tickets);
        makeScreen();
        // Connected by hand, as the list here is the test's own. It has to follow makeScreen,
        // because the screen is the receiver, and the connection ends with it.
        QObject::connect(list.get(), &Data::DataSource::stateChange, screen.get(),
                         [this] { screen->DataSourceTicketInboundStateChange(list.get()); });
    }
    void TearDown() override
    {
        // The screen holds a reference to a field of the list, so it goes before the data source
        // and the table.
        screen.reset();
        list.reset();
        ScreenPanelsTest::TearDown();
    }
    Data::MemTable tickets;
    std::unique_ptr<Data::DataSource> list;
};

TEST_F(IncompleteListStateTest, CompletingIsOfferedOnlyWhileTheListBrowsesTickets)
{
    tickets.createDataSet();
    EXPECT_FALSE(screen->ActionCompleteInboundTicket->isEnabled()) << "an open but empty list";
    for (int serial : {7, 8}) {
        tickets.append();
        tickets.fieldByName("serial_number")->setAsInteger(serial);
        tickets.fieldByName("ticket_number")->setAsInteger(serial + 100);
        // Posting returns the table to browsing, the state in which completing a ticket is
        // offered.
        tickets.post();
    }
    EXPECT_TRUE(screen->ActionCompleteInboundTicket->isEnabled());
    EXPECT_EQ(screen->FieldInboundTicketNumber, tickets.fieldByName("ticket_number"));

    tickets.edit();
    EXPECT_FALSE(screen->ActionCompleteInboundTicket->isEnabled());
    EXPECT_NE(screen->FieldInboundTicketNumber, nullptr) << "editing keeps the reference";
    tickets.cancel();
    // Closing has to clear the field reference as well as disable the action, since an edit does
    // only the latter.
    tickets.close();
    EXPECT_FALSE(screen->ActionCompleteInboundTicket->isEnabled());
    EXPECT_EQ(screen->FieldInboundTicketNumber, nullptr);
}

TEST_F(IncompleteListStateTest, PrintingWithoutAChosenTableDoesNothing)
{
    // Has to exist before the action runs, to catch any dialog it opens; no collected text means
    // that none appeared.
    DialogAnswerer answerer;
    screen->ActionPrintInboundTickets->trigger();
    EXPECT_TRUE(answerer.texts().isEmpty());
}

} // namespace

namespace {

TEST_F(CompactScreenTest, TheTicketTheListsAndTheInspectorArePagesUnderTheWeight)
{
    for (bool allowInOut : {false, true}) {
        {
            TWeighOutSettings settings;
            settings.SetAllowInOut(allowInOut);
            settings.Save();
        }
        Ui::SetMainForm(&mainWindow);
        compact.reset(Ui::Create<TFrameTicketCompact>(&mainWindow));
        Ui::LayoutGroup *pages = compact->dxLayoutGroupMain;
        ASSERT_TRUE(pages->isTabbed());
        // Collects the captions of visible pages in their order, so the comparison covers both
        // which tabs show and how they follow each other.
        QStringList shown;
        for (Ui::LayoutItemBase *page : pages->items())
            if (page->isVisible())
                shown << page->caption();
        const QStringList expected = allowInOut ? QStringList{"Ticket", "Incomplete Tickets", "Daily Totals", "Inspector"}
                                                : QStringList{"Ticket", "Daily Totals", "Inspector"};
        EXPECT_EQ(shown, expected) << "two-pass weighing " << allowInOut;
        EXPECT_EQ(pages->itemIndex(), 0) << "the ticket page is shown first";
        EXPECT_EQ(compact->dxLayoutGroupWeight->parentGroup(), compact->dxLayoutControlFrameLayoutGroup_Root) << "the weight is above the pages";
        EXPECT_FALSE(compact->dxLayoutGroupTicketInfo->isVisible());
        EXPECT_EQ(compact->dxLayoutItemWeighIn->isVisible(), allowInOut);
        // Destroyed here, not by the next reset, which would make the new screen before deleting
        // the old one.
        compact.reset();
    }
}

TEST_F(CompactScreenTest, TheTicketTileOfIndustrySixMakesTheCompactScreen)
{
    RegisterCompactTicketScreen();
    const TTileScreen *registered = TileScreens::Find("TFrameTicketCompact");
    ASSERT_NE(registered, nullptr);
    TTileScreenContext context;
    context.mainWindow = &mainWindow;
    // The cast gives null if the registered tile makes any other kind of screen, and the next line
    // then stops the test.
    compact.reset(qobject_cast<TFrameTicketCompact *>(registered->create(context)));
    ASSERT_NE(compact, nullptr);
    EXPECT_EQ(compact->parent(), &mainWindow);
    // The registry outlives the test, so the entry is taken out again.
    TileScreens::Unregister("TFrameTicketCompact");
}

// Where the root has no margin (a small display), the ticket's side keeps at the screen's right
// edge the room the main window's splitter keeps at its left: its last controls do not stand on
// the window's last pixels. The lists at the left still start at the screen's edge.
TEST_F(ScreenPanelsTest, TheTicketSideKeepsRoomAtTheRightEdgeOfASmallDisplay)
{
    makeScreen();
    screen->resize(1294, 690);
    screen->show();
    QApplication::processEvents();
    const int room = screen->style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, screen.get());
    // With a width of 0 the comparisons below would also accept controls standing on the window's
    // last pixels.
    ASSERT_GT(room, 0);
    for (QWidget *control : std::initializer_list<QWidget *>{screen->cxButtonPrint, screen->LabelTareValue, screen->cxDBTextEditTare}) {
        // The x just past the control's last pixel, so the subtraction gives the free pixels
        // beside it: a right edge at 1289 in 1294 leaves 5.
        const int right = control->mapTo(screen.get(), QPoint(control->width(), 0)).x();
        EXPECT_EQ(screen->width() - right, room) << control->objectName().toStdString();
    }
    const QWidget *lists = screen->findChild<QWidget *>(QStringLiteral("dxLayoutGroupLeft"));
    ASSERT_NE(lists, nullptr);
    EXPECT_EQ(lists->mapTo(screen.get(), QPoint(0, 0)).x(), 0);
}

// The place the screen has in the main window maximised on 1024 x 600 is too narrow for the lists
// beside the ticket: the ticket's side comes first, its buttons and weights seen without
// scrolling sideways, and the lists follow below it; widened again, the two sides stand side
// by side as before, and the layout kept at the end is the one designed.
TEST_F(ScreenPanelsTest, OnASmallDisplayTheListsGoBelowTheTicketAndComeBackBesideItWhenWide)
{
    makeScreen();
    // One pass over the events can post further layout requests, so several are made before
    // anything is measured.
    const auto settle = [] {
        for (int round = 0; round < 4; ++round)
            QApplication::processEvents();
    };
    const auto at = [this](const QWidget *control) { return QRect(control->mapTo(screen.get(), QPoint(0, 0)), control->size()); };
    const QWidget *lists = screen->findChild<QWidget *>(QStringLiteral("dxLayoutGroupLeft"));
    ASSERT_NE(lists, nullptr);
    // Narrow and wide alternate twice, so the second change each way starts from a layout already
    // rearranged once.
    for (const QSize place : {QSize(934, 534), QSize(1294, 690), QSize(934, 534), QSize(1294, 690)}) {
        SCOPED_TRACE(std::to_string(place.width()));
        screen->resize(place);
        screen->show();
        settle();
        lists = screen->findChild<QWidget *>(QStringLiteral("dxLayoutGroupLeft"));
        ASSERT_NE(lists, nullptr);
        const QWidget *viewport = screen->dxLayoutControlFrameLayout->viewport();
        EXPECT_LE(screen->dxLayoutControlFrameLayout->widget()->width(), viewport->width()) << "the screen scrolls sideways";
        const QRect seen(viewport->mapTo(screen.get(), QPoint(0, 0)), viewport->size());
        for (QWidget *control : std::initializer_list<QWidget *>{screen->cxButtonTare, screen->cxButtonTicketNew, screen->cxButtonPrint,
                                                                 screen->LabelNetWtValue, screen->cxDBLookupComboBoxTruckID})
            EXPECT_TRUE(seen.contains(at(control))) << control->objectName().toStdString() << " is not seen";
        const QRect ticketSide = at(screen->cxButtonPrint);
        const QRect listSide(lists->mapTo(screen.get(), QPoint(0, 0)), lists->size());
        // Merely tells the two tested widths, 934 and 1294, apart; it is not the width at which
        // the screen rearranges itself.
        if (place.width() < 1000)
            EXPECT_GT(listSide.top(), ticketSide.bottom()) << "the lists below the ticket";
        else
            EXPECT_LT(listSide.right(), ticketSide.left()) << "the lists beside the ticket";
    }
    // A site that customises its screens keeps its layout at the end; the narrow arrangement is
    // no change of its: the layout kept on a narrow page is the one kept on a wide one.
    const QString kept = QDir(TDMFolderUtils().GetLayoutFolder()).filePath(QStringLiteral("FrameTicket/FrameTicket_layout.ini"));
    const auto closedAt = [&](int width) { return KeptLayoutClosedAt(screen, width, kept); };
    const QByteArray wide = closedAt(1294);
    // The wide layout is the reference: if nothing had been kept, two empty results would compare
    // equal.
    ASSERT_FALSE(wide.isEmpty());
    // A new screen over the same database, so that the narrow run starts from the layout just kept
    // at the wide width.
    screen.reset(Ui::Create<TFrameTicket>(nullptr));
    screen->show();
    EXPECT_EQ(QString::fromUtf8(closedAt(934)).toStdString(), QString::fromUtf8(wide).toStdString()) << "the narrow arrangement kept as a customised layout";
}

} // namespace

namespace {

// A weighing screen goes whole however it goes, its main window deleted over it too (not only
// closed as the operator does): on a narrow window, where its lists stood below the ticket, it
// keeps the layout it keeps on a wide one.
TEST_F(ScreenPanelsTest, AWeighingScreenGoesWithTheMainWindowDeletedOverIt)
{
    // Only the tables are prepared; each screen is made under a window of its own, which is then
    // deleted with the screen still in it.
    prepareDatabase();
    const struct {
        const char *screen;
        std::function<TFrameTicket *(QWidget *)> make;
    } screens[] = {
        {"standard", [](QWidget *window) { return Ui::Create<TFrameTicket>(window); }},
        {"compact", [](QWidget *window) { return Ui::Create<TFrameTicketCompact>(window); }},
    };
    for (const auto &c : screens) {
        SCOPED_TRACE(c.screen);
        const WentWithItsWindow wide = KeptLayoutWhenItsWindowIsDeletedAt(c.make, 1366);
        const WentWithItsWindow narrow = KeptLayoutWhenItsWindowIsDeletedAt(c.make, 934);
        EXPECT_FALSE(wide.stacked);
        // Only the standard screen is required to have moved its lists below the ticket, which
        // shows that the narrow run really tested the rearranged state. The compact one has just
        // its kept layouts compared.
        if (std::string(c.screen) == "standard") {
            EXPECT_TRUE(narrow.stacked) << "the lists did not go below the ticket";
        }
        EXPECT_EQ(QString::fromUtf8(narrow.kept).toStdString(), QString::fromUtf8(wide.kept).toStdString())
            << "the narrow arrangement kept as a customised layout";
    }
}

} // namespace
