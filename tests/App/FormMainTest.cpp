#include <QApplication>
#include <QMouseEvent>
#include <QToolButton>
#include <QAction>
#include <QMainWindow>
#include <QGuiApplication>
#include <QTest>
#include <QProgressBar>
#include <memory>

#include "App/FormMain.h"
#include "support/Display/RunOnX.h"
#include "Cameras/Screens/CameraStatusNote.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "support/Display/WindowFit.h"
#include "Shell/FrameLayout.h"
#include "AppFixture.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Grids/QGridHelpers.h"
#include "FakeMainFormDatabase.h"
#include "ScopedTileScreen.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Platform/Ui/Dialogs/AlertWindow.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Ui/Core/StoredOnceSettled.h"
#include "Platform/Ui/Core/WindowPlacement.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/StatusBar.h"
#include "Platform/Ui/Navigation/TileControl.h"

namespace {

using namespace MainFormMessages;

// Shared helpers for the window tests; the settings folder, the program switches and the temporary
// folder they use come from the base fixture.
class FormMainTest : public AppFixture {
protected:
    // The window is registered as the main form right after it is made, before a test shows it.
    // The caller owns it, and destroying it is how the tests play the end of a run.
    std::unique_ptr<TFormMain> makeForm()
    {
        std::unique_ptr<TFormMain> form(Ui::Create<TFormMain>());
        Ui::SetMainForm(form.get());
        return form;
    }

    // Ownership goes to the program's database slot, while the plain pointer is left to the test
    // for setting flags and reading calls. It must not be used once another database has been put
    // in its place.
    FakeDatabase *useFakeDatabase()
    {
        auto fake = std::make_unique<FakeDatabase>();
        FakeDatabase *raw = fake.get();
        SetMainFormDatabase(std::move(fake));
        return raw;
    }

    // Panel 5 tells the state of the connection. panelText is the whole text, also when the panel
    // is too narrow and shows less of it.
    QString connectionText(TFormMain &form) { return form.dxStatusBar1->textPanel(5)->panelText(); }
};

// The lookup lists of the modules, and the editors' fields fitted to their columns, are sized in
// characters of the main window's font, which the window measures as it is made.
TEST_F(FormMainTest, TheMainWindowMeasuresTheCharactersTheListsAreSizedIn)
{
    // Cleared first, so the value checked below can only come from the window made here and not
    // from one of an earlier test.
    GridAverageCharWidth = 0;
    const auto form = makeForm();
    const int measured = QFontMetrics(form->font()).averageCharWidth();
    EXPECT_GT(measured, 0);
    EXPECT_EQ(GridAverageCharWidth, measured);
    EXPECT_EQ(AverageCharWidth(), measured) << "the field-width fitting of the editors reads this one";
}

// The status bar's panels are wider together than a 1280-pixel screen: on a narrow screen they
// give way (to half their widths at most) rather than push the window off the screen, and where
// there is room they keep their widths. The offscreen test screen is 800 pixels wide.
TEST_F(FormMainTest, TheStatusBarPanelsGiveWayOnANarrowScreenAndKeepTheirWidthsWhereThereIsRoom)
{
    const auto form = makeForm();
    // The 16 pixels are left for the window's frame, so the contents may ask for 1264 at most.
    EXPECT_LE(form->minimumSizeHint().width(), 1280 - 16) << "the window must fit a 1280 x 800 screen with its frame";
    form->show();
    QCoreApplication::processEvents();
    const QWidget *connection = form->dxStatusBar1->panel(5);
    // The panel's own width is 400 pixels: below that it has given way, and 200 is the half it
    // must not go under.
    EXPECT_LT(connection->width(), 400);
    EXPECT_GE(connection->width(), 200);
    EXPECT_LE(form->dxStatusBar1->geometry().right(), form->width());

    // The other side of the rule, on a bare window: panels of 150, 100 and 300 pixels need 550
    // together, and the window has 700, so none may shrink.
    QMainWindow roomy;
    auto *bar = new Ui::StatusBar(&roomy);
    roomy.setStatusBar(bar);
    bar->addTextPanel(150);
    QProgressBar progress;
    bar->addContainerPanel(100, &progress);
    bar->addTextPanel(300);
    roomy.resize(700, 200);
    roomy.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->panel(0)->width(), 150);
    EXPECT_EQ(bar->panel(1)->width(), 100);
    EXPECT_EQ(bar->panel(2)->width(), 300);
}

// The camera windows and terminals have no status bar of their own: a camera's loss shows on
// the main window's, whole, beside the other panels, without making the window wider; its return
// takes the note away after a while.
TEST_F(FormMainTest, ACameraNoteShowsWholeOnTheStatusBarAndGoes)
{
    // On the site's screen, not the narrow offscreen one where every panel gives way.
    if (QGuiApplication::platformName() != "xcb") {
        // Starts this same test again under X and takes over its result. In that second run the
        // platform is xcb, so it passes this branch and does the real work; the return keeps this
        // run from going on.
        const OnXRun run = RunCurrentTestOnX();
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    const auto form = makeForm();
    form->resize(1291, 740);
    form->show();
    QCoreApplication::processEvents();
    // Taken after the first layout has settled; the note must leave this width unchanged.
    const int width = form->width();
    Ui::StatusTextPanel *note = form->dxStatusBar1->textPanel(8);
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisible());
    if (const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !folder.isEmpty())
        form->grab().save(folder + "/camera-no-note-status-bar.png");

    // The loss is told with 0 and the return further down with 200; only after the latter does the
    // test expect the note to hide by itself.
    TCameraStatusNote::call(QStringLiteral("Cameras lost: Gate, Yard"), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), "Cameras lost: Gate, Yard") << "shown whole, not cut";
    // The note's corner is mapped into the bar's coordinates, as its own geometry may be relative
    // to a container between the two. The whole rectangle has to lie inside the bar.
    EXPECT_TRUE(form->dxStatusBar1->rect().contains(QRect(note->mapTo(form->dxStatusBar1, QPoint(0, 0)), note->size())));
    EXPECT_EQ(form->width(), width);
    EXPECT_FALSE(form->dxStatusBar1->panel(4)->isVisible()) << "the note takes the memory gauge's room";
    // A panel that had to give way would show less than its panelText, so equal texts mean nothing
    // was cut. Numbers for which textPanel gives null are passed over.
    for (int panel : {1, 2, 3, 5, 6})
        if (auto *text = form->dxStatusBar1->textPanel(panel)) {
            EXPECT_EQ(text->text(), text->panelText()) << "panel " << panel << " keeps its whole text";
        }
    if (const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !folder.isEmpty())
        form->grab().save(folder + "/camera-lost-status-bar.png");

    TCameraStatusNote::call(QStringLiteral("Camera back: Gate"), 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(note->text(), "Camera back: Gate");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !note->isVisible(); }, 5000));
    EXPECT_TRUE(form->dxStatusBar1->panel(4)->isVisible());
}

