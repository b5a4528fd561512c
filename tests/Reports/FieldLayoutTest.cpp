// Layouts as sites write them: a Windows code page, format tags in brackets, the layout's own
// separators, endless receipt pages, objects that shift under a growing text, tagged text,
// barcodes their code refuses. Each is rendered to PDF and read back.
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

#include "LayoutXml.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Report/Layout/LayoutReader.h"
#include "Platform/Report/Preview/ReportPreview.h"
#include "ReportFixture.h"

using namespace Report;

namespace {

struct PdfWord {
    QString text;
    QRectF box; // points, from the page's top-left corner
};

struct PdfPage {
    QSizeF size; // points
    std::vector<PdfWord> words;
    // Returns the first word whose whole text matches, or null. The pointer leads into words, so
    // it holds only while that vector is alive and unchanged.
    const PdfWord *find(const QString &text) const
    {
        for (const PdfWord &w : words)
            if (w.text == text)
                return &w;
        return nullptr;
    }
};

// The words of each page with their boxes, as pdftotext reads them.
std::vector<PdfPage> ReadPdfWords(const QString &pdf)
{
    QProcess reader;
    // The -bbox option makes pdftotext write HTML with a box for each word, and the last argument
    // sends it to standard output. If the program cannot run, the output is empty and so is the
    // returned list, which is why callers check the page count.
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    reader.waitForFinished(30000);
    const QString html = QString::fromUtf8(reader.readAllStandardOutput());
    std::vector<PdfPage> pages;
    // One pattern matches both kinds of tag in the order of the document: groups 1 and 2 hold the
    // size of a page, groups 3 to 6 the corners of a word and group 7 its text. A new group in the
    // first half would shift the numbers used below.
    static const QRegularExpression tag(QStringLiteral(
        "<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Group 1 is filled only when the page half matched. A word belongs to the page pushed
        // last, so a word ahead of the first page tag is left out.
        if (!m.captured(1).isEmpty()) {
            pages.push_back({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}});
        } else if (!pages.empty()) {
            const QPointF topLeft(m.captured(3).toDouble(), m.captured(4).toDouble());
            const QPointF bottomRight(m.captured(5).toDouble(), m.captured(6).toDouble());
            QString text = m.captured(7);
            text.replace(QLatin1String("&amp;"), QLatin1String("&")).replace(QLatin1String("&lt;"), QLatin1String("<"))
                .replace(QLatin1String("&gt;"), QLatin1String(">")).replace(QLatin1String("&quot;"), QLatin1String("\""))
                .replace(QLatin1String("&apos;"), QLatin1String("'"));
            pages.back().words.push_back({text, QRectF(topLeft, bottomRight)});
        }
    }
    return pages;
}

// PDF sizes come in points, 72 to the inch, while paper sizes are in millimetres: an 80 mm roll is
// about 226.8 points wide.
constexpr double PointsPerMm = 72.0 / 25.4;
// Positions in the layout are pixels at 96 to the inch, so a band of 20 pixels is 15 points high
// in the PDF.
constexpr double PointsPerPixel = 72.0 / 96.0;

// Gives each test a dataset named Item with one row. Tests add rows or rewrite that one, then pass
// a layout through render and compare the words and their boxes.
class FieldLayoutTest : public ReportFixture {
protected:
    void SetUp() override
    {
        // The expected numbers depend on the default locale, so it is fixed here and not taken
        // from the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        items.addFieldDef(QStringLiteral("description"), Data::FieldType::String, 200);
        items.addFieldDef(QStringLiteral("price"), Data::FieldType::Float);
        items.addFieldDef(QStringLiteral("qty"), Data::FieldType::Integer);
        items.addFieldDef(QStringLiteral("paid"), Data::FieldType::Boolean);
        items.addFieldDef(QStringLiteral("day"), Data::FieldType::DateTime);
        items.open();
        // The price has a thousands group and a third decimal to round away: it prints as 9,697.03
        // with US signs, so both separators and the rounding show in one value.
        items.appendRecord({QStringLiteral("Washed sand"), 9697.031, 7, true, QDateTime(QDate(2026, 3, 5), QTime(14, 30))});
        report.addDataset(new ReportDataset(QStringLiteral("Item"), &items, &items));
    }
    // The default locale holds for the whole process, so it is put back for the tests that run
    // after this one, also when a test has set another.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Renders the layout to a PDF in the scratch folder and reads its words back.
    std::vector<PdfPage> render(const QByteArray &xml)
    {
        // The order matters: preparing needs the loaded layout, and the export writes the prepared
        // pages. A test may call this several times, and each call writes to the same PDF path, so
        // earlier output must be examined before the next call.
        report.loadFromData(xml);
        report.prepareReport();
        pdfPath = dir.filePath(QStringLiteral("field.pdf"));
        QString error;
        EXPECT_TRUE(report.exportToPdf(pdfPath, PdfInfo(), &error)) << error.toStdString();
        return ReadPdfWords(pdfPath);
    }

