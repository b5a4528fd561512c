#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Report {

// The text of a layout file, its encoding decided as XML decides it and as the text files of the
// program are read: an encoding its declaration names (other than UTF-8), else UTF-8 when the
// file is valid UTF-8, else Windows-1252 when it holds no UTF-8 at all (layouts written on
// Windows say UTF-8 in their header and are not). A file that is UTF-8 but for a few bytes keeps
// its UTF-8: only each attribute value or text holding such bytes is read as Windows-1252, and a
// warning names it. A value mixing both, or such bytes in the markup, raise LayoutError with the
// line and column. A file with a UTF-16 byte-order mark is returned empty with utf16 set: the XML
// reader reads it from its bytes.
struct LayoutText {
    QString text;
    bool utf16 = false;
    QStringList warnings;
};
LayoutText DecodeLayoutFile(const QByteArray &data);

} // namespace Report
