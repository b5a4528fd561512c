/*
 * Feeds byte strings to Sys::DecodeText and checks the encoding it settles on, the text it returns
 * and where it places the first bad byte. In these cases valid UTF-8 wins, a single-byte fallback
 * is used when the bytes hold no sound multi-byte UTF-8 sequence, and a mixture of the two is
 * unreadable. A UTF-16 byte order mark selects the byte order, and CanonicalEncodingName brings
 * different spellings to one name.
 */
#include <gtest/gtest.h>

#include "Platform/Sys/Files/TextEncoding.h"

namespace {

using Sys::DecodedText;

struct Case {
    const char *what;
    QByteArray bytes;
    QString fallback;
    DecodedText::Kind kind;
    QString text; // when readable
    int line = 0, column = 0; // of the first byte that is no UTF-8
};

TEST(TextEncoding, OneRuleDecidesEveryFile)
{
    const QString cp1252 = Sys::TextEncodingName::Windows1252, utf8 = Sys::TextEncodingName::Utf8;
    // Literals are split after some hex escapes because a following letter, such as the "a" of
    // "al", would be read as another hex digit. Columns count decoded characters: in "Łó" plus E9,
    // four bytes make two characters, so the bad byte is at column 3.
    const Case cases[] = {
        {"UTF-8", "Montr\xC3\xA9" "al\n\xC5\x81\xC3\xB3" "d\xC5\xBA", cp1252, DecodedText::Utf8, QStringLiteral("Montréal\nŁódź")},
        {"plain ASCII", "id,name\r\n1,A\r\n", cp1252, DecodedText::Utf8, QStringLiteral("id,name\r\n1,A\r\n")},
        {"UTF-8 mark skipped", "\xEF\xBB\xBF" "Stra\xC3\x9F" "e", cp1252, DecodedText::Utf8, QStringLiteral("Straße")},
        {"wholly Windows-1252", "Montr\xE9" "al \x80 Stra\xDF" "e", cp1252, DecodedText::Fallback, QStringLiteral("Montréal € Straße"), 1, 6},
        {"wholly Latin 1", "Montr\xE9" "al", QStringLiteral("latin1"), DecodedText::Fallback, QStringLiteral("Montréal"), 1, 6},
        // One stray byte in a UTF-8 file: re-reading it all as Windows-1252 would garble "é".
        {"UTF-8 with a stray byte", "id,city\n1,Montr\xC3\xA9" "al\n2,Qu\xE9" "bec\n", cp1252, DecodedText::Unreadable, {}, 3, 5},
        {"stray byte before the UTF-8", "a\xE9" "b\n\xC3\xA9", cp1252, DecodedText::Unreadable, {}, 1, 2},
        {"Windows-1252 when UTF-8 is asked", "Montr\xE9" "al", utf8, DecodedText::Unreadable, {}, 1, 6},
        {"column counts characters", "\xC5\x81\xC3\xB3\xE9", cp1252, DecodedText::Unreadable, {}, 1, 3},
        {"overlong form is no UTF-8", "x\xC0\xAF" "\xC3\xA9", cp1252, DecodedText::Unreadable, {}, 1, 2},
        {"surrogate is no UTF-8", "\xED\xA0\x80", cp1252, DecodedText::Fallback, QString::fromUtf16(u"\u00ED\u00A0\u20AC"), 1, 1},
        {"sequence cut at the end", "ab\xC3", cp1252, DecodedText::Fallback, QStringLiteral("abÃ"), 1, 3},
    };
    for (const Case &c : cases) {
        const DecodedText decoded = Sys::DecodeText(c.bytes, c.fallback);
        EXPECT_EQ(decoded.kind, c.kind) << c.what;
        EXPECT_EQ(decoded.text, c.text) << c.what;
        EXPECT_EQ(decoded.ok(), c.kind != DecodedText::Unreadable) << c.what;
        // Rows that leave line at 0 are valid UTF-8 and have no bad byte to place.
        if (c.line > 0) {
            EXPECT_EQ(decoded.position(), QStringLiteral("line %1, column %2").arg(c.line).arg(c.column)) << c.what;
        }
        if (c.kind == DecodedText::Fallback) {
            // The result carries the canonical name, so the row that asks for "latin1" cannot be
            // compared with its own spelling.
            EXPECT_EQ(decoded.encoding, Sys::CanonicalEncodingName(c.fallback)) << c.what;
        }
    }
}

TEST(TextEncoding, Utf16MarkDecides)
{
    // The lengths are explicit because a C string would end at the zero byte. 01 01 is U+0101 in
    // either order, so only the 41 00 pair shows that the order was honoured.
    const QByteArray little = QByteArray("\xFF\xFE", 2) + QByteArray("\x41\x00\x01\x01", 4);
    EXPECT_EQ(Sys::DecodeText(little).text, QString::fromUtf16(u"A\u0101"));
    const QByteArray big = QByteArray("\xFE\xFF", 2) + QByteArray("\x00\x41\x01\x01", 4);
    EXPECT_EQ(Sys::DecodeText(big).text, QString::fromUtf16(u"A\u0101"));
}

TEST(TextEncoding, NamesInTheirSpellings)
{
    const std::pair<const char *, QString> names[] = {
        {"utf8", Sys::TextEncodingName::Utf8},           {"UTF-8", Sys::TextEncodingName::Utf8},
        {"Windows-1252", Sys::TextEncodingName::Windows1252}, {"cp1252", Sys::TextEncodingName::Windows1252},
        {"ANSI", Sys::TextEncodingName::Windows1252},    {"iso-8859-1", Sys::TextEncodingName::Latin1},
        {"EBCDIC", QString()},
    };
    for (const auto &[name, canonical] : names)
        EXPECT_EQ(Sys::CanonicalEncodingName(QString::fromLatin1(name)), canonical) << name;
}

} // namespace
