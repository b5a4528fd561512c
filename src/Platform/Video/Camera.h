#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <memory>

#include "Platform/Video/CameraSettings.h"

namespace Video {

class FrameSource;

// One camera: where it is reached, play and abort, and its newest frame. Its notifications
// carry the camera's tag and arrive on the thread the camera lives on; those of a camera that
// has been freed are dropped with it.
class Camera : public QObject {
    Q_OBJECT
public:
    explicit Camera(QObject *parent = nullptr);
    ~Camera() override;

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    const CameraSettings &settings() const { return m_settings; }
    // A network camera begins the start of its streaming support at once, so that the first
    // play finds it ready or well under way.
    void setSettings(const CameraSettings &settings);

    // Starts the stream afresh; startVideoStream follows with the first frame.
    void play();
    // Stops the stream; no notification of the stopped run follows.
    void abort();
    bool isPlaying() const { return m_source != nullptr; }
    // Whether the camera, playing, still waits for its streaming support to start.
    bool waitsToStart() const;
    // Whether frames are arriving (between start and end of the stream).
    bool isStreaming() const { return m_streaming; }

    // The newest frame; a null image before the first frame and after the stream ended.
    QImage currentFrame() const { return m_frame; }
    // How long ago the newest frame came, in milliseconds; -1 without one. A camera that hangs
    // keeps its stream open and its last frame: only the age tells.
    // What the camera is doing while it plays without a frame yet ("Starting the camera...");
    // empty otherwise.
    QString note() const { return m_source && m_frame.isNull() ? m_note : QString(); }
    qint64 frameAgeMs() const { return m_frame.isNull() || !m_frameClock.isValid() ? -1 : m_frameClock.elapsed(); }

signals:
    void startVideoStream(int tag);
    void endVideoStream(int tag);
    void error(int tag, const QString &message);
    void frameChanged();

private:
    std::unique_ptr<FrameSource> makeSource() const;
    void takeFrame(const QImage &frame);
    void finish(const QString *failure);

    int m_tag = 0;
    CameraSettings m_settings;
    std::unique_ptr<FrameSource> m_source;
    QImage m_frame;
    QString m_note;
    QElapsedTimer m_frameClock;
    bool m_streaming = false;
};

} // namespace Video
