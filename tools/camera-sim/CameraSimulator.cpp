// vendrel-camera-sim: plays an IP camera on loopback for tests and trials.
//
//   vendrel-camera-sim --http-listen PORT [--size 640x480] [--fps 10] [--frames N]
//                      [--user U --password P] [--label TEXT | --no-label] [--colour NAME]
//   vendrel-camera-sim --rtsp-listen PORT --codec mjpeg|h264 [--path /cam1] [--size ...]
//                      [--fps ...] [--frames N] [--user U --password P]
//
// It binds 127.0.0.1 only; port 0 takes a free port. The first line it prints is
// "HTTP 127.0.0.1:<port>" or "RTSP 127.0.0.1:<port>". Over HTTP, "/video" is an MJPEG stream and
// "/snapshot" (or any "*.jpg") one JPEG frame, each frame showing the label and a counter on the
// camera's colour. `--frames N` ends every stream after N frames. A camera "unplugged" is this
// program stopped.
#include <limits>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

#include "HttpCamera.h"
#include "RtspCamera.h"
#include "Platform/Sys/Program/InformationOptions.h"
#include "Platform/Sys/Program/OptionCheck.h"

namespace {

// The sides a frame may have: GStreamer's test source and the JPEG writer take these.
constexpr Sys::NumberRange FrameSide{1, 8192};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plays an IP camera (HTTP snapshots and MJPEG, or RTSP) on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption http(QStringLiteral("http-listen"), QStringLiteral("Serve HTTP on this port (0: any free port)."), QStringLiteral("port"));
    const QCommandLineOption rtsp(QStringLiteral("rtsp-listen"), QStringLiteral("Serve RTSP on this port (0: any free port)."), QStringLiteral("port"));
    const QCommandLineOption codec(QStringLiteral("codec"), QStringLiteral("RTSP codec: mjpeg or h264."), QStringLiteral("codec"), QStringLiteral("mjpeg"));
    const QCommandLineOption path(QStringLiteral("path"), QStringLiteral("RTSP path."), QStringLiteral("path"), QStringLiteral("/cam1"));
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Frame size WxH."), QStringLiteral("size"), QStringLiteral("640x480"));
    const QCommandLineOption fps(QStringLiteral("fps"), QStringLiteral("Frames per second."), QStringLiteral("fps"), QStringLiteral("10"));
    const QCommandLineOption frames(QStringLiteral("frames"), QStringLiteral("End each stream after N frames."), QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("User name required (basic authentication)."), QStringLiteral("user"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("Password required."), QStringLiteral("password"));
    const QCommandLineOption label(QStringLiteral("label"), QStringLiteral("Text drawn on HTTP frames."), QStringLiteral("text"), QStringLiteral("Camera"));
    // A switch of its own, since a switch's empty value is taken as none given.
    const QCommandLineOption noLabel(QStringLiteral("no-label"), QStringLiteral("Draw only the counter on HTTP frames."));
    const QCommandLineOption colour(QStringLiteral("colour"), QStringLiteral("Colour of HTTP frames."), QStringLiteral("name"));
    const QList<QCommandLineOption> switches{http, rtsp, codec, path, size, fps, frames, user, password, label, noLabel, colour};
    parser.addOptions(switches);
    const QHash<QString, Sys::NumberRange> numbers{{http.names().constFirst(), {0, 65535}},
                                                   {rtsp.names().constFirst(), {0, 65535}},
                                                   {fps.names().constFirst(), {1, 1000}},
                                                   {frames.names().constFirst(), {0, std::numeric_limits<int>::max()}}};
    const QHash<QString, Sys::NumberRange> sizes{{size.names().constFirst(), FrameSide}};
    Sys::AnswerInformationOptions(parser, argc, argv);
    if (Sys::ArgumentsRefused(parser, switches, argc, argv, {}, Sys::Positional::Refused, numbers, sizes))
        return 2;
    QGuiApplication app(argc, argv);
    parser.process(Sys::NormalizedOptionArguments(app.arguments(), switches));

    // Checked above, before anything started.
    const QSize frameSize = Sys::SizeFromText(parser.value(size), FrameSide).value_or(QSize(640, 480));
    if (parser.isSet(rtsp)) {
        RtspCameraOptions options;
        options.size = frameSize;
        options.fps = qMax(1, parser.value(fps).toInt());
        options.frames = parser.value(frames).toInt();
        options.codec = parser.value(codec);
        options.path = parser.value(path);
        options.user = parser.value(user);
        options.password = parser.value(password);
        if (options.codec != QLatin1String("mjpeg") && options.codec != QLatin1String("h264")) {
            std::fprintf(stderr, "vendrel-camera-sim: --codec takes mjpeg or h264\n");
            return 2;
        }
        return RunRtspCamera(options, parser.value(rtsp).toInt());
    }
    if (!parser.isSet(http)) {
        std::fprintf(stderr, "vendrel-camera-sim: give --http-listen or --rtsp-listen\n");
        return 2;
    }
    HttpCameraOptions options;
    options.size = frameSize;
    options.fps = qMax(1, parser.value(fps).toInt());
    options.frames = parser.value(frames).toInt();
    options.user = parser.value(user);
    options.password = parser.value(password);
    options.label = parser.isSet(noLabel) ? QString() : parser.value(label);
    options.colour = parser.isSet(colour) ? QColor(parser.value(colour)) : QColor::fromHsv(int(qHash(options.label) % 360), 200, 160);
    HttpCamera camera(options);
    if (!camera.listen(quint16(parser.value(http).toInt()))) {
        std::fprintf(stderr, "vendrel-camera-sim: cannot listen on 127.0.0.1:%s\n", qPrintable(parser.value(http)));
        return 1;
    }
    std::printf("HTTP 127.0.0.1:%d\n", camera.port());
    std::fflush(stdout);
    return app.exec();
}