// The last result told stays at the start of the status bar after its alert has gone, until the
// next one takes its place. On the small screen, maximised, a note longer than the bar keeps its
// first words and the rest in its tooltip: the window stays as wide as the screen and the other
// panels keep their texts.
TEST_F(FormMainTest, AResultStaysOnTheStatusBarUntilTheNextAndALongOneNeverWidensTheWindow)
{
    if (ScreenSize() != SmallScreen) {
        // Runs the test again on a screen of the small size and reports that run's result; there
        // the size matches and the branch is not taken.
        const ScreenSizeRun run = RunCurrentTestOnScreen(SmallScreen);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    useFakeDatabase();
    const auto form = makeForm();
    form->showMaximized();
    // Maximising is carried out by the window manager some time after the call, so the frame is
    // waited for before any width is measured.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->frameGeometry().size() == SmallScreen; }, 5000));
    QCoreApplication::processEvents();
    const int width = form->width();
    Ui::StatusTextPanel *note = form->dxStatusBar1->textPanel(9);
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisible()) << "no result yet";

    const QString longNote = QStringLiteral("Email has not been sent.\n\nThe mail server mail.a-long-name-for-the-sites-own-relay.example "
                                            "(port 587) does not answer; the tickets stay in the folder of PDF files.");
    // Laid out and placed again by the window manager, on its own time.
    const auto settle = [] {
        // Handling one layout request can post another, so one pass may not be enough; five passes
        // and a short wait let bar and window come to rest.
        for (int round = 0; round < 5; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QTest::qWait(100);
    };
    DMAlertWindowHelpers->ShowResult(QStringLiteral("Error"), longNote, TDMAlertWindowHelpers::ImageError);
    settle();
    ASSERT_TRUE(note->isVisible());
    EXPECT_EQ(form->width(), width) << "the window keeps the screen's width";
    EXPECT_LE(form->dxStatusBar1->mapTo(form.get(), QPoint(form->dxStatusBar1->width(), 0)).x(), width);
    // Its first words on one line, then the ellipsis.
    const QString shown = note->text();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // The full note holds a blank line, which simplified turns into one space, as the bar shows a
    // single line. chopped takes off the ellipsis, and what is left must be the exact start of the
    // note.
    EXPECT_TRUE(longNote.simplified().startsWith(shown.chopped(1))) << shown.toStdString();
    // Without a lower bound a note squeezed down to one letter and an ellipsis would pass as well.
    EXPECT_GE(shown.size(), 35) << shown.toStdString();
    EXPECT_EQ(note->toolTip(), longNote);
    EXPECT_TRUE(form->dxStatusBar1->rect().contains(QRect(note->mapTo(form->dxStatusBar1, QPoint(0, 0)), note->size())));
    // The long note may be shortened, but not at the cost of these two: their shown texts must
    // still equal their whole ones.
    for (int panel : {5, 6})
        EXPECT_EQ(form->dxStatusBar1->textPanel(panel)->text(), form->dxStatusBar1->textPanel(panel)->panelText()) << "panel " << panel;
    if (const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !folder.isEmpty())
        form->grab().save(folder + "/result-note-status-bar-1024.png");

    // The alert goes by itself; the note stays.
    EXPECT_TRUE(QTest::qWaitFor([] { return DMAlertWindowHelpers->dxAlertWindowManager1->count() == 0; }, 20000));
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->toolTip(), longNote);

    // A short note after the long one also shows that the cut text is not kept and that the window
    // does not change its width on the way back.
    DMAlertWindowHelpers->ShowResult(QStringLiteral("Print"), QStringLiteral("Ticket 12 has been printed."), TDMAlertWindowHelpers::ImageInformation);
    settle();
    EXPECT_EQ(note->text(), "Ticket 12 has been printed.") << "the next result takes its place, whole";
    EXPECT_EQ(form->width(), width);
}

// Full screen has no title bar to close from by habit, so the close request is turned down with an
// alert and the window stays.
TEST_F(FormMainTest, ClosingInFullScreenIsRefusedWithTheAlert)
{
    auto form = makeForm();
    form->show();
    form->ActionViewFullScreen->trigger();
    ASSERT_TRUE(GetDMSystem()->ActionViewFullScreen->isChecked());
    EXPECT_TRUE(form->dxNavBar1->isHidden()) << "full screen hides the navigation bar";

    // The answer waiting is Yes: if the question came, the window would close. That it stays open
    // is therefore the work of the full screen rule and not of a No.
    DialogAnswerer answer(Ui::mbYes);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(answer.texts().isEmpty()) << "no question in full screen";
    Ui::AlertWindowManager *alerts = DMAlertWindowHelpers->dxAlertWindowManager1;
    // Must hold before window(0) is read, as there would be no alert to ask for its text.
    ASSERT_EQ(alerts->count(), 1);
    EXPECT_EQ(alerts->window(0)->shownText(), "This application will not close when it is in Full Screen mode.");
    EXPECT_EQ(alerts->window(0)->messages().first().imageIndex, TDMAlertWindowHelpers::ImageInformation);
}

