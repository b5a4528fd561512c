/*
 * Checks the MIME type text given for raw buffers, streams, blob fields, images and the image
 * control, and also the picture size text and the image popup menu. Small builders make byte
 * strings by hand, and a table of named cases runs them through one parameterised test. The later
 * tests let Qt's image writers make real pictures and put them into an in-memory table or an image
 * control bound to one. Throughout, empty text means there was nothing to examine, while
 * application/octet-stream means there was content of no known kind.
 */
#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include "Helper/Mime/MimeTypeHelpers.h"
#include "Helper/Mime/PictureHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/DataControls/DBImage.h"
#include <QApplication>
#include <QMenu>
#include <QTimer>

namespace {

// Taking int lets values above 0x7F stand in braces without a narrowing error, and zero bytes are
// kept, which a plain string literal would end at.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int v : values)
        result.append(char(v));
    return result;
}

// Puts a zero byte after each character, so "Book" becomes 8 bytes. That is right for ASCII text
// only, and no byte order mark is written: the case that needs one puts it in front.
QByteArray utf16le(const char *text)
{
    QByteArray result;
    for (const char *c = text; *c; ++c)
        result.append(*c).append('\0');
    return result;
}

// A ZIP local header whose first entry is "mimetype" with the given content and size field.
QByteArray openDocument(const QByteArray &mimeType, quint32 sizeField)
{
    QByteArray zip = bytes({0x50, 0x4B, 0x03, 0x04});
    // 4 signature bytes and these 18 put the next field at offset 22, where a ZIP local header
    // keeps the uncompressed size.
    zip += QByteArray(18, '\0');
    // Lowest byte first, as ZIP stores numbers: 4000 is 0x0FA0 and goes in as A0 0F 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        zip.append(char((sizeField >> shift) & 0xFF));
    // Fills offsets 26 to 29, so the entry name starts at 30 and its content at 38.
    zip += QByteArray(4, '\0');
    zip += "mimetype" + mimeType;
    return zip;
}

QByteArray padded(QByteArray head, int size)
{
    // qMax keeps a head already longer than size from being cut off.
    head.resize(qMax<qsizetype>(head.size(), size), '\0');
    return head;
}

