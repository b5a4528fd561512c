/*
 * Runs a live skin controller against its ini file and the GTK_THEME variable, and checks what it
 * stores, what it restores, whom it tells of a change and when it follows the desktop. The
 * controller takes its starting look from the stored file or, without one, from the desktop theme,
 * so the fixture clears both around each test. Registered windows hear of a change through posted
 * messages and registered actions run within the call, so tests deliver the queue themselves
 * before they read the shared journal. The last test needs no fixture: it puts a skin in force
 * directly and reads it through the colour and element helpers.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <functional>

#include "AppFixture.h"
#include "Helper/Services/DMSkinController.h"
#include "Helper/Ui/SkinHelpers.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Platform/Ui/Core/SkinController.h"
#include "Platform/Ui/Core/Skins.h"

namespace {

using SkinMessages::WM_SKIN_CHANGED;

// A window that records the skin-change messages it receives into a shared journal.
class Receiver : public QObject {
public:
    Receiver(const QString &name, QStringList &journal) : m_journal(journal)
    {
        // The handler copies the name: the constructor's argument may be a temporary, gone before
        // the first message arrives.
        Sys::InstallMessageMap(this, [this, name](Sys::WindowMessage &message) {
            if (message.msg == WM_SKIN_CHANGED)
                m_journal << "window " + name;
        });
    }

private:
    // Held by reference, so the list must outlive the receiver; receivers that share one list show
    // the order among them.
    QStringList &m_journal;
};

class SkinControllerTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The environment belongs to the process, so a theme set by one test would otherwise reach
        // the next.
        qunsetenv("GTK_THEME");
        QFile::remove(skinFile());
    }
    void TearDown() override
    {
        qunsetenv("GTK_THEME");
        QFile::remove(skinFile());
        AppFixture::TearDown();
    }
    // Built on the default settings folder, not on GetSettingsFolder(), which names another place
    // under this fixture.
    QString skinFile() const { return QDir(TDMFolderUtils().GetDefaultSettingsFolder()).filePath("skin_controller.ini"); }
    // A null receiver means every object's queue, but only window messages are sent; other posted
    // events stay queued.
    void deliverPosted() { QCoreApplication::sendPostedEvents(nullptr, Sys::WindowMessageEvent::eventType()); }
};

TEST_F(SkinControllerTest, IniLandsInTheDataFoldersSettingsFolderDespiteTheSwitch)
{
    // If the two folders were the same, the checks below could not tell which one the controller
    // writes to.
    ASSERT_NE(QDir::cleanPath(TDMFolderUtils().GetSettingsFolder()), QDir::cleanPath(TDMFolderUtils().GetDefaultSettingsFolder()));
    {
        // The inner scope ends this controller before the file is read, so the keys compared are
        // those left after a complete run.
        TDMSkinController controller;
        EXPECT_EQ(controller.StorageFileName(), skinFile());
        controller.SetSkinName("Office2019Colorful");
        controller.SetSkinPaletteName("Green");
    }
    EXPECT_FALSE(QFile::exists(QDir(settingsFolder).filePath("skin_controller.ini")));
    const Sys::IniFile ini = Sys::IniFile::load(skinFile());
    ASSERT_TRUE(ini.hasSection("dxSkinController1"));
    QStringList keys = ini.keys("dxSkinController1");
    // Sorted because the set of keys matters here, not their order in the file.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"FormCorners", "NativeStyle", "ScrollbarMode", "SkinName", "SkinPaletteName", "TouchMode",
                                 "UseSkins", "UseSkinsInPopupMenus"}));
    EXPECT_EQ(ini.value("dxSkinController1", "SkinName"), "Office2019Colorful");
    EXPECT_EQ(ini.value("dxSkinController1", "SkinPaletteName"), "Green");

    // No setter is called on this second controller, so the names it reports can only come from
    // the file.
    TDMSkinController restored;
    EXPECT_EQ(restored.GetSkinName(), "Office2019Colorful");
    EXPECT_EQ(restored.GetSkinPaletteName(), "Green");
    EXPECT_TRUE(restored.GetSkinPaletteNames().isEmpty()) << "no palette list until a skin is chosen";
}

TEST_F(SkinControllerTest, FirstRunFollowsTheDesktopTheme)
{
    qputenv("GTK_THEME", "Adwaita:dark");
    {
        TDMSkinController controller;
        EXPECT_EQ(controller.GetSkinName(), "WXICompact");
        EXPECT_EQ(controller.GetSkinPaletteName(), "Darkness");
        EXPECT_FALSE(controller.ActionNativeStyle->isChecked());
    }
    // Without this the second controller could restore the look stored by the first instead of
    // asking the theme.
    QFile::remove(skinFile());
    qputenv("GTK_THEME", "Adwaita");
    TDMSkinController controller;
    EXPECT_EQ(controller.GetSkinPaletteName(), "Default");
    // Compares the colour the application really paints with, so a palette that is named but never
    // applied fails.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), Ui::SkinLibrary::instance().find("WXICompact")->palette("Default").color(QPalette::Window));
}

// Each choice of the look is in the file while the program runs: a program killed before its
// clean exit comes back in the look chosen.
TEST_F(SkinControllerTest, EachChoiceIsStoredAsItIsMade)
{
    TDMSkinController controller;
    // Loads the file anew on each call, while the controller is still alive, so nothing here can
    // depend on a save in its destructor.
    const auto stored = [&](const char *key) { return Sys::IniFile::load(skinFile()).value("dxSkinController1", key); };
    // The cases run in order on one controller and build on each other: "Green" is chosen under
    // the skin set just before, and the last case takes back the system style that the fourth
    // turned on.
    const struct {
        const char *name;
        std::function<void()> choose;
        const char *key;
        QString value;
    } cases[] = {
        {"skin", [&] { controller.SetSkinName("Office2019Colorful"); }, "SkinName", "Office2019Colorful"},
        {"palette", [&] { controller.SetSkinPaletteName("Green"); }, "SkinPaletteName", "Green"},
        {"touch mode on", [&] { controller.ActionTouchMode->trigger(); }, "TouchMode", "True"},
        {"system style", [&] { controller.ActionNativeStyle->setChecked(true); controller.ActionNativeStyle->trigger(); }, "NativeStyle", "True"},
        {"skins again", [&] { controller.ActionNativeStyle->setChecked(false); controller.ActionNativeStyle->trigger(); }, "NativeStyle", "False"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.choose();
        EXPECT_EQ(stored(c.key), c.value);
    }
}

TEST_F(SkinControllerTest, NotificationPostsToWindowsBeforeItRunsTheActions)
{
    TDMSkinController controller;
    QStringList journal;
    Receiver first("A", journal), second("B", journal);
    QAction action1, action2;
    QObject::connect(&action1, &QAction::triggered, [&] {
        // The windows' messages are already queued when the first action runs.
        deliverPosted();
        journal << "action 1";
    });
    QObject::connect(&action2, &QAction::triggered, [&] { journal << "action 2"; });
    controller.AddSkinChangeWindow(&first);
    controller.AddSkinChangeWindow(&second);
    // The first window and the first action are each registered twice, yet the journal must name
    // them once per change.
    controller.AddSkinChangeWindow(&first);
    controller.AddSkinChangeAction(&action1);
    controller.AddSkinChangeAction(&action2);
    controller.AddSkinChangeAction(&action1);

    // Action 1 empties the message queue before it writes its own line, so both windows come first
    // only if their messages were posted before any action ran.
    controller.SetSkinName("SharpPlus");
    EXPECT_EQ(journal, (QStringList{"window A", "window B", "action 1", "action 2"}));

    journal.clear();
    controller.RemoveSkinChangeWindow(&first);
    controller.RemoveSkinChangeAction(&action1);
    // With action 1 gone nothing delivers messages during the call, so action 2 writes first and
    // window B follows when the test empties the queue.
    controller.SetSkinPaletteName("Default");
    deliverPosted();
    EXPECT_EQ(journal, (QStringList{"action 2", "window B"})) << "the message arrives after the call; removed ones get nothing";
}

TEST_F(SkinControllerTest, DesktopStyleSwitchDisablesTouchModeAndBack)
{
    TDMSkinController controller;
    // The check is set by hand before the trigger, because triggering this action runs it without
    // turning its check over.
    controller.ActionNativeStyle->setChecked(true);
    controller.ActionNativeStyle->trigger();
    ASSERT_TRUE(controller.ActionNativeStyle->isChecked()) << "the action does not check itself";
    EXPECT_FALSE(controller.GetUseSkins());
    EXPECT_TRUE(controller.dxSkinController1->nativeStyle());
    EXPECT_FALSE(controller.ActionTouchMode->isEnabled());
    EXPECT_EQ(Ui::SkinController::currentSkin(), nullptr);
    // Red is the fallback passed in, so getting "FF0000" back means no skin answered.
    EXPECT_EQ(GetSkinColorHex("Common", "WindowText", Qt::red), "FF0000") << "no skin draws: the default colour";

    controller.ActionNativeStyle->setChecked(false);
    controller.ActionNativeStyle->trigger();
    EXPECT_TRUE(controller.GetUseSkins());
    EXPECT_FALSE(controller.dxSkinController1->nativeStyle());
    EXPECT_TRUE(controller.ActionTouchMode->isEnabled());
    EXPECT_EQ(controller.GetSkinPaletteNames(), Ui::SkinLibrary::instance().find(controller.GetSkinName())->paletteNames());
}

TEST_F(SkinControllerTest, ThemeAnnouncementMovesToWxiOnlyWhileSkinsAreOn)
{
    TDMSkinController controller;
    QStringList journal;
    Receiver window("W", journal);
    controller.SetSkinName("Office2019Colorful");
    // Registered after the skin is set, so that change leaves no line in the journal.
    controller.AddSkinChangeWindow(&window);
    qputenv("GTK_THEME", "Adwaita:dark");
    controller.ApplicationEvents1SettingChange("ImmersiveColorSet");
    deliverPosted();
    EXPECT_EQ(controller.GetSkinName(), "WXI");
    EXPECT_EQ(controller.GetSkinPaletteName(), "Darkness");
    EXPECT_EQ(journal, (QStringList{"window W", "window W"})) << "once for the skin, once for the palette";

    journal.clear();
    controller.ApplicationEvents1SettingChange("Policy");
    controller.ActionNativeStyle->setChecked(true);
    controller.ActionNativeStyle->trigger();
    deliverPosted();
    // The switch to the system style may notify the window too; its lines are delivered and
    // dropped, so the empty journal below speaks for the announcement alone.
    journal.clear();
    qputenv("GTK_THEME", "Adwaita");
    controller.ApplicationEvents1SettingChange("ImmersiveColorSet");
    deliverPosted();
    EXPECT_TRUE(journal.isEmpty());
    // A light theme gives "Default" on a first run, so a palette still at "Darkness" shows the
    // announcement was passed over.
    EXPECT_EQ(controller.GetSkinPaletteName(), "Darkness");
}

TEST(SkinHelpers, ColourHexAndMissingProperties)
{
    EXPECT_EQ(ColorToHex(QColor(30, 144, 255)), "1E90FF");
    // Each channel keeps two digits: 0, 5 and 10 become 00, 05 and 0A.
    EXPECT_EQ(ColorToHex(QColor(0, 5, 10)), "00050A");
    // The helpers take no controller and read the skin in force, so this one must stay alive
    // through the checks.
    Ui::SkinController look;
    look.setNativeStyle(false);
    look.setUseSkins(true);
    look.setSkinName("HighContrast");
    EXPECT_EQ(GetSkinColorHex("Common", "NoSuchProperty", Qt::red), "FF0000");
    EXPECT_EQ(GetSkinColorHex("NoSuchGroup", "WindowText", Qt::red), "FF0000");
    // The same call with names that exist gives white, so the red above came from the missing
    // names.
    EXPECT_EQ(GetSkinColorHex("Common", "WindowText", Qt::red), "FFFFFF");
    EXPECT_FALSE(SetSkinElementColor("Common", "NoSuchElement", Qt::blue));
    EXPECT_TRUE(SetSkinElementContentOffset("Common", "DropDownButtonRight", QMargins(2, 0, 2, 0)));
    EXPECT_EQ(GetSkinElement("Common", "DropDownButtonRight")->contentOffset, QMargins(2, 0, 2, 0));
}

} // namespace
