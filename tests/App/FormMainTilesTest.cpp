/*
 * Drives the main window's start screen through its tiles and checks what a click opens, what is
 * said when nothing opens, and what is left after leaving. A test usually registers a fake screen
 * under the class name a tile looks for, builds the form, clicks the tile, and goes back with
 * ActionHome. The settings store, the fake database and the registered screens are shared state
 * read by the form, so a change made after the form exists needs RefreshTileAvailability, or a
 * step that redraws the tiles itself, before a tile's enabled state is compared. Dialogs are
 * answered by a DialogAnswerer that has to exist before the click raising them.
 */
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QPointer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "App/FormMain.h"
#include "AppFixture.h"
#include "FakeMainFormDatabase.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ScopedTileScreen.h"
#include "support/Operator/CustomizeTreeWords.h"
#include "Cameras/Data/DMRVMedia.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Cameras/Screens/FrameSettingsRVMedia.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/DMAppSettings.h"
#include "Settings/Window/FrameSettings.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include <QFile>

// Stand-ins of the feature screens, of the classes the navigation bar binds by. Outside the
// global namespace, so that they never meet the real screens.
namespace FakeScreens {

// Stands for an editor page as far as the navigation bar is concerned: a frame whose child actions
// can be found by object name. What the bar can bind depends on the list given to the constructor.
class TFrameEditor : public QFrame {
    Q_OBJECT
public:
    // The default list serves pages that need New, Save and Zoom In; a derived fake passes its own
    // list, which replaces the default and does not add to it. The actions are children of the
    // frame, so they die with the page, which is what makes a binding left over from an earlier
    // page dangerous.
    explicit TFrameEditor(QWidget *owner, const QStringList &actions = {"ActionFileNew", "ActionFileSave", "ActionZoomIn"})
        : QFrame(owner)
    {
        for (const QString &name : actions) {
            auto *action = new QAction(name, this);
            // The object name is the key of the lookup in action(); the text given to the
            // constructor plays no part in it.
            action->setObjectName(name);
        }
    }
    // Gives null for an action the frame was not built with, so comparing a bar item with it
    // proves a binding only for names in the constructor's list.
    QAction *action(const char *name) const { return findChild<QAction *>(QLatin1String(name)); }
};

// Has Restore and Move but neither New, Save nor Zoom In, so a visible Restore item in the bar can
// be traced to this page.
class TFrameEditorTicket : public TFrameEditor {
    Q_OBJECT
public:
    explicit TFrameEditorTicket(QWidget *owner) : TFrameEditor(owner, {"ActionFileRestore", "ActionFileMove"}) {}
};

// Carries the same actions as the bulk ticket fake but is a class of its own, because the retail
// sales browser is registered and bound under a different class name.
class TFrameEditorTicketRetail : public TFrameEditor {
    Q_OBJECT
public:
    explicit TFrameEditorTicketRetail(QWidget *owner) : TFrameEditor(owner, {"ActionFileRestore", "ActionFileMove"}) {}
};

// Deliberately not derived from TFrameEditor: it offers a print action and none of the file
// actions, so it shows whether the bar drops what an editor page had bound.
class TFrameChartLoadSummary : public QFrame {
    Q_OBJECT
public:
    explicit TFrameChartLoadSummary(QWidget *owner) : QFrame(owner)
    {
        auto *print = new QAction("Print", this);
        print->setObjectName("ActionPrint");
    }
};

} // namespace FakeScreens

namespace {

// Gives each test a connected fake database and known weighing settings, with helpers to change
// the settings behind the form's back.
class FormMainTilesTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        auto fake = std::make_unique<FakeDatabase>();
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards. It
        // does not own the database; it lets a test flip connected while the form is using it.
        database = fake.get();
        database->connected = true;
        SetMainFormDatabase(std::move(fake));
        // The settings store outlives a test: each starts from the defaults.
        setWeighOut("WeighOutViewType", 1);
        // With this off the unattended tile opens a page inside the main window; tests of the
        // separate window switch it on themselves.
        setWeighOutBool("UnattendedNewWindow", false);
        setWeighOut("DetectVehiclePosition", 0);
    }

    // Builds the form against the screens registered so far. A test therefore creates its
    // ScopedTileScreen objects first, or calls RefreshTileAvailability again after adding one.
    // Declaring them first also means the form is destroyed before them.
    std::unique_ptr<TFormMain> makeForm()
    {
        std::unique_ptr<TFormMain> form(Ui::Create<TFormMain>());
        // The form is announced as the main form before the first refresh; ownership stays with
        // the returned pointer, which the test has to keep for as long as it uses the form.
        Ui::SetMainForm(form.get());
        form->RefreshTileAvailability();
        return form;
    }

    // Writes straight to the store and tells the form nothing. A later click picks up the new
    // industry by itself, but the look of the tiles follows only after a refresh or after leaving
    // the settings page.
    void setWeighOut(const QString &id, qint32 value)
    {
        TDMAppSettings store;
        store.WriteInteger("WeighOut", id, value);
    }

    void setWeighOutBool(const QString &id, bool value)
    {
        TDMAppSettings store;
        store.WriteBool("WeighOut", id, value);
    }

    FakeDatabase *database = nullptr;
};

