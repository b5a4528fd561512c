#include "Platform/Video/Camera.h"

#include "Platform/Video/FrameSource.h"
#include "Platform/Sys/Media/GStreamerStart.h"
#include "Platform/Video/GstStreamSource.h"
#include "Platform/Video/VideoDevices.h"

namespace Video {

namespace {

// Stands in for a device that does not exist: it fails as soon as it is started.
class MissingDeviceSource : public FrameSource {
public:
    explicit MissingDeviceSource(int index) : m_index(index) {}
    void start() override
    {
        QMetaObject::invokeMethod(
            this, [this] { emit failed(QStringLiteral("There is no video device %1.").arg(m_index)); }, Qt::QueuedConnection);
    }
    void stop() override {}

private:
    int m_index;
};

} // namespace

Camera::Camera(QObject *parent) : QObject(parent) {}

Camera::~Camera()
{
    abort();
}

void Camera::setSettings(const CameraSettings &settings)
{
    m_settings = settings;
    if (m_settings.deviceType != int(DeviceType::WebCamera) && !m_settings.url.trimmed().isEmpty())
        Sys::GStreamerStart::Instance().begin();
}

std::unique_ptr<FrameSource> Camera::makeSource() const
{
    if (m_settings.deviceType == int(DeviceType::WebCamera)) {
        std::unique_ptr<FrameSource> device = VideoDevices().openDevice(m_settings.videoDeviceIndex);
        if (device)
            return device;
        return std::make_unique<MissingDeviceSource>(m_settings.videoDeviceIndex);
    }
    return std::make_unique<GstStreamSource>(m_settings);
}

bool Camera::waitsToStart() const
{
    return m_source && m_source->waitsToStart();
}

void Camera::play()
{
    abort();
    m_source = makeSource();
    connect(m_source.get(), &FrameSource::frameArrived, this, &Camera::takeFrame);
    connect(m_source.get(), &FrameSource::ended, this, [this] { finish(nullptr); });
    connect(m_source.get(), &FrameSource::failed, this, [this](const QString &message) { finish(&message); });
    connect(m_source.get(), &FrameSource::progress, this, [this](const QString &note) {
        m_note = note;
        emit frameChanged();
    });
    m_source->start();
}

void Camera::abort()
{
    if (m_source) {
        disconnect(m_source.get(), nullptr, this, nullptr);
        m_source->stop();
        m_source.reset();
    }
    m_note.clear();
    m_streaming = false;
    if (!m_frame.isNull()) {
        m_frame = QImage();
        emit frameChanged();
    }
}

void Camera::takeFrame(const QImage &frame)
{
    // Local devices deliver their own size; network streams are scaled by their pipeline.
    const QSize size = m_settings.scaledSize;
    m_frame = size.isValid() && !size.isEmpty() && frame.size() != size
                  ? frame.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  : frame;
    m_frameClock.start();
    const bool started = !m_streaming;
    m_streaming = true;
    if (started)
        emit startVideoStream(m_tag);
    emit frameChanged();
}

void Camera::finish(const QString *failure)
{
    // The source ends inside its own signal: it goes once that has returned.
    FrameSource *source = m_source.release();
    if (source) {
        disconnect(source, nullptr, this, nullptr);
        source->stop();
        source->deleteLater();
    }
    const bool wasStreaming = m_streaming;
    m_streaming = false;
    m_note.clear();
    m_frame = QImage();
    emit frameChanged();
    if (failure)
        emit error(m_tag, *failure);
    if (wasStreaming || !failure)
        emit endVideoStream(m_tag);
}

} // namespace Video
