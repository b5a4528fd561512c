#include "Platform/Video/GstStreamSource.h"

#include <QMutex>
#include <QUrl>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include "Platform/Sys/Media/GStreamerStart.h"
#include "Platform/Video/SampleImage.h"
#include "Platform/Video/StreamThread.h"

namespace Video {

// What the decoding threads and this object share: the newest frame and whether a hand-over
// to this object's thread is already under way. Once the run is over (a stop, a new start, the
// source gone) the owner is cleared and nothing more is handed over.
struct GstStreamSource::Shared {
    QMutex mutex;
    GstStreamSource *owner = nullptr;
    quint64 run = 0;
    QImage newest;
    bool handOverPending = false;

    // Runs the call on the owner's thread while the run lasts.
    template <class Call> void handOver(Call call)
    {
        QMutexLocker lock(&mutex);
        if (owner)
            QMetaObject::invokeMethod(owner, [owner = owner, run = run, call] { call(owner, run); }, Qt::QueuedConnection);
    }
};

namespace {

GstFlowReturn onNewSample(GstAppSink *sink, gpointer data)
{
    auto *shared = static_cast<GstStreamSource::Shared *>(data);
    GstSample *sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_EOS;
    QImage image = ImageFromSample(sample);
    gst_sample_unref(sample);
    if (image.isNull())
        return GST_FLOW_OK;
    bool post = false;
    {
        QMutexLocker lock(&shared->mutex);
        shared->newest = std::move(image);
        post = !shared->handOverPending;
        shared->handOverPending = true;
    }
    if (post)
        shared->handOver([](GstStreamSource *owner, quint64 run) { owner->deliverFrame(run); });
    return GST_FLOW_OK;
}

GstBusSyncReply onBusMessage(GstBus *, GstMessage *message, gpointer data)
{
    auto *shared = static_cast<GstStreamSource::Shared *>(data);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
        shared->handOver([](GstStreamSource *owner, quint64 run) { owner->deliverEnd(run); });
        break;
    case GST_MESSAGE_ERROR: {
        GError *error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        const QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("The stream failed.");
        if (error)
            g_error_free(error);
        shared->handOver([text](GstStreamSource *owner, quint64 run) { owner->deliverFailure(run, text); });
        break;
    }
    default:
        break;
    }
    return GST_BUS_DROP;
}

// Makes the settings' pipeline, hands its frames and its end to the shared part and starts it;
// run on the stream's own thread. Null when no pipeline was made; failures are handed over.
GstElement *OpenPipeline(const CameraSettings &settings, GstStreamSource::Shared *shared)
{
    const auto fail = [shared](const QString &message) {
        shared->handOver([message](GstStreamSource *owner, quint64 run) { owner->deliverFailure(run, message); });
    };
    GError *error = nullptr;
    GstElement *pipeline = gst_parse_launch(GstStreamSource::PipelineDescription(settings).toUtf8().constData(), &error);
    if (error) {
        const QString message = QString::fromUtf8(error->message);
        g_error_free(error);
        if (pipeline)
            gst_object_unref(pipeline);
        fail(message);
        return nullptr;
    }
    GstElement *source = gst_bin_get_by_name(GST_BIN(pipeline), "source");
    GstElement *caps = gst_bin_get_by_name(GST_BIN(pipeline), "caps");
    GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    const QByteArray location = settings.url.trimmed().toUtf8();
    g_object_set(source, "location", location.constData(), nullptr);
    if (!settings.userName.isEmpty())
        g_object_set(source, "user-id", settings.userName.toUtf8().constData(), nullptr);
    if (!settings.password.isEmpty())
        g_object_set(source, "user-pw", settings.password.toUtf8().constData(), nullptr);
    GstCaps *filter = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", nullptr);
    if (settings.scaledSize.isValid() && !settings.scaledSize.isEmpty())
        gst_caps_set_simple(filter, "width", G_TYPE_INT, settings.scaledSize.width(), "height", G_TYPE_INT,
                            settings.scaledSize.height(), nullptr);
    g_object_set(caps, "caps", filter, nullptr);
    gst_caps_unref(filter);

    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = onNewSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, shared, nullptr);
    GstBus *bus = gst_element_get_bus(pipeline);
    gst_bus_set_sync_handler(bus, onBusMessage, shared, nullptr);
    gst_object_unref(bus);
    gst_object_unref(source);
    gst_object_unref(caps);
    gst_object_unref(sink);
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        fail(QStringLiteral("The stream could not be started."));
    return pipeline;
}

} // namespace