// One click to try. The tile is a pointer to member, so the table can be written without a form. A
// null message stands for the longer bulk-or-retail text, and an empty one means that no dialog
// may appear.
struct IndustryCase {
    Ui::TileItem *TFormMain::*tile;
    int value;
    const char *message;
};

TEST_F(FormMainTilesTest, IndustryValuesWithoutAScreenSayWhyAndLeaveTheTileUsable)
{
    const QString notImplemented = "This Print Tickets mode has not been implemented.";
    const QString unsupported = "This Print Tickets mode is unsupported.";
    const QString bulkOrRetail = notImplemented + "\n\nPlease use either Bulk (single Ticket items) or Retail (multiple Ticket items) mode.";
    // The same value can give different answers on different tiles: 3 is the short text on the
    // ticket tile, the long text on the ticket browser and silence on the unattended tile. The
    // last row, value 1, relies on no bulk ticket screen being registered in this test.
    const IndustryCase cases[] = {
        {&TFormMain::dxTileControl1ItemTicket, 3, "This Print Tickets mode has not been implemented."},
        {&TFormMain::dxTileControl1ItemTicket, 4, "This Print Tickets mode has not been implemented."},
        {&TFormMain::dxTileControl1ItemTicket, 9, "This Print Tickets mode is unsupported."},
        {&TFormMain::dxTileControl1ItemTicket, 0, "This Print Tickets mode is unsupported."},
        {&TFormMain::dxTileControl1ItemEditorTickets, 3, nullptr},
        {&TFormMain::dxTileControl1ItemEditorTickets, 9, "This Print Tickets mode is unsupported."},
        {&TFormMain::dxTileControl1ItemUnattendedTouch2, 3, ""},
        {&TFormMain::dxTileControl1ItemTicket, 1, "Not available in this version"},
    };
    auto form = makeForm();
    for (const IndustryCase &c : cases) {
        SCOPED_TRACE(c.value);
        setWeighOut("WeighOutViewType", c.value);
        form->RefreshTileAvailability();
        Ui::TileItem *tile = (*form).*c.tile;
        // Null and empty must be told apart here: null becomes bulkOrRetail, while "" stays empty
        // and is turned into an empty list of expected dialogs below.
        const QString expected = c.message ? QString::fromUtf8(c.message) : bulkOrRetail;
        // An industry whose screen is not part of this version draws the tile as unavailable.
        const bool available = expected != "Not available in this version";
        EXPECT_EQ(tile->isEnabled(), available);
        // Created anew for each case, so texts() holds the dialogs of this click alone and an
        // extra message would fail the comparison.
        DialogAnswerer ok(Ui::mbOK);
        tile->click();
        EXPECT_EQ(ok.texts(), expected.isEmpty() ? QStringList() : QStringList{expected});
        // Checked again after the click, because a click that opens nothing must leave the tile as
        // it was: usable for the unimplemented modes, unavailable for the missing screen.
        EXPECT_EQ(tile->isEnabled(), available);
        EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);
    }
}

TEST_F(FormMainTilesTest, IndustryTilesFollowTheScreensOfTheIndustryChosenInSettings)
{
    // The compact screen belongs to view type 6. SetUp starts at type 1, for which nothing is
    // registered here, so the three industry tiles begin disabled and only the change of industry
    // can enable one.
    ScopedTileScreen compact("TFrameTicketCompact", [](QWidget *owner) { return new QWidget(owner); });
    ScopedTileScreen settings("TFrameSettings", [](QWidget *owner) { return new QWidget(owner); });
    auto form = makeForm();
    form->show();
    for (Ui::TileItem *tile : {form->dxTileControl1ItemTicket, form->dxTileControl1ItemUnattendedTouch2, form->dxTileControl1ItemEditorTickets}) {
        EXPECT_FALSE(tile->isEnabled()) << tile->objectName().toStdString() << ": no bulk screen here";
        EXPECT_EQ(tile->toolTip(), "Not available in this version");
    }

    // The industry is chosen on the settings page; leaving it redraws the tiles.
    form->dxTileControl1ItemSettings->click();
    // No RefreshTileAvailability follows this write on purpose: the ticket tile can become enabled
    // only if leaving the settings page through ActionHome redraws the tiles.
    setWeighOut("WeighOutViewType", 6);
    form->ActionHome->trigger();
    EXPECT_TRUE(form->dxTileControl1ItemTicket->isEnabled());
    EXPECT_EQ(form->dxTileControl1ItemTicket->toolTip(), "");
    form->dxTileControl1ItemTicket->click();
    EXPECT_TRUE(form->dxTileControl1ItemTicket->isDetailActive());
}

TEST_F(FormMainTilesTest, GettingStartedOpensTheWizardOfTheFirstStart)
{
    auto form = makeForm();
    form->show();
    // Taken after show(), so a wizard started by the first showing is not counted as the work of
    // the click.
    const int atFirstShow = firstRunWizards;
    Ui::TileItem *tile = form->dxTileControl1ItemGettingStarted;
    ASSERT_TRUE(tile->isEnabled()) << "no document is needed";
    tile->click();
    EXPECT_EQ(firstRunWizards, atFirstShow + 1);
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);
    EXPECT_TRUE(tile->isEnabled());
}

