/*
 * Checks the skin gallery as a page of its own and inside its window, and that a click in it
 * changes the look held by the global DMSkinController. The fixture creates that controller before
 * any gallery exists and deletes it once the test's galleries, all locals, are gone. Each test
 * starts without a stored look or a GTK_THEME value.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <gtest/gtest.h>

#include "App/FormSkinGallery.h"
#include "App/FrameSkinGallery.h"
#include "AppFixture.h"
#include "Helper/Services/DMSkinController.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Controls/GalleryControl.h"

namespace {

class SkinGalleryTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        qunsetenv("GTK_THEME");
        QFile::remove(QDir(TDMFolderUtils().GetDefaultSettingsFolder()).filePath("skin_controller.ini"));
        // Created only after the variable and the file are cleared, since both decide its starting
        // look.
        DMSkinController = new TDMSkinController;
    }
    void TearDown() override
    {
        delete DMSkinController;
        // Removed after the controller is deleted, so nothing written at its end stays behind.
        QFile::remove(QDir(TDMFolderUtils().GetDefaultSettingsFolder()).filePath("skin_controller.ini"));
        AppFixture::TearDown();
    }
};

TEST(SkinGalleryWindow, SizeFollowsTheWorkArea)
{
    // The larger area gives four fifths each way (1920 to 1536, 1040 to 832); the smaller one is
    // used whole.
    EXPECT_EQ(TFormSkinGallery::SizeForWorkArea(QSize(1920, 1040)), QSize(1536, 832));
    EXPECT_EQ(TFormSkinGallery::SizeForWorkArea(QSize(1366, 768)), QSize(1366, 768));
}

TEST_F(SkinGalleryTest, TitleOnTheSettingsPageButtonInTheWindow)
{
    std::unique_ptr<TFrameSkinGallery> page(Ui::Create<TFrameSkinGallery>(nullptr));
    // The page is never shown, so isVisible() would be false for every group; isHidden() tells
    // which were hidden on purpose.
    EXPECT_FALSE(page->dxLayoutGroupTitle->isHidden());
    EXPECT_TRUE(page->dxLayoutGroupButtons->isHidden());
    TFormSkinGallery window;
    EXPECT_TRUE(window.FrameSkinGallery->dxLayoutGroupTitle->isHidden());
    EXPECT_FALSE(window.FrameSkinGallery->dxLayoutGroupButtons->isHidden());
    EXPECT_EQ(window.FrameSkinGallery->dxGalleryControlSkinNames->checkedItem(), "WXICompact");
}

TEST_F(SkinGalleryTest, ClickingASkinLeavesTheSystemStyleAndShowsItsPalettes)
{
    // Switched before the page is created, so the page must pick up the system style as it opens.
    DMSkinController->ActionNativeStyle->setChecked(true);
    DMSkinController->ActionNativeStyleExecute();
    std::unique_ptr<TFrameSkinGallery> page(Ui::Create<TFrameSkinGallery>(nullptr));
    EXPECT_EQ(page->dxGalleryControlSkinNames->checkedItem(), QString()) << "no skin draws";
    EXPECT_TRUE(page->dxLayoutGroupPalleteNames->isHidden());
    EXPECT_FALSE(page->ActionTouchMode->isEnabled());

    page->dxGalleryControlSkinNames->clickItem("WXI");
    EXPECT_FALSE(DMSkinController->ActionNativeStyle->isChecked());
    EXPECT_FALSE(page->ActionNativeStyle->isChecked());
    EXPECT_EQ(DMSkinController->GetSkinName(), "WXI");
    EXPECT_EQ(page->dxGalleryControlSkinNames->checkedItem(), "WXI");
    EXPECT_FALSE(page->dxLayoutGroupPalleteNames->isHidden());
    EXPECT_EQ(page->cxListBoxPaletteName->count(), 4);
    EXPECT_TRUE(page->dxGalleryControlSkinNames->isTransparent());

    page->dxGalleryControlSkinNames->clickItem("SharpPlus");
    EXPECT_FALSE(page->dxGalleryControlSkinNames->isTransparent());
    EXPECT_TRUE(page->dxLayoutGroupPalleteNames->isHidden()) << "one palette only";
}

} // namespace
