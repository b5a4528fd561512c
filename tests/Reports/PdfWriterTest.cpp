/*
 * Holds the report's PDF writer to what a reader sees in the finished file. The shipped ticket is
 * written by both this writer and Qt's, and the two files are compared by words, by pixels and by
 * embedded fonts. The other tests draw straight on the writer with a QPainter, end the painter,
 * save the document and load it again with QPdfDocument. They cover text in several scripts, a
 * paper size per page and the flag that tells whether everything drawn could be held.
 */
#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

#include "Platform/Report/Engine/PagePainter.h"
#include "Platform/Report/Export/PdfWriter.h"
#include "ReportFixture.h"

namespace {

// Adds the reference file, the page images and the font list to the report fixture. Its files go
// into the fixture's folder dir.
class PdfWriterTest : public ReportFixture {
protected:
    // The prepared pages painted on Qt's own PDF writer: the look the file is held to.
    QString writeWithQt()
    {
        const QString path = dir.filePath(QStringLiteral("qt.pdf"));
        QPdfWriter writer(path);
        writer.setResolution(600);
        QPainter painter;
        bool first = true;
        for (const Report::PreparedPage &page : report.preparedPages()) {
            // The layout is set before begin() for the first page and before newPage() for the
            // later ones, because a page takes the layout in force when it starts. Set afterwards,
            // it would reach only the following page.
            writer.setPageLayout(Report::PaperLayout(page));
            if (first) {
                painter.begin(&writer);
                first = false;
            } else {
                writer.newPage();
            }
            Report::PagePainter(painter, writer.resolution()).paint(page);
        }
        painter.end();
        return path;
    }

    static QImage rendered(const QString &path, int page)
    {
        // Renders one page at 150 dots per inch: a PDF point is 1/72 inch, so an A4 page 595
        // points wide becomes about 1240 pixels. A file that fails to load is reported here, and
        // the test goes on.
        QPdfDocument doc;
        EXPECT_EQ(doc.load(path), QPdfDocument::Error::None);
        const QSizeF points = doc.pagePointSize(page);
        // On white paper: what a page leaves blank renders see-through.
        const QImage drawn = doc.render(page, (points * 150 / 72).toSize());
        QImage paper(drawn.size(), QImage::Format_RGB32);
        paper.fill(Qt::white);
        // The unnamed painter ends with this statement, so the image is no longer being painted on
        // when it is returned.
        QPainter(&paper).drawImage(0, 0, drawn);
        return paper;
    }

    QString saved(const Report::PdfWriter &writer, const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Call this after the painter has ended, since the document is complete only then. The
        // file closes when the function returns, so the caller can load it by its path at once.
        file.write(writer.document());
        return path;
    }

    static QString fontList(const QString &path)
    {
        // Needs the pdffonts tool on the search path. If it cannot start, the result is empty and
        // the caller's check for at least one font line fails.
        QProcess fonts;
        fonts.start(QStringLiteral("pdffonts"), {path});
        fonts.waitForFinished(30000);
        return QString::fromUtf8(fonts.readAllStandardOutput());
    }
};

TEST_F(PdfWriterTest, TheShippedTicketLooksAsQtsWriterDrawsIt)
{
    ASSERT_TRUE(report.loadFromFile(ShippedLayout(QStringLiteral("default_ticket-2025.fr3"))));
    bind(QStringLiteral("ticket.json"));
    auto doc = renderPdf();
    const QString ours = dir.filePath(QStringLiteral("out.pdf"));
    // Comes after the render, because it paints the pages the report has already prepared and does
    // not prepare them itself.
    const QString qt = writeWithQt();
    QPdfDocument reference;
    ASSERT_EQ(reference.load(qt), QPdfDocument::Error::None);
    ASSERT_EQ(doc->pageCount(), reference.pageCount());
    for (int page = 0; page < doc->pageCount(); ++page) {
        // The same words in the same order; where a reader breaks the lines is its own guess.
        EXPECT_EQ(pageText(*doc, page).simplified(), pageText(reference, page).simplified());
        const QImage a = rendered(ours, page), b = rendered(qt, page);
        // The loops below read both images at the same coordinates, so a size mismatch must stop
        // the test here.
        ASSERT_EQ(a.size(), b.size());
        // The same glyphs at the same places: pdfium shades the edges of the subset's glyphs a
        // little otherwise, but a glyph, line or box out of place would differ wholly.
        qint64 differing = 0, ink = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                // Counts the dark pixels of the reference page only; they are the measure for the
                // allowed difference.
                ink += qGray(q) < 128;
                // The widest gap among the three colour channels counts. Black against white
                // differs by 255 and is counted, while black against a grey of 100 is taken as
                // edge shading.
                differing += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) > 160;
            }
        // Two blank pages would match perfectly, so the reference must hold real content. With
        // 5000 dark pixels, for example, at most 49 pixels may differ.
        EXPECT_GT(ink, 1000);
        EXPECT_LT(differing, ink / 100) << "page " << page;
    }
    // Every font is embedded as a subset, with its characters for copying and searching.
    const QStringList lines = fontList(ours).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lines.isEmpty());
    // The two heading lines of the list are dropped already. A subset font's name starts with six
    // capitals and a plus sign, and the three "yes" columns say embedded, subset and mapped to
    // Unicode.
    for (const QString &line : lines) {
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+\\S+\\s+CID TrueType\\s+Identity-H\\s+yes yes yes"))))
            << line.toStdString();
    }
}

