// A station in the unattended tile of the main window, a driver's operation under way: leaving
// the tile asks while the station still shows, whichever way it is left (Home, the back arrow,
// closing the window); No keeps the station with the operation, Yes leaves. Before the driver
// has pressed anything or held a card that names a truck, leaving asks nothing.
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "Database/DMDatabase.h"
#include "Database/Log/DMLog.h"
#include "Devices/Readers/DMCardReader2.h"
#include "Devices/Readers/DMCardReader2Settings.h"
#include "Devices/SimulatorLink.h"
#include "Devices/ToolProcess.h"
#include "EndToEnd/Site/IndicatorProcess.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Sys/Program/CommandLine.h"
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

// A driver's card held to the station's reader (a simulator on a pseudo-terminal) while a truck
// stands on the scale: a card that finds its truck starts the operation as a first press does,
// and leaving asks, whichever way; a card that finds no truck starts nothing.
class ACardAtTheStation : public LeavingAStation {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LeavingAStation::SetUp());
        reader = std::make_unique<Tool>(VENDREL_INDICATOR_SIM,
                                        QStringList{QStringLiteral("--pty"), QStringLiteral("--control"), QStringLiteral("--once")} + readerLink.arguments());
        ASSERT_FALSE(reader->lineStarting(QStringLiteral("PTY "), 30000).isEmpty());
        {
            TDMCardReader2Settings cards;
            cards.Open();
            cards.EnsureDevice(QStringLiteral("Gate"));
            Data::Dataset *port = cards.QueryPort;
            port->edit();
            port->fieldByName(QStringLiteral("port_name"))->setValue(readerLink.path());
            port->post();
        }
        // The station reads with the reader the site names on its command line.
        Sys::SetCommandLineArguments({QStringLiteral("vendrel"), QStringLiteral("--settings-folder"), folder.filePath(QStringLiteral("settings")),
                                      QStringLiteral("--layout-folder"), folder.filePath(QStringLiteral("layout")),
                                      QStringLiteral("--cardreader-name"), QStringLiteral("Gate")});
        DMDatabase->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('TT', 'Tandem')"));
        DMDatabase->GetConnection()->execSQL(
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, payroll_code) VALUES ('T1', 'TT', 'ACME', 'card-1')"));
    }

    // The driver's truck on the scale, and the card held to the reader once it opens.
    void holdCard(const TFrameUnattendedCardStation *station, const QByteArray &card)
    {
        ASSERT_TRUE(indicator.playWeight(5000));
        ASSERT_TRUE(QTest::qWaitFor([station] { return station->CardReader()->IsPortOpen(); }, 15000)) << "the reader did not open";
        reader->writeLine("\\x02" + card + "\\r\\n");
    }

    // What the station logged of the cards it read.
    static QString cardsLogged()
    {
        DMLog->Flush();
        QFile file(DMLog->GetDayTextFileName());
        QStringList lines;
        if (file.open(QIODevice::ReadOnly))
            for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
                if (line.contains(QLatin1String("WMProcessCard")))
                    lines << line;
        return lines.join(QLatin1Char('\n'));
    }

    SimulatorLink readerLink;
    std::unique_ptr<Tool> reader;
};

TEST_P(ACardAtTheStation, ACardThatFindsItsTruckStartsTheOperationAndLeavingAsks)
{
    Ui::TileItem *tile = form->dxTileControl1ItemUnattendedTouch2;
    for (const auto &way : waysHome()) {
        SCOPED_TRACE(way.name);
        const struct {
            const char *card;
            bool starts;
        } cards[] = {{"nobody", false}, {"card-1", true}};
        for (const auto &card : cards) {
            SCOPED_TRACE(card.card);
            ASSERT_TRUE(indicator.playWeight(0));
            auto *station = qobject_cast<TFrameUnattendedCardStation *>(openStation());
            ASSERT_NE(station, nullptr);
            const Ui::WizardControl *pages = StationViews::PagesOf(station);
            ASSERT_TRUE(QTest::qWaitFor([station] { return !station->WaitingForZero(); }, 15000)) << "the station waits for zero";
            ASSERT_NO_FATAL_FAILURE(holdCard(station, card.card));
            // The card is taken (or found to name no truck) in the handler that reads it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return station->CardNumber() == QLatin1String(card.card); }, 15000))
                << "the card was read\n" << cardsLogged().toStdString();
            settle();
            EXPECT_EQ(station->OperationStarted(), card.starts);
            const int page = pages->activePageIndex();
            qsizetype before = answers->texts().size();
            if (card.starts) {
                answers->setButton(Ui::mbNo);
                way.leave();
                settle();
                EXPECT_EQ(answers->texts().mid(before), QStringList{CancelTheOperation});
                ASSERT_EQ(form->dxTileControl1->activeDetailItem(), tile) << "No stays";
                EXPECT_EQ(pages->activePageIndex(), page) << "on the driver's page";
                answers->setButton(Ui::mbYes);
                before = answers->texts().size();
            }
            way.leave();
            settle();
            EXPECT_EQ(answers->texts().mid(before), card.starts ? QStringList{CancelTheOperation} : QStringList());
            EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);
        }
    }
}