TEST_F(FormMainTilesTest, LeavingFreesThePageAndTheModuleRefreshesLookupsAndEnablesTheTile)
{
    QStringList journal;
    // These pointers turn null when their objects are destroyed, which lets the callbacks and the
    // checks see what is still alive at each step.
    QPointer<QObject> module;
    QPointer<QWidget> page;
    TTileScreen taxes;
    // The hooks write to one journal, so a single comparison at the end proves both that they ran
    // and in which order. They capture locals by reference and are valid only within this test.
    taxes.createDataModule = [&](TTileScreenContext &) {
        module = new QObject;
        journal << "module";
        return module.data();
    };
    taxes.create = [&](TTileScreenContext &c) {
        EXPECT_EQ(c.dataModule, module.data());
        page = new FakeScreens::TFrameEditor(c.mainWindow);
        journal << "frame";
        return page.data();
    };
    taxes.afterShow = [&](QWidget *shown, TTileScreenContext &) { journal << (shown->isVisible() ? "shown" : "hidden"); };
    taxes.beforeFree = [&](QWidget *, TTileScreenContext &) { journal << "before free"; };
    taxes.refreshLookups = [&](TTileScreenContext &c) {
        // Tells the moment of the refresh by what still exists. For the tax page the frame is
        // already gone and the module is not, giving "refresh with the module"; with both gone it
        // gives "refresh after both".
        journal << (page ? "refresh with the frame alive" : module ? "refresh with the module" : "refresh after both");
        EXPECT_EQ(c.dataModule, module.data());
    };
    ScopedTileScreen registered("TFrameEditorTaxRate", taxes);
    auto form = makeForm();
    form->show();
    Ui::TileItem *tile = form->dxTileControl1ItemEditorTaxRate;
    ASSERT_TRUE(tile->isEnabled());

    tile->click();
    ASSERT_EQ(form->dxTileControl1->activeDetailItem(), tile);
    EXPECT_FALSE(tile->isEnabled()) << "an open page's tile cannot be clicked again";
    // While the page is open the form hands out its data module; after leaving it must return null
    // and not a pointer to the freed object.
    EXPECT_EQ(form->EditorDataModule(), module.data());
    EXPECT_EQ(form->windowTitle(), "Taxes - Vendrel");

    form->ActionHome->trigger();
    EXPECT_TRUE(page.isNull());
    EXPECT_TRUE(module.isNull());
    EXPECT_EQ(form->EditorDataModule(), nullptr);
    EXPECT_TRUE(tile->isEnabled());
    // Refreshing comes after the frame is freed but while the module lives, so the hook can still
    // use the module. The hook before freeing is the last one to get the page itself.
    EXPECT_EQ(journal, (QStringList{"module", "frame", "shown", "before free", "refresh with the module"}));

    journal.clear();
    // The copied hooks still refer to the same journal and pointers, so only the flag differs
    // between the two runs.
    TTileScreen tables = taxes;
    tables.refreshAfterFreeingModule = true;
    ScopedTileScreen ticketTables("TFrameEditorTicketNumber", tables);
    // Needed because this screen was registered after the form was built; its tile would otherwise
    // still be drawn as unavailable.
    form->RefreshTileAvailability();
    form->dxTileControl1ItemEditorTicketNumber->click();
    form->ActionHome->trigger();
    EXPECT_EQ(journal.last(), "refresh after both");
}

TEST_F(FormMainTilesTest, ASetUpErrorOpensNoPageAndFreesTheModule)
{
    QPointer<QObject> module;
    TTileScreen failing;
    // The module is made successfully first, so the failure of create comes at a point where
    // something already exists that has to be freed.
    failing.createDataModule = [&](TTileScreenContext &) { return (module = new QObject).data(); };
    // The return type has to be spelled out: the body only throws, so it would be deduced as void
    // and would not fit a hook that returns a widget.
    failing.create = [](TTileScreenContext &) -> QWidget * { throw VdError("Table vndrel30_zone is missing."); };
    ScopedTileScreen registered("TFrameEditorZone", failing);
    auto form = makeForm();
    DialogAnswerer ok(Ui::mbOK);
    form->dxTileControl1ItemEditorZone->click();
    EXPECT_EQ(ok.texts(), QStringList{"Table vndrel30_zone is missing."});
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);
    EXPECT_TRUE(module.isNull());
}

TEST_F(FormMainTilesTest, ATileWithoutItsScreenSaysSoWhenClicked)
{
    auto form = makeForm();
    Ui::TileItem *tile = form->dxTileControl1ItemEditorCustomer;
    EXPECT_FALSE(tile->isEnabled());
    EXPECT_EQ(tile->toolTip(), "Not available in this version");
    DialogAnswerer ok(Ui::mbOK);
    // A tile drawn as unavailable still reacts to a click, and the dialog repeats the reason its
    // tooltip gives.
    tile->click();
    EXPECT_EQ(ok.texts(), QStringList{"Not available in this version"});
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);
}

TEST_F(FormMainTilesTest, LeavingUsesTheIndustryValueTakenAtTheClick)
{
    // Starts at a value no industry here uses, so the final check also fails if the hook before
    // freeing was never called.
    int leftWith = -1;
    TTileScreen compact;
    compact.create = [](TTileScreenContext &c) { return new QWidget(c.mainWindow); };
    compact.beforeFree = [&](QWidget *, TTileScreenContext &c) { leftWith = c.weighOutViewType; };
    ScopedTileScreen registered("TFrameTicketCompact", compact);
    auto form = makeForm();
    setWeighOut("WeighOutViewType", 6);
    form->RefreshTileAvailability();
    form->dxTileControl1ItemTicket->click();
    ASSERT_TRUE(form->dxTileControl1ItemTicket->isDetailActive());
    // The store says 1 when the page is left, yet the page was opened with 6. The context has to
    // keep the value of the click, or the clean-up would run for an industry whose page is not the
    // open one.
    setWeighOut("WeighOutViewType", 1);
    form->ActionHome->trigger();
    EXPECT_EQ(leftWith, 6);
}

