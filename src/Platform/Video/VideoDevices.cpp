#include "Platform/Video/VideoDevices.h"

#include <QMediaDevices>

#include "Platform/Video/MultimediaDeviceSource.h"

namespace Video {

namespace {

class SystemVideoDevices : public VideoDeviceProvider {
public:
    SystemVideoDevices()
    {
        QObject::connect(&m_devices, &QMediaDevices::videoInputsChanged, &VideoDeviceChanges(), &VideoDeviceNotifier::notifyChanged);
    }

    QStringList deviceNames() override
    {
        QStringList names;
        for (const QCameraDevice &device : QMediaDevices::videoInputs())
            names << device.description();
        return names;
    }

    std::unique_ptr<FrameSource> openDevice(int index) override
    {
        const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
        if (index < 0 || index >= devices.size())
            return nullptr;
        return std::make_unique<MultimediaDeviceSource>(devices.at(index));
    }

private:
    QMediaDevices m_devices;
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
