/*
 * Checks the lookup of a MIME type by file name, and the rules that the table behind it has to
 * keep for that lookup to work.
 */
#include <QLocale>
#include <QSet>
#include <gtest/gtest.h>

#include "Helper/Mime/FileMimeType.h"

namespace {

struct NameCase {
    const char *name;
    const char *type;
};

// The test framework finds this overload through the argument's type and prints the file name for
// a failing case, not the raw bytes of the struct.
void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << '"' << c.name << '"';
}

class MimeTypeOfName : public testing::TestWithParam<NameCase> {};

TEST_P(MimeTypeOfName, ComesFromTheExtensionOfTheLastPathComponent)
{
    EXPECT_EQ(GetMimeTypeFromFileName(QString::fromUtf8(GetParam().name)), QString::fromLatin1(GetParam().type));
}

// Only what follows the last dot of the last path component counts: "archive.tar.gz" is looked up
// as .gz and gets the general type, and the dot in the folder "old.data" is ignored with either
// kind of slash. An empty name or a bare trailing dot gives the general type too.
INSTANTIATE_TEST_SUITE_P(Names, MimeTypeOfName,
    testing::Values(NameCase{"scan.PDF", "application/pdf"}, NameCase{"photo.JPG", "image/jpeg"},
        NameCase{"archive.tar.gz", "application/octet-stream"}, NameCase{"README", "application/octet-stream"},
        NameCase{"name.", "application/octet-stream"}, NameCase{"", "application/octet-stream"},
        NameCase{"C:\\old.data\\file", "application/octet-stream"}, NameCase{"/srv/old.data/file", "application/octet-stream"},
        NameCase{"C:\\Scans\\Ticket 1042.pdf", "application/pdf"}, NameCase{"favicon.ico", "image/vnd.microsoft.icon"},
        NameCase{"x.cr2", "image/x-canon-cr2"}, NameCase{"a.heics", "image/heic-sequence"}, NameCase{"b.jxr", "image/jxr"},
        NameCase{"c.ods", "application/vnd.oasis.opendocument.spreadsheet"}, NameCase{"d.sxm", "application/vnd.sun.xml.math"},
        NameCase{"e.pnm", "image/x-portable-anymap"}, NameCase{"f.dcr", "image/x-kodak-dcr"}));

TEST(MimeTypeTable, HoldsEachLowerCaseExtensionOnce)
{
    const QList<FileMimeType> &table = FileMimeTypeTable();
    // A row added to or removed from the table needs this number changed with it.
    EXPECT_EQ(table.size(), 135);
    QSet<QString> seen;
    for (const FileMimeType &row : table) {
        EXPECT_TRUE(row.extension.startsWith('.')) << row.extension.toStdString();
        // Names in capitals such as "scan.PDF" match lower-case rows, so a row with a capital
        // would break that rule.
        EXPECT_EQ(row.extension, row.extension.toLower()) << row.extension.toStdString();
        EXPECT_FALSE(seen.contains(row.extension)) << "twice: " << row.extension.toStdString();
        seen.insert(row.extension);
    }
}

TEST(MimeTypeTable, CapitalsAreFoundUnderATurkishLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const QString type = GetMimeTypeFromFileName(QStringLiteral("FAVICON.ICO"));
    QLocale::setDefault(before);
    EXPECT_EQ(type, "image/vnd.microsoft.icon");
}

} // namespace
