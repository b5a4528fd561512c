/*
 * Checks the mailing of an exported grid page: TotalsHtmlMail::Send gets the page's path and a
 * date text, and a callback stands in for the mailer. The fixture names a page and its picture
 * folder inside a temporary folder, and each test writes what it needs there before calling
 * send(). The page is read inside the callback, because both tests expect it to be deleted once
 * Send has returned.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Tickets/Screen/Shared/TotalsHtmlMail.h"

namespace {

void write(const QString &path, const QByteArray &text)
{
    // The file is closed when the helper returns, so the text is on disk before Send looks for it.
    // A failed open ends this helper only; the calling test runs on.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray read(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, just like an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Mailed {
    QString subject;
    QByteArray page;
    QStringList pictures;
    // Tells a null picture list from an empty one, which the copied list alone could not show.
    bool withPictures = false;
};

// A grid page as the export writes it: pictures in "<base>.images" beside it.
class TotalsHtmlMailTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        page = folder.filePath("Daily Total By Material.html");
        pictures = folder.filePath("Daily Total By Material.images");
    }
    Mailed send()
    {
        Mailed mailed;
        TotalsHtmlMail::Send(page, "12/17/2026", [&](const QString &html, const QString &subject, const QStringList *files) {
            mailed.subject = subject;
            mailed.page = read(html);
            mailed.withPictures = files != nullptr;
            if (files)
                mailed.pictures = *files;
        });
        return mailed;
    }
    QTemporaryDir folder;
    QString page;
    QString pictures;
};

TEST_F(TotalsHtmlMailTest, PicturesBecomeInlinePartsAndThePageAndPicturesAreGoneAfterwards)
{
    ASSERT_TRUE(QDir().mkpath(pictures));
    // chart2 is written before chart1, yet the list is expected by name, chart1 first. The text
    // file must stay out of that list, though it goes with the folder.
    write(pictures + "/chart2.png", "png");
    write(pictures + "/chart1.png", "png");
    write(pictures + "/notes.txt", "not a picture");
    // The second link spells the folder in capitals and must still be matched to the picture on
    // disk.
    write(page, "<td style=\"border: 1px solid #000000\"><img src=\"Daily Total By Material.images/chart1.png\"></td>"
                "<td style=\"border: 1px solid #A0A0A0\"><img src=\"DAILY TOTAL BY MATERIAL.IMAGES/chart2.png\"></td>");

    const Mailed mailed = send();
    EXPECT_EQ(mailed.subject, "Daily Total By Material - 12/17/2026");
    EXPECT_TRUE(mailed.page.contains("src=\"cid:chart1.png\"")) << mailed.page.toStdString();
    EXPECT_TRUE(mailed.page.contains("src=\"cid:chart2.png\""));
    EXPECT_FALSE(mailed.page.contains("solid #000000"));
    EXPECT_FALSE(mailed.page.contains("solid #A0A0A0"));
    EXPECT_EQ(mailed.pictures, (QStringList{pictures + "/chart1.png", pictures + "/chart2.png"}));
    EXPECT_FALSE(QFile::exists(page));
    EXPECT_FALSE(QDir(pictures).exists());
}

TEST_F(TotalsHtmlMailTest, APageWithoutPicturesIsMailedAsWritten)
{
    const QByteArray written = "<td style=\"border: 1px solid #000000\">12 loads</td>";
    write(page, written);
    const Mailed mailed = send();
    // Without pictures even the border style stays, while the page with pictures loses both of its
    // border colours.
    EXPECT_EQ(mailed.page, written);
    EXPECT_FALSE(mailed.withPictures);
    EXPECT_FALSE(QFile::exists(page));
}

} // namespace
