#pragma once

#include <QSize>
#include <QString>

// An IP camera on RTSP: GStreamer's test pattern encoded as MJPEG or H.264 and served by the
// RTSP server library at one path, with basic authentication when a user is given.
struct RtspCameraOptions {
    QSize size{640, 480};
    int fps = 10;
    int frames = 0;
    QString codec = QStringLiteral("mjpeg");
    QString path = QStringLiteral("/cam1");
    QString user;
    QString password;
};

// Serves until the process is stopped. Prints "RTSP 127.0.0.1:<port>" once it listens; returns
// the exit code.
int RunRtspCamera(const RtspCameraOptions &options, int port);
