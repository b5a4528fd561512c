#include "FakeVideoDevices.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QTimer>

namespace {

class FakeDeviceSource : public Video::FrameSource {
public:
    FakeDeviceSource(QColor colour, QSize size) : m_colour(colour), m_size(size)
    {
        m_timer.setInterval(100);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            QImage frame(m_size, QImage::Format_RGB32);
            frame.fill(m_colour);
            emit frameArrived(frame);
        });
    }
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }
    void unplug()
    {
        if (!m_timer.isActive())
            return;
        m_timer.stop();
        emit ended();
    }

private:
    QColor m_colour;
    QSize m_size;
    QTimer m_timer;
};

struct FakeDevice {
    int given; // the index the device was given at
    QString name;
};

} // namespace

class FakeVideoDevices::Provider : public Video::VideoDeviceProvider {
public:
    Provider(const QStringList &names, QSize size) : m_size(size)
    {
        for (int i = 0; i < names.size(); ++i)
            m_devices.append({i, names.at(i)});
    }
    QStringList deviceNames() override
    {
        QStringList names;
        if (m_listing)
            return names;
        for (const FakeDevice &device : m_devices)
            names << device.name;
        return names;
    }
    std::unique_ptr<Video::FrameSource> openDevice(int index) override
    {
        if (index < 0 || index >= m_devices.size())
            return nullptr;
        const int given = m_devices.at(index).given;
        auto source = std::make_unique<FakeDeviceSource>(FakeVideoDevices::colourOf(given), m_size);
        m_open.append({given, source.get()});
        return source;
    }
    bool listing() const override { return m_listing; }
    void setListing(bool listing)
    {
        m_listing = listing;
        if (!listing)
            Video::VideoDeviceChanges().notifyChanged();
    }
    void unplug(int given)
    {
        m_devices.removeIf([given](const FakeDevice &device) { return device.given == given; });
        Video::VideoDeviceChanges().notifyChanged();
        for (const auto &[device, source] : m_open)
            if (device == given && source)
                static_cast<FakeDeviceSource *>(source.data())->unplug();
    }

private:
    QSize m_size;
    bool m_listing = false;
    QList<FakeDevice> m_devices;
    QList<QPair<int, QPointer<Video::FrameSource>>> m_open;
};

FakeVideoDevices::FakeVideoDevices(const QStringList &names, QSize frameSize)
{
    auto provider = std::make_unique<Provider>(names, frameSize);
    m_provider = provider.get();
    Video::InstallVideoDeviceProvider(std::move(provider));
    Video::VideoDeviceChanges().notifyChanged();
}

FakeVideoDevices::~FakeVideoDevices()
{
    Video::InstallVideoDeviceProvider(nullptr);
    Video::VideoDeviceChanges().notifyChanged();
}

QColor FakeVideoDevices::colourOf(int index)
{
    static const QColor colours[] = {QColor(200, 40, 40), QColor(40, 160, 60), QColor(40, 60, 200), QColor(200, 180, 40)};
    return colours[index % 4];
}

void FakeVideoDevices::unplug(int index)
{
    m_provider->unplug(index);
}

void FakeVideoDevices::lookForDevices()
{
    m_provider->setListing(true);
}

void FakeVideoDevices::devicesFound()
{
    m_provider->setListing(false);
}