TEST_F(PdfWriterTest, TextsOfManyScriptsReadBackAsDrawn)
{
    const QStringList texts{QStringLiteral("Net 2,588.23 kg"), QStringLiteral("\u00dcberl\u00e4nge \u00c6\u00d8\u00c5 \u20ac 12"),
                            QStringLiteral("\u0393\u03b5\u03b9\u03ac \u03c3\u03bf\u03c5"), QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442"),
                            QStringLiteral("\u0106evapi \u0141\u00f3d\u017a \u015f"), QStringLiteral("\u201cquoted\u201d \u2013 fine")};
    // At 600 dots per inch the 80-pixel font is 9.6 points high, and the lines lie 200 units, or
    // 24 points, apart. They cannot overlap, which keeps each text in one piece when it is read
    // back.
    Report::PdfWriter writer(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(80);
    painter.setFont(font);
    for (int i = 0; i < texts.size(); ++i)
        painter.drawText(QPointF(300, 300 + i * 200), texts[i]);
    painter.end();
    // Every character must have been held by the file; otherwise the missing text below would have
    // a different cause.
    ASSERT_TRUE(writer.complete());
    const QString path = saved(writer, QStringLiteral("scripts.pdf"));
    QPdfDocument doc;
    ASSERT_EQ(doc.load(path), QPdfDocument::Error::None);
    const QString text = doc.getAllText(0).text();
    for (const QString &expected : texts)
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " missing from\n" << text.toStdString();
}

TEST_F(PdfWriterTest, EachPageKeepsItsPaper)
{
    Report::PdfWriter writer(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    painter.fillRect(QRectF(100, 100, 500, 500), Qt::red);
    // The new layout belongs to the page that newPage() starts; the red square stays on the A4
    // page. After that, width() and height() give landscape Letter: 6600 by 5100 units at 600 dots
    // per inch.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF()));
    writer.newPage();
    // The second page's bottom right corner is where its own size puts it.
    painter.fillRect(QRectF(writer.width() - 600, writer.height() - 600, 600, 600), Qt::blue);
    painter.end();
    const QString path = saved(writer, QStringLiteral("papers.pdf"));
    QPdfDocument doc;
    ASSERT_EQ(doc.load(path), QPdfDocument::Error::None);
    ASSERT_EQ(doc.pageCount(), 2);
    // Sizes are in points: 210 mm / 25.4 * 72 is 595.3, and 11 inches * 72 is 792.
    EXPECT_NEAR(doc.pagePointSize(0).width(), 595.3, 0.5);
    EXPECT_NEAR(doc.pagePointSize(0).height(), 841.9, 0.5);
    EXPECT_NEAR(doc.pagePointSize(1).width(), 792, 0.5);
    EXPECT_NEAR(doc.pagePointSize(1).height(), 612, 0.5);
    const QImage first = rendered(path, 0), second = rendered(path, 1);
    // The images have 150 dots per inch, so pixel 30 is unit 120, inside the red square from 100
    // to 600. On the second page, ten pixels in from the corner is 40 units, inside the blue
    // square of 600.
    EXPECT_EQ(QColor(first.pixel(30, 30)), QColor(Qt::red));
    EXPECT_EQ(QColor(second.pixel(second.width() - 10, second.height() - 10)), QColor(Qt::blue));
    EXPECT_EQ(QColor(second.pixel(10, 10)), QColor(Qt::white));
}

TEST_F(PdfWriterTest, WhatTheFileCannotHoldIsSaid)
{
    Report::PdfWriter writer(600);
    QPainter painter(&writer);
    painter.fillRect(QRectF(0, 0, 100, 100), QColor(0, 0, 255, 128));
    EXPECT_TRUE(writer.complete()) << "a see-through colour is held";
    QLinearGradient gradient(0, 0, 100, 0);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    // The colours are opaque, so only the gradient itself can turn complete() false. The check
    // before it shows that the flag was still true until here.
    painter.fillRect(QRectF(0, 0, 100, 100), gradient);
    painter.end();
    EXPECT_FALSE(writer.complete()) << "a gradient is not";
}

} // namespace
