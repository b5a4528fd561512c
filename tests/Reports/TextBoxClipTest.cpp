// A short text box prints all of its glyphs: its gaps place the text, they never cut it. A
// receipt's total with a decimal comma read as a point is a misread amount.
#include <QImage>
#include <QPainter>

#include "LayoutXml.h"
#include "Platform/Report/Engine/PagePainter.h"
#include "ReportFixture.h"

using namespace Report;

namespace {

constexpr double Dpi = 300;

class TextBoxClipTest : public ReportFixture {
protected:
    // The first page of a receipt-sized layout with one text box, painted at 300 dpi.
    QImage paint(const QByteArray &height, int gap, const QByteArray &text = "Total 1234,56 gqpy", const QByteArray &more = {})
    {
        const QByteArray memo = "<TfrxMemoView Name=\"Total\" Left=\"0\" Top=\"0\" Width=\"200\" Height=\"" + height
            + "\" GapX=\"2\" GapY=\"" + QByteArray::number(gap) + "\" Font.Name=\"Arial\" Font.Height=\"-9\" "
              "Text=\"" + text + "\" " + more + "/>";
        QByteArray xml = LayoutXml("<TfrxReportTitle Name=\"Title\" Top=\"0\" Height=\"60\">" + memo + "</TfrxReportTitle>");
        xml.replace("PaperWidth=\"210\"", "PaperWidth=\"80\"").replace("PaperHeight=\"297\"", "PaperHeight=\"30\"");
        report.loadFromData(xml);
        report.prepareReport();
        EXPECT_EQ(report.preparedPages().size(), 1u);
        const PreparedPage &page = report.preparedPages().front();
        QImage image(qRound(page.paperWidth / 25.4 * Dpi), qRound(page.paperHeight / 25.4 * Dpi), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PagePainter(painter, Dpi).paint(page);
        return image;
    }

    static int inkedRows(const QImage &image)
    {
        int rows = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    ++rows;
                    break;
                }
        return rows;
    }
};

TEST_F(TextBoxClipTest, ShortBoxPrintsEveryGlyphAsATallBoxDoes)
{
    for (int gap : {0, 1, 3}) {
        const QImage tall = paint("40", gap);
        const QImage shortBox = paint("11.34", gap);
        ASSERT_GT(inkedRows(tall), 20) << "the text is drawn at gap " << gap;
        // Pixel for pixel: the comma's tail and the descenders below the gap are there.
        EXPECT_TRUE(shortBox == tall) << "gap " << gap << ": the short box cut " << inkedRows(tall) - inkedRows(shortBox)
                                      << " rows of the text";
    }
}

TEST_F(TextBoxClipTest, LinesBeyondTheBoxAreCutUnlessTheLayoutSaysOtherwise)
{
    // A second line that does not fit the box is the box's clipping to decide, not its gaps'.
    auto paintTwoLines = [&](const QByteArray &height, const QByteArray &clipped) {
        return paint(height, 1, "Total 1234,56&#13;&#10;Paid by card", "Clipped=\"" + clipped + "\"");
    };
    const QImage tall = paintTwoLines("40", "True");
    EXPECT_LT(inkedRows(paintTwoLines("11.34", "True")), inkedRows(tall)) << "the second line is cut by the box";
    EXPECT_TRUE(paintTwoLines("11.34", "False") == tall) << "an unclipped box prints beyond itself";
}

} // namespace
