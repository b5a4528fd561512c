#pragma once

#include <QString>

class QImage;

// "Image size: <width> x <height> (<n> KB)" (or "(<n> bytes)" below 1024 bytes), the size
// being what the picture takes stored in the format it was loaded from (PNG when unknown).
// Empty for a null or empty picture.
QString GetPictureSizeText(const QImage *picture);
// The same with the stored size already known.
QString PictureSizeText(int width, int height, qint64 storedBytes);
