/*
 * Prints one stored retail ticket through the report module and checks what comes out: PDF text
 * and page size, file names, operator messages and paper bins. SetUp inserts the rows, upgrades
 * the item table and only then makes the report, so each test starts with a fresh report and an
 * empty export folder. SelectTicket has to run before an export, because it points the queries at
 * the ticket's table and serial number. Messages the report raises are collected in answerer and
 * compared by count and text.
 */
#include <QPdfDocument>
#include <QTemporaryDir>

#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Layout/Layout.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Printers/FakePrinters.h"
#include "Reports/Printers/DMPrinter.h"
#include "Retail/Print/DMReportCustomTicketRetail.h"
#include "Retail/Data/FirstLayoutItemTable.h"
#include "TicketReports/TicketReportFixture.h"

namespace {

// Retail ticket 123 of "tickets_a": a cash-sale customer and two item rows.
class RetailTicket : public TicketReportFixture {
protected:
    void SetUp() override
    {
        TicketReportFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so it is asked for again here before
        // the database is used.
        if (IsSkipped())
            return;
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, print_cash_sale_details) VALUES ('C1', 'Westfield Paving', 1)");
        // Serial number 123 and ticket number 9001 differ on purpose: the receipt test can then
        // tell which of the two was printed. Net is gross less tare, 21000 - 9000 = 12000.
        db()->execSQL("INSERT INTO tickets_a (serial_number, ticket_number, ml_uuid, customer_id, truck_id, gross, tare, total_tare, "
                      "net, payment_method) "
                      "VALUES (123, 9001, { fn CONVERT(:u, uuid) }, 'C1', 'T-9', 21000, 9000, 9000, 12000, 'Debit')",
                      {newUuid()});
        for (const char *item : {"'Washed Sand', 6.25, 30.5", "'Pea Gravel', 4, 24.475"})
            db()->execSQL(QStringLiteral("INSERT INTO tickets_a_item (parent_serial_number, item_description, item_qty, item_rate) "
                                         "VALUES (123, %1)")
                              .arg(QLatin1String(item)));
        // The lines as a site that ran the first layout of the item table has them, upgraded.
        PassItemTableThroughFirstLayout(DMDatabase, "tickets_a_item");
        report = std::make_unique<TDMReportCustomTicketRetail>();
        // Exports land in this test's temporary folder, so a file found there was written by this
        // test.
        report->frxPDFExport1->DefaultPath = dir.path();
    }

    void TearDown() override
    {
        // The report goes before the base class takes down what it set up.
        report.reset();
        TicketReportFixture::TearDown();
    }

    QTemporaryDir dir;
    std::unique_ptr<TDMReportCustomTicketRetail> report;
};

TEST_P(RetailTicket, TheBuiltInReceiptIsANarrowPdfOfTheTicket)
{
    ASSERT_TRUE(report->SelectTicket(123, "tickets_a"));
    for (const QString &text : answerer->texts())
        EXPECT_FALSE(text.contains("not available")) << text.toStdString();
    // The item and signature tables are named after the ticket table: "tickets_a" gives
    // "tickets_a_item" and "tickets_a_image_driver_signature". The item rows are found by the
    // ticket's serial number in parent_serial_number.
    EXPECT_EQ(report->FDQueryLineItem->macroByName("table_name").value(), "tickets_a_item");
    EXPECT_EQ(report->FDQueryLineItem->macroByName("where_clause").value(), "WHERE t1.parent_serial_number IN (123)");
    EXPECT_EQ(report->FDQuerySignatureImage->macroByName("table_name").value(), "tickets_a_image_driver_signature");
    EXPECT_TRUE(report->ExportPDFFormatted(123));

    const QString path = dir.filePath("123.pdf");
    EXPECT_EQ(report->GetPDFFileName(), path);
    QPdfDocument doc;
    ASSERT_EQ(doc.load(path), QPdfDocument::Error::None);
    ASSERT_EQ(doc.pageCount(), 1);
    // The page is 76.2 mm wide; 76.2 / 25.4 = 3 inches, times 72 is 216 points, with half a point
    // allowed for rounding.
    EXPECT_NEAR(doc.pagePointSize(0).width(), 76.2 / 25.4 * 72, 0.5);
    const QString text = doc.getAllText(0).text();
    for (const char *expected : {"Ticket # 123", "Westfield Paving", "T-9", "21000", "9000", "12000", "Material: Washed Sand",
                                 "Material: Pea Gravel", "@ 30.50", "Payment method: Debit"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << " missing from\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Ticket # 9001"))) << "the receipt shows the serial number";
    using F = QPdfDocument::MetaDataField;
    EXPECT_EQ(doc.metaData(F::Title).toString(), "123");
    EXPECT_EQ(doc.metaData(F::Subject).toString(), "123");
}