TEST_F(FormMainTilesTest, TheTerminalInAWindowOfItsOwnIsShownAgainAndNeverDisablesTheTile)
{
    int made = 0;
    ScopedTileScreen window("TFormUnattended", [&](QWidget *owner) {
        ++made;
        // The Qt::Window flag makes this a top-level window although it has the main window as
        // parent, so the parent still owns it.
        auto *form = new QWidget(owner, Qt::Window);
        return form;
    });
    auto form = makeForm();
    setWeighOutBool("UnattendedNewWindow", true);
    form->RefreshTileAvailability();
    Ui::TileItem *tile = form->dxTileControl1ItemUnattendedTouch2;
    tile->click();
    // The second click must bring back the existing window. The counter would reach 2 if it were
    // created again.
    tile->click();
    EXPECT_EQ(made, 1);
    ASSERT_NE(form->UnattendedWindow(), nullptr);
    EXPECT_TRUE(form->UnattendedWindow()->isVisible());
    EXPECT_EQ(form->UnattendedWindow()->windowTitle(), "Unattended Kiosk");
    EXPECT_TRUE(tile->isEnabled());
    // The terminal is not a page of the tile control, so no tile becomes active, and the tile is
    // not disabled as it would be by an open page.
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);
}

// The terminal's own window closes with the main window, at the end of the session as when the
// operator says Yes; a No keeps both. Left open, it kept the program running (the session's end
// did not end it) over a database already logged out.
TEST_F(FormMainTilesTest, TheTerminalsOwnWindowClosesWithTheMainWindow)
{
    ScopedTileScreen window("TFormUnattended", [](QWidget *owner) { return new QWidget(owner, Qt::Window); });
    setWeighOutBool("UnattendedNewWindow", true);
    // The dialog answerers live inside the closing functions, so each exists just for the question
    // asked by its own close().
    const struct {
        const char *how;
        std::function<void(TFormMain &)> close;
        bool closes;
    } cases[] = {
        {"end of the session", [](TFormMain &form) { form.EndSession(); }, true},
        {"Yes to exit", [](TFormMain &form) { DialogAnswerer yes(Ui::mbYes); form.close(); }, true},
        {"No to exit", [](TFormMain &form) { DialogAnswerer no(Ui::mbNo); form.close(); }, false},
    };
    for (const auto &c : cases) {
        // Each case is a program of its own: the one before may have ended its session.
        Ui::SetTerminating(false);
        // Made anew for each case, since the first two cases close the form for good and the third
        // leaves it open.
        auto form = makeForm();
        form->show();
        form->RefreshTileAvailability();
        form->dxTileControl1ItemUnattendedTouch2->click();
        ASSERT_NE(form->UnattendedWindow(), nullptr) << c.how;
        ASSERT_TRUE(form->UnattendedWindow()->isVisible()) << c.how;
        c.close(*form);
        EXPECT_EQ(form->isVisible(), !c.closes) << c.how;
        // The terminal is asked for its visibility after the closing, so it has to be hidden by
        // then and not deleted. In the No case closes is false, and both windows are expected to
        // be visible still.
        EXPECT_EQ(form->UnattendedWindow()->isVisible(), !c.closes) << c.how;
    }
}

TEST_F(FormMainTilesTest, TheKioskSwitchEntersFullScreenBeforeTheTerminalIsMade)
{
    // Recorded inside the factory, because a check after opening could not tell whether full
    // screen came before or after the terminal was made. It stays false if the factory never runs.
    bool fullScreenAtCreation = false;
    ScopedTileScreen kiosk("TFrameUnattendedTouch2", [&](QWidget *owner) {
        // Both the action's check mark and the real state of the window are required, so a checked
        // action over a normal window does not pass.
        fullScreenAtCreation = GetDMSystem()->ActionViewFullScreen->isChecked() && owner->isFullScreen();
        return new QWidget(owner);
    });
    // Set before the form is built and shown, because the switch is acted on during start-up.
    setSwitches({"--tile", "kiosk"});
    auto form = makeForm();
    form->show();
    QCoreApplication::processEvents(); // the connect's messages, then the switch's tile
    EXPECT_TRUE(form->dxTileControl1ItemUnattendedTouch2->isDetailActive());
    EXPECT_TRUE(fullScreenAtCreation);
}

