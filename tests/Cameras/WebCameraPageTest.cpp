/*
 * Shows the camera settings page on top of a fake device list and compares its label, its camera
 * groups and the state of each camera. The fake devices are created before the page in each test,
 * so the page finds them when it is built and is destroyed before them. Layout changes are applied
 * by an explicit rebuild before captions are read, and camera starts are awaited because they do
 * not complete at once.
 */
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "Cameras/Screens/FrameSettingsCamera.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/ToggleSwitch.h"
#include "Platform/Video/CameraControl.h"
#include "support/Fakes/FakeVideoDevices.h"
#include "support/WaitFor.h"

namespace {

using State = Video::CameraControl::State;

struct ShownPage {
    ShownPage()
    {
        page.resize(900, 600);
        page.show();
        // Applies a waiting layout change now, so the groups can be read without running the event
        // loop first.
        page.dxLayoutControlCameraControls->rebuildIfPending();
    }
    // The captions of the camera groups, in the order they show.
    QStringList groupCaptions() const
    {
        QStringList captions;
        // The group is looked up by name; when it is missing the result is an empty list and not a
        // crash.
        auto *cameras = qobject_cast<Ui::LayoutGroup *>(page.dxLayoutControlCameraControls->findItem(QStringLiteral("dxLayoutGroupCameras")));
        if (cameras)
            for (Ui::LayoutItemBase *item : cameras->items())
                captions << item->caption();
        return captions;
    }
    bool running(size_t index) const
    {
        // Polls for up to three seconds. at() throws for an index without a camera, where
        // operator[] would read past the end.
        return WaitFor([&] { return page.CameraControls.at(index)->CameraControl->state() == State::Running; }, 3000);
    }
    TFrameSettingsCamera page;
};

} // namespace

TEST(WebCameraPage, TheCountLabelSaysHowManyCamerasWereFound)
{
    struct Case {
        QStringList devices;
        const char *label;
    };
    // Covers the three wordings: the sentence for none, the singular for one and the plural with
    // its number from two on.
    for (const Case &c : {Case{{}, "No cameras have been found."}, Case{{"Gate Cam"}, "1 camera was found."},
                          Case{{"Gate Cam", "Yard Cam"}, "2 cameras were found."},
                          Case{{"Gate Cam", "Yard Cam", "Dock Cam"}, "3 cameras were found."}}) {
        SCOPED_TRACE(c.label);
        // A computer without cameras, as one whose cameras have all been found.
        FakeVideoDevices devices(c.devices);
        ShownPage shown;
        EXPECT_EQ(shown.page.cxLabel1->text(), QString::fromLatin1(c.label));
        EXPECT_EQ(shown.groupCaptions(), c.devices) << "one group per camera, captioned in device order";
    }
}

TEST(WebCameraPage, RefreshTwiceLeavesOneGroupPerCameraAndEachSwitchStopsOnlyItsCamera)
{
    FakeVideoDevices devices({QStringLiteral("Gate Cam"), QStringLiteral("Yard Cam")});
    ShownPage shown;
    // Two refreshes in a row would show four captions if the old groups were kept beside the new
    // ones.
    shown.page.cxButtonRefresh->click();
    shown.page.cxButtonRefresh->click();
    shown.page.dxLayoutControlCameraControls->rebuildIfPending();
    EXPECT_EQ(shown.groupCaptions(), QStringList({"Gate Cam", "Yard Cam"}));
    ASSERT_EQ(shown.page.CameraControls.size(), 2u);
    ASSERT_TRUE(shown.running(0) && shown.running(1));
    Ui::ToggleSwitch *gate = shown.page.CameraControls[0]->ToggleSwitch;
    EXPECT_TRUE(gate->isChecked());
    EXPECT_EQ(gate->text(), QStringLiteral("On"));
    // click() runs its handlers before it returns, so the stop and the new text are checked at
    // once; only the later restart has to be waited for.
    gate->click();
    EXPECT_EQ(shown.page.CameraControls[0]->CameraControl->state(), State::Inactive);
    EXPECT_EQ(gate->text(), QStringLiteral("Off"));
    // The neighbour is checked after the stop, to show that the switch acts on its own camera
    // alone.
    EXPECT_EQ(shown.page.CameraControls[1]->CameraControl->state(), State::Running);
    gate->click();
    EXPECT_TRUE(shown.running(0)) << "switched on again";
}

TEST(WebCameraPage, UnpluggingACameraRefreshesThePageAndItsCount)
{
    FakeVideoDevices devices({QStringLiteral("Gate Cam"), QStringLiteral("Yard Cam")});
    ShownPage shown;
    ASSERT_TRUE(shown.running(0) && shown.running(1));
    // Index 1 is the Yard Cam, so the Gate Cam must be the one that stays and keeps running.
    devices.unplug(1);
    // The label is awaited first: it shows that the page has taken in the new list, and only then
    // are the groups worth rebuilding and reading.
    ASSERT_TRUE(WaitFor([&] { return shown.page.cxLabel1->text() == QStringLiteral("1 camera was found."); }, 3000));
    shown.page.dxLayoutControlCameraControls->rebuildIfPending();
    EXPECT_EQ(shown.groupCaptions(), QStringList{"Gate Cam"});
    EXPECT_TRUE(shown.running(0));
}

// While the computer's cameras are still looked for (the first list comes once the media
// support's first start is over), the page says so rather than that there are none, and shows
// the cameras once they are found.
TEST(WebCameraPage, WhileTheCamerasAreLookedForThePageSaysSoAndShowsThemWhenFound)
{
    FakeVideoDevices devices({QStringLiteral("Gate Cam"), QStringLiteral("Yard Cam")});
    // Comes before the page is built, so the page already meets the unfinished search when it
    // first fills itself.
    devices.lookForDevices();
    ShownPage shown;
    EXPECT_EQ(shown.page.cxLabel1->text(), QStringLiteral("Looking for cameras..."));
    EXPECT_TRUE(shown.groupCaptions().isEmpty());
    devices.devicesFound();
    shown.page.dxLayoutControlCameraControls->rebuildIfPending();
    // Read without waiting, so the page must have followed the found devices by the time the calls
    // above return.
    EXPECT_EQ(shown.page.cxLabel1->text(), QStringLiteral("2 cameras were found."));
    EXPECT_EQ(shown.groupCaptions(), QStringList({"Gate Cam", "Yard Cam"}));
    ASSERT_EQ(shown.page.CameraControls.size(), 2u);
    EXPECT_TRUE(shown.running(0) && shown.running(1));
}

