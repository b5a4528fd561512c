/*
 * Builds archives in memory with ZipArchiveWriter and reads them back with ZipArchiveReader,
 * checking content, entry order and the exact byte layout that office formats rely on. One test
 * also has the system's unzip tool judge a saved file. The remaining tests give the reader broken
 * input and expect a ZipError, whose message names the file where the test looks at it.
 */
#include <gtest/gtest.h>

#include "Platform/Sys/Files/ZipArchiveReader.h"
#include "Platform/Sys/Files/ZipArchiveWriter.h"
#include "Platform/Sys/Files/ZipError.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using Sys::ZipArchiveReader;
using Sys::ZipArchiveWriter;

const QByteArray OdtMime("application/vnd.oasis.opendocument.text");

// Shared sample whose entries each exercise something different: a stored entry at the front, a
// long run of one letter that compresses well, and binary content under a name with a non-ASCII
// character.
ZipArchiveWriter OfficeLikeArchive()
{
    ZipArchiveWriter writer;
    writer.addFile(QStringLiteral("mimetype"), OdtMime, ZipArchiveWriter::Compression::Store);
    writer.addFile(QStringLiteral("content.xml"), QByteArray(20000, 'x') + "<?xml?>");
    writer.addFile(QStringLiteral("Pictures/ticket €.png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
    return writer;
}

TEST(ZipArchive, EntriesReadBackWithTheirContent)
{
    const ZipArchiveReader reader(OfficeLikeArchive().toByteArray());
    EXPECT_EQ(reader.read(QStringLiteral("mimetype")), OdtMime);
    EXPECT_EQ(reader.read(QStringLiteral("content.xml")), QByteArray(20000, 'x') + "<?xml?>");
    EXPECT_EQ(reader.read(QStringLiteral("Pictures/ticket €.png")), QByteArray("\x89PNG\r\n\x1a\n", 8));
}

// OpenDocument readers find the type at a fixed place: the first entry, stored, right after
// its 30-byte local header and its name.
TEST(ZipArchive, StoredFirstEntryLiesUncompressedAtTheStartOfTheFile)
{
    const QByteArray bytes = OfficeLikeArchive().toByteArray();
    EXPECT_EQ(bytes.mid(30, 8), "mimetype");
    // The name "mimetype" has 8 letters, so the content starts at 30 + 8 = 38.
    EXPECT_EQ(bytes.mid(38, OdtMime.size()), OdtMime);
    EXPECT_LT(bytes.size(), 20000) << "the large entry is deflated";
}

TEST(ZipArchive, SameNameAgainReplacesTheEntryInItsPlace)
{
    ZipArchiveWriter writer;
    writer.addFile(QStringLiteral("a.xml"), "old");
    writer.addFile(QStringLiteral("b.xml"), "b");
    writer.addFile(QStringLiteral("a.xml"), "new");
    const QByteArray bytes = writer.toByteArray();
    EXPECT_EQ(bytes.mid(30, 5), "a.xml") << "still the first entry";
    const ZipArchiveReader reader(bytes);
    EXPECT_EQ(reader.read(QStringLiteral("a.xml")), "new");
    EXPECT_EQ(reader.read(QStringLiteral("b.xml")), "b");
}

TEST(ZipArchive, AnArchiveWithoutEntriesIsStillAnArchive)
{
    const ZipArchiveReader reader(ZipArchiveWriter().toByteArray());
    EXPECT_FALSE(reader.contains(QStringLiteral("mimetype")));
}

TEST(ZipArchive, SavedFileIsReadByTheSystemUnzip)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("book.xlsx"));
    OfficeLikeArchive().save(file);
    EXPECT_EQ(ZipArchiveReader::fromFile(file).read(QStringLiteral("mimetype")), OdtMime);

    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    // Skipping leaves the test here, but the saved file has already been read back by the reader
    // above.
    if (unzip.isEmpty())
        GTEST_SKIP() << "no unzip on this machine";
    QProcess test;
    test.start(unzip, {QStringLiteral("-t"), file});
    // The exit code means nothing until the process has ended, so a timeout stops the test.
    ASSERT_TRUE(test.waitForFinished(10000));
    EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();
}

struct BadArchive {
    const char *title;
    QByteArray bytes;
};

TEST(ZipArchive, RefusesWhatIsNoArchiveWithItsName)
{
    QByteArray truncated = OfficeLikeArchive().toByteArray();
    // A ZIP file ends with a directory end record of at least 22 bytes, so losing 10 bytes cuts
    // into it.
    truncated.chop(10);
    for (const BadArchive &bad : {BadArchive{"empty", QByteArray()},
                                  BadArchive{"text", QByteArray("Truck;Tare\nAB-12;9040\n")},
                                  BadArchive{"truncated", truncated}}) {
        // The constructor itself must throw. ADD_FAILURE, unlike FAIL, does not return, so the
        // other bad archives are still tried.
        try {
            ZipArchiveReader reader(bad.bytes, QStringLiteral("trucks.xlsx"));
            ADD_FAILURE() << bad.title << " was read";
        } catch (const Sys::ZipError &error) {
            EXPECT_TRUE(error.message().startsWith("trucks.xlsx could not be read: ")) << bad.title;
        }
    }
}

TEST(ZipArchive, MissingOrDamagedEntryIsRefused)
{
    const ZipArchiveReader reader(OfficeLikeArchive().toByteArray(), QStringLiteral("a.odt"));
    EXPECT_FALSE(reader.contains(QStringLiteral("styles.xml")));
    EXPECT_THROW(reader.read(QStringLiteral("styles.xml")), Sys::ZipError);

    // Flip one byte of the stored entry's content: its checksum no longer matches.
    QByteArray bytes = OfficeLikeArchive().toByteArray();
    // Content starts at byte 38, so byte 40 is the second "p" of "application", which becomes "P".
    // Length and headers stay intact: the archive still opens, and the damage shows only when the
    // entry is read.
    bytes[40] = bytes[40] ^ 0x20;
    const ZipArchiveReader damaged(bytes, QStringLiteral("a.odt"));
    EXPECT_THROW(damaged.read(QStringLiteral("mimetype")), Sys::ZipError);
}

TEST(ZipArchive, MissingFileIsRefusedWithItsName)
{
    try {
        // The error has to come from fromFile, before any entry is asked for.
        ZipArchiveReader::fromFile(QStringLiteral("/nonexistent/book.xlsx"));
        FAIL();
    } catch (const Sys::ZipError &error) {
        EXPECT_TRUE(error.message().contains("/nonexistent/book.xlsx"));
    }
}

} // namespace