TEST_F(FormMainTilesTest, BindingsOfAnEarlierPageNeverSurvive)
{
    // Lets the test compare the bar's bindings with the actions of this very frame while it is
    // open.
    QPointer<FakeScreens::TFrameEditor> truck;
    ScopedTileScreen trucks("TFrameEditorTruck", [&](QWidget *owner) { return (truck = new FakeScreens::TFrameEditor(owner)).data(); });
    ScopedTileScreen charts("TFrameChartLoadSummary", [](QWidget *owner) { return new FakeScreens::TFrameChartLoadSummary(owner); });
    auto form = makeForm();
    form->show();
    form->dxTileControl1ItemEditorTruck->click();
    ASSERT_TRUE(truck);
    EXPECT_EQ(form->dxNavBar1ItemFileNew->action(), truck->action("ActionFileNew"));
    EXPECT_EQ(form->dxNavBar1ItemViewZoomIn->action(), truck->action("ActionZoomIn"));
    EXPECT_EQ(form->dxNavBar1->activeGroup(), form->dxNavBar1GroupFile);
    form->ActionHome->trigger();

    // The chart has none of the editor's actions. Items must be hidden or unbound, since the truck
    // page's actions were destroyed together with its frame.
    form->dxTileControl1ItemGraphs->click();
    EXPECT_FALSE(form->dxNavBar1ItemFileNew->isVisible());
    EXPECT_FALSE(form->dxNavBar1ItemFileSave->isVisible());
    EXPECT_EQ(form->dxNavBar1ItemViewZoomIn->action(), nullptr);
    ASSERT_NE(form->dxNavBar1ItemFilePrint->action(), nullptr);
    EXPECT_EQ(form->dxNavBar1ItemFilePrint->action()->objectName(), "ActionPrint");
    form->ActionHome->trigger();
    // These items do not depend on a page, so clearing the bindings of the chart must not take
    // them away on the start screen.
    for (Ui::NavBarItem *item : {form->dxNavBar1ItemHome, form->dxNavBar1ItemAppearance, form->dxNavBar1ItemFileSettings,
                                 form->dxNavBar1ItemFileExit})
        EXPECT_TRUE(item->isVisible()) << item->objectName().toStdString();
}

// The navigation bar names each icon it shows, and Exit is at the same place of the window on
// the start screen and on every page (an editor's File links, a chart's print links).
TEST_F(FormMainTilesTest, TheNavigationBarNamesItsIconsAndKeepsExitInOnePlace)
{
    ScopedTileScreen trucks("TFrameEditorTruck", [](QWidget *owner) { return new FakeScreens::TFrameEditor(owner); });
    ScopedTileScreen charts("TFrameChartLoadSummary", [](QWidget *owner) { return new FakeScreens::TFrameChartLoadSummary(owner); });
    auto form = makeForm();
    form->show();
    QApplication::processEvents();
    // The button is found by the name of the bar joined to the name of the item; renaming either
    // one breaks this lookup.
    auto *exitButton = form->dxNavBar1->findChild<QToolButton *>(QStringLiteral("dxNavBar1_dxNavBar1ItemFileExit"));
    ASSERT_NE(exitButton, nullptr);
    // Gives the place in window coordinates, after pending events so that a layout change has
    // taken effect. A hidden button yields (-1, -1), which cannot be mistaken for its place on the
    // start screen because that value is ruled out first.
    const auto exitPlace = [&] {
        QApplication::processEvents();
        return exitButton->isVisible() ? exitButton->mapTo(form.get(), QPoint(0, 0)) : QPoint(-1, -1);
    };
    // Every button the bar shows carries a name a user reads, and none shows only an icon.
    const auto unnamed = [&] {
        QStringList found;
        for (const QToolButton *button : form->dxNavBar1->findChildren<QToolButton *>()) {
            if (!button->isVisible() || button->objectName() == QLatin1String("HamburgerButton"))
                continue;
            // A button fails on either count: text made of spaces alone, or a style that shows
            // just the icon even though a text is set.
            if (button->text().trimmed().isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly)
                found << button->objectName();
        }
        return found;
    };
    const QPoint home = exitPlace();
    ASSERT_NE(home, QPoint(-1, -1)) << "Exit is shown on the start screen";
    EXPECT_TRUE(unnamed().isEmpty()) << unnamed().join(", ").toStdString();
    EXPECT_EQ(exitButton->text().toStdString(), "Exit") << "its name, without the menu's shortcut mark";
    // One editor and one chart are enough to cover the two kinds of links that could push Exit
    // down or up.
    for (Ui::TileItem *tile : {form->dxTileControl1ItemEditorTruck, form->dxTileControl1ItemGraphs}) {
        tile->click();
        EXPECT_EQ(exitPlace(), home) << tile->objectName().toStdString();
        EXPECT_TRUE(unnamed().isEmpty()) << tile->objectName().toStdString() << ": " << unnamed().join(", ").toStdString();
        form->ActionHome->trigger();
    }
    CustomizeTreeWords::keepScreenshot(QStringLiteral("navigation-bar-home.png"));
    EXPECT_EQ(exitPlace(), home);
}

