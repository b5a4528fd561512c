/*
 * Plays a camera from a local video device chosen by index, with FakeVideoDevices in place of real
 * hardware. The tests poll with WaitFor for up to 3000 ms because play() may return before the
 * stream starts or fails. Signal spies are attached before play() so that an early signal is not
 * missed.
 */
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "Platform/Video/Camera.h"
#include "Platform/Video/VideoDevices.h"
#include "support/Fakes/FakeVideoDevices.h"
#include "support/WaitFor.h"

namespace {

TEST(VideoDevices, ThisComputerHasNone)
{
    EXPECT_TRUE(Video::VideoDevices().deviceNames().isEmpty());
    EXPECT_EQ(Video::VideoDevices().openDevice(0), nullptr);
}

TEST(VideoDevices, AWebCameraStreamsItsDeviceUntilItIsUnplugged)
{
    FakeVideoDevices devices({QStringLiteral("Gate Cam"), QStringLiteral("Yard Cam")});
    EXPECT_EQ(Video::VideoDevices().deviceNames(), QStringList({QStringLiteral("Gate Cam"), QStringLiteral("Yard Cam")}));
    Video::Camera camera;
    Video::CameraSettings settings;
    settings.deviceType = int(Video::DeviceType::WebCamera);
    // Indexes count from 0 in the order given to the fake, so 1 is Yard Cam, and its frames must
    // show colourOf(1).
    settings.videoDeviceIndex = 1;
    settings.scaledSize = QSize(160, 120);
    camera.setSettings(settings);
    QSignalSpy ended(&camera, &Video::Camera::endVideoStream);
    camera.play();
    ASSERT_TRUE(WaitFor([&] { return camera.isStreaming(); }, 3000));
    EXPECT_EQ(camera.currentFrame().size(), QSize(160, 120)) << "a local device's frames are scaled too";
    EXPECT_EQ(camera.currentFrame().pixelColor(5, 5), FakeVideoDevices::colourOf(1));
    devices.unplug(1);
    EXPECT_TRUE(WaitFor([&] { return !ended.isEmpty(); }, 3000));
    EXPECT_TRUE(camera.currentFrame().isNull());
}

TEST(VideoDevices, ADeviceThatIsNotThereFails)
{
    FakeVideoDevices devices({QStringLiteral("Gate Cam")});
    Video::Camera camera;
    Video::CameraSettings settings;
    settings.deviceType = int(Video::DeviceType::WebCamera);
    // With one device only index 0 exists, so 3 is past the end.
    settings.videoDeviceIndex = 3;
    camera.setSettings(settings);
    QSignalSpy failed(&camera, &Video::Camera::error);
    QSignalSpy started(&camera, &Video::Camera::startVideoStream);
    camera.play();
    ASSERT_TRUE(WaitFor([&] { return !failed.isEmpty(); }, 3000));
    // Checked once the error has arrived; any earlier, an empty spy would prove nothing.
    EXPECT_TRUE(started.isEmpty());
}

} // namespace