// The stations that read cards.
INSTANTIATE_TEST_SUITE_P(Stations, ACardAtTheStation,
                         testing::Values(Station{1, "TFrameUnattendedTouch2", UnderWay<TFrameUnattendedCardStation>},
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

// The site switches "Open in new window" off while the terminal's own window is open: the tile
// takes the terminal, and the window goes. A driver's operation under way in the window is asked
// about first; No keeps the window with the operation and the tile shut, Yes moves the terminal
// into the tile. A window nobody has started anything at goes without a word.
TEST_P(TheTerminalsOwnWindow, SwitchedBackToTheTileTheWindowAsksBeforeItGoes)
{
    Ui::TileItem *tile = form->dxTileControl1ItemUnattendedTouch2;
    const auto ownWindow = [](bool on) {
        TWeighOutSettings settings;
        settings.UnattendedNewWindow = on;
        settings.Save();
    };
    const auto openWindow = [&]() -> TFormUnattended * {
        ownWindow(true);
        tile->click();
        settle();
        auto *window = qobject_cast<TFormUnattended *>(form->UnattendedWindow());
        EXPECT_TRUE(window && QTest::qWaitForWindowExposed(window, 5000));
        ownWindow(false);
        return window;
    };

    QPointer<TFormUnattended> idle = openWindow();
    ASSERT_NE(idle, nullptr);
    qsizetype before = answers->texts().size();
    tile->click();
    settle();
    EXPECT_EQ(answers->texts().mid(before), QStringList()) << "nobody at the window";
    EXPECT_TRUE(idle.isNull()) << "the window went";
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), tile);
    form->ActionHome->trigger();
    settle();

    QPointer<TFormUnattended> window = openWindow();
    ASSERT_NE(window, nullptr);
    TFrameUnattendedTouch2 *terminal = window->Terminal();
    ASSERT_NO_FATAL_FAILURE(driverPresses(terminal));
    ASSERT_TRUE(terminal->OperationStarted());
    const int page = terminal->dxWizardControl1->activePageIndex();

    answers->setButton(Ui::mbNo);
    before = answers->texts().size();
    tile->click();
    settle();
    EXPECT_EQ(answers->texts().mid(before), QStringList{CancelTheOperation});
    ASSERT_FALSE(window.isNull()) << "No keeps the window";
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(terminal->OperationStarted());
    EXPECT_EQ(terminal->dxWizardControl1->activePageIndex(), page) << "on the driver's page";
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr) << "the tile stays shut";

    answers->setButton(Ui::mbYes);
    before = answers->texts().size();
    tile->click();
    settle();
    EXPECT_EQ(answers->texts().mid(before), QStringList{CancelTheOperation}) << "asked once";
    EXPECT_TRUE(window.isNull()) << "Yes lets the window go";
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), tile);
    EXPECT_TRUE(qobject_cast<TFrameUnattendedTouch2 *>(tile->detail())) << "the terminal is in the tile";
    form->ActionHome->trigger();
    settle();
}

INSTANTIATE_TEST_SUITE_P(Stations, TheTerminalsOwnWindow, testing::Values(Station{1, "TFrameUnattendedTouch2", UnderWay<TFrameUnattendedCardStation>}),
                         [](const testing::TestParamInfo<Station> &info) { return std::string(info.param.className).substr(1); });

} // namespace
