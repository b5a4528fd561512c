// A station in the unattended tile of the main window, a driver's operation under way: leaving
// the tile asks while the station still shows, whichever way it is left (Home, the back arrow,
// closing the window); No keeps the station with the operation, Yes leaves. Before the driver
// has pressed anything, leaving asks nothing.
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "EndToEnd/Site/IndicatorProcess.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "ProgramOnANewSite.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Screens/FrameUnattendedCardStation.h"
#include "Unattended/Common/StationViews.h"
#include "Unattended/GenericTerminal/Screens/FrameUnattendedTouchXARN.h"
#include "Unattended/ReferenceTerminal/Screens/FormUnattended.h"
#include "Unattended/ReferenceTerminal/Screens/FrameUnattendedTouch2.h"

namespace {

struct Station {
    int viewType;
    const char *className;
    // Whether the station counts a driver's operation as under way.
    bool (*underWay)(const QWidget *station);
};

template <class Kiosk>
bool UnderWay(const QWidget *station)
{
    const auto *kiosk = qobject_cast<const Kiosk *>(station);
    return kiosk && kiosk->OperationStarted();
}

class LeavingAStation : public testing::TestWithParam<Station>, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        // The station's scale reads an indicator with an empty scale.
        ASSERT_TRUE(indicator.start(0)) << indicator.error().toStdString();
        PointTheScaleAt(indicator.device());
        {
            // The tile reads the industry at its click.
            TWeighOutSettings settings;
            settings.WeighOutViewType = GetParam().viewType;
            settings.UnattendedNewWindow = false;
            // Trucks weigh in and out (the fuel depot then offers Weigh In).
            settings.SetAllowInOut(true);
            settings.Save();
        }
        settle();
        // At each question: the page shown, under the window's title.
        answers->setBeforeAnswer([this] {
            const Ui::TileItem *open = form->dxTileControl1->activeDetailItem();
            asked << QStringLiteral("%1 | %2").arg(open ? open->text() : QStringLiteral("home"), form->windowTitle());
        });
    }
    void TearDown() override { stopProgram(); }

    TFrameUnattendedKiosk *openStation()
    {
        form->dxTileControl1ItemUnattendedTouch2->click();
        settle();
        auto *station = qobject_cast<TFrameUnattendedKiosk *>(form->dxTileControl1ItemUnattendedTouch2->detail());
        EXPECT_TRUE(station && station->inherits(GetParam().className)) << "the tile shows " << GetParam().className;
        return station && station->inherits(GetParam().className) ? station : nullptr;
    }
    // What the driver starts with: Weigh In where the page offers the operations as buttons of
    // its own, else the wizard's Next (or Back), once the page offers it.
    static QPushButton *startButton(const TFrameUnattendedKiosk *station)
    {
        const auto offered = [](QPushButton *button) { return button && button->isVisible() && button->isEnabled() ? button : nullptr; };
        if (QPushButton *weighIn = offered(station->findChild<QPushButton *>(QStringLiteral("cxButtonWeighIn"))))
            return weighIn;
        const Ui::WizardControl *pages = StationViews::PagesOf(station);
        for (Ui::WizardControl::Button kind : {Ui::WizardControl::Button::Next, Ui::WizardControl::Button::Back})
            if (QPushButton *button = pages ? offered(pages->button(kind)) : nullptr; button && !pages->isTapGuarded(kind))
                return button;
        return nullptr;
    }
    // The driver's first press, once the station has read the scale and offers one.
    void driverPresses(const TFrameUnattendedKiosk *station)
    {
        ASSERT_TRUE(QTest::qWaitFor([station] { return startButton(station) != nullptr; }, 15000))
            << "nothing for the driver to press on page " << StationViews::PagesOf(station)->activePageIndex();
        QTest::mouseClick(startButton(station), Qt::LeftButton);
        settle();
    }

    IndicatorProcess indicator;
    QStringList asked;
};

const QString CancelTheOperation = QStringLiteral("A driver has an operation under way at this terminal. Leave the terminal and cancel it?");