    // Joins the words of all pages with single spaces, so a test can compare text without regard
    // to where it stands or how it wraps.
    static QString allText(const std::vector<PdfPage> &pages)
    {
        QStringList words;
        for (const PdfPage &page : pages)
            for (const PdfWord &w : page.words)
                words << w.text;
        return words.join(QLatin1Char(' '));
    }

    // The text goes into the XML attribute as it is, so callers must write a quote as &#34; and a
    // less-than sign as &#60;. Position and width are in layout pixels, and more takes further
    // attributes.
    static QByteArray memo(const char *name, const QByteArray &text, int left = 0, int top = 0, int width = 400,
                           const QByteArray &more = {})
    {
        return "<TfrxMemoView Name=\"" + QByteArray(name) + "\" Left=\"" + QByteArray::number(left) + "\" Top=\""
            + QByteArray::number(top) + "\" Width=\"" + QByteArray::number(width) + "\" Height=\"18\" Text=\"" + text + "\" "
            + more + "/>";
    }

    // The band is bound to the dataset Item, so its objects print once for each row of items.
    static QByteArray band(const QByteArray &objects, int height = 20, const QByteArray &more = {})
    {
        return "<TfrxMasterData Name=\"MD\" Top=\"40\" Height=\"" + QByteArray::number(height)
            + "\" DataSetName=\"Item\" " + more + ">" + objects + "</TfrxMasterData>";
    }