TEST_F(FormMainTilesTest, TheTicketBrowserShowsRestoreAndMoveWithTheirOwnIcons)
{
    QPointer<FakeScreens::TFrameEditorTicket> editor;
    ScopedTileScreen tickets("TFrameEditorTicket", [&](QWidget *owner) { return (editor = new FakeScreens::TFrameEditorTicket(owner)).data(); });
    auto form = makeForm();
    form->show();
    // Written after the form was built and without a refresh: the browser tile reads the industry
    // when it is clicked, so type 1 leads to the bulk ticket browser.
    setWeighOut("WeighOutViewType", 1);
    form->dxTileControl1ItemEditorTickets->click();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(form->dxNavBar1ItemFileRestore->isVisible());
    // The images are looked up on the page's own actions, so Restore and Move must each carry
    // their own index and not share one.
    EXPECT_EQ(Ui::ActionList::imageIndexOf(editor->action("ActionFileRestore")), 78);
    EXPECT_EQ(Ui::ActionList::imageIndexOf(editor->action("ActionFileMove")), 77);
    form->ActionHome->trigger();
    EXPECT_FALSE(form->dxNavBar1ItemFileRestore->isVisible());

    setWeighOut("WeighOutViewType", 2);
    // Takes whatever dialog this click raises, so the test is not held up by it; only the absence
    // of Restore matters here.
    DialogAnswerer ok(Ui::mbOK);
    form->dxTileControl1ItemEditorTickets->click();
    EXPECT_FALSE(form->dxNavBar1ItemFileRestore->isVisible()) << "no Restore or Move for agricultural tickets";
}

TEST_F(FormMainTilesTest, RetailSitesBrowseTheirSalesWithRestoreAndMove)
{
    QPointer<FakeScreens::TFrameEditorTicketRetail> editor;
    ScopedTileScreen sales("TFrameEditorTicketRetail",
                           [&](QWidget *owner) { return (editor = new FakeScreens::TFrameEditorTicketRetail(owner)).data(); });
    // View type 5 leads the browser tile to the retail class, which is the only browser registered
    // here. A click that still looked for the bulk one would leave editor null.
    setWeighOut("WeighOutViewType", 5);
    auto form = makeForm();
    form->show();
    DialogAnswerer ok(Ui::mbOK);
    form->dxTileControl1ItemEditorTickets->click();
    // Any dialog text is printed with the failure, since a refused opening would explain itself
    // there.
    ASSERT_TRUE(editor) << ok.texts().join('|').toStdString();
    EXPECT_TRUE(ok.texts().isEmpty()) << ok.texts().join('|').toStdString();
    EXPECT_TRUE(form->dxNavBar1ItemFileRestore->isVisible());
    EXPECT_TRUE(form->dxNavBar1ItemFileMove->isVisible());
    // Visibility alone would not show where the item leads, so the bindings are compared with the
    // actions of the open page.
    EXPECT_EQ(form->dxNavBar1ItemFileMove->action(), editor->action("ActionFileMove"));
    EXPECT_EQ(form->dxNavBar1ItemFileRestore->action(), editor->action("ActionFileRestore"));
    form->ActionHome->trigger();
}

TEST_F(FormMainTilesTest, VehiclePositionCheckInFullScreenKeepsTheWeighingPage)
{
    ScopedTileScreen ticket("TFrameTicket", [](QWidget *owner) { return new QWidget(owner); });
    auto form = makeForm();
    form->show();
    setWeighOut("WeighOutViewType", 1);
    setWeighOut("DetectVehiclePosition", 1);
    form->dxTileControl1ItemTicket->click();
    // The action toggles. With the position check on, the first trigger enters full screen and
    // deactivateDetail refuses by returning false; the second one leaves full screen and the same
    // call succeeds.
    form->ActionViewFullScreen->trigger();
    EXPECT_FALSE(form->dxTileControl1->deactivateDetail());
    EXPECT_TRUE(form->dxTileControl1ItemTicket->isDetailActive());
    form->ActionViewFullScreen->trigger();
    EXPECT_TRUE(form->dxTileControl1->deactivateDetail());
}

// Every tile that opens a page, with the screen it opens on a bulk site.
struct PageTile {
    // A pointer to member, so the table below can exist at namespace scope before any form does.
    Ui::TileItem *TFormMain::*tile;
    const char *screenClass;
};

// The class names hold for the settings written by SetUp: with view type 6 the ticket tile would
// look for TFrameTicketCompact, and with the separate window on, the unattended tile would open no
// page. A new tile that opens a page needs a row here to be covered by the failure test.
const PageTile pageTiles[] = {
    {&TFormMain::dxTileControl1ItemTicket, "TFrameTicket"},
    {&TFormMain::dxTileControl1ItemUnattendedTouch2, "TFrameUnattendedTouch2"},
    {&TFormMain::dxTileControl1ItemReports, "TFrameGridLoadSummary"},
    {&TFormMain::dxTileControl1ItemGraphs, "TFrameChartLoadSummary"},
    {&TFormMain::dxTileControl1ItemInvoices, "TFrameEditorInvoice"},
    {&TFormMain::dxTileControl1ItemPostTickets, "TFrameLayoutPostTickets"},
    {&TFormMain::dxTileControl1ItemEditorCustomer, "TFrameEditorCustomer"},
    {&TFormMain::dxTileControl1ItemEditorTruck, "TFrameEditorTruck"},
    {&TFormMain::dxTileControl1ItemEditorMaterial, "TFrameEditorMaterial"},
    {&TFormMain::dxTileControl1ItemEditorZone, "TFrameEditorZone"},
    {&TFormMain::dxTileControl1ItemEditorOrder, "TFrameEditorOrder"},
    {&TFormMain::dxTileControl1ItemEditorTickets, "TFrameEditorTicket"},
    {&TFormMain::dxTileControl1ItemEditorDestination, "TFrameEditorDestination"},
    {&TFormMain::dxTileControl1ItemEditorSources, "TFrameEditorSource"},
    {&TFormMain::dxTileControl1ItemEditorCarrier, "TFrameEditorCarrier"},
    {&TFormMain::dxTileControl1ItemEditorVehicleType, "TFrameEditorVehicleType"},
    {&TFormMain::dxTileControl1ItemEditorPriceRule, "TFrameEditorPriceRule"},
    {&TFormMain::dxTileControl1ItemEditorTaxRate, "TFrameEditorTaxRate"},
    {&TFormMain::dxTileControl1ItemEditorMeasurementUnit, "TFrameEditorMeasurementUnit"},
    {&TFormMain::dxTileControl1ItemEditorCompany, "TFrameEditorCompany"},
    {&TFormMain::dxTileControl1ItemEditorTicketNumber, "TFrameEditorTicketNumber"},
    {&TFormMain::dxTileControl1ItemEditorTicketPrinter, "TFrameEditorTicketPrinter"},
    {&TFormMain::dxTileControl1ItemPDFViewer, "TFramePDFViewer"},
    {&TFormMain::dxTileControl1ItemFastReports, "TFrameLayoutFastReport"},
    {&TFormMain::dxTileControl1ItemSettings, "TFrameSettings"},
};