// The full screen action can still be checked from the run before. A plain start must then close
// after the usual question, and a kiosk start must still reach full screen although the action is
// already checked.
TEST_F(FormMainTest, AFullScreenStateLeftByTheLastRunNeitherBlocksClosingNorTheKioskStart)
{
    GetDMSystem()->ActionViewFullScreen->setChecked(true);
    // Freed so that the window below gets a system module made anew, as it would after a restart
    // of the program.
    FreeDMSystem();
    {
        // The block destroys the first window and its answerer before the state for the second
        // start is prepared.
        auto form = makeForm();
        form->show();
        DialogAnswerer yes(Ui::mbYes);
        EXPECT_TRUE(form->close());
        EXPECT_EQ(yes.texts(), QStringList{"Are you sure you want to exit?"});
    }
    // The plain start above has had its effect on the state, so it is set once more for the kiosk
    // start.
    GetDMSystem()->ActionViewFullScreen->setChecked(true);
    FreeDMSystem();
    setSwitches({"--tile", "kiosk"});
    auto form = makeForm();
    form->show();
    EXPECT_TRUE(GetDMSystem()->ActionViewFullScreen->isChecked());
    // The action being checked is not enough: the window itself must be in full screen, which
    // would fail if an already checked action were taken as nothing to do.
    EXPECT_TRUE(form->windowState() & Qt::WindowFullScreen);
}

TEST_F(FormMainTest, ClosingAsksAndOnlyYesCloses)
{
    auto form = makeForm();
    form->show();
    {
        // Kept in a block so that the answerer for No is gone before the one for Yes is made for
        // the second attempt.
        DialogAnswerer no(Ui::mbNo);
        EXPECT_FALSE(form->close());
        EXPECT_EQ(no.texts(), QStringList{"Are you sure you want to exit?"});
        EXPECT_EQ(no.leftOffsets(), QList<int>{8}) << "the program's own dialog form asks";
        EXPECT_TRUE(form->isVisible());
    }
    DialogAnswerer yes(Ui::mbYes);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(yes.texts(), QStringList{"Are you sure you want to exit?"});
}

// With the start screen locked and no connection the user could do nothing, so the window closes
// itself once the events after show have run.
TEST_F(FormMainTest, HomeDisabledWithoutADatabaseClosesAtOnceWithoutAsking)
{
    setSwitches({"--home", "disabled"});
    auto form = makeForm();
    // Set to No on purpose: had the question been asked, this answer would have kept the window
    // open.
    DialogAnswerer answer(Ui::mbNo);
    form->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(answer.texts().isEmpty());
    EXPECT_FALSE(form->ActionHome->isEnabled());
    EXPECT_FALSE(form->ActionFileSettings->isEnabled());
}

// "Disabled" with a capital letter is not "disabled", so the switch has no effect and the window
// stays open with Home enabled.
TEST_F(FormMainTest, HomeSwitchValuesAreComparedExactly)
{
    setSwitches({"--home", "Disabled"});
    auto form = makeForm();
    form->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->ActionHome->isEnabled());
}

// No settings exist yet, so the window chooses to be maximised by itself. The instance name
// "north" shows up in the name of the state file, not in that of the tile file.
TEST_F(FormMainTest, FirstStartOpensMaximisedAndLeavesStateAndTileFilesNamedForTheInstance)
{
    setSwitches({"--name", "north"});
    auto form = makeForm();
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    const QString stateFile = settingsFolder + "/FormMain_north_settings.ini";
    const QString tileFile = settingsFolder + "/TFormMain.dxTileControl1_settings.ini";
    EXPECT_EQ(form->StateFileName(), stateFile);
    EXPECT_EQ(form->TileLayoutFileName(), tileFile);
    // The files are looked for only after the window is gone, because its end is the last moment
    // at which it can write them.
    form.reset();
    EXPECT_TRUE(QFile::exists(stateFile));
    EXPECT_TRUE(QFile::exists(tileFile));
    EXPECT_FALSE(QFile::exists(settingsFolder + "/FormMain_settings.ini"));
}

// The instance name becomes part of file names: one that could move them elsewhere is refused.
TEST_F(FormMainTest, AnInstanceNameThatIsNoPlainFileNamePartIsRefusedNamingTheSwitch)
{
    // A folder the state file's name would reach into with a separator in the name.
    ASSERT_TRUE(QDir().mkpath(settingsFolder + "/FormMain_"));
    // Where the escaping name would lead: put behind "FormMain_" it makes a path through the
    // folder created above, two levels up and down again to x_settings.ini. Without that folder
    // the path could not be opened and the check would prove nothing.
    const QString outside = folder.filePath("x_settings.ini");
    const QString escape = "/../../" + QFileInfo(folder.path()).fileName() + "/x";
    // Covers separators of both kinds, two dots alone and at the end, a control character, and a
    // name of 65 characters, one more than the 64 accepted below.
    const QString cases[] = {"a/b", "/", escape, "a\\b", "..", "north..", "tab\tname", QString(65, 'n')};
    for (const QString &name : cases) {
        setSwitches({"--name", name});
        // The refusal is an exception out of the making of the window, so reaching the line after
        // makeForm is itself the failure.
        try {
            auto form = makeForm();
            ADD_FAILURE() << "accepted: " << name.toStdString();
        } catch (const VdError &error) {
            EXPECT_TRUE(error.message().contains("\"--name\"")) << error.message().toStdString();
        }
        EXPECT_FALSE(QFile::exists(outside)) << name.toStdString();
    }
    // Names with a separator could also have put a file inside this folder; it must be as empty as
    // when it was made.
    EXPECT_TRUE(QDir(settingsFolder + "/FormMain_").isEmpty());
    // The counterpart, so that the rule does not refuse too much: digits, a hyphen, spaces and
    // brackets are fine, and so is a name of exactly 64 characters.
    for (const QString &name : {QString("north"), QString("Scale-2 (east)"), QString(64, 'n')}) {
        setSwitches({"--name", name});
        auto form = makeForm();
        EXPECT_EQ(form->StateFileName(), settingsFolder + "/FormMain_" + name + "_settings.ini");
    }
}

