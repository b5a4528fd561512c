#pragma once

#include <QString>

class QImage;

// "Image size: <width> x <height> (<n> KB)" (or "(<n> bytes)" below 1024 bytes), the size
// being what the picture takes stored in the format it was loaded from (PNG when unknown).
// Empty for a null or empty picture.
QString GetPictureSizeText(const QImage *picture);
// The same with the stored size already known.
QString PictureSizeText(int width, int height, qint64 storedBytes);

// Writes the picture in the format ("JPG", "PNG") as a whole file, replacing one of the same
// name only once the new one is on disk. Raises VdError when the picture cannot be encoded and
// Sys::FileWriteError when the file cannot be written (the old file then stays).
void SavePictureFile(const QImage &picture, const QString &fileName, const char *format);
