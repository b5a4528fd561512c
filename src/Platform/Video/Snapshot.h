#pragma once

#include <QByteArray>
#include <QImage>

// The pictures cameras hand on: a frame scaled down and coded as JPEG.
namespace Video {

// num/den of each side, to the nearest whole pixel (at least one); a null image stays null.
QImage ScaledSnapshot(const QImage &image, int num, int den);
// The image as JPEG at the coder's default quality; empty for a null image.
QByteArray JpegBytes(const QImage &image);

} // namespace Video