// A window that reopened minimised would seem not to start at all, so the stored state is read as
// normal.
TEST_F(FormMainTest, AWindowSavedMinimisedReopensNormalWithItsBounds)
{
    {
        auto form = makeForm();
        form->setWindowState(Qt::WindowNoState);
        // The bounds are given while the window is in its normal state; the minimising after it
        // must not replace them in the file.
        form->setGeometry(40, 30, 900, 600);
        form->setWindowState(Qt::WindowMinimized);
    }
    // The file does say Minimized, which shows that the change to normal is made when it is read
    // and not when it is written.
    EXPECT_EQ(Sys::IniFile::load(settingsFolder + "/FormMain_settings.ini").value("FormMain", "WindowState"), "Minimized");
    auto form = makeForm();
    EXPECT_EQ(form->windowState(), Qt::WindowNoState);
    EXPECT_EQ(form->geometry(), QRect(40, 30, 900, 600));
}

// Makes three changes that differ from a first start, a hidden tile, one moved to the front of
// another group and an opened navigation bar, and looks for them in the next window.
TEST_F(FormMainTest, TheTileArrangementAndTheNavigationBarComeBack)
{
    {
        auto form = makeForm();
        form->dxTileControl1ItemReports->setTileVisible(false);
        form->dxTileControl1->moveItem(form->dxTileControl1ItemSettings, form->workTileGroup, 0);
        form->dxNavBar1->setCollapsed(false);
    }
    auto form = makeForm();
    EXPECT_FALSE(form->dxTileControl1ItemReports->isTileVisible());
    EXPECT_EQ(form->dxTileControl1ItemSettings->group(), form->workTileGroup);
    EXPECT_EQ(form->workTileGroup->items().first(), form->dxTileControl1ItemSettings);
    EXPECT_FALSE(form->dxNavBar1->isCollapsed());
}

