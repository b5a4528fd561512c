#pragma once

#include <QSize>
#include <QString>

// How one camera is reached: the kind of source, its address and login, the stream format and
// the size its frames are scaled to.
namespace Video {

// The kinds of source a camera row can name (the numbers are stored in the camera table).
enum class DeviceType {
    IPCamera = 0,  // by URL: rtsp:// is an RTSP stream, anything else an HTTP stream
    WebCamera = 1, // a local video device, by its index in the device list
    RTSP = 4,
    HTTP = 5,
};

// Stream formats of an IP camera.
enum class VideoFormat {
    MJPEG = 0,
    H264 = 1,
};

struct CameraSettings {
    int deviceType = int(DeviceType::IPCamera);
    QString url;
    QString userName;
    QString password;
    int videoFormat = int(VideoFormat::MJPEG);
    // The size every frame is scaled to; an empty size keeps the camera's own.
    QSize scaledSize;
    int videoDeviceIndex = -1;
};

// The frame size of a resolution number of the camera table: 1 160 x 120 ... 6 1900 x 1280;
// an empty size (no scaling) for 0 and any other number.
QSize ResolutionSize(int resolution);

// The URL as it may be shown or logged: without user name and password.
QString UrlWithoutCredentials(const QString &url);

} // namespace Video
