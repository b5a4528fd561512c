#include "Platform/Video/MultimediaDeviceSource.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QVideoFrame>
#include <QVideoSink>

namespace Video {

MultimediaDeviceSource::MultimediaDeviceSource(const QCameraDevice &device, QObject *parent) : FrameSource(parent), m_device(device) {}

MultimediaDeviceSource::~MultimediaDeviceSource()
{
    stop();
}

void MultimediaDeviceSource::start()
{
    stop();
    m_camera = std::make_unique<QCamera>(m_device);
    m_session = std::make_unique<QMediaCaptureSession>();
    m_sink = std::make_unique<QVideoSink>();
    m_session->setCamera(m_camera.get());
    m_session->setVideoSink(m_sink.get());
    connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        const QImage image = frame.toImage();
        if (!image.isNull())
            emit frameArrived(image);
    });
    connect(m_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error, const QString &message) { emit failed(message); });
    connect(m_camera.get(), &QCamera::activeChanged, this, [this](bool active) {
        if (!active)
            emit ended();
    });
    m_camera->start();
}

void MultimediaDeviceSource::stop()
{
    if (m_camera) {
        disconnect(m_camera.get(), nullptr, this, nullptr);
        m_camera->stop();
    }
    if (m_sink)
        disconnect(m_sink.get(), nullptr, this, nullptr);
    m_session.reset();
    m_sink.reset();
    m_camera.reset();
}

} // namespace Video