TEST_P(RetailTicket, NameFormatsGiveTheirFiles)
{
    ASSERT_TRUE(report->SelectTicket(123, "tickets_a"));
    const struct {
        // The number replaces %ld or %d. ".pdf" is added when the format has no extension, while
        // an extension already there keeps its case. A format with other placeholders, such as "%s
        // %n", falls back to the plain "123.pdf".
        const char *format;
        const char *file;
    } cases[] = {{"Ticket %ld", "Ticket 123.pdf"}, {"Retail %d.PDF", "Retail 123.PDF"}, {"%s %n", "123.pdf"}};
    for (const auto &c : cases) {
        report->PDFFileNameFormat = QString::fromLatin1(c.format);
        EXPECT_TRUE(report->ExportPDFFormatted(123));
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QString::fromLatin1(c.file)))) << c.format;
    }
}

TEST_P(RetailTicket, MissingRowsAreToldAndTheReportIsPreparedAnyway)
{
    // Ticket 124 has a header row but no items, so just the item query is reported empty and
    // SelectTicket still returns true.
    db()->execSQL("INSERT INTO tickets_a (serial_number, ml_uuid) VALUES (124, { fn CONVERT(:u, uuid) })", {newUuid()});
    const qsizetype before = answerer->texts().size();
    EXPECT_TRUE(report->SelectTicket(124, "tickets_a"));
    ASSERT_EQ(answerer->texts().size(), before + 1);
    EXPECT_TRUE(answerer->texts().last().startsWith("The Ticket data are not available.\n\nTable: [B]tickets_a[/B]"));
    EXPECT_TRUE(answerer->texts().last().endsWith("[B]124[/B]\n\nFDQueryLineItem is empty.")) << answerer->texts().last().toStdString();

    // No row at all exists for 555: both empty queries are named in one message, so the count
    // grows by one and not by two.
    report->SelectTicket(555, "tickets_a");
    ASSERT_EQ(answerer->texts().size(), before + 2);
    EXPECT_TRUE(answerer->texts().last().endsWith("FDQueryTicket is empty.\n\nFDQueryLineItem is empty."))
        << answerer->texts().last().toStdString();
    // One entry that is not a plain number makes the whole list throw, although 123 is a valid
    // ticket.
    EXPECT_THROW(report->PreviewTicketList("tickets_a", {"123", "1) OR (1=1"}), VdError);
}

TEST_P(RetailTicket, PaperBinsComeFromTheJobsPrinter)
{
    FakePrinters printers;
    // "Upper" exists on both printers under different numbers, 3 and 15. Reading 15 below shows
    // that the bin name was looked up on the report's own printer "Yard", not on the selected
    // "Counter".
    printers.add("Counter", {{"Default", 7}, {"Upper", 3}});
    printers.add("Yard", {{"Default", 7}, {"Upper", 15}, {"Lower", 16}});
    DMPrinter = new TDMPrinter(nullptr);
    DMPrinter->SelectPrinter("Counter");
    report->SetPrinterName("Yard");
    report->SetFirstPageBin("Upper");
    report->SetOtherPagesBin("Lower");
    const Report::Page *page = nullptr;
    // Bins belong to printed pages, so data pages are passed over and the first other page is
    // taken.
    for (const auto &candidate : report->frxReportTicketRetail->layout()->pages)
        if (!candidate->dataPage && !page)
            page = candidate.get();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->bin, 15);
    EXPECT_EQ(page->binOtherPages, 16);
    // DMPrinter is global: it is deleted while the fake printers still exist and cleared so that
    // later tests do not find a dangling pointer.
    delete DMPrinter;
    DMPrinter = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailTicket, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
