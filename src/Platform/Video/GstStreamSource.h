#pragma once

#include <memory>

#include "Platform/Video/CameraSettings.h"
#include "Platform/Video/FrameSource.h"

namespace Video {

class StreamThread;

// An IP camera's HTTP or RTSP stream decoded by a GStreamer pipeline that ends in an appsink.
// The sink keeps only the newest frame, and the decoding thread hands at most one frame at a
// time to this object's thread: a slow main thread skips frames, it never queues them.
// User name and password go to the source element's own properties; the URL the pipeline sees
// carries no credentials.
//
// Making, starting and ending a pipeline may wait (on the camera, on loading the decoders): that
// is done on a thread of this source's own (StreamThread), never on the thread the source lives
// on. start() and stop() return at once; what comes of them arrives as signals. GStreamer itself
// is started beside the source's thread (GStreamerStart): a stream asked for meanwhile opens once
// it is ready, and tells that it waits.
class GstStreamSource : public FrameSource {
    Q_OBJECT
public:
    explicit GstStreamSource(const CameraSettings &settings, QObject *parent = nullptr);
    ~GstStreamSource() override;

    void start() override;
    void stop() override;
    bool waitsToStart() const override { return m_waitsForStart; }

    // The pipeline description for the settings (no addresses or credentials in it).
    static QString PipelineDescription(const CameraSettings &settings);
    // Whether the settings name an RTSP stream: device type RTSP, or an IP camera by rtsp:// URL.
    static bool IsRtsp(const CameraSettings &settings);

    struct Shared;

    // The hand-overs from the decoding threads, run on this object's thread; a hand-over of an
    // earlier run (before a stop or a new start) is dropped.
    void deliverFrame(quint64 run);
    void deliverEnd(quint64 run);
    void deliverFailure(quint64 run, const QString &message);

private:
    void openStream();
    void failLater(const QString &message);
    QString scrubbed(QString message) const;

    CameraSettings m_settings;
    // Made at the first start; released (ended and joined beside this thread) when the source goes.
    StreamThread *m_thread = nullptr;
    std::shared_ptr<Shared> m_shared;
    quint64 m_run = 0;
    // The wait of this run for GStreamer's start, if it waits.
    QMetaObject::Connection m_waitForStart;
    bool m_waitsForStart = false;
};

} // namespace Video