struct SignatureCase {
    const char *what;
    QByteArray data;
    const char *mimeType;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of SignatureCase; a
// failing case is then shown by its description.
void PrintTo(const SignatureCase &c, std::ostream *os)
{
    *os << c.what;
}

class Signature : public testing::TestWithParam<SignatureCase> {};

TEST_P(Signature, NamesTheContent)
{
    EXPECT_EQ(GetBufferMimeType(GetParam().data), QString::fromLatin1(GetParam().mimeType));
}

// Serves as the entry's content and, through its length of 46, as the matching size field.
const QByteArray ods = "application/vnd.oasis.opendocument.spreadsheet";
const QByteArray olePrefix = bytes({0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1});

// Several cases sit on a boundary. The EMF mark ends at byte 44 (40 + 4), so 43 bytes are too few.
// A size field of 4000 runs past the buffer, so the OpenDocument name is not taken and "xl/"
// decides. With both folders present word/ wins, although xl/ comes first. The RIFF literals pass
// their length of 16 because they contain zero bytes, which would otherwise end them early.
INSTANTIATE_TEST_SUITE_P(
    Buffers, Signature,
    testing::Values(
        SignatureCase{"png", bytes({0x89, 0x50, 0x4E, 0x47, 0x0D}), "image/png"},
        SignatureCase{"three jpeg bytes", bytes({0xFF, 0xD8, 0xFF}), "image/jpeg"},
        SignatureCase{"gif", "GIF89a", "image/gif"},
        SignatureCase{"two bytes BM", "BM", "image/bmp"},
        SignatureCase{"tiff little endian", bytes({0x49, 0x49, 0x2A, 0x00}), "image/tiff"},
        SignatureCase{"tiff big endian", bytes({0x4D, 0x4D, 0x00, 0x2A}), "image/tiff"},
        SignatureCase{"icon", bytes({0, 0, 1, 0, 1}), "image/vnd.microsoft.icon"},
        SignatureCase{"emf of 44 bytes", padded(QByteArray(40, '\x01') + " EMF", 44), "image/emf"},
        SignatureCase{"EMF mark in 43 bytes is short", QByteArray(40, '\x01') + " EM", "application/octet-stream"},
        SignatureCase{"wmf", bytes({0xD7, 0xCD, 0xC6, 0x9A}), "image/wmf"},
        SignatureCase{"webp", QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16), "image/webp"},
        SignatureCase{"wave is no webp", QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16), "application/octet-stream"},
        SignatureCase{"pdf", "%PDF-1.7", "application/pdf"},
        SignatureCase{"one byte", "x", "application/octet-stream"},
        SignatureCase{"opendocument", openDocument(ods, quint32(ods.size())), "application/vnd.oasis.opendocument.spreadsheet"},
        SignatureCase{"opendocument size beyond the buffer", openDocument(ods, 4000) + "xl/", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        SignatureCase{"zip with word/ and xl/", padded(bytes({0x50, 0x4B, 3, 4}), 30) + "xl/a.xml word/b.xml",
                      "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        SignatureCase{"powerpoint is a plain zip", padded(bytes({0x50, 0x4B, 3, 4}), 30) + "ppt/slides/slide1.xml", "application/zip"},
        SignatureCase{"ole word", olePrefix + QByteArray(20, '\0') + utf16le("WordDocument"), "application/msword"},
        SignatureCase{"ole workbook", olePrefix + utf16le("Workbook"), "application/vnd.ms-excel"},
        SignatureCase{"ole book", olePrefix + utf16le("Book"), "application/vnd.ms-excel"},
        SignatureCase{"ole without known streams", olePrefix + utf16le("PowerPoint"), "application/octet-stream"},
        SignatureCase{"svg after declaration, comment and internal subset",
                      "<?xml version=\"1.0\"?>\n<!-- drawn -->\n<!DOCTYPE svg [ <!ENTITY a \"b\"> ]>\n<svg xmlns=\"x\"/>", "image/svg+xml"},
        SignatureCase{"svg tag closed at once", "<svg>", "image/svg+xml"},
        SignatureCase{"prefixed svg", "  <svg:svg\t/>", "image/svg+xml"},
        SignatureCase{"svg tag with nothing after it", "<svg", "application/octet-stream"},
        SignatureCase{"upper-case tag", "<SVG>", "application/octet-stream"},
        SignatureCase{"tag with a further letter", "<svgx>", "application/octet-stream"},
        SignatureCase{"svg with a UTF-16 mark", bytes({0xFF, 0xFE}) + utf16le("<svg/>"), "image/svg+xml"},
        SignatureCase{"comment not closed within 4096 bytes", "<!--" + QByteArray(5000, 'a') + "--><svg/>", "application/octet-stream"}));

TEST(MimeType, NothingToExamineGivesEmptyText)
{
    EXPECT_EQ(GetBufferMimeType(nullptr, 10), QString());
    // "BM" with its true length is image/bmp in the table above, so the empty text here comes from
    // the zero length alone.
    EXPECT_EQ(GetBufferMimeType("BM", 0), QString());
    EXPECT_EQ(GetGraphicMimeType(nullptr), QString());
    const QImage empty;
    EXPECT_EQ(GetGraphicMimeType(&empty), QString());
    EXPECT_EQ(GetPictureSizeText(nullptr), QString());
}

TEST(MimeType, StreamIsReadFromItsPositionAndLeftThere)
{
    QBuffer stream;
    stream.setData(QByteArray("header%PDF-1.4 rest"));
    stream.open(QIODevice::ReadOnly);
    // Skips the 6 bytes of "header"; examined from the start, the stream would not begin with the
    // PDF mark.
    stream.seek(6);
    EXPECT_EQ(GetStreamMimeType(&stream), "application/pdf");
    EXPECT_EQ(stream.pos(), 6);
    // At the end no bytes are left to read, which counts as nothing to examine rather than as
    // unknown content.
    stream.seek(stream.size());
    EXPECT_EQ(GetStreamMimeType(&stream), QString());
    EXPECT_EQ(stream.pos(), stream.size());
}

TEST(MimeType, BlobFieldNullEmptyAndPicture)
{
    Data::MemTable table;
    table.addFieldDef("attachment_data", Data::FieldType::Blob);
    table.open();
    Data::Field *field = table.fieldByName("attachment_data");
    // The new row's blob has not been set yet, which gives the null case.
    table.append();
    EXPECT_EQ(GetBlobFieldMimeType(field), QString()) << "null field";
    field->setValue(QByteArray());
    EXPECT_EQ(GetBlobFieldMimeType(field), QString()) << "zero bytes";

    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "JPEG"));
    field->setValue(jpeg);
    EXPECT_EQ(GetBlobFieldMimeType(field), "image/jpeg");
    field->setValue(QByteArray("plain words"));
    EXPECT_EQ(GetBlobFieldMimeType(field), "application/octet-stream");
}

