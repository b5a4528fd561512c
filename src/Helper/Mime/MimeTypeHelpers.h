#pragma once

#include <QString>

class QIODevice;
class QImage;

namespace Data {
class Field;
}
namespace Ui {
class DBImage;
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

// The picture held by an image control, named by the codec that read it: PNG, JPEG, GIF, BMP,
// TIFF and SVG have their types, any other codec gives "application/octet-stream"; empty for a
// control without a picture.
QString GetSmartImageMimeType(const Ui::DBImage *image);

// Opens the image control's context menu at the mouse with only the entries that give a new
// picture (paste, load from a file, take from the web camera); the control's own entries are
// back when the menu has closed.
void ShowImagePopupMenu(Ui::DBImage *image);