TEST_P(LeavingAStation, LeavingWithADriversOperationUnderWayAsksWhileTheStationShowsAndNoKeepsIt)
{
    Ui::TileItem *tile = form->dxTileControl1ItemUnattendedTouch2;
    const std::vector<WayOut> ways = waysHome();
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        const TFrameUnattendedKiosk *idle = openStation();
        ASSERT_NE(idle, nullptr);
        const int idlePage = StationViews::PagesOf(idle)->activePageIndex();
        qsizetype before = answers->texts().size();
        way.leave();
        settle();
        EXPECT_EQ(answers->texts().mid(before), QStringList()) << "nothing under way on page " << idlePage;
        EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);

        TFrameUnattendedKiosk *station = openStation();
        ASSERT_NE(station, nullptr);
        ASSERT_NO_FATAL_FAILURE(driverPresses(station));
        ASSERT_TRUE(GetParam().underWay(station));
        const int page = StationViews::PagesOf(station)->activePageIndex();
        const QString title = form->windowTitle();
        asked.clear();
        answers->setButton(Ui::mbNo);
        before = answers->texts().size();
        way.leave();
        settle();
        EXPECT_EQ(answers->texts().mid(before), QStringList{CancelTheOperation});
        EXPECT_EQ(asked, QStringList{tile->text() + QStringLiteral(" | ") + title}) << "asked while the station showed";
        EXPECT_EQ(form->dxTileControl1->activeDetailItem(), tile) << "No stays";
        EXPECT_TRUE(GetParam().underWay(station)) << "with the operation";
        EXPECT_EQ(StationViews::PagesOf(station)->activePageIndex(), page) << "on the driver's page";

        answers->setButton(Ui::mbYes);
        before = answers->texts().size();
        way.leave();
        settle();
        EXPECT_EQ(answers->texts().mid(before), QStringList{CancelTheOperation}) << "asked once";
        EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr) << "Yes leaves";
    }

    // Closing the window: Yes to the program's exit question, then the station's question.
    TFrameUnattendedKiosk *station = openStation();
    ASSERT_NE(station, nullptr);
    ASSERT_NO_FATAL_FAILURE(driverPresses(station));
    Ui::MsgDlgBtn toTheOperation = Ui::mbNo;
    answers->setBeforeAnswer([&] { answers->setButton(answers->texts().last() == CancelTheOperation ? toTheOperation : Ui::mbYes); });
    qsizetype before = answers->texts().size();
    form->close();
    settle();
    EXPECT_EQ(answers->texts().mid(before), (QStringList{QStringLiteral("Are you sure you want to exit?"), CancelTheOperation}));
    EXPECT_TRUE(form->isVisible()) << "No keeps the program";
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), tile);
    EXPECT_TRUE(GetParam().underWay(station));

    toTheOperation = Ui::mbYes;
    before = answers->texts().size();
    form->close();
    settle();
    EXPECT_EQ(answers->texts().mid(before), (QStringList{QStringLiteral("Are you sure you want to exit?"), CancelTheOperation}));
    EXPECT_FALSE(form->isVisible()) << "Yes closes";
    answers->setBeforeAnswer({});
}

INSTANTIATE_TEST_SUITE_P(Stations, LeavingAStation,
                         testing::Values(Station{1, "TFrameUnattendedTouch2", UnderWay<TFrameUnattendedCardStation>},
                                         Station{0, "TFrameUnattendedTouchXARN", UnderWay<TFrameUnattendedTouchXARN>},
                                         Station{7, "TFrameUnattendedTouchQOV", UnderWay<TFrameUnattendedCardStation>},
                                         Station{8, "TFrameUnattendedTouchHalvenrow", UnderWay<TFrameUnattendedCardStation>}),
                         [](const testing::TestParamInfo<Station> &info) { return std::string(info.param.className).substr(1); });

// The terminal in a window of its own ("Open in new window"), a driver's operation under way:
// its own close button asks, and No keeps it; closing the main window asks after the program's
// exit question, No keeps both windows (and the program), Yes closes both.
class TheTerminalsOwnWindow : public LeavingAStation {};

TEST_P(TheTerminalsOwnWindow, ClosingItOrTheMainWindowAsksAndNoKeepsTheOperation)
{
    {
        TWeighOutSettings settings;
        settings.UnattendedNewWindow = true;
        settings.Save();
    }
    form->dxTileControl1ItemUnattendedTouch2->click();
    settle();
    auto *window = qobject_cast<TFormUnattended *>(form->UnattendedWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    TFrameUnattendedTouch2 *terminal = window->Terminal();
    ASSERT_NO_FATAL_FAILURE(driverPresses(terminal));
    ASSERT_TRUE(terminal->OperationStarted());

    answers->setButton(Ui::mbNo);
    qsizetype before = answers->texts().size();
    window->close();
    settle();
    EXPECT_EQ(answers->texts().mid(before), QStringList{CancelTheOperation});
    EXPECT_TRUE(window->isVisible()) << "No keeps the terminal";

    Ui::MsgDlgBtn toTheOperation = Ui::mbNo;
    answers->setBeforeAnswer([&] { answers->setButton(answers->texts().last() == CancelTheOperation ? toTheOperation : Ui::mbYes); });
    before = answers->texts().size();
    form->close();
    settle();
    EXPECT_EQ(answers->texts().mid(before), (QStringList{QStringLiteral("Are you sure you want to exit?"), CancelTheOperation}));
    EXPECT_TRUE(form->isVisible()) << "No keeps the program";
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(terminal->OperationStarted());

    toTheOperation = Ui::mbYes;
    before = answers->texts().size();
    form->close();
    settle();
    EXPECT_EQ(answers->texts().mid(before), (QStringList{QStringLiteral("Are you sure you want to exit?"), CancelTheOperation}));
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(form->isVisible()) << "Yes closes both";
    answers->setBeforeAnswer({});
}

INSTANTIATE_TEST_SUITE_P(Stations, TheTerminalsOwnWindow, testing::Values(Station{1, "TFrameUnattendedTouch2", UnderWay<TFrameUnattendedCardStation>}),
                         [](const testing::TestParamInfo<Station> &info) { return std::string(info.param.className).substr(1); });

} // namespace