// A data module over a SQLite file of the test's, whose opening runs into what its database
// says: a table that is not there, or a log-in that the operator cancels.
QObject *openModuleOn(const QString &file, bool cancelledLogin)
{
    // Owns the connection and the query through Qt parentage. If an opening below throws, the
    // unique_ptr frees all of them; the caller takes over the module only at the release on the
    // last line.
    auto module = std::make_unique<QObject>();
    auto *connection = new Data::Connection(module.get());
    connection->setDriverName(QStringLiteral("SQLite"));
    connection->params().setValue(QStringLiteral("Database"), file);
    if (cancelledLogin) {
        connection->setLoginPrompt(true);
        // As the log-in window's Cancel.
        connection->setLoginHandler([](Data::Connection &, Data::ConnectionParams &) { Data::Abort(); });
    }
    // A cancelled log-in ends the function here, before a query is made. Otherwise the connection
    // opens and the failure comes from the query on the absent table.
    connection->open();
    auto *query = new Data::Query(module.get());
    query->setConnection(connection);
    query->setSql(QStringLiteral("SELECT zone_id FROM vndrel30_zone"));
    query->open();
    return module.release();
}

// However a tile's opening fails, the tile answers the next click: the screen's set-up raises,
// its database refuses, the log-in is cancelled, the screen declines to open. A failure of the
// page's steps after its showing is told over the page, whose leaving gives the tile back. A
// database that goes while the error is read leaves the tiles that need it disabled.
TEST_F(FormMainTilesTest, EveryTileAnswersAgainHoweverItsOpeningFails)
{
    const QString sqliteFile = folder.filePath("refusing.sqlite");
    // A refusal is told in the site's words, after the tile's name.
    const QString refused = " cannot be opened: the database lacks part of what this program keeps there.";
    // One way for an opening to go wrong. The fail function alters a single hook of a screen that
    // would otherwise open normally.
    struct Failure {
        const char *how;
        std::function<void(TTileScreen &)> fail;
        QString told;  // empty: the failure is silent (its cause told the user already)
        // True where the failure comes after the page was shown: the page then stays and the test
        // has to leave it before the tile can be enabled again.
        bool pageShows = false;
        // True where the database disconnects while the error dialog is up, so the tile's state
        // must be worked out afresh and not simply restored.
        bool databaseGoes = false;
    };
    const Failure failures[] = {
        {"the screen's set-up raises",
         [](TTileScreen &s) { s.create = [](TTileScreenContext &) -> QWidget * { throw VdError("The grid layout cannot be read."); }; },
         "The grid layout cannot be read."},
        {"its database refuses", [&](TTileScreen &s) { s.createDataModule = [&](TTileScreenContext &) { return openModuleOn(sqliteFile, false); }; },
         refused},
        {"the log-in is cancelled", [&](TTileScreen &s) { s.createDataModule = [&](TTileScreenContext &) { return openModuleOn(sqliteFile, true); }; },
         ""},
        {"the screen declines to open", [](TTileScreen &s) { s.create = [](TTileScreenContext &) -> QWidget * { return nullptr; }; }, ""},
        {"the page's first steps raise",
         [](TTileScreen &s) { s.afterShow = [](QWidget *, TTileScreenContext &) { throw VdError("That port is already in use."); }; },
         "That port is already in use.", true},
        {"the database goes while the error is read",
         [](TTileScreen &s) { s.create = [](TTileScreenContext &) -> QWidget * { throw VdError("The connection was lost."); }; },
         "The connection was lost.", false, true},
    };
    // One form serves all combinations, 25 tiles by 6 failures or 150 openings, so a tile left
    // disabled or a page left active by one run spoils the next.
    auto form = makeForm();
    form->show();
    for (const PageTile &pageTile : pageTiles) {
        Ui::TileItem *tile = (*form).*pageTile.tile;
        // The settings tile is the exception: it must remain usable without a database.
        const bool needsDatabase = tile != form->dxTileControl1ItemSettings;
        for (const Failure &failure : failures) {
            SCOPED_TRACE(std::string(pageTile.screenClass) + ": " + failure.how);
            TTileScreen screen;
            // The working factory is set first and the failure applied after it. In the other
            // order this line would overwrite the failures that replace create, and those screens
            // would open.
            screen.create = [](TTileScreenContext &c) { return new QWidget(c.mainWindow); };
            failure.fail(screen);
            ScopedTileScreen registered(QLatin1String(pageTile.screenClass), screen);
            // The previous run may have ended with the database gone. Connecting and refreshing
            // again makes the assertion below a true starting point for this failure.
            database->connected = true;
            form->RefreshTileAvailability();
            ASSERT_TRUE(tile->isEnabled());

            DialogAnswerer ok(Ui::mbOK);
            if (failure.databaseGoes) {
                // Runs while the click is still being handled, between the message and its answer,
                // so the refresh happens in the middle of the opening.
                ok.setBeforeAnswer([&] {
                    database->connected = false;
                    form->RefreshTileAvailability();
                });
            }
            tile->click();
            // The refusal is compared by its beginning, as more text may follow it, and it must
            // not show the internal table name. The other messages have to match exactly.
            if (failure.told == refused) {
                ASSERT_EQ(ok.texts().size(), 1) << ok.texts().join('|').toStdString();
                EXPECT_TRUE(ok.texts().first().startsWith(tile->text() + refused)) << ok.texts().first().toStdString();
                EXPECT_FALSE(ok.texts().first().contains(QLatin1String("vndrel30_"))) << ok.texts().first().toStdString();
            } else {
                EXPECT_EQ(ok.texts(), failure.told.isEmpty() ? QStringList() : QStringList{failure.told});
            }
            // Holds for each failure, including the page that stays open, because that screen has
            // no data module in the first place.
            EXPECT_EQ(form->EditorDataModule(), nullptr);
            if (failure.pageShows) {
                EXPECT_TRUE(tile->isDetailActive()) << "the page shows what did open";
                EXPECT_FALSE(tile->isEnabled());
                form->ActionHome->trigger();
            }
            EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);
            // Worked through for the lost database: the customer tile gives !(true && true),
            // disabled, while the settings tile gives !(true && false), enabled. For the other
            // failures the result is enabled for each tile.
            EXPECT_EQ(tile->isEnabled(), !(failure.databaseGoes && needsDatabase));
        }
    }
}

} // namespace

