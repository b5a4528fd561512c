#include "Platform/Video/VideoDevices.h"

#include <QMediaDevices>

#include "Platform/Sys/Media/GStreamerStart.h"
#include "Platform/Video/MultimediaDeviceSource.h"

namespace Video {

namespace {

// Qt Multimedia's device list starts GStreamer on the thread that first asks for it, where the
// first start's scan of every plugin would hold the window: the list is asked for only once
// GStreamer's own start (beside the window) is over, and it is told changed then. Until then this
// computer shows no devices.
class SystemVideoDevices : public VideoDeviceProvider {
public:
    SystemVideoDevices()
    {
        Sys::GStreamerStart &gstreamer = Sys::GStreamerStart::Instance();
        if (gstreamer.isOver()) {
            follow();
            return;
        }
        // Tied to this provider: one put in its place meanwhile hears nothing of it.
        QObject::connect(&gstreamer, &Sys::GStreamerStart::over, &m_waiting, [this] {
            follow();
            VideoDeviceChanges().notifyChanged();
        }, Qt::SingleShotConnection);
        gstreamer.begin();
    }

    QStringList deviceNames() override
    {
        QStringList names;
        if (!m_devices)
            return names;
        for (const QCameraDevice &device : QMediaDevices::videoInputs())
            names << device.description();
        return names;
    }

    bool listing() const override { return !m_devices; }

    std::unique_ptr<FrameSource> openDevice(int index) override
    {
        if (!m_devices)
            return nullptr;
        const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
        if (index < 0 || index >= devices.size())
            return nullptr;
        return std::make_unique<MultimediaDeviceSource>(devices.at(index));
    }

private:
    void follow()
    {
        m_devices = std::make_unique<QMediaDevices>();
        QObject::connect(m_devices.get(), &QMediaDevices::videoInputsChanged, &VideoDeviceChanges(), &VideoDeviceNotifier::notifyChanged);
    }

    QObject m_waiting;
    std::unique_ptr<QMediaDevices> m_devices;
};

std::unique_ptr<VideoDeviceProvider> &installed()
{
    static std::unique_ptr<VideoDeviceProvider> provider;
    return provider;
}

} // namespace

VideoDeviceNotifier &VideoDeviceChanges()
{
    static VideoDeviceNotifier notifier;
    return notifier;
}

VideoDeviceProvider &VideoDevices()
{
    std::unique_ptr<VideoDeviceProvider> &provider = installed();
    if (!provider)
        provider = std::make_unique<SystemVideoDevices>();
    return *provider;
}

void InstallVideoDeviceProvider(std::unique_ptr<VideoDeviceProvider> provider)
{
    installed() = std::move(provider);
}

} // namespace Video