GstStreamSource::GstStreamSource(const CameraSettings &settings, QObject *parent) : FrameSource(parent), m_settings(settings)
{
    // Credentials written into the URL move to the login fields, so no URL handed on holds them.
    const QUrl url(m_settings.url);
    if (url.isValid() && (!url.userName().isEmpty() || !url.password().isEmpty())) {
        if (m_settings.userName.isEmpty())
            m_settings.userName = url.userName(QUrl::FullyDecoded);
        if (m_settings.password.isEmpty())
            m_settings.password = url.password(QUrl::FullyDecoded);
        m_settings.url = url.toString(QUrl::RemoveUserInfo);
    }
}

GstStreamSource::~GstStreamSource()
{
    stop();
    // The thread ends the pipeline, then itself, beside this thread.
    StreamThread::Release(m_thread);
}

bool GstStreamSource::IsRtsp(const CameraSettings &settings)
{
    if (settings.deviceType == int(DeviceType::RTSP))
        return true;
    return settings.deviceType == int(DeviceType::IPCamera) && settings.url.trimmed().startsWith(QLatin1String("rtsp"), Qt::CaseInsensitive);
}

QString GstStreamSource::PipelineDescription(const CameraSettings &settings)
{
    const bool h264 = settings.videoFormat == int(VideoFormat::H264);
    QString source;
    if (IsRtsp(settings))
        source = QStringLiteral("rtspsrc name=source latency=0 ! ") +
                 (h264 ? QStringLiteral("rtph264depay ! h264parse ! avdec_h264") : QStringLiteral("rtpjpegdepay ! jpegdec"));
    else
        source = QStringLiteral("souphttpsrc name=source is-live=true timeout=10 ! ") +
                 (h264 ? QStringLiteral("decodebin") : QStringLiteral("multipartdemux ! jpegdec"));
    return source + QStringLiteral(" ! videoconvert ! videoscale ! capsfilter name=caps"
                                   " ! appsink name=sink max-buffers=1 drop=true sync=false emit-signals=false");
}

void GstStreamSource::failLater(const QString &message)
{
    QMetaObject::invokeMethod(this, [this, run = m_run, message] { deliverFailure(run, message); }, Qt::QueuedConnection);
}

void GstStreamSource::start()
{
    stop();
    ++m_run;
    // GStreamer starts once, beside this (the window's) thread; the stream opens when it is over.
    Sys::GStreamerStart &gstreamer = Sys::GStreamerStart::Instance();
    if (!gstreamer.isOver()) {
        gstreamer.begin();
        m_waitsForStart = true;
        m_waitForStart = connect(&gstreamer, &Sys::GStreamerStart::over, this, [this, run = m_run] {
            m_waitsForStart = false;
            if (run == m_run)
                openStream();
        }, Qt::SingleShotConnection);
        emit progress(QStringLiteral("Starting the camera..."));
        return;
    }
    openStream();
}

void GstStreamSource::openStream()
{
    const Sys::GStreamerStart &gstreamer = Sys::GStreamerStart::Instance();
    if (!gstreamer.isReady()) {
        failLater(gstreamer.failure());
        return;
    }
    if (!m_thread)
        m_thread = new StreamThread;
    m_shared = std::make_shared<Shared>();
    m_shared->owner = this;
    m_shared->run = m_run;
    emit progress(QStringLiteral("Connecting to the camera..."));
    // The opener holds the shared part as long as the pipeline whose callbacks are handed it runs.
    m_thread->open([settings = m_settings, shared = m_shared] { return OpenPipeline(settings, shared.get()); });
}

void GstStreamSource::stop()
{
    ++m_run;
    disconnect(m_waitForStart);
    m_waitsForStart = false;
    if (!m_shared)
        return;
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->owner = nullptr;
    }
    m_shared.reset();
    m_thread->close();
}

QString GstStreamSource::scrubbed(QString message) const
{
    if (!m_settings.password.isEmpty())
        message.replace(m_settings.password, QStringLiteral("***"));
    return message;
}

void GstStreamSource::deliverFrame(quint64 run)
{
    if (run != m_run || !m_shared)
        return;
    QImage frame;
    {
        QMutexLocker lock(&m_shared->mutex);
        frame = std::move(m_shared->newest);
        m_shared->newest = QImage();
        m_shared->handOverPending = false;
    }
    if (!frame.isNull())
        emit frameArrived(frame);
}

void GstStreamSource::deliverEnd(quint64 run)
{
    if (run != m_run)
        return;
    stop();
    emit ended();
}

void GstStreamSource::deliverFailure(quint64 run, const QString &message)
{
    if (run != m_run)
        return;
    stop();
    emit failed(scrubbed(message));
}

} // namespace Video
