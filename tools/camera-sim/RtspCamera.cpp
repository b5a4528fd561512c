#include "RtspCamera.h"

#include <cstdio>
#include <gst/gst.h>
#include <gst/rtsp-server/rtsp-server.h>

namespace {

QString launchLine(const RtspCameraOptions &options)
{
    QString source = QStringLiteral("videotestsrc is-live=true");
    if (options.frames > 0)
        source += QStringLiteral(" num-buffers=%1").arg(options.frames);
    source += QStringLiteral(" ! video/x-raw,width=%1,height=%2,framerate=%3/1").arg(options.size.width()).arg(options.size.height()).arg(options.fps);
    if (options.codec == QLatin1String("h264"))
        return QStringLiteral("( %1 ! videoconvert ! x264enc tune=zerolatency speed-preset=ultrafast key-int-max=%2 ! rtph264pay name=pay0 pt=96 config-interval=1 )")
            .arg(source)
            .arg(options.fps);
    // RTP carries baseline 4:2:0 JPEG only.
    return QStringLiteral("( %1 ! videoconvert ! video/x-raw,format=I420 ! jpegenc ! rtpjpegpay name=pay0 pt=26 )").arg(source);
}

} // namespace

int RunRtspCamera(const RtspCameraOptions &options, int port)
{
    gst_init(nullptr, nullptr);
    GMainLoop *loop = g_main_loop_new(nullptr, FALSE);
    GstRTSPServer *server = gst_rtsp_server_new();
    gst_rtsp_server_set_address(server, "127.0.0.1");
    gst_rtsp_server_set_service(server, QByteArray::number(port).constData());

    GstRTSPMediaFactory *factory = gst_rtsp_media_factory_new();
    gst_rtsp_media_factory_set_launch(factory, launchLine(options).toUtf8().constData());
    gst_rtsp_media_factory_set_shared(factory, TRUE);
    if (!options.user.isEmpty() || !options.password.isEmpty()) {
        GstRTSPAuth *auth = gst_rtsp_auth_new();
        GstRTSPToken *token = gst_rtsp_token_new(GST_RTSP_TOKEN_MEDIA_FACTORY_ROLE, G_TYPE_STRING, "user", nullptr);
        gchar *basic = gst_rtsp_auth_make_basic(options.user.toUtf8().constData(), options.password.toUtf8().constData());
        gst_rtsp_auth_add_basic(auth, basic, token);
        g_free(basic);
        gst_rtsp_token_unref(token);
        gst_rtsp_server_set_auth(server, auth);
        g_object_unref(auth);
        gst_rtsp_media_factory_add_role(factory, "user", GST_RTSP_PERM_MEDIA_FACTORY_ACCESS, G_TYPE_BOOLEAN, TRUE,
                                        GST_RTSP_PERM_MEDIA_FACTORY_CONSTRUCT, G_TYPE_BOOLEAN, TRUE, nullptr);
    }
    GstRTSPMountPoints *mounts = gst_rtsp_server_get_mount_points(server);
    gst_rtsp_mount_points_add_factory(mounts, options.path.toUtf8().constData(), factory);
    g_object_unref(mounts);

    if (gst_rtsp_server_attach(server, nullptr) == 0) {
        std::fprintf(stderr, "vendrel-camera-sim: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("RTSP 127.0.0.1:%d\n", gst_rtsp_server_get_bound_port(server));
    std::fflush(stdout);
    g_main_loop_run(loop);
    g_object_unref(server);
    g_main_loop_unref(loop);
    return 0;
}
