#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

#include "Platform/Video/FrameSource.h"

// The local video devices of this computer (web cameras), counted from 0 in the order the
// system lists them. The list comes from a replaceable provider, so that a computer without
// cameras can still be given some.
namespace Video {

class VideoDeviceProvider {
public:
    virtual ~VideoDeviceProvider() = default;
    // The names of the devices, index = position.
    virtual QStringList deviceNames() = 0;
    // A source of the device's frames, not started; null when there is no such device.
    virtual std::unique_ptr<FrameSource> openDevice(int index) = 0;
    // Whether the devices are still being looked for (the system's, until the media support's
    // first start is over): none is listed meanwhile, and the list is told changed when they
    // have been found.
    virtual bool listing() const { return false; }
};

// Tells that the list of devices changed: a camera was plugged in or unplugged.
class VideoDeviceNotifier : public QObject {
    Q_OBJECT
public:
    void notifyChanged() { emit devicesChanged(); }

signals:
    void devicesChanged();
};

// The notifier of the provider in use (the system's follows Qt Multimedia's device list).
VideoDeviceNotifier &VideoDeviceChanges();

// The provider in use: the system's devices through Qt Multimedia unless one was installed.
VideoDeviceProvider &VideoDevices();
// Puts a provider in place of the current one; null brings back the system's.
void InstallVideoDeviceProvider(std::unique_ptr<VideoDeviceProvider> provider);

} // namespace Video
