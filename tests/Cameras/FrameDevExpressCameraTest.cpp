/*
 * Checks the frame that lists this computer's video devices, each in a layout group with its own
 * camera control. A refresh finds the devices, makes the controls and switches them on; the layout
 * then turns its groups into widgets, which the tests force at once. Cameras start asynchronously,
 * so a test waits for the running state before it captures. Fake devices with known colours stand
 * in for real ones and show which device a control is connected to.
 */
#include <QBuffer>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include "Cameras/Screens/FrameDevExpressCamera.h"
#include "Cameras/Screens/VdDevExCameraControl.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Video/CameraControl.h"
#include "support/Fakes/FakeVideoDevices.h"
#include "support/Data/MemTableRows.h"
#include "support/WaitFor.h"

namespace {

using State = Video::CameraControl::State;

// The frame shown with its cameras found and switched on, as its hosts make it.
struct ShownFrame {
    // The order matters: the flag is set before the refresh that builds the groups, and the
    // rebuild comes last so that the group widgets exist when the constructor returns. The host
    // owns the frame and deletes it.
    explicit ShownFrame(bool showGroupFrames = true)
    {
        frame = new TFrameDevExpressCamera(&host);
        frame->ShowGroupFrames = showGroupFrames;
        host.resize(700, 400);
        host.show();
        frame->ActionCamerasRefresh->trigger();
        frame->dxLayoutControlDevExCameraControls->rebuildIfPending();
    }
    // Group names count from 1, while camera indexes count from 0. A missing group gives null.
    Ui::LayoutGroup *group(int number) const
    {
        return qobject_cast<Ui::LayoutGroup *>(frame->dxLayoutControlDevExCameraControls->findItem(QStringLiteral("dxLayoutGroupCamera%1").arg(number)));
    }
    bool running(int index) const
    {
        // Gives up after three seconds and returns false.
        return WaitFor([&] { return frame->GetCameraControl(index)->CameraControl->state() == State::Running; }, 3000);
    }
    QWidget host;
    TFrameDevExpressCamera *frame;
};

QImage jpegIn(const QByteArray &bytes, QByteArray *format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    // No format is named, so the reader works it out from the bytes. It also opens the buffer
    // itself.
    QImageReader reader(&buffer);
    *format = reader.format();
    return reader.read();
}

} // namespace

TEST(WebCameraFrame, TwoDevicesGiveTwoCapturedGroupsInDeviceOrderAllRunning)
{
    // Declared before the frame, so the devices are there when it looks for them and outlive its
    // controls.
    FakeVideoDevices devices({QStringLiteral("Gate Cam"), QStringLiteral("Yard Cam")});
    ShownFrame shown;
    TFrameDevExpressCamera &frame = *shown.frame;
    ASSERT_EQ(frame.GetCameraCount(), 2);
    for (int i = 0; i < 2; ++i) {
        Video::CameraControl *camera = frame.GetCameraControl(i)->CameraControl;
        EXPECT_EQ(camera->objectName(), QStringLiteral("Camera%1").arg(i + 1));
        EXPECT_EQ(camera->deviceIndex(), i);
        Ui::LayoutGroup *group = shown.group(i + 1);
        ASSERT_TRUE(group);
        EXPECT_EQ(group->caption(), frame.GetCameraControl(i)->DeviceName);
        EXPECT_TRUE(group->showBorder() && group->isCaptionVisible() && group->hasCaptionCheckBox() && group->isCaptionChecked());
        // A camera that is not running captures a null image, so the colour check below needs this
        // first.
        ASSERT_TRUE(shown.running(i));
        EXPECT_TRUE(frame.GetCameraControl(i)->GetActive());
        EXPECT_EQ(camera->capture().pixelColor(3, 3), FakeVideoDevices::colourOf(i)) << "each control shows its own device";
    }
    EXPECT_EQ(shown.group(1)->caption(), QStringLiteral("Gate Cam"));
    EXPECT_EQ(shown.group(2)->caption(), QStringLiteral("Yard Cam"));
    // With two devices the valid indexes are 0 and 1. An index on either side throws and does not
    // return null.
    EXPECT_THROW(frame.GetCameraControl(2), VdError);
    EXPECT_THROW(frame.GetCameraControl(-1), VdError);
}

TEST(WebCameraFrame, WithoutGroupFramesThereIsNoBorderCaptionOrCheckBox)
{
    FakeVideoDevices devices({QStringLiteral("Gate Cam"), QStringLiteral("Yard Cam")});
    ShownFrame shown(false);
    for (int number : {1, 2}) {
        Ui::LayoutGroup *group = shown.group(number);
        ASSERT_TRUE(group);
        EXPECT_FALSE(group->showBorder());
        EXPECT_FALSE(group->isCaptionVisible());
        EXPECT_FALSE(group->hasCaptionCheckBox());
    }
    // Looks at the real widgets as well, since a group box could be checkable whatever its layout
    // group says.
    for (QGroupBox *box : shown.frame->findChildren<QGroupBox *>())
        EXPECT_FALSE(box->isCheckable()) << box->title().toStdString();
    EXPECT_TRUE(shown.running(0) && shown.running(1));
}

