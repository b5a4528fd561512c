/*
 * Renders the shipped ticket layout over the ticket fixture and reads the PDF back as text, page
 * count and metadata. The first test runs the renderer as a separate program; the others load the
 * layout into the fixture's report, bind the rows and call renderPdf. The order matters: the
 * reprint label exists only once the layout is loaded, and the ticket row only once the data is
 * bound.
 */
#include <QProcess>

#include "ReportFixture.h"

namespace {

class DefaultTicketTest : public ReportFixture {};

TEST_F(DefaultTicketTest, TheRendererWritesTheTicketWithItsWeights)
{
    const QString pdf = dir.filePath(QStringLiteral("ticket.pdf"));
    QProcess renderer;
    renderer.start(QStringLiteral(RENDER_LAYOUT_PROGRAM),
                   {ShippedLayout(QStringLiteral("default_ticket-2025.fr3")), FixturePath(QStringLiteral("ticket.json")), pdf,
                    QStringLiteral("--show"), QStringLiteral("TicketBarcode")});
    // False both when the program could not start and when it runs past 30 seconds, so the exit
    // code below is read only from a process that has ended.
    ASSERT_TRUE(renderer.waitForFinished(30000));
    const QString out = QString::fromUtf8(renderer.readAllStandardOutput());
    ASSERT_EQ(renderer.exitCode(), 0) << renderer.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("pages: 1"))) << out.toStdString();
    // The shipped layout uses nothing the engine skips; only the empty signature dataset is named.
    for (const QString &line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("skipped:"))) {
            EXPECT_TRUE(line.contains(QLatin1String("SignatureImage"))) << line.toStdString();
        }
    }

    QPdfDocument doc;
    ASSERT_EQ(doc.load(pdf), QPdfDocument::Error::None);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString text = doc.getAllText(0).text();
    // The printed weights agree with one another: 41,250 - 15,320 = 25,930.
    for (const char *expected : {"Harlow Aggregates Ltd.", "Shipment Ticket", "100231", "41,250", "15,320", "25,930",
                                 "Westfield Paving", "Prairie Haulage", "GRAV34", "3/4 Crushed Gravel", "Dana Price"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << " missing from\n" << text.toStdString();
    // The weights are the ticket unit's, rounded to its graduation as stored and invoiced, not
    // the scale's readings 41,247 / 15,322 / 25,925 beside them in the row.
    for (const char *reading : {"41,247", "15,322", "25,925"})
        EXPECT_FALSE(text.contains(QLatin1String(reading))) << reading;
    EXPECT_FALSE(text.contains(QLatin1String("REPRINT")));
}

TEST_F(DefaultTicketTest, TheReprintMarkerShowsWhenAsked)
{
    ASSERT_TRUE(report.loadFromFile(ShippedLayout(QStringLiteral("default_ticket-2025.fr3"))));
    bind(QStringLiteral("ticket.json"));
    // Hidden unless asked for, which is why the first test finds no REPRINT. It is set after the
    // load, which brings the object in, and before the render that reads it.
    report.findObject(QStringLiteral("reprintlabel"))->visible = true;
    auto doc = renderPdf();
    EXPECT_TRUE(pageText(*doc, 0).contains(QLatin1String("REPRINT")));
}

TEST_F(DefaultTicketTest, ThePdfCarriesItsDocumentFacts)
{
    ASSERT_TRUE(report.loadFromFile(ShippedLayout(QStringLiteral("default_ticket-2025.fr3"))));
    bind(QStringLiteral("ticket.json"));
    Report::PdfInfo info;
    info.title = QStringLiteral("SH 100231");
    info.author = QStringLiteral("Vendrel");
    // Parentheses delimit strings in a PDF and backslashes escape in them, and the accented
    // letters lie outside ASCII, so this value and the producer's come back whole only if they are
    // escaped and encoded on the way out.
    info.subject = QStringLiteral("Ticket \u00e9t\u00e9 (copy)");
    info.creator = QStringLiteral("Vendrel 3.2");
    info.producer = QStringLiteral("scalehouse\\\\dana");
    info.keywords = QStringLiteral("weigh ticket");
    auto doc = renderPdf(info);
    using F = QPdfDocument::MetaDataField;
    EXPECT_EQ(doc->metaData(F::Title).toString(), info.title);
    EXPECT_EQ(doc->metaData(F::Author).toString(), info.author);
    EXPECT_EQ(doc->metaData(F::Subject).toString(), info.subject);
    EXPECT_EQ(doc->metaData(F::Creator).toString(), info.creator);
    EXPECT_EQ(doc->metaData(F::Producer).toString(), info.producer);
    EXPECT_EQ(doc->metaData(F::Keywords).toString(), info.keywords);
    EXPECT_TRUE(pageText(*doc, 0).contains(QLatin1String("25,930")));
}

TEST_F(DefaultTicketTest, TwoTicketsGiveTwoPages)
{
    ASSERT_TRUE(report.loadFromFile(ShippedLayout(QStringLiteral("default_ticket-2025.fr3"))));
    bind(QStringLiteral("ticket.json"));
    Data::Dataset *ticket = report.findDataset(QStringLiteral("Ticket"))->dataSet();
    ticket->first();
    QVariantList copy;
    for (Data::Field *field : ticket->fields())
        copy << field->value();
    // The values were gathered in field order, so a field's index is its place in the list. Only
    // the number differs, which lets the page texts tell the two tickets apart.
    copy[ticket->fieldByName(QStringLiteral("ticket_number"))->index()] = 100232;
    ticket->appendRecord(copy);
    auto doc = renderPdf();
    ASSERT_EQ(doc->pageCount(), 2);
    EXPECT_TRUE(pageText(*doc, 0).contains(QLatin1String("100231")));
    EXPECT_TRUE(pageText(*doc, 1).contains(QLatin1String("100232")));
}

} // namespace