// An administrator drags a tile onto another: the arrangement is in its file some moments later,
// while the program runs, so that a program killed or a power cut keeps it.
TEST_F(FormMainTest, ATileDraggedToAnotherPlaceIsStoredWhileTheProgramRuns)
{
    // This computer ran the program before: no first start road comes.
    makeForm().reset();
    auto form = makeForm();
    form->dxTileControl1->setAllowItemMoving(true);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The window's own place stored after it showed (which writes the arrangement too).
    const auto *settling = form->findChild<Ui::StoredOnceSettled *>(QStringLiteral("StoredOnceSettled"));
    ASSERT_TRUE(settling);
    // That store would also write the tile file. Waiting until it is over makes sure that the
    // change seen later comes from the drag alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !settling->IsWaiting(); }, 15000));
    // A tile a site without its database can use (the others say why they are not).
    Ui::TileItem *dragged = nullptr;
    // Takes the first usable tile outside the work group, so that a successful drop can be told by
    // its change of group.
    for (Ui::TileItem *tile : form->dxTileControl1->items())
        if (!dragged && tile->isEnabled() && tile->isTileVisible() && tile->group() != form->workTileGroup)
            dragged = tile;
    ASSERT_TRUE(dragged);
    Ui::TileItem *onto = form->workTileGroup->items().first();
    const QString tileFile = form->TileLayoutFileName();
    // An empty array stands for a file that does not exist yet, so the comparison at the end works
    // in both cases.
    const QByteArray before = QFile::exists(tileFile) ? Sys::IniFile::load(tileFile).toText() : QByteArray();

    // Both points are in screen coordinates, which stay true while the tile is being moved under
    // the pointer.
    const QPoint from = dragged->mapToGlobal(dragged->rect().center());
    const QPoint to = onto->mapToGlobal(onto->rect().center());
    // The local position is worked out anew for each event, since the dragged tile itself may have
    // moved since the last one.
    const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, dragged->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(dragged, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // Moves in fifths of the way, as a single jump might not be taken for a drag. For a distance
    // of 100 pixels the pointer passes 20, 40, 60 and 80 and is on the target at 100 before the
    // button is released.
    for (int step = 1; step <= 5; ++step)
        send(QEvent::MouseMove, from + (to - from) * step / 5, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(dragged->group(), form->workTileGroup) << "the drop did not move the tile";

    const auto stored = [&] { return QFile::exists(tileFile) ? Sys::IniFile::load(tileFile).toText() : QByteArray(); };
    // Both sides go through IniFile, so only the contents count and not the way the text is laid
    // out. The window is still alive here, which rules out a store made at exit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored() == Sys::IniFile::parse(form->dxTileControl1->saveLayout()).toText(); }, 15000))
        << "the arrangement is stored only at exit";
    // Guards against an arrangement that was in the file all along, in which case the wait above
    // would have ended at once.
    EXPECT_NE(stored(), before);
}

// The load is what is not available: 16000000 less 6880000 is 9120000, which is 57 percent of the
// total. Counted from MemFree it would be about 94. The free figure is 6880000 divided by 1024,
// 6718.75, rounded to 6719 MB.
TEST_F(FormMainTest, TheMemoryHintShowsTheLoadInPercent)
{
    QFile meminfo(folder.filePath("meminfo"));
    ASSERT_TRUE(meminfo.open(QIODevice::WriteOnly));
    meminfo.write("MemTotal:       16000000 kB\nMemFree:  1000000 kB\nMemAvailable:    6880000 kB\n");
    meminfo.close();
    // Set before the window is made, so that no reading is taken from the real machine.
    Sys::SetMemInfoFileName(meminfo.fileName());

    auto form = makeForm();
    // Called directly, as the timer itself would fire only after its 30 seconds.
    form->TimerUpdateRAMUsageTimer();
    EXPECT_EQ(form->cxProgressBarMemoryLoad->value(), 57);
    EXPECT_EQ(form->cxProgressBarMemoryLoad->toolTip(), "57 %");
    EXPECT_EQ(form->dxStatusBar1->textPanel(3)->panelText(), "Free: 6719 MB") << "the figure says what it is";
    EXPECT_EQ(form->TimerUpdateRAMUsage.interval(), 30000);
}

// Follows a whole run: building the window tells the log its machine, the first show creates and
// connects the module, the connect message loads the lists and enables the tiles, and closing
// disconnects and frees.
TEST_F(FormMainTest, FirstShowLogsInAndTheConnectMessageEnablesTheDatabaseTiles)
{
    FakeDatabase *database = useFakeDatabase();
    // A tile can be used only if a screen is registered for it. Settings and ticket get one here;
    // the truck editor gets none and therefore stays disabled even with a connection.
    ScopedTileScreen settingsScreen("TFrameSettings", [](QWidget *owner) { return new QWidget(owner); });
    ScopedTileScreen ticketScreen("TFrameTicket", [](QWidget *owner) { return new QWidget(owner); });
    auto form = makeForm();
    EXPECT_FALSE(form->dxTileControl1ItemTicket->isEnabled());
    EXPECT_TRUE(form->dxTileControl1ItemSettings->isEnabled()) << "settings need no database";
    form->show();
    EXPECT_FALSE(form->dxTileControl1ItemTicket->isEnabled()) << "not before the connect message arrives";
    EXPECT_EQ(database->calls, (QStringList{"log machine PC-7", "create DataSource", "connect"}))
        << "the log learns the machine once, while the window is built";
    // Lets the two messages posted by Connect arrive; until here the ticket tile was disabled
    // although the database already counted as connected.
    QCoreApplication::processEvents();
    EXPECT_EQ(connectionText(*form), "SQLite: Vendrel.sqlite");
    EXPECT_TRUE(form->dxTileControl1ItemTicket->isEnabled());
    EXPECT_FALSE(form->dxTileControl1ItemEditorTickets->isEnabled()) << "the ticket browser is not part of this version";
    EXPECT_FALSE(form->dxTileControl1ItemEditorTruck->isEnabled()) << "its editor is not part of this version";
    EXPECT_EQ(form->dxTileControl1ItemEditorTruck->unavailableHint(), "Not available");
    EXPECT_EQ(form->dxTileControl1ItemEditorTruck->toolTip(), "Not available in this version");
    EXPECT_EQ(database->calls.last(), "lookup tables");
    EXPECT_EQ(database->log, (QList<QStringList>{{"Database", "Connection", "WMOnConnecting()", "FormMain", ""},
                                                 {"Database", "Connection", "WMOnConnect()", "FormMain", ""}}));
    EXPECT_EQ(form->dxTileControl1->titleText(), "Vendrel 3.2");

    DialogAnswerer yes(Ui::mbYes);
    EXPECT_TRUE(form->close());
    // The first four entries are the machine, create, connect and the lookup tables, so what
    // follows them was caused by closing.
    EXPECT_EQ(database->calls.mid(4), (QStringList{"disconnect", "free"})) << "closing logs out";
}

// Sends the connection messages one by one and checks the panel text, the log entry and the ticket
// tile after each.
TEST_F(FormMainTest, EachConnectionStateShowsItsTextAndIsLogged)
{
    FakeDatabase *database = useFakeDatabase();
    ScopedTileScreen ticketScreen("TFrameTicket", [](QWidget *owner) { return new QWidget(owner); });
    auto form = makeForm();
    struct Case {
        quint32 message;
        bool connected;
        QString status;
        QString handler;
        bool tilesEnabled;
    };
    // In each row tilesEnabled equals connected: the tiles go by what the database answers and not
    // by the message. That is why they are still enabled while it is disconnecting, when the
    // connection is still there.
    const Case cases[] = {
        {WM_DB_CONNECTING, false, "Connecting", "WMOnConnecting()", false},
        {WM_DB_CONNECT, true, "SQLite: Vendrel.sqlite", "WMOnConnect()", true},
        {WM_DB_LOST, false, "Disconnected", "WMOnLost()", false},
        {WM_DB_RECOVER, false, "Recovering", "WMOnRecover()", false},
        {WM_DB_RESTORED, true, "SQLite: Vendrel.sqlite", "WMOnRestored()", true},
        {WM_DB_DISCONNECTING, true, "Disconnecting", "WMOnDisconnecting()", true},
        {WM_DB_DISCONNECT, false, "Disconnected", "WMOnDisconnect()", false},
    };
    for (const Case &c : cases) {
        database->connected = c.connected;
        // Sent and not posted, so the handler has finished when the next line reads the panel.
        Sys::SendMessage(form.get(), c.message);
        EXPECT_EQ(connectionText(*form), c.status) << c.handler.toStdString();
        EXPECT_EQ(database->log.last(), (QStringList{"Database", "Connection", c.handler, "FormMain", ""}));
        EXPECT_EQ(form->dxTileControl1ItemTicket->isEnabled(), c.tilesEnabled) << c.handler.toStdString();
    }
    // The table ended with "Disconnected" in the panel, so a restored message comes first;
    // otherwise the failed ping would have nothing to change.
    Sys::SendMessage(form.get(), WM_DB_RESTORED);
    Sys::SendMessage(form.get(), WM_DB_PING_FAIL);
    EXPECT_EQ(connectionText(*form), "Disconnected") << "a failed ping found the server gone";
    EXPECT_EQ(database->log.last().at(2), "WMOnPingFail()");
    // A session the module finds lost is told at once, before any recovery question.
    form->FileDataSourceLogIn->trigger();
    Sys::SendMessage(form.get(), WM_DB_RESTORED);
    ASSERT_TRUE(database->sessionLost);
    // By now the window has handed its handler to the database. Calling it plays a loss found by
    // the module itself, for which no message is sent.
    database->sessionLost();
    EXPECT_EQ(connectionText(*form), "Disconnected");
    Sys::SendMessage(form.get(), WM_SKIN_CHANGED);
    // The skin change is logged with its date, so the entry comes through AddLogEntryAt and starts
    // with "at " and today's day.
    EXPECT_EQ(database->log.last(),
              (QStringList{"at " + QDate::currentDate().toString(Qt::ISODate), "WMSkinForm()", "FormMain", "WXICompact"}));
}

// Each switch value is tried with a database that connects and with one that does not. The first
// must open the page by one click on its tile, the second must leave it closed.
TEST_F(FormMainTest, TheTileSwitchOpensItsTileOnlyOnAConnectedDatabase)
{
    struct Case {
        const char *value;
        // A pointer to a member and not to a tile, because the table is made before any window and
        // each round has its own.
        Ui::TileItem *TFormMain::*tile;
        bool fullScreen;
    };
    const Case cases[] = {
        {"charts", &TFormMain::dxTileControl1ItemGraphs, false},
        {"fast-reports", &TFormMain::dxTileControl1ItemFastReports, false},
        {"print-tickets", &TFormMain::dxTileControl1ItemTicket, false},
        {"kiosk", &TFormMain::dxTileControl1ItemUnattendedTouch2, true},
    };
    auto page = [](QWidget *owner) { return new QWidget(owner); };
    ScopedTileScreen charts("TFrameChartLoadSummary", page), reports("TFrameLayoutFastReport", page),
        ticket("TFrameTicket", page), kiosk("TFrameUnattendedTouch2", page);
    for (const Case &c : cases) {
        for (const bool reachable : {true, false}) {
            SCOPED_TRACE(std::string(c.value) + (reachable ? ", connected" : ", not connected"));
            FakeDatabase *database = useFakeDatabase();
            // Set before the window exists; the connection is tried during show, too late for a
            // change after it.
            database->connectFails = !reachable;
            setSwitches({"--tile", c.value});
            auto form = makeForm();
            Ui::TileItem *tile = (*form).*c.tile;
            QStringList clicks;
            QObject::connect(tile, &Ui::TileItem::clicked, [&] {
                // Notes the mode at the moment of the click. For kiosk it has to be full screen
                // already, which a look at the action after the fact could not tell.
                clicks << (GetDMSystem()->ActionViewFullScreen->isChecked() ? "in full screen" : "in a window");
                // The screen opens on the lists the connect loads, as a click on the tile does.
                EXPECT_TRUE(database->calls.contains("lookup tables")) << "opened before the lists were loaded";
            });
            form->show();
            QCoreApplication::processEvents();
            EXPECT_EQ(tile->isDetailActive(), reachable) << "its page opens";
            // True in both rounds for different reasons: a tile whose page is open is disabled,
            // and so is one that needs a database and has none.
            EXPECT_FALSE(tile->isEnabled()) << "open, or waiting for the database";
            const QStringList expected{c.fullScreen ? "in full screen" : "in a window"};
            EXPECT_EQ(clicks, reachable ? expected : QStringList{});
            EXPECT_EQ(GetDMSystem()->ActionViewFullScreen->isChecked(), c.fullScreen) << "kiosk enters full screen first";
            // The window goes before the system module whose actions it uses; the next round then
            // makes both anew.
            form.reset();
            FreeDMSystem();
        }
    }
}

// "Charts" is not "charts". The clicks of all tiles are counted, so a value that opened some other
// tile would be noticed too.
TEST_F(FormMainTest, OtherTileSwitchValuesOpenNothing)
{
    useFakeDatabase();
    setSwitches({"--tile", "Charts"});
    auto form = makeForm();
    int clicks = 0;
    for (Ui::TileItem *tile : form->dxTileControl1->items())
        QObject::connect(tile, &Ui::TileItem::clicked, [&] { ++clicks; });
    form->show();
    EXPECT_EQ(clicks, 0) << "switch values are compared exactly";
}

// When the session ends nobody is there to answer, so neither the question nor the full screen
// refusal may hold the window back. The open page must be freed and the database released all the
// same.
TEST_F(FormMainTest, TheEndOfTheSessionClosesWithoutAskingEvenInFullScreenAndLeavesTheOpenPage)
{
    FakeDatabase *database = useFakeDatabase();
    setSwitches({"--name", "north"});
    // Becomes null by itself when the page is deleted, which is how the test learns of it without
    // touching freed memory.
    QPointer<TFrameLayout> page;
    ScopedTileScreen settingsScreen("TFrameSettings", [&](QWidget *owner) {
        page = Ui::Create<TFrameLayout>(owner, QStringLiteral("FrameSettings"));
        return page.data();
    });
    auto form = makeForm();
    Ui::TileItem *settings = form->dxTileControl1ItemSettings;
    form->show();
    QCoreApplication::processEvents();
    settings->click();
    form->ActionViewFullScreen->trigger();
    ASSERT_TRUE(page);

    // Would answer No, so a question asked by mistake would leave the window open and fail the
    // next check.
    DialogAnswerer answer(Ui::mbNo);
    form->EndSession();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(answer.texts().isEmpty());
    EXPECT_EQ(DMAlertWindowHelpers->dxAlertWindowManager1->count(), 0) << "no full-screen refusal";
    EXPECT_TRUE(page.isNull()) << "the open page is freed before the window closes";
    EXPECT_EQ(database->calls.mid(database->calls.size() - 2), (QStringList{"disconnect", "free"})) << "it logs out";
    // Destroying the window after the end of the session still has to leave both settings files
    // behind.
    form.reset();
    EXPECT_TRUE(QFile::exists(settingsFolder + "/FormMain_north_settings.ini"));
    EXPECT_TRUE(QFile::exists(settingsFolder + "/TFormMain.dxTileControl1_settings.ini"));
}

// The session can end while a question is open, with its caller waiting further down the stack.
// The question is cancelled first, the caller runs to its end, and only then does the window
// close.
TEST_F(FormMainTest, TheEndOfTheSessionCancelsAnOpenQuestionAndClosesAfterItsCallerCarriedOn)
{
    FakeDatabase *database = useFakeDatabase();
    auto form = makeForm();
    form->show();
    QCoreApplication::processEvents();
    int answer = Ui::mrNone;
    bool windowOpenAfterTheQuestion = false;
    // MessageDlg returns only when it is answered, so it is asked from a timer. The second timer
    // then fires while the question is open and calls EndSession from within its event loop.
    QTimer::singleShot(0, [&] {
        answer = Ui::MessageDlg("Print the ticket again?", Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo);
        // Read directly after the question returns: still visible means that the window was not
        // closed while this code was waiting.
        windowOpenAfterTheQuestion = form->isVisible();
    });
    QTimer::singleShot(30, [&] { form->EndSession(); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 5000));
    // The question has only Yes and No; being cancelled it yields No, the same as closing the
    // dialog.
    EXPECT_EQ(answer, Ui::mrNo) << "cancelled as if closed";
    EXPECT_TRUE(windowOpenAfterTheQuestion) << "nothing is freed under the question's caller";
    EXPECT_EQ(database->calls.last(), "free");
}

// With connectFails only the connecting message arrives and nothing follows it, so the window must
// find out by itself that the attempt is over.
TEST_F(FormMainTest, AFailedConnectSaysNotConnectedAndLogInTriesAgain)
{
    FakeDatabase *database = useFakeDatabase();
    database->connectFails = true;
    auto form = makeForm();
    form->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(connectionText(*form), "Not connected") << "not \"Connecting\" for ever";
    EXPECT_FALSE(form->dxTileControl1ItemTicket->isEnabled());
    // Has to be enabled, or the trigger below would do nothing and the second attempt would never
    // take place.
    ASSERT_TRUE(form->FileDataSourceLogIn->isEnabled());

    database->connectFails = false;
    form->FileDataSourceLogIn->trigger();
    QCoreApplication::processEvents();
    // One attempt from the first show and one from the action: a failure is neither repeated by
    // itself nor does it stand in the way of another try.
    EXPECT_EQ(database->calls.count("connect"), 2);
    EXPECT_EQ(connectionText(*form), "SQLite: Vendrel.sqlite");
}

// Here the module cannot even be made and CreateModule throws. The message must reach the user in
// a box, and the error must not keep the locked start from ending.
TEST_F(FormMainTest, AFailedLogInIsShownAndALockedDownStartStillEnds)
{
    useFakeDatabase()->createFails = true;
    setSwitches({"--home", "disabled"});
    auto form = makeForm();
    DialogAnswerer errorBox(Ui::mbOK);
    form->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(errorBox.texts(), QStringList{"The data source cannot be read."});
    EXPECT_FALSE(form->isVisible()) << "home disabled and no database: the program ends";
}

// A feature screen as the tiles open them.
class FrameReport : public TFrameLayout {
public:
    explicit FrameReport(QWidget *owner) : TFrameLayout(owner, "FrameReport") {}
};

TEST_F(FormMainTest, AnOpenPageBindsTheZoomItemsAndLeavingItRestoresTheStartScreen)
{
    QPointer<TFrameLayout> page;
    ScopedTileScreen summary("TFrameGridLoadSummary", [&](QWidget *owner) {
        page = Ui::Create<FrameReport>(owner);
        return page.data();
    });
    // Connected before the window is built, so the tile can be clicked right after show without
    // waiting for the connect message.
    useFakeDatabase()->connected = true;
    auto form = makeForm();
    Ui::TileItem *reports = form->dxTileControl1ItemReports;
    form->show();
    reports->click();
    ASSERT_EQ(form->dxTileControl1->activeDetailItem(), reports);
    EXPECT_EQ(form->windowTitle(), "Reports - Vendrel");
    // The navigation item takes over the page's own action, so it works on that page. Once the
    // page is freed it must hold no action at all, as checked after Home.
    EXPECT_EQ(form->dxNavBar1ItemViewZoomIn->action(), page->ActionZoomIn);
    EXPECT_TRUE(form->dxNavBar1ItemViewZoomIn->isVisible());
    EXPECT_FALSE(form->dxTileControl1ActionBarItemTilesRestore->isVisible());

    form->ActionHome->trigger();
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);
    EXPECT_TRUE(page.isNull()) << "leaving the page frees it";
    // The tile is disabled while its page is open and has to come back, or the page could be
    // opened only once.
    EXPECT_TRUE(reports->isEnabled());
    EXPECT_EQ(form->windowTitle(), "Vendrel");
    EXPECT_EQ(form->dxNavBar1ItemViewZoomIn->action(), nullptr);
    EXPECT_FALSE(form->dxNavBar1ItemViewZoomIn->isVisible());
    EXPECT_TRUE(form->dxNavBar1ItemHome->isVisible()) << "Home shows again after the File group reset hid it";
    EXPECT_EQ(form->dxNavBar1ItemHome->action(), form->ActionHome);
    EXPECT_EQ(form->dxNavBar1->activeGroup(), form->dxNavBar1GroupTop);
    EXPECT_TRUE(form->dxTileControl1ActionBarItemTilesRestore->isVisible());
    EXPECT_EQ(form->dxTileControl1->titleText(), "Vendrel 3.2");
}

// The page's back arrow leaves as Home does: the start screen keeps its heading, and its tiles
// their size and place, however often a page is opened and left.
TEST_F(FormMainTest, LeavingAPageByItsBackArrowKeepsTheHeadingAndTheTilesInPlace)
{
    QPointer<TFrameLayout> page;
    ScopedTileScreen summary("TFrameGridLoadSummary", [&](QWidget *owner) {
        page = Ui::Create<FrameReport>(owner);
        return page.data();
    });
    useFakeDatabase()->connected = true;
    auto form = makeForm();
    // A fixed size, so that the place measured before opening a page can be compared with the one
    // after leaving it.
    form->resize(1366, 768);
    form->show();
    QCoreApplication::processEvents();
    Ui::TileItem *reports = form->dxTileControl1ItemReports;
    const QString heading = form->dxTileControl1->titleText();
    // Mapped into the window's coordinates, so a shift of the whole tile area counts too and not
    // only one inside its group.
    const QRect before(reports->mapTo(form.get(), QPoint(0, 0)), reports->size());
    ASSERT_FALSE(heading.isEmpty());
    // A second round catches a shift that shows only when a page is opened again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        reports->click();
        ASSERT_EQ(form->dxTileControl1->activeDetailItem(), reports);
        // Looked up anew in each round, so no pointer from the previous page is used.
        auto *back = form->dxTileControl1->findChild<QToolButton *>(QStringLiteral("BackButton"));
        ASSERT_NE(back, nullptr);
        back->click();
        QCoreApplication::processEvents();
        ASSERT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);
        EXPECT_EQ(form->dxTileControl1->titleText(), heading);
        EXPECT_EQ(QRect(reports->mapTo(form.get(), QPoint(0, 0)), reports->size()), before);
    }
}

