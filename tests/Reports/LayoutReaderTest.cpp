/*
 * Tests how the layout reader turns the bytes of a layout into pages, bands and objects, which
 * warnings it gathers on the way and when it throws LayoutError instead. Most cases wrap a
 * fragment with LayoutXml, read it and compare the resulting tree, with no report being prepared
 * or drawn. The encoding tests compare memo texts collected by MemoTexts, and they also rely on
 * the line on which LayoutXml places the fragment.
 */
#include <gtest/gtest.h>

#include "LayoutXml.h"
#include "Platform/Report/Layout/LayoutReader.h"

using namespace Report;

namespace {

TEST(LayoutReaderTest, ReadsPagesBandsAndObjectsAsSitesWriteThem)
{
    // Saved under a locale with the decimal comma; escapes in attribute texts.
    const QByteArray xml = LayoutXml(
        "<TfrxMasterData Name=\"MasterData1\" Height=\"37,8\" Top=\"20\" Width=\"718,1\" DataSetName=\"Ticket\" "
        "StartNewPage=\"True\" Filter=\"&#60;Ticket.&#34;net&#34;&#62; &#62; 0\">\n"
        "<TfrxMemoView Name=\"Memo1\" Left=\"3,78\" Top=\"1.5\" Width=\"100\" Height=\"18,9\" Font.Height=\"-16\" "
        "Font.Style=\"3\" Font.Color=\"255\" Frame.Typ=\"9\" HAlign=\"haRight\" VAlign=\"vaCenter\" "
        "Fill.BackColor=\"-16777211\" DisplayFormat.Kind=\"fkNumeric\" DisplayFormat.FormatStr=\"%2.2n\" "
        "Text=\"Net&#13;&#10;[Ticket.&#34;net&#34;]\"/>\n"
        "<TfrxChartView Name=\"Chart1\" Left=\"0\" Top=\"0\" Width=\"10\" Height=\"10\"/>\n"
        "<TfrxLineView Name=\"Line1\" Left=\"0\" Top=\"30\" Width=\"200\" Height=\"0\" Frame.Typ=\"4\" Wobble=\"3\"/>\n"
        "</TfrxMasterData>\n",
        "Orientation=\"poLandscape\" Tag=\"1\"");
    auto layout = LayoutReader::read(xml);
    ASSERT_EQ(layout->pages.size(), 2u);
    EXPECT_TRUE(layout->pages[0]->dataPage);
    // The first page is the data page, so the visible page, with the attributes handed to
    // LayoutXml, has index 1.
    const Page &page = *layout->pages[1];
    EXPECT_EQ(page.orientation, Orientation::Landscape);
    EXPECT_EQ(page.tag, 1);
    ASSERT_EQ(page.bands.size(), 1u);
    const Band &band = *page.bands[0];
    EXPECT_EQ(band.bandKind, BandKind::MasterData);
    // Numbers may use either sign in the same file: this height is written 37,8, while the memo's
    // Top is 1.5.
    EXPECT_DOUBLE_EQ(band.height, 37.8);
    EXPECT_TRUE(band.startNewPage);
    EXPECT_EQ(band.filter, QStringLiteral("<Ticket.\"net\"> > 0"));
    ASSERT_EQ(band.objects.size(), 2u); // the chart is skipped
    // The chart is left out of the list, not kept as an empty entry, so the memo is object 0 and
    // the line object 1.
    const auto &memo = static_cast<const MemoObject &>(*band.objects[0]);
    EXPECT_DOUBLE_EQ(memo.left, 3.78);
    EXPECT_DOUBLE_EQ(memo.height, 18.9);
    EXPECT_EQ(memo.text, QStringLiteral("Net\r\n[Ticket.\"net\"]"));
    // The file has -16: the sign is dropped and the size kept.
    EXPECT_DOUBLE_EQ(memo.font.pixelHeight, 16);
    // The style is a set of bits, so 3 means two styles together. The frame type below works the
    // same way: 9 is the left and the bottom side.
    EXPECT_EQ(memo.font.style, Font::Bold | Font::Italic);
    EXPECT_EQ(memo.font.color, QColor(255, 0, 0)); // red is the low byte
    EXPECT_EQ(memo.frame.typ, Frame::Left | Frame::Bottom);
    EXPECT_EQ(memo.fill, QColor(Qt::white));         // the window colour of the desktop
    EXPECT_EQ(memo.hAlign, HAlign::Right);
    EXPECT_EQ(memo.displayFormat.kind, DisplayFormat::Numeric);
    EXPECT_EQ(memo.displayFormat.formatStr, QStringLiteral("%2.2n"));

    // An unknown object is dropped whole, but an unknown property costs only itself: Line1 stays
    // in the band. The warning gives the property's name in small letters, wobble for Wobble.
    EXPECT_TRUE(layout->warnings.contains(QStringLiteral("Chart1 (TfrxChartView): object skipped")))
        << layout->warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(layout->warnings.contains(QStringLiteral("Line1: property wobble skipped")));
}

TEST(LayoutReaderTest, RefusesWhatIsNoXmlDocument)
{
    // Empty data, plain text and XML whose tags do not close in order are all refused by an
    // exception. The declaration in the last one does not save it.
    for (const QByteArray &data : {QByteArray(), QByteArray("Gross 1200 kg\nTare 300 kg\n"), QByteArray("<?xml version=\"1.0\"?><a><b></a>")})
        EXPECT_THROW(LayoutReader::read(data), LayoutError) << data.constData();
}

TEST(LayoutReaderTest, ColoursAndNumbersOfTheFile)
{
    // Blue is the high byte and red the low one: 16711680 is FF0000 in hexadecimal and gives blue,
    // while $0000FF gives red. An invalid QColor stands for no colour.
    struct Case {
        const char *text;
        QColor color;
    } cases[] = {
        {"0", Qt::black}, {"16777215", Qt::white}, {"16711680", QColor(0, 0, 255)}, {"-16777208", Qt::black},
        {"-16777201", QColor(240, 240, 240)}, {"536870911", QColor()}, {"clNone", QColor()}, {"$0000FF", QColor(255, 0, 0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseLayoutColor(QString::fromLatin1(c.text)), c.color) << c.text;
    EXPECT_DOUBLE_EQ(ParseLayoutNumber(QStringLiteral("3,77953")), 3.77953);
    EXPECT_DOUBLE_EQ(ParseLayoutNumber(QStringLiteral("-13")), -13);
    // The second argument is what comes back when the text is no number.
    EXPECT_DOUBLE_EQ(ParseLayoutNumber(QStringLiteral("abc"), 7), 7);
}

// The texts of the layout's memos, in the order of the file.
QStringList MemoTexts(const Layout &layout)
{
    // Walks the whole tree and passes over objects that are not memos. A page without bands adds
    // nothing.
    QStringList texts;
    for (const auto &page : layout.pages)
        for (const auto &band : page->bands)
            for (const auto &object : band->objects)
                if (auto memo = dynamic_cast<const MemoObject *>(object.get()))
                    texts << memo->text;
    return texts;
}

TEST(LayoutReaderTest, EncodingIsDecidedForTheFileAndOnlyStrayValuesFallBack)
{
    struct Case {
        const char *what;
        QByteArray memos;
        QByteArray declaration;
        QStringList texts;
        const char *warning; // a part of the warning the reader gives, or null for none
    };
    // Ç is C3 87 in UTF-8 and C7 in Windows-1252, é is C3 A9 and E9. The same expected texts thus
    // serve both encodings.
    const QString cedilla = QStringLiteral("Ç"), cafe = QStringLiteral("Café");
    auto memo = [](const char *name, const QByteArray &text, const QByteArray &more = {}) {
        return "<TfrxMemoView Name=\"" + QByteArray(name) + "\" Width=\"100\" Height=\"18\" Text=\"" + text + "\" " + more + "/>";
    };
    // Bytes that are Windows-1252 throughout are read so without a warning, even under a UTF-8
    // header. Once other values are proper UTF-8, the file counts as UTF-8, and only the value
    // that does not fit falls back, with a warning that names its attribute.
    const Case cases[] = {
        {"wholly UTF-8", memo("A", "\xC3\x87") + memo("B", "Caf\xC3\xA9"), {}, {cedilla, cafe}, nullptr},
        {"wholly Windows-1252 under a UTF-8 header", memo("A", "\xC7") + memo("B", "Caf\xE9"), {}, {cedilla, cafe}, nullptr},
        // One stray byte in a property we ignore: the UTF-8 texts stay UTF-8.
        {"UTF-8 with a stray byte in an ignored property", memo("A", "\xC3\x87", "Hint=\"Pr\xE9vu\"") + memo("B", "Caf\xC3\xA9"), {},
         {cedilla, cafe}, "Line 6: the attribute \"Hint\" of TfrxMemoView is no UTF-8 text; it is read as Windows-1252"},
        {"UTF-8 with one text in Windows-1252", memo("A", "\xC3\x87") + memo("B", "Caf\xE9"), {}, {cedilla, cafe},
         "the attribute \"Text\" of TfrxMemoView"},
        {"the declaration names Windows-1252", memo("A", "\xC7") + memo("B", "Caf\xE9"), "windows-1252", {cedilla, cafe}, nullptr},
        {"the declaration names Latin 1", memo("B", "Caf\xE9"), "ISO-8859-1", {cafe}, nullptr},
    };
    for (const Case &c : cases) {
        // The line breaks put the memos on a line of their own, the sixth, which is the number the
        // warnings name. A change to the lines LayoutXml writes ahead of its content would shift
        // it.
        QByteArray xml = LayoutXml("<TfrxMasterData Name=\"MD\" Height=\"20\">\n" + c.memos + "\n</TfrxMasterData>");
        // This relies on LayoutXml writing the declaration exactly as searched for; otherwise
        // nothing is replaced and the case would test the UTF-8 header again.
        if (!c.declaration.isEmpty())
            xml.replace("encoding=\"utf-8\"", "encoding=\"" + c.declaration + "\"");
        auto layout = LayoutReader::read(xml);
        EXPECT_EQ(MemoTexts(*layout), c.texts) << c.what;
        const QString warnings = layout->warnings.join(QLatin1Char('\n'));
        // Where no warning is expected, only those that speak of UTF-8 are ruled out, so a warning
        // on another matter does not fail the case.
        if (c.warning)
            EXPECT_TRUE(warnings.contains(QString::fromUtf8(c.warning))) << c.what << ": " << warnings.toStdString();
        else
            EXPECT_FALSE(warnings.contains(QLatin1String("UTF-8"))) << c.what << ": " << warnings.toStdString();
    }
}

TEST(LayoutReaderTest, StrayBytesItCannotPlaceAreRefusedWithTheirPlace)
{
    // Columns count characters, not bytes. In the first case Ç is column 30 although it takes two
    // bytes, and after " and " the stray byte is column 36; counted in bytes it would be 37.
    const std::pair<QByteArray, const char *> cases[] = {
        // A value that mixes UTF-8 and other bytes is neither.
        {"<TfrxMemoView Name=\"A\" Text=\"\xC3\x87 and \xE9\"/>", "line 6, column 36 (in the attribute \"Text\" of TfrxMemoView"},
        // A stray byte in a name of the markup.
        {"<TfrxMemoView Name=\"\xC3\x87\" T\xE9xt=\"x\"/>", "line 6, column 25 (in its markup)"},
    };
    for (const auto &[memo, where] : cases) {
        // EXPECT_THROW would not give access to the message, so the exception is caught by hand,
        // and ADD_FAILURE reports a layout that was read after all.
        try {
            LayoutReader::read(LayoutXml("<TfrxMasterData Name=\"MD\" Height=\"20\">\n" + memo + "\n</TfrxMasterData>"));
            ADD_FAILURE() << "read: " << where;
        } catch (const LayoutError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(where))) << e.message().toStdString();
        }
    }
}

} // namespace
