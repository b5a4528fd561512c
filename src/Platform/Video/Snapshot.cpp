#include "Platform/Video/Snapshot.h"

#include <QBuffer>
#include <QImageWriter>
#include <cmath>

namespace Video {

QImage ScaledSnapshot(const QImage &image, int num, int den)
{
    if (image.isNull() || den == 0 || num == den)
        return image;
    const int width = qMax(1, int(std::lround(double(image.width()) * num / den)));
    const int height = qMax(1, int(std::lround(double(image.height()) * num / den)));
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QByteArray JpegBytes(const QImage &image)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.write(image);
    return bytes;
}

} // namespace Video
