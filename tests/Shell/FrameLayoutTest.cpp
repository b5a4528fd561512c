/*
 * Exercises a layout frame's saved files, its customization switch, zoom, Reset and OK through a
 * small descendant with two edits. Frames are made by Ui::Create and mostly ended with reset(),
 * because the files are written as the frame is destroyed; a test then looks at the disk or makes
 * another frame to see what was restored. Tests that depend on the customization setting store it
 * before they make a frame.
 */
#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <memory>
#include <stdexcept>

#include "Shell/FrameLayout.h"
#include "App/AppFixture.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Ui/Layout/LayoutControl.h"

namespace {

// A frame as its descendants design them: two edits in the root group.
class FrameTruck : public TFrameLayout {
public:
    // The name given to the base is both the folder and the file prefix, as in
    // FrameTruck/FrameTruck_layout.ini.
    explicit FrameTruck(QWidget *owner = nullptr) : TFrameLayout(owner, "FrameTruck")
    {
        // Added first, so the design has truck at index 0 and tare at index 1. The tests tell a
        // customised layout from the designed one by these indexes.
        truck = dxLayoutControlFrameLayoutGroup_Root->addItem("ItemTruck", "Truck", new QLineEdit);
        tare = dxLayoutControlFrameLayoutGroup_Root->addItem("ItemTare", "Tare", new QLineEdit);
    }
    Ui::LayoutItem *truck;
    Ui::LayoutItem *tare;
};

class FrameLayoutTest : public AppFixture {
protected:
    // Made without an owner, so the unique_ptr is the one owner and reset() destroys the frame at
    // once, which is the moment the files are written.
    std::unique_ptr<FrameTruck> makeFrame() { return std::unique_ptr<FrameTruck>(Ui::Create<FrameTruck>()); }
    void allowCustomization(bool allow)
    {
        TAppSettings settings;
        settings.LayoutAllowCustomization = allow;
        // The frames never see this local object; the stored value is what reaches the ones
        // constructed afterwards.
        settings.Save();
    }
    QString layoutFile() const { return layoutFolder + "/FrameTruck/FrameTruck_layout.ini"; }
    QString uiFile() const { return layoutFolder + "/FrameTruck/FrameTruck_ui.ini"; }
};

TEST_F(FrameLayoutTest, TheUiFileIsWrittenAlwaysAndTheLayoutFileOnlyWhenTheLayoutDiffers)
{
    allowCustomization(true);
    auto frame = makeFrame();
    EXPECT_EQ(frame->LayoutFileName(), layoutFile());
    frame.reset();
    EXPECT_TRUE(QFile::exists(uiFile()));
    EXPECT_FALSE(QFile::exists(layoutFile())) << "the designed layout is not written";

    frame = makeFrame();
    // Puts tare at 0 and pushes truck to 1, so the layout now differs from the design and has to
    // be written.
    frame->dxLayoutControlFrameLayout->moveItem(frame->tare, frame->dxLayoutControlFrameLayoutGroup_Root, 0);
    frame.reset();
    ASSERT_TRUE(QFile::exists(layoutFile()));
    // Both sides of the later comparison pass through IniFile, so entries are compared as loaded
    // and written out again.
    const QByteArray customised = Sys::IniFile::load(layoutFile()).toText();

    frame = makeFrame();
    EXPECT_EQ(frame->tare->index(), 0) << "the saved layout is restored";
    // Arranged back to the design: nothing is written, the older file stays.
    frame->dxLayoutControlFrameLayout->moveItem(frame->truck, frame->dxLayoutControlFrameLayoutGroup_Root, 0);
    frame.reset();
    EXPECT_EQ(Sys::IniFile::load(layoutFile()).toText(), customised);
}

// A frame whose constructor fails, as a screen's does on lists that are not loaded yet.
class FailingFrameTruck : public FrameTruck {
public:
    // FrameTruck is complete when this throws, so C++ runs its base destructors while unwinding.
    // The saving that belongs to destruction must not happen for a frame that never finished
    // opening.
    FailingFrameTruck() { throw std::runtime_error("FDMemTableTicketNumber: Field 'table_name' not found"); }
};

TEST_F(FrameLayoutTest, AFrameThatFailsToOpenLeavesTheSavedLayoutAndSettingsAsTheyWere)
{
    allowCustomization(true);
    auto frame = makeFrame();
    frame->dxLayoutControlFrameLayout->moveItem(frame->tare, frame->dxLayoutControlFrameLayoutGroup_Root, 0);
    frame.reset();
    ASSERT_TRUE(QFile::exists(layoutFile()));
    QFile layout(layoutFile()), ui(uiFile());
    ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
    ASSERT_TRUE(ui.open(QIODevice::ReadOnly));
    const QByteArray customised = layout.readAll(), settings = ui.readAll();
    // Closed before the failing frame is made and opened again after it, so the second read starts
    // at the beginning and sees what is on disk by then.
    layout.close();
    ui.close();
    EXPECT_THROW(Ui::Create<FailingFrameTruck>(), std::runtime_error);
    ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
    EXPECT_EQ(layout.readAll(), customised);
    ASSERT_TRUE(ui.open(QIODevice::ReadOnly));
    EXPECT_EQ(ui.readAll(), settings);
}

TEST_F(FrameLayoutTest, WithoutAllowCustomizationNoLayoutIsSavedAndTheActionsAreOff)
{
    allowCustomization(false);
    auto frame = makeFrame();
    EXPECT_FALSE(frame->ActionLayoutSave->isEnabled());
    EXPECT_FALSE(frame->ActionLayoutCustomize->isEnabled());
    EXPECT_FALSE(frame->ActionFontChoose->isEnabled());
    // Hiding an item makes the layout differ from the design, so the missing layout file is due to
    // the switch and not to an unchanged layout.
    frame->dxLayoutControlFrameLayout->setItemVisible(frame->truck, false);
    frame.reset();
    EXPECT_FALSE(QFile::exists(layoutFile()));
    EXPECT_TRUE(QFile::exists(uiFile()));
}

TEST_F(FrameLayoutTest, AllowCustomizationInOneFrameIsSeenByFramesMadeLater)
{
    allowCustomization(false);
    auto first = makeFrame();
    first->ActionLayoutAllowCustomization->trigger();
    EXPECT_TRUE(first->ActionLayoutReset->isEnabled());
    auto later = makeFrame();
    EXPECT_TRUE(later->ActionLayoutAllowCustomization->isChecked());
    EXPECT_TRUE(later->ActionLayoutCustomize->isEnabled());
}

TEST_F(FrameLayoutTest, ZoomChangesTheFrameFontAndNeverGoesBelowOnePoint)
{
    auto frame = makeFrame();
    QFont font = frame->font();
    font.setPointSize(2);
    frame->setFont(font);
    // From 2 points the first step gives 1 and the second stays at 1; the 60 steps in that follow
    // then end at 61.
    frame->ActionZoomOut->trigger();
    EXPECT_EQ(frame->font().pointSize(), 1);
    frame->ActionZoomOut->trigger();
    EXPECT_EQ(frame->font().pointSize(), 1);
    for (int i = 0; i < 60; ++i)
        frame->ActionZoomIn->trigger();
    EXPECT_EQ(frame->font().pointSize(), 61);
    EXPECT_EQ(frame->truck->control()->font().pointSize(), 61) << "the controls follow the frame";
}

TEST_F(FrameLayoutTest, ResetUndoesTheChangesOrGoesBackToTheDesignAndDropsTheFile)
{
    allowCustomization(true);
    auto frame = makeFrame();
    frame->dxLayoutControlFrameLayout->moveItem(frame->tare, frame->dxLayoutControlFrameLayoutGroup_Root, 0);
    frame->ActionLayoutSave->trigger();
    ASSERT_TRUE(QFile::exists(layoutFile()));
    // Not saved: the file still holds tare first with truck visible, which is the state the first
    // Reset has to return to.
    frame->dxLayoutControlFrameLayout->setItemVisible(frame->truck, false);

    frame->ActionLayoutReset->trigger();
    EXPECT_TRUE(frame->truck->isVisible()) << "first Reset undoes the unsaved change";
    EXPECT_EQ(frame->tare->index(), 0);
    EXPECT_TRUE(QFile::exists(layoutFile()));

    frame->ActionLayoutReset->trigger();
    EXPECT_EQ(frame->truck->index(), 0) << "then Reset brings back the design";
    EXPECT_FALSE(QFile::exists(layoutFile()));
    // With the design in place and no file left, a further Reset must change nothing.
    frame->ActionLayoutReset->trigger();
    EXPECT_EQ(frame->truck->index(), 0);
}

TEST_F(FrameLayoutTest, OkClosesTheHostingFormButNotTheMainWindow)
{
    QWidget dialog;
    // The dialog owns this frame and deletes it, so it is not held in a unique_ptr.
    auto *frame = Ui::Create<FrameTruck>(&dialog);
    dialog.show();
    frame->ActionFileClose->trigger();
    EXPECT_FALSE(dialog.isVisible());

    QWidget window;
    // The page lies between the frame and the window. Above, the frame's parent was itself the
    // window, and that one closed.
    QWidget page(&window);
    auto *hosted = Ui::Create<FrameTruck>(&page);
    window.show();
    hosted->ActionFileClose->trigger();
    EXPECT_TRUE(window.isVisible());
}

} // namespace
