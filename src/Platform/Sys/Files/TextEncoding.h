#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <utility>

namespace Sys {

// The encodings text files come in. UTF-8 is what a file is read in whenever its bytes are valid
// UTF-8; the others are the fallbacks a user or a file format names for files that are not.
namespace TextEncodingName {
inline const QString Utf8 = QStringLiteral("UTF-8");
inline const QString Windows1252 = QStringLiteral("windows-1252");
inline const QString Latin1 = QStringLiteral("ISO-8859-1");
} // namespace TextEncodingName

// The name a user or a file gives to an encoding, in one spelling ("utf8", "UTF-8" and "utf-8"
// are one; "ANSI", "cp1252" and "Windows-1252" another); empty when it names none we read.
QString CanonicalEncodingName(const QString &name);

// The bytes in one of the encodings above (a canonical or any spelling that names one).
QString DecodeAs(QByteArrayView bytes, const QString &encoding);

// What the bytes of a text file say about their encoding.
struct Utf8Scan {
    bool valid = true;          // every byte is part of a well-formed UTF-8 sequence
    bool multibyte = false;     // at least one well-formed sequence of two or more bytes
    qsizetype firstBad = -1;    // offset of the first byte that is no UTF-8
    int line = 0, column = 0;   // where it is: line from 1, column in characters from 1
};
Utf8Scan ScanUtf8(QByteArrayView bytes);

// Line and column (in characters, both from 1) of the byte at offset.
std::pair<int, int> PositionOfByte(QByteArrayView bytes, qsizetype offset);

// How a text file's encoding is decided, the one rule for layouts and data files alike: bytes
// that are valid UTF-8 are UTF-8; bytes that hold no UTF-8 sequence at all are the fallback
// encoding's; bytes that mix well-formed UTF-8 with stray bytes are neither (re-reading the UTF-8
// part in the fallback would garble it), nor are bytes that are no UTF-8 when UTF-8 is the
// fallback; then the first stray byte is told.
struct DecodedText {
    enum Kind { Utf8, Fallback, Unreadable };
    Kind kind = Utf8;
    QString text;               // empty when unreadable
    QString encoding;           // the encoding the text was read in
    Utf8Scan scan;
    bool ok() const { return kind != Unreadable; }
    // "line 3, column 7": where the first byte that is no UTF-8 sits.
    QString position() const;
};

// A byte-order mark (UTF-8, UTF-16) decides before the rule and is skipped.
DecodedText DecodeText(QByteArrayView bytes, const QString &fallback = TextEncodingName::Windows1252);

} // namespace Sys