TEST(MimeType, GraphicIsNamedByTheFormatItCameIn)
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray gif;
    QBuffer buffer(&gif);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "BMP"));
    const QImage loaded = LoadGraphic(gif);
    EXPECT_EQ(GetGraphicMimeType(&loaded), "image/bmp");
    // Drawn in memory, this picture carries no source format, unlike the loaded one above.
    EXPECT_EQ(GetGraphicMimeType(&picture), "image/png") << "a picture of no known format saves itself as PNG";
}

TEST(PictureSize, SizePartByStoredBytes)
{
    EXPECT_EQ(PictureSizeText(10, 20, 1023), "Image size: 10 x 20 (1023 bytes)");
    EXPECT_EQ(PictureSizeText(10, 20, 1024), "Image size: 10 x 20 (1 KB)");
    // Kilobytes are whole and rounded down: 2047 / 1024 gives 1, and 37000 / 1024 gives 36.
    EXPECT_EQ(PictureSizeText(10, 20, 2047), "Image size: 10 x 20 (1 KB)");
    EXPECT_EQ(PictureSizeText(640, 480, 37000), "Image size: 640 x 480 (36 KB)");
    QImage picture(5, 7, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // Only the beginning is compared, since the byte count depends on how the picture is encoded.
    EXPECT_TRUE(GetPictureSizeText(&picture).startsWith("Image size: 5 x 7 ("));
}

// Returns an empty array where Qt has no writer for the format; the result of save is not checked,
// so callers look at the bytes.
QByteArray encoded(const char *format)
{
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// An image control over a one-row table with a picture column.
struct PictureRow {
    // The members are built before this body runs, so the source and the image are already
    // attached when the table gets its field and opens.
    PictureRow()
    {
        table.addFieldDef("picture", Data::FieldType::Blob);
        table.open();
        table.append();
        table.post();
    }
    // The order of these three members matters: each takes a pointer to the one before it, and
    // destruction runs in reverse, so the table goes last.
    Data::MemTable table;
    Data::DataSource source{&table};
    Ui::DBImage image{&source, QStringLiteral("picture")};
};

TEST(MimeType, ImageControlIsNamedByTheCodecThatReadItsPicture)
{
    PictureRow row;
    EXPECT_EQ(GetSmartImageMimeType(&row.image), QString()) << "no picture";
    EXPECT_EQ(GetSmartImageMimeType(nullptr), QString());
    // ICO is expected as application/octet-stream here, although raw icon bytes have a name of
    // their own in the buffer cases.
    const struct {
        const char *format;
        const char *type;
    } cases[] = {
        {"PNG", "image/png"}, {"JPEG", "image/jpeg"}, {"BMP", "image/bmp"}, {"GIF", "image/gif"},
        {"TIFF", "image/tiff"}, {"ICO", "application/octet-stream"},
    };
    for (const auto &c : cases) {
        const QByteArray bytes = encoded(c.format);
        if (bytes.isEmpty())
            continue; // no writer for this format here
        row.image.assignBytes(bytes);
        EXPECT_EQ(GetSmartImageMimeType(&row.image), QLatin1String(c.type)) << c.format;
    }
}

TEST(MimeType, ThePopupMenuOffersOnlyTheSourcesOfANewPictureAndThenHasAllEntriesAgain)
{
    PictureRow row;
    row.image.assignBytes(encoded("PNG"));
    QStringList offered;
    // Must be set before the menu is shown: the call below holds control while the menu is open,
    // and the timer fires inside that wait.
    QTimer::singleShot(50, [&offered] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            // actions() also returns hidden entries and separators, so the comparison below proves
            // the menu holds these three and nothing else.
            for (const QAction *action : menu->actions())
                offered << action->text();
            // Closing the menu lets ShowImagePopupMenu return; without it the test would wait for
            // a user.
            menu->close();
        }
    });
    ShowImagePopupMenu(&row.image);
    EXPECT_EQ(offered, (QStringList{"Paste", "Load...", "Web Camera..."}));
    // The narrowing lasts for one popup only: the control's own set of entries must be whole again
    // afterwards.
    EXPECT_EQ(row.image.menuItems(), Ui::AllImageMenuItems);
    ShowImagePopupMenu(nullptr);
}

} // namespace
