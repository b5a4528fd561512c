#pragma once

#include <QString>
#include <QtGlobal>
#include <cstring>

namespace Data {

// Whether the bytes are all ASCII, eight at a time.
inline bool IsAsciiText(const unsigned char *text, qsizetype size)
{
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, text + i, sizeof word);
        if (word & 0x8080808080808080ull)
            return false;
    }
    for (; i < size; ++i)
        if (text[i] & 0x80)
            return false;
    return true;
}

// A UTF-8 text as a string: one all ASCII is widened as it is, any other decoded.
inline QString StringFromUtf8(const char *text, qsizetype size)
{
    if (IsAsciiText(reinterpret_cast<const unsigned char *>(text), size))
        return QString::fromLatin1(text, size);
    return QString::fromUtf8(text, size);
}

} // namespace Data