    // Runs the render tool over a layout and its datasets; its standard output, or a failure.
    static QString runRenderTool(const QString &layout, const QString &json, const QString &pdf)
    {
        QProcess tool;
        // The exit code and the complete output are there only once the process has finished, so
        // the wait has to come first. The tool's error output is shown if the exit code is not 0.
        tool.start(QStringLiteral(RENDER_LAYOUT_PROGRAM), {layout, json, pdf});
        EXPECT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    Data::MemTable items;
    QString pdfPath;
};

TEST_F(FieldLayoutTest, WindowsCodePageLayoutRenders)
{
    // Written on Windows: the header says UTF-8, the texts are Windows-1252 (é 0xE9, € 0x80).
    const QByteArray xml = LayoutXml(band(memo("Title", "Caf\xE9 Soci\xE9t\xE9 12 \x80")));
    // This test writes a real file and uses loadFromFile, as render passes its bytes to
    // loadFromData instead.
    const QString file = dir.filePath(QStringLiteral("cp1252.fr3"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(xml);
    // Closing flushes the buffered bytes. Without it loadFromFile could meet an empty or partial
    // file.
    out.close();
    ASSERT_TRUE(report.loadFromFile(file));
    report.prepareReport();
    pdfPath = dir.filePath(QStringLiteral("cp1252.pdf"));
    ASSERT_TRUE(report.exportToPdf(pdfPath, PdfInfo()));
    EXPECT_EQ(allText(ReadPdfWords(pdfPath)), QStringLiteral("Café Société 12 €"));
    // A layout that is no XML at all is still refused.
    EXPECT_THROW(report.loadFromData("\x80\x81 no layout"), LayoutError);
}

TEST_F(FieldLayoutTest, FormatTagsFormatTheirValue)
{
    // The tag follows the value inside the brackets. With #n the sign between the digits is the
    // decimal sign, whatever the locale: %2,2f gives 9697,03, and n in place of f adds groups,
    // 9.697,03. The pattern #000 pads 7 to 007. For #b the word for false comes first, so paid,
    // which is true, gives Yes. The last case has no tag: 7 * 2 is 14, and the text after the
    // bracket stays.
    const std::pair<QByteArray, const char *> cases[] = {
        {"[&#60;Item.&#34;price&#34;&#62; #n%2,2f]", "9697,03"},
        {"[&#60;Item.&#34;price&#34;&#62; #n%2.2f]", "9697.03"},
        {"[&#60;Item.&#34;price&#34;&#62; #n%2,2n]", "9.697,03"},
        {"[&#60;Item.&#34;qty&#34;&#62; #n#000]", "007"},
        {"[&#60;Item.&#34;paid&#34;&#62; #bNo,Yes]", "Yes"},
        {"[&#60;Item.&#34;day&#34;&#62; #ddd.mm.yyyy]", "05.03.2026"},
        {"[&#60;Item.&#34;qty&#34;&#62; * 2] t", "14 t"},
    };
    for (const auto &[text, expected] : cases) {
        const auto pages = render(LayoutXml(band(memo("Value", text))));
        ASSERT_EQ(pages.size(), 1u) << text.constData();
        EXPECT_EQ(allText(pages), QString::fromUtf8(expected)) << text.constData();
        EXPECT_TRUE(report.warnings().isEmpty()) << report.warnings().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(FieldLayoutTest, UnreadableExpressionIsQuotedAsWritten)
{
    // No # introduces the %2, so it is not a format tag but part of the expression, which then
    // cannot be read. The warning quotes the expression with its XML escapes already decoded.
    render(LayoutXml(band(memo("Broken", "[&#60;Item.&#34;price&#34;&#62; + %2]"))));
    const QString warnings = report.warnings().join(QLatin1Char('\n'));
    EXPECT_TRUE(warnings.contains(QLatin1String("Expression \"<Item.\"price\"> + %2\" cannot be read"))) << warnings.toStdString();
}

TEST_F(FieldLayoutTest, LayoutSeparatorsReplaceTheLocales)
{
    struct Case {
        QLocale locale;
        QByteArray attributes;
        const char *expected;
    };
    const QLocale us(QLocale::English, QLocale::UnitedStates), german(QLocale::German, QLocale::Germany);
    // If only the decimal sign is given and it equals the locale's group sign, the group sign has
    // to change too: a decimal comma under the US locale gives 9.697,03 and not 9,697,03. A
    // ThousandSeparator in the layout wins over that, as in 9'697,03. With neither attribute the
    // locale decides.
    const Case cases[] = {
        {us, "DisplayFormat.DecimalSeparator=\",\"", "9.697,03"},
        {us, "DisplayFormat.DecimalSeparator=\",\" DisplayFormat.ThousandSeparator=\"'\"", "9'697,03"},
        {us, "DisplayFormat.DecimalSeparator=\".\"", "9,697.03"},
        {german, "DisplayFormat.DecimalSeparator=\".\"", "9,697.03"},
        {german, "", "9.697,03"},
        {us, "", "9,697.03"},
    };
    for (const Case &c : cases) {
        QLocale::setDefault(c.locale);
        // The format string has a point in it, yet the decimal sign comes from the attribute or
        // the locale. That differs from the tags in brackets, where the sign inside the tag
        // counts.
        const auto pages = render(LayoutXml(band(memo("Price", "[Item.&#34;price&#34;]", 0, 0, 400,
                                                      "DisplayFormat.Kind=\"fkNumeric\" DisplayFormat.FormatStr=\"%2.2n\" " + c.attributes))));
        EXPECT_EQ(allText(pages), QString::fromUtf8(c.expected)) << c.attributes.constData() << " in " << c.locale.name().toStdString();
    }
}

TEST_F(FieldLayoutTest, EndlessPageEndsAfterItsLastBand)
{
    // With the row from SetUp this makes three, the last one being "Gravel 1".
    for (int row = 0; row < 2; ++row)
        items.appendRecord({QStringLiteral("Gravel %1").arg(row), 10.0, 1, false, QDateTime()});
    const QByteArray bands = "<TfrxReportTitle Name=\"Head\" Top=\"0\" Height=\"30\">" + memo("Shop", "Harlow Yard") + "</TfrxReportTitle>"
        + band(memo("Line", "[Item.&#34;description&#34;]")) +
        "<TfrxPageFooter Name=\"Foot\" Top=\"200\" Height=\"20\">" + memo("Thanks", "Thank you") + "</TfrxPageFooter>";
    // The paper is 4000 mm long, so a page that was not cut after its last band could not be
    // mistaken for a short one.
    QByteArray xml = LayoutXml(bands, "EndlessHeight=\"True\"", "4000");
    xml.replace("PaperWidth=\"210\"", "PaperWidth=\"80\"");
    const auto pages = render(xml);
    ASSERT_EQ(pages.size(), 1u);
    // Title 30, three rows of 20 and the footer 20 pixels, and the margins of 10 mm above and below.
    const double expectedHeight = (20 + (30 + 3 * 20 + 20) / (96 / 25.4)) * PointsPerMm;
    // The bands take 110 pixels, about 29.1 mm. With 20 mm of margins that is 49.1 mm, or about
    // 139 points.
    EXPECT_NEAR(pages[0].size.height(), expectedHeight, 1.0);
    // The word 1 is the end of "Gravel 1" and so marks the line of the last row.
    const PdfWord *last = pages[0].find(QStringLiteral("1"));
    const PdfWord *thanks = pages[0].find(QStringLiteral("Thank"));
    ASSERT_TRUE(last && thanks);
    // The layout puts the footer at 200, but on an endless page it must directly follow the last
    // row, one band of 20 pixels lower, which is 15 points.
    EXPECT_NEAR(thanks->box.top() - last->box.top(), 20 * PointsPerPixel, 2.0) << "the footer follows the last band";
    EXPECT_TRUE(report.drawingProblems().isEmpty());

    // The same layout without an endless height keeps its paper.
    xml.replace("EndlessHeight=\"True\"", "");
    EXPECT_NEAR(render(xml)[0].size.height(), 4000 * PointsPerMm, 1.0);
}

TEST_F(FieldLayoutTest, ObjectsBelowAGrowingTextShiftAsTheirModeSays)
{
    // Rewrites the row from SetUp with a description too long for one line of a memo 120 pixels
    // wide.
    items.edit();
    items.fieldByName(QStringLiteral("description"))->setValue(
        QStringLiteral("Crushed limestone, washed and screened to forty millimetres, delivered to the north gate of the site"));
    items.post();
    // The description fills the column from 0 to 120 and starts 18 pixels high. Under lies below
    // it in the same column, while Right, Aside and Pinned begin at 300, 180 and 130, beside it.
    // Under and Right name no ShiftMode and so show the default.
    const QByteArray objects = memo("Description", "[Item.&#34;description&#34;]", 0, 0, 120, "StretchMode=\"smActualHeight\"")
        + memo("Under", "Under", 0, 20, 100) + memo("Right", "Right", 300, 20, 100)
        + memo("Aside", "Aside", 180, 40, 100, "ShiftMode=\"smWhenOverlapped\"")
        + memo("Pinned", "Pinned", 130, 60, 40, "ShiftMode=\"smDontShift\"");
    const QByteArray after = "<TfrxFooter Name=\"After\" Top=\"100\" Height=\"20\">" + memo("Total", "Total") + "</TfrxFooter>";
    const auto pages = render(LayoutXml(band(objects, 80, "Stretched=\"True\"") + after));
    ASSERT_EQ(pages.size(), 1u);
    const PdfPage &page = pages[0];
    const PdfWord *washed = page.find(QStringLiteral("Crushed"));
    ASSERT_TRUE(washed);
    double textBottom = 0;
    // Finds the lowest edge of the wrapped description from the words in its column. Under and
    // Total stand in that column too and are left out, since they would push the result down.
    for (const PdfWord &w : page.words)
        if (w.box.left() < washed->box.left() + 120 * PointsPerPixel && w.text != QLatin1String("Under")
            && w.text != QLatin1String("Total"))
            textBottom = std::max(textBottom, w.box.bottom());
    // The first 18 pixels, 13.5 points, are the height the memo had in the layout. What remains is
    // its growth, and without growth the shift checks below would show nothing.
    const double grownBy = textBottom - washed->box.top() - 18 * PointsPerPixel;
    ASSERT_GT(grownBy, 20) << "the description wraps over several lines";
    const double bandTop = washed->box.top();
    // Gives the distance from the top of the description's first word, so the page margin drops
    // out. A missing word is reported and counted as 0, so no null pointer is followed.
    auto topOf = [&](const char *word) {
        const PdfWord *w = page.find(QString::fromLatin1(word));
        EXPECT_TRUE(w) << word;
        return w ? w->box.top() - bandTop : 0.0;
    };
    EXPECT_GT(topOf("Under"), textBottom - bandTop - 1) << "below the text: shifted clear of it";
    EXPECT_NEAR(topOf("Right"), topOf("Under"), 1.0) << "always: shifted although beside the text";
    EXPECT_NEAR(topOf("Aside"), 40 * PointsPerPixel, 1.5) << "when overlapped: not under the text, not shifted";
    EXPECT_NEAR(topOf("Pinned"), 60 * PointsPerPixel, 1.5) << "don't shift: stays";
    EXPECT_GE(topOf("Total"), topOf("Under") + 18 * PointsPerPixel - 0.5) << "the band grew with what it holds";
}

TEST_F(FieldLayoutTest, TaggedTextPrintsStyledWithoutItsTags)
{
    // The text is decoded twice: XML turns a&#38;amp;b into a&amp;b, and the tag pass turns that
    // into a&b. A tag the report does not know, such as blink, vanishes while its text stays.
    const QByteArray text = "&#60;b&#62;Net&#60;/b&#62; &#60;i&#62;weight&#60;/i&#62; &#60;font color=&#34;#FF0000&#34;&#62;12 t&#60;/font&#62; "
                            "&#60;blink&#62;now&#60;/blink&#62; a&#38;amp;b";
    auto pages = render(LayoutXml(band(memo("Tagged", text, 0, 0, 400, "AllowHTMLTags=\"True\""))));
    EXPECT_EQ(allText(pages), QStringLiteral("Net weight 12 t now a&b"));
    // Words alone cannot show a style, so the fonts named in the PDF are checked for a bold and a
    // slanted face. This must precede the next render, which overwrites the file.
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {pdfPath});
    fonts.waitForFinished(30000);
    const QString fontList = QString::fromUtf8(fonts.readAllStandardOutput());
    EXPECT_TRUE(fontList.contains(QLatin1String("Bold"))) << fontList.toStdString();
    EXPECT_TRUE(fontList.contains(QLatin1String("Oblique")) || fontList.contains(QLatin1String("Italic"))) << fontList.toStdString();
    QPdfDocument doc;
    ASSERT_EQ(doc.load(pdfPath), QPdfDocument::Error::None);
    // The size is that of an A4 page at 96 pixels to the inch, so one image pixel matches one
    // layout pixel.
    const QImage image = doc.render(0, QSize(794, 1123));
    int red = 0;
    // The single band stands near the top, so searching the first fifth, 224 of 1123 rows, is
    // enough.
    for (int y = 0; y < image.height() / 5; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison counts as 0 or 1. The limits are loose because the smoothed edges of
            // the letters are paler than pure red.
            red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    EXPECT_GT(red, 10) << "the font colour tag colours its text";
    // Closed before the render below writes to the same path again.
    doc.close();

    // Without the option the tags are the text.
    pages = render(LayoutXml(band(memo("Plain", "&#60;b&#62;Net&#60;/b&#62;"))));
    EXPECT_EQ(allText(pages), QStringLiteral("<b>Net</b>"));
}

TEST_F(FieldLayoutTest, TimeIsTheTimeOfDay)
{
    const auto pages = render(LayoutXml(band(memo("Clock", "[Time]") + memo("Short", "[FormatDateTime('hh:nn', Time)]", 0, 20))));
    const QString text = allText(pages);
    // The current year or a slash would mean that a date was printed along with the time.
    EXPECT_FALSE(text.contains(QString::number(QDate::currentDate().year())) || text.contains(QLatin1Char('/'))) << text.toStdString();
    // The first memo prints the time with seconds and a suffix, the second hours and minutes, for
    // instance "2:30:05 PM 14:30". A non-digit has to follow the seconds.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d{2}:\\d{2}\\D.*\\b\\d{2}:\\d{2}$")).match(text).hasMatch())
        << text.toStdString();
}

TEST_F(FieldLayoutTest, RefusedBarcodeValueIsToldNotDroppedSilently)
{
    // EAN13 takes digits only, so ABC is refused. The Code 128 beside it is valid, which shows
    // that one refusal neither stops the others nor is counted twice.
    const QByteArray barcodes =
        "<TfrxBarCodeView Name=\"Ean\" Left=\"0\" Top=\"0\" Width=\"200\" Height=\"60\" BarType=\"bcCodeEAN13\" Text=\"ABC\"/>"
        "<TfrxBarCodeView Name=\"Good\" Left=\"220\" Top=\"0\" Width=\"200\" Height=\"60\" BarType=\"bcCode128\" Text=\"100231\"/>";
    render(LayoutXml(band(barcodes, 70)));
    ASSERT_EQ(report.drawingProblems().size(), 1) << report.drawingProblems().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(report.drawingProblems()[0].startsWith(QLatin1String("Ean: the EAN13 barcode cannot hold \"ABC\": ")))
        << report.drawingProblems()[0].toStdString();
    // The problem also appears word for word among the general warnings, so a caller who reads
    // just those still learns of it.
    EXPECT_TRUE(report.warnings().contains(report.drawingProblems()[0]));

    ReportPreview preview(&report);
    // The label is looked up by its object name, so renaming it in the preview breaks this test.
    auto *bar = preview.findChild<QLabel *>(QStringLiteral("DrawingProblems"));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->text().contains(QLatin1String("Ean: the EAN13 barcode cannot hold \"ABC\"")));

    // If the list were not emptied at the start of a preparation, it would hold two entries here.
    report.prepareReport();
    EXPECT_EQ(report.drawingProblems().size(), 1) << "each preparation tells its own";
}

// The render tool over files as a site hands them in: it lists what it could not draw, and
// types each column from all its values.
TEST_F(FieldLayoutTest, RenderToolListsRefusalsAndTypesColumnsFromAllValues)
{
    const QString layout = dir.filePath(QStringLiteral("items.fr3"));
    const QString json = dir.filePath(QStringLiteral("items.json"));
    const QString pdf = dir.filePath(QStringLiteral("items.pdf"));
    QFile l(layout), j(json);
    ASSERT_TRUE(l.open(QIODevice::WriteOnly) && j.open(QIODevice::WriteOnly));
    l.write(LayoutXml(band(memo("Price", "[Item.&#34;price&#34;]", 0, 0, 200, "DisplayFormat.Kind=\"fkNumeric\" DisplayFormat.FormatStr=\"%2.2f\"")
                           + "<TfrxBarCodeView Name=\"Ean\" Left=\"220\" Top=\"0\" Width=\"200\" Height=\"40\" BarType=\"bcCodeEAN13\" "
                             "Expression=\"&#60;Item.&#34;code&#34;&#62;\"/>",
                           50)));
    // The first price looks like a whole number, the second has decimals and the third is null. A
    // column typed from its first value alone could become an integer and lose the .32 of 48.32.
    j.write(R"({"Item": [{"price": 3.0, "code": "ABC"}, {"price": 48.32, "code": "ABC"}, {"price": null, "code": "ABC"}]})");
    // Both files must be closed before the tool starts, as another process sees only what has been
    // flushed.
    l.close();
    j.close();
    const QString out = runRenderTool(layout, json, pdf);
    EXPECT_TRUE(out.contains(QLatin1String("not drawn: Ean: the EAN13 barcode cannot hold \"ABC\""))) << out.toStdString();
    const QString text = allText(ReadPdfWords(pdf));
    // Only the start is compared, so the test leaves open what the row with the null price prints.
    EXPECT_TRUE(text.startsWith(QLatin1String("3.00 48.32"))) << text.toStdString();
}

// A receipt of our own: an 80 mm roll with an endless page, a description that wraps, amounts
// beside it, format tags, tagged text and a barcode, through the render tool.
TEST_F(FieldLayoutTest, EndlessReceiptIsOneShortPage)
{
    const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
    const QString out =
        runRenderTool(FixturePath(QStringLiteral("receipt-endless.fr3")), FixturePath(QStringLiteral("receipt-endless.json")), pdf);
    // The whole output is compared, so one line about a skipped property or an undrawn object is
    // enough to fail.
    EXPECT_EQ(out, QStringLiteral("pages: 1\n")) << "nothing skipped, nothing left undrawn";
    const auto pages = ReadPdfWords(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const PdfPage &page = pages[0];
    EXPECT_NEAR(page.size.width(), 80 * PointsPerMm, 1.0);
    EXPECT_GT(page.size.height(), 90 * PointsPerMm);
    EXPECT_LT(page.size.height(), 160 * PointsPerMm) << "the roll ends after the last band";
    const QString text = allText(pages);
    for (const char *expected : {"Harlow Aggregates Ltd.", "Ticket 100231", "05.03.2026 14:32", "Net 10,950 kg", "120.25", "97.90",
                                 "121.85", "Total (3 items)", "Paid by Debit", "Thank you, drive safely"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << " missing from " << text.toStdString();
    // The wrapped description pushes the quantity line and the next item down: nothing overprints.
    const PdfWord *driveway = page.find(QStringLiteral("driveway"));
    const PdfWord *topsoil = page.find(QStringLiteral("Topsoil"));
    const PdfWord *total = page.find(QStringLiteral("Total"));
    const PdfWord *thanks = page.find(QStringLiteral("Thank"));
    // The total of the three amounts: 120.25 + 97.90 + 121.85 = 340.00.
    const PdfWord *sum = page.find(QStringLiteral("340.00"));
    ASSERT_TRUE(driveway && topsoil && total && thanks && sum);
    EXPECT_NEAR(sum->box.top(), total->box.top(), 1.0) << "the sum stands beside its label";
    // Stays 0 if the quantity is not found, and the next check then fails, since the description
    // ends further down the page.
    double quantityTop = 0;
    for (const PdfWord &w : page.words)
        if (w.text == QLatin1String("4.45"))
            quantityTop = w.box.top();
    EXPECT_GT(quantityTop, driveway->box.bottom() - 1);
    // Together with its neighbours this walks down the receipt: description, quantity, next item,
    // total, closing line. Each must start below the one before it.
    EXPECT_GT(topsoil->box.top(), quantityTop);
    EXPECT_GT(total->box.top(), topsoil->box.bottom());
    EXPECT_GT(thanks->box.top(), total->box.bottom());
    // No word may run past the right edge of the roll, where it would be cut off.
    for (const PdfWord &w : page.words)
        EXPECT_LT(w.box.right(), page.size.width()) << w.text.toStdString();
}

// A receipt with short total boxes and one byte of the code page in a property we ignore: the
// UTF-8 texts print as written and the amounts keep their decimal commas.
TEST_F(FieldLayoutTest, StrayByteLeavesTheUtf8TextsOfTheLayoutAlone)
{
    const QString pdf = dir.filePath(QStringLiteral("short-boxes.pdf"));
    // The exact output shows that the stray byte costs one warning, for the attribute that holds
    // it, and that nothing else was skipped or left undrawn.
    EXPECT_EQ(runRenderTool(FixturePath(QStringLiteral("receipt-short-boxes.fr3")), FixturePath(QStringLiteral("receipt-short-boxes.json")), pdf),
              QStringLiteral("skipped: Line 11: the attribute \"Hint\" of TfrxMemoView is no UTF-8 text; it is read as Windows-1252\n"
                             "pages: 1\n"));
    const QString text = allText(ReadPdfWords(pdf));
    for (const QString &expected : {QStringLiteral("Carrière de François"), QStringLiteral("Çaçous – Łódź – Straße 12"),
                                   QStringLiteral("Total (gap 3) 1234,56 EUR, paying by gqpy")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " missing from " << text.toStdString();
    // This letter is the mark of UTF-8 read as Windows-1252: ç is the bytes C3 A7, and C3 alone
    // reads as Ã.
    EXPECT_FALSE(text.contains(QStringLiteral("Ã"))) << text.toStdString();
}

} // namespace