#include "FormMainTilesTest.moc"

// The side bar's file commands run the settings window's, which show while the Camera page is
// chosen and act on its cameras.
TEST_F(FormMainTilesTest, TheCameraSettingsPageTakesTheSideBarsFileCommands)
{
    // This test opens the real settings window, not a fake, because the side bar has to reach the
    // commands of its Camera page.
    QPointer<TFrameSettings> settings;
    ScopedTileScreen screen("TFrameSettings", [&](QWidget *owner) { return (settings = Ui::Create<TFrameSettings>(owner)).data(); });
    // Cameras are kept in this file between runs. It is removed before the window opens so that
    // the count of exactly one camera after New holds.
    QFile::remove(TDMFolderUtils().GetDataFolder() + QStringLiteral("/ip-camera-settings.sqlite"));
    auto form = makeForm();
    form->show();
    form->dxTileControl1ItemSettings->click();
    ASSERT_TRUE(settings);
    EXPECT_FALSE(form->dxNavBar1ItemFileNew->isVisible());
    // The file items were hidden just before, so their showing up afterwards is due to the choice
    // of this page within the settings window.
    settings->dxNavBar1ItemRVMedia->click();
    auto *page = settings->findChild<TFrameSettingsRVMedia *>();
    ASSERT_TRUE(page);
    for (Ui::NavBarItem *item : {form->dxNavBar1ItemFileNew, form->dxNavBar1ItemFileSave, form->dxNavBar1ItemFileCancel, form->dxNavBar1ItemFileDelete})
        EXPECT_TRUE(item->isVisible()) << item->objectName().toStdString();
    // Save and Cancel have something to do only while a camera's row is edited.
    const auto offered = [&] { return QStringLiteral("Save %1, Cancel %2").arg(form->dxNavBar1ItemFileSave->isEnabled()).arg(form->dxNavBar1ItemFileCancel->isEnabled()).toStdString(); };
    EXPECT_EQ(offered(), "Save 0, Cancel 0") << "nothing edited";
    form->dxNavBar1ItemFileNew->click();
    EXPECT_EQ(page->CameraFrame()->Views.size(), 1u) << "a new camera is stored and shown";
    EXPECT_EQ(offered(), "Save 0, Cancel 0") << "the new camera is stored at once";
    Data::Dataset *cameras = page->CameraFrame()->CameraModule->QueryIPCameraGeneral;
    // The edit is started on the dataset itself, not through a control, so Save and Cancel must
    // follow the dataset's state to become enabled.
    cameras->edit();
    EXPECT_EQ(offered(), "Save 1, Cancel 1") << "a camera being edited";
    // Goes through the side bar's item, and the check on the dataset proves that the command
    // reached the camera's row and did not merely change the buttons.
    form->dxNavBar1ItemFileCancel->click();
    EXPECT_FALSE(cameras->isEditing());
    EXPECT_EQ(offered(), "Save 0, Cancel 0") << "the edit dropped";
    // Moving to another settings page must withdraw the file commands even though the settings
    // tile is still the open one.
    settings->dxNavBar1ItemSignaturePad->click();
    EXPECT_FALSE(form->dxNavBar1ItemFileNew->isVisible());
    form->ActionHome->trigger();
}
