/*
 * Checks how a ticket's PDF file name is made from a printf-like format and a 32-bit number. A
 * table of formats goes through FormatPdfFileName, which returns either the filled-in name or the
 * number's own name. Separate tests hold the length limit, compare FillNumberFormat with the C
 * library's output and check how WithPdfExtension completes a name. The tests share no state, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>

#include "Reports/PdfFileNameFormat.h"

namespace {

// One row of the table: the format and the number go in, and expected is the whole name that must
// come out, including any ".pdf".
struct NameCase {
    const char *format;
    int32_t number;
    const char *expected;
};

class PdfFileNameFormatTest : public testing::TestWithParam<NameCase> {};

TEST_P(PdfFileNameFormatTest, FillsTheNumberOrFallsBack)
{
    const NameCase &c = GetParam();
    EXPECT_EQ(FormatPdfFileName(QString::fromUtf8(c.format), c.number), QString::fromUtf8(c.expected)) << c.format;
}

// A width counts the sign, so "%08d" with -42 gives eight characters, "-0000042". An unsigned
// conversion reads the same 32 bits without a sign, so -1 prints as 4294967295.
INSTANTIATE_TEST_SUITE_P(
    Formats, PdfFileNameFormatTest,
    testing::Values(
        NameCase{"%ld.pdf", 123, "123.pdf"}, NameCase{"Ticket %05d", 42, "Ticket 00042"},
        NameCase{"%-5i|", 7, "7    |"}, NameCase{"%+d", 7, "+7"}, NameCase{"% d", -7, "-7"},
        NameCase{"%08d", -42, "-0000042"}, NameCase{"%u", -1, "4294967295"}, NameCase{"%lu", 5, "5"},
        NameCase{"100%% %d", 3, "100% 3"},
        NameCase{"%d", INT32_MIN, "-2147483648"},
        // Formats that would read or write beyond the one number fall back.
        NameCase{"%s%n", 5, "5.pdf"}, NameCase{"%x%x%x", 5, "5.pdf"}, NameCase{"%d %d", 5, "5.pdf"},
        NameCase{"%*d", 5, "5.pdf"}, NameCase{"%.3d", 5, "5.pdf"}, NameCase{"%lld", 5, "5.pdf"},
        NameCase{"%1000d", 5, "5.pdf"}, NameCase{"abc%", 5, "5.pdf"}, NameCase{"", 5, "5.pdf"},
        // Only the file-name part stays: a format cannot leave the PDF folder.
        NameCase{"../x%ld", 123, "x123"}, NameCase{"..\\..\\x%ld", 123, "x123"}, NameCase{"/etc/%d.pdf", 1, "1.pdf"},
        NameCase{"sub/", 8, "8.pdf"}, NameCase{"%d/..", 8, "8.pdf"},
        // A format that converts nothing, or loses its number, gives the number's name: every
        // ticket its own file.
        NameCase{"fixed.pdf", 9, "9.pdf"}, NameCase{"Tkt.A", 5, "5.pdf"}, NameCase{"../../x", 5, "5.pdf"},
        NameCase{"100%%", 5, "5.pdf"}, NameCase{"%d/x", 8, "8.pdf"}));

TEST(PdfFileNameFormat, ALongNameIsCutInItsTextAndKeepsTheNumber)
{
    // Each format is longer than a file name may be, with the number before, between or after the
    // long text. The number 12345 must survive whole, so only the text around it may shrink. The
    // last row counts bytes, not characters: 200 letters of two UTF-8 bytes each are 400 bytes.
    const struct {
        QString format;
        QString starts, ends;
    } cases[] = {{QString(300, u'A') + QStringLiteral("%d.pdf"), QStringLiteral("AAA"), QStringLiteral("A12345.pdf")},
                 {QStringLiteral("T %d ") + QString(300, u'B') + QStringLiteral(".pdf"), QStringLiteral("T 12345 BBB"), QStringLiteral("B.pdf")},
                 {QStringLiteral("T %d ") + QString(300, u'B'), QStringLiteral("T 12345 BBB"), QStringLiteral("BBB")},
                 {QString(200, QChar(0xE9)) + QStringLiteral("%d"), QString(3, QChar(0xE9)), QStringLiteral("\u00e912345")}};
    for (const auto &c : cases) {
        const QString name = FormatPdfFileName(c.format, 12345);
        EXPECT_LE(name.toUtf8().size(), MaxPdfFileNameBytes) << name.toStdString();
        // The name must still fit in 255 bytes once the extension is added, so a cut name without
        // ".pdf" needs room left for it.
        EXPECT_LE(WithPdfExtension(name).toUtf8().size(), 255);
        EXPECT_TRUE(name.startsWith(c.starts)) << name.toStdString();
        EXPECT_TRUE(name.endsWith(c.ends)) << name.toStdString();
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name) << "whole characters only";
    }
    // The padded number alone would fill 255 characters and there is no text to cut, so the name
    // falls back to the plain number.
    EXPECT_EQ(FormatPdfFileName(QStringLiteral("%255d"), 7), QStringLiteral("7.pdf")) << "a number wider than a name";
}

TEST(PdfFileNameFormat, AcceptedFormatsPrintAsPrintfWould)
{
    for (const char *format : {"%d", "%5d", "%-5d|", "%05i", "%+d", "% d", "%+ d", "%ld", "%lu", "%u", "%#d", "%-08d|"}) {
        for (const int32_t number : {0, 42, -42, INT32_MAX, INT32_MIN}) {
            // The longest output here is INT32_MIN with a bar behind it, 12 characters, so 64
            // bytes leave ample room.
            char expected[64];
            const bool isLong = std::string_view(format).find('l') != std::string_view::npos;
            const bool isUnsigned = std::string_view(format).back() == 'u';
            // The number is narrowed to uint32_t before it is widened. Where long has 64 bits,
            // casting -42 straight to unsigned long would print 18446744073709551574 instead of
            // 4294967254.
            if (isUnsigned && isLong)
                std::snprintf(expected, sizeof expected, format, static_cast<unsigned long>(static_cast<uint32_t>(number)));
            else if (isUnsigned)
                std::snprintf(expected, sizeof expected, format, static_cast<uint32_t>(number));
            else if (isLong)
                std::snprintf(expected, sizeof expected, format, static_cast<long>(number));
            else
                std::snprintf(expected, sizeof expected, format, number);
            EXPECT_EQ(FillNumberFormat(QString::fromLatin1(format), number), QString::fromLatin1(expected))
                << format << " " << number;
        }
    }
}

// Only a ".pdf" ending counts as the extension. Another ending such as ".txt", or a dot inside the
// name, is kept and ".pdf" goes behind it.
TEST(PdfFileNameFormat, PdfExtensionIsAddedOnceLetterCaseIgnored)
{
    EXPECT_EQ(WithPdfExtension(QStringLiteral("123")), QStringLiteral("123.pdf"));
    EXPECT_EQ(WithPdfExtension(QStringLiteral("Ticket.PDF")), QStringLiteral("Ticket.PDF"));
    EXPECT_EQ(WithPdfExtension(QStringLiteral("notes.txt")), QStringLiteral("notes.txt.pdf"));
    EXPECT_EQ(WithPdfExtension(QStringLiteral("Tkt.A 5")), QStringLiteral("Tkt.A 5.pdf"));
}

} // namespace
