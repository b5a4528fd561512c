#include "FakeVideoDevices.h"

#include <QImage>
#include <QTimer>

namespace {

class FakeDeviceSource : public Video::FrameSource {
public:
    explicit FakeDeviceSource(QColor colour) : m_colour(colour)
    {
        m_timer.setInterval(100);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            QImage frame(640, 480, QImage::Format_RGB32);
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
    QTimer m_timer;
};

} // namespace

class FakeVideoDevices::Provider : public Video::VideoDeviceProvider {
public:
    explicit Provider(QStringList names) : m_names(std::move(names)) {}
    QStringList deviceNames() override { return m_names; }
    std::unique_ptr<Video::FrameSource> openDevice(int index) override
    {
        if (index < 0 || index >= m_names.size() || m_unplugged.contains(index))
            return nullptr;
        auto source = std::make_unique<FakeDeviceSource>(FakeVideoDevices::colourOf(index));
        m_open.append({index, source.get()});
        return source;
    }
    void unplug(int index)
    {
        m_unplugged.append(index);
        for (const auto &[device, source] : m_open)
            if (device == index && source)
                static_cast<FakeDeviceSource *>(source.data())->unplug();
    }

private:
    QStringList m_names;
    QList<int> m_unplugged;
    QList<QPair<int, QPointer<Video::FrameSource>>> m_open;
};

FakeVideoDevices::FakeVideoDevices(const QStringList &names)
{
    auto provider = std::make_unique<Provider>(names);
    m_provider = provider.get();
    Video::InstallVideoDeviceProvider(std::move(provider));
}

FakeVideoDevices::~FakeVideoDevices()
{
    Video::InstallVideoDeviceProvider(nullptr);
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
