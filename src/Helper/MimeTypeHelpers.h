#pragma once

#include <QString>

class QIODevice;
class QImage;

namespace Data {
class Field;
}

// The content type of stored pictures and attachments, named from the bytes themselves: the
// signatures of pictures, PDF, office documents and archives, and SVG text. Empty text means
// there was nothing to examine; "application/octet-stream" means nothing was recognised.
QString GetBufferMimeType(const char *buffer, quint32 count);
QString GetBufferMimeType(const QByteArray &bytes);

// The bytes from the device's current position to its end; the position is kept.
QString GetStreamMimeType(QIODevice *stream);

// A loaded picture: named by the format it was read from (QImage text "Format", set by
// LoadGraphic), else by the bytes it saves itself as. Empty for a null or empty picture.
QString GetGraphicMimeType(const QImage *graphic);

// The content of a blob field: empty for a null field or zero bytes; a picture format that
// the signatures miss is still named when the bytes load as a picture.
QString GetBlobFieldMimeType(const Data::Field *field);

// Reads a picture and records the format it came in, as GetGraphicMimeType expects.
QImage LoadGraphic(const QByteArray &bytes);
