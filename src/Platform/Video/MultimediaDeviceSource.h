#pragma once

#include <QCameraDevice>
#include <memory>

#include "Platform/Video/FrameSource.h"

class QCamera;
class QMediaCaptureSession;
class QVideoSink;

namespace Video {

// A local video device through Qt Multimedia: camera, capture session and a video sink whose
// frames become images.
class MultimediaDeviceSource : public FrameSource {
    Q_OBJECT
public:
    explicit MultimediaDeviceSource(const QCameraDevice &device, QObject *parent = nullptr);
    ~MultimediaDeviceSource() override;

    void start() override;
    void stop() override;

private:
    QCameraDevice m_device;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QVideoSink> m_sink;
};

} // namespace Video