// Checks tiles of which some may be unusable without a database; Home clears them all the same.
TEST_F(FormMainTest, HomeUnchecksEveryCheckedTile)
{
    auto form = makeForm();
    for (Ui::TileItem *tile : {form->dxTileControl1ItemHelp, form->dxTileControl1ItemSettings, form->dxTileControl1ItemReports})
        tile->setChecked(true);
    form->ActionHome->trigger();
    EXPECT_TRUE(form->dxTileControl1->checkedItems().isEmpty());
}

TEST_F(FormMainTest, TheRemoteSupportTileAndTheGoogleSheetsItemStayHidden)
{
    auto form = makeForm();
    EXPECT_FALSE(form->dxTileControl1ItemTeamViewer->isTileVisible());
    EXPECT_FALSE(form->dxNavBar1ItemGoogleSheetsExport->isVisible());
    useFakeDatabase()->connected = true;
    // A connection makes other tiles usable, and working out the availability again must not bring
    // the hidden one back.
    form->RefreshTileAvailability();
    EXPECT_FALSE(form->dxTileControl1ItemTeamViewer->isTileVisible());
}

} // namespace

// A kiosk start (or the office's own Full Screen) ends in full screen: the next plain start opens
// where the window stood before, with its title bar.
TEST_F(FormMainTest, AWindowClosedInFullScreenReopensAsItWasBefore)
{
    for (const Qt::WindowState before : {Qt::WindowNoState, Qt::WindowMaximized}) {
        // Without this the second round would start from the file left by the first and not from a
        // first start.
        QFile::remove(settingsFolder + "/FormMain_settings.ini");
        {
            auto form = makeForm();
            form->setWindowState(Qt::WindowNoState);
            // Whole on the test's screen (800 x 600): a place larger is brought inside it.
            form->setGeometry(40, 30, 700, 500);
            // The bounds were given in the normal state before this, so a maximised window has
            // them to go back to as well. Full screen comes last, on top of either state.
            form->setWindowState(before);
            form->ActionViewFullScreen->trigger();
            ASSERT_TRUE(form->windowState() & Qt::WindowFullScreen);
        }
        const QString stored = Sys::IniFile::load(settingsFolder + "/FormMain_settings.ini").value("FormMain", "WindowState");
        // Full screen is not what is stored: the file must name another state, from which the next
        // window is opened.
        EXPECT_NE(stored.toStdString(), "FullScreen") << int(before);
        auto form = makeForm();
        EXPECT_EQ(form->windowState(), before);
        EXPECT_FALSE(form->windowFlags().testFlag(Qt::FramelessWindowHint)) << "the title bar is back";
        // NormalBounds gives the place the window has when it is not maximised, so the same
        // rectangle is expected in both rounds; the plain geometry would be the screen's in the
        // second.
        EXPECT_EQ(Ui::NormalBounds(form.get()), QRect(40, 30, 700, 500)) << int(before);
    }
}