TEST(WebCameraFrame, UntickingAGroupSwitchesOnlyThatCameraOff)
{
    FakeVideoDevices devices({QStringLiteral("Gate Cam"), QStringLiteral("Yard Cam")});
    ShownFrame shown;
    ASSERT_TRUE(shown.running(0) && shown.running(1));
    // The user ticks the group box, not the layout group, so the box is looked up by its title,
    // the device's name.
    QGroupBox *yard = nullptr;
    for (QGroupBox *box : shown.frame->findChildren<QGroupBox *>())
        if (box->title() == QStringLiteral("Yard Cam"))
            yard = box;
    ASSERT_TRUE(yard && yard->isCheckable());
    yard->setChecked(false); // the user's click
    // Checked without waiting: the camera is off by the time setChecked() returns.
    EXPECT_FALSE(shown.frame->GetCameraControl(1)->GetActive());
    EXPECT_EQ(shown.frame->GetCameraControl(1)->CameraControl->state(), State::Inactive);
    EXPECT_TRUE(shown.frame->GetCameraControl(1)->CameraControl->capture().isNull());
    EXPECT_TRUE(shown.frame->GetCameraControl(0)->GetActive());
    EXPECT_EQ(shown.frame->GetCameraControl(0)->CameraControl->state(), State::Running);
}

TEST(WebCameraFrame, ACaptureStoresAThirdSizedJpegAndLeavesTheRowUnposted)
{
    FakeVideoDevices devices({QStringLiteral("Gate Cam")});
    ShownFrame shown;
    ASSERT_TRUE(shown.running(0));
    // Owns the table, which goes with it at the end of the test.
    QObject owner;
    Data::MemTable *rows = MakeMemTable(&owner, "Attachments", {{"serial_number", Data::FieldType::Integer}, {"attachment_data", Data::FieldType::Blob}}, {{7, QVariant()}});
    TVdDevExCameraControl *camera = shown.frame->GetCameraControl(0);
    camera->CaptureToField(rows, QStringLiteral("attachment_data"));
    // The capture puts the row into edit itself and leaves it there, so the caller can still post
    // or cancel.
    EXPECT_EQ(rows->state(), Data::DatasetState::Edit) << "the caller posts";
    QByteArray format;
    const QImage stored = jpegIn(rows->fieldByName(QStringLiteral("attachment_data"))->asBytes(), &format);
    EXPECT_EQ(format, QByteArray("jpeg"));
    // A third of 640 by 480: 640 / 3 is 213.3, of which 213 whole pixels are left, and 480 / 3 is
    // 160.
    EXPECT_EQ(stored.size(), QSize(213, 160));
    rows->cancel();
    // Null again after the cancel, so the picture had been held only in the unposted edit.
    EXPECT_TRUE(rows->fieldByName(QStringLiteral("attachment_data"))->isNull());
}

TEST(WebCameraFrame, ACaptureIntoAMissingOrTextFieldDoesNothing)
{
    FakeVideoDevices devices({QStringLiteral("Gate Cam")});
    ShownFrame shown;
    ASSERT_TRUE(shown.running(0));
    QObject owner;
    Data::MemTable *rows = MakeMemTable(&owner, "Attachments", {{"serial_number", Data::FieldType::Integer}, {"note", Data::FieldType::String}}, {{7, QStringLiteral("kept")}});
    // The first name is not in the table, and the second is a text field that cannot hold a
    // picture.
    for (const char *field : {"attachment_data", "note"}) {
        shown.frame->GetCameraControl(0)->CaptureToField(rows, QString::fromLatin1(field));
        // Still browsing means the field was refused before the row was put into edit, so nothing
        // is left to cancel.
        EXPECT_EQ(rows->state(), Data::DatasetState::Browse) << field;
    }
    EXPECT_EQ(rows->fieldByName(QStringLiteral("note"))->asString(), QStringLiteral("kept"));
}

TEST(WebCameraFrame, UnpluggingADeviceRebuildsTheListWithTheOtherRunning)
{
    FakeVideoDevices devices({QStringLiteral("Gate Cam"), QStringLiteral("Yard Cam")});
    ShownFrame shown;
    ASSERT_TRUE(shown.running(0) && shown.running(1));
    devices.unplug(0);
    // The frame hears of the change through the event loop, so the new count needs a wait.
    ASSERT_TRUE(WaitFor([&] { return shown.frame->GetCameraCount() == 1; }, 3000));
    shown.frame->dxLayoutControlDevExCameraControls->rebuildIfPending();
    // Yard Cam moves up from index 1 to 0, and its group is now number 1.
    EXPECT_EQ(shown.frame->GetCameraControl(0)->DeviceName, QStringLiteral("Yard Cam"));
    EXPECT_EQ(shown.group(1)->caption(), QStringLiteral("Yard Cam"));
    EXPECT_FALSE(shown.group(2));
    ASSERT_TRUE(shown.running(0));
    // The colour belongs to the device, not to its place in the list, so the control at index 0
    // shows colour 1.
    EXPECT_EQ(shown.frame->GetCameraControl(0)->CameraControl->capture().pixelColor(3, 3), FakeVideoDevices::colourOf(1));
}

TEST(WebCameraFrame, ThisComputerHasNoCameraAndShowsAnEmptyGroup)
{
    // No fake devices here: the frame asks the real computer, which is expected to have none.
    ShownFrame shown;
    EXPECT_EQ(shown.frame->GetCameraCount(), 0);
    auto *cameras = qobject_cast<Ui::LayoutGroup *>(shown.frame->dxLayoutControlDevExCameraControls->findItem(QStringLiteral("dxLayoutGroupCameras")));
    ASSERT_TRUE(cameras);
    // The outer group stays in the layout when there is nothing to put in it.
    EXPECT_EQ(cameras->count(), 0);
    EXPECT_THROW(shown.frame->GetCameraControl(0), VdError);
}
