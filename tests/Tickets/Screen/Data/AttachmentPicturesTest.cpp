/*
 * Runs ExportAttachmentPictures() on an in-memory attachment table and a temporary folder. Rows go
 * in through add(), and exportAll() exports them for table shipment_ticket and ticket 1042. The
 * tests compare the returned count, the list of paths the export appends to, and the files found
 * on disk.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Sys/Program/VdError.h"
#include "Tickets/ModuleParts/AttachmentPictures.h"

namespace {

QByteArray picture(const char *format, QColor colour)
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class AttachmentPicturesTest : public testing::Test {
protected:
    void SetUp() override
    {
        attachments.addFieldDef("row_id", Data::FieldType::LargeInt);
        attachments.addFieldDef("attachment_data", Data::FieldType::Blob);
        attachments.createDataSet();
    }
    void add(qint64 rowId, const QByteArray &data) { attachments.appendRecord({rowId, data}); }
    int exportAll(QStringList &files, bool reuse = true)
    {
        return ExportAttachmentPictures(&attachments, "shipment_ticket", 1042, folder.path(), files, reuse);
    }

    Data::MemTable attachments;
    QTemporaryDir folder;
};

TEST_F(AttachmentPicturesTest, EveryStoredPictureBecomesAJpegNamedAfterTableTicketAndRow)
{
    add(7, picture("PNG", Qt::red));
    add(9, picture("BMP", Qt::blue));
    // The list starts with one entry to show that the export appends: 1 entry plus 2 pictures
    // gives 3, and files.mid(1) below holds just the new ones.
    QStringList files{"/x/Ticket 1042.pdf"};
    EXPECT_EQ(exportAll(files), 2);
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files.at(1), folder.filePath("shipment_ticket-1042-7.jpg"));
    EXPECT_EQ(files.at(2), folder.filePath("shipment_ticket-1042-9.jpg"));
    for (const QString &file : files.mid(1)) {
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), "jpeg") << file.toStdString();
        EXPECT_EQ(reader.size(), QSize(16, 12));
    }
    const QImage red(files.at(1));
    // JPEG is lossy, so the red channel only has to exceed 200 and need not be exactly 255.
    EXPECT_GT(qRed(red.pixel(8, 6)), 200);
}

TEST_F(AttachmentPicturesTest, AFileOfThatNameIsReusedOnlyWhenAsked)
{
    add(7, picture("PNG", Qt::red));
    const QString path = folder.filePath("shipment_ticket-1042-7.jpg");
    // An empty file takes the export's target name, so a size of 0 afterwards tells a reused file
    // from a rewritten one.
    QFile(path).open(QIODevice::WriteOnly);
    QStringList files;
    exportAll(files, true);
    EXPECT_EQ(QFileInfo(path).size(), 0) << "an earlier print's picture stays";
    exportAll(files, false);
    EXPECT_GT(QFileInfo(path).size(), 0);
    // Both runs list the path, whether the file was reused or written anew.
    EXPECT_EQ(files, QStringList({path, path}));
}

TEST_F(AttachmentPicturesTest, NoRowsOrNoDataColumnGiveNothing)
{
    QStringList files;
    EXPECT_EQ(exportAll(files), 0);
    Data::MemTable bare;
    bare.addFieldDef("row_id", Data::FieldType::LargeInt);
    bare.createDataSet();
    bare.appendRecord({1});
    EXPECT_EQ(ExportAttachmentPictures(&bare, "t", 1, folder.path(), files, true), 0);
    EXPECT_TRUE(files.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(AttachmentPicturesTest, DataThatIsNoPictureStopsTheExport)
{
    // Bytes that do not decode as an image raise VdError, and their path must not stay in the
    // caller's list.
    add(7, QByteArray("%PDF-1.4 a delivery note"));
    QStringList files;
    EXPECT_THROW(exportAll(files), VdError);
    EXPECT_TRUE(files.isEmpty());
}

} // namespace
