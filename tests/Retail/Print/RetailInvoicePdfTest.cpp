/*
 * Exports and previews the retail invoice report and checks what reaches the user: the PDF's name,
 * metadata and page texts, the message after a failed export, and the preview window. The tests
 * load the shipped layout first, then prepare one invoice or a list, and only then export or read
 * pages back. GetPDFFileName links the steps, as it names the file of the last export and is empty
 * after a failed one.
 */
#include <QDir>
#include <QGuiApplication>
#include <QListWidget>
#include <QPdfDocument>
#include <QProcess>
#include <QTemporaryDir>

#include "Helper/System/VersionHelpers.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Preview/PreviewControl.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Report/Preview/ReportPreview.h"
#include "Platform/Sys/Program/VdError.h"
#include "InvoiceReports/InvoiceReportTools.h"
#include "RetailInvoiceReportFixture.h"

namespace {

// The folder belongs to the test object, so each test writes into its own and QTemporaryDir
// removes it with its files afterwards.
class RetailInvoicePdf : public RetailInvoiceReportFixture {
protected:
    QTemporaryDir dir;
};

TEST_P(RetailInvoicePdf, TheFileIsWrittenUnderItsNameWithTheInvoicesFacts)
{
    makeRetailWithShippedLayout()->PrepareInvoice("shipment_ticket", 2001);
    const QString path = dir.filePath("Invoice 2001.pdf");
    ASSERT_TRUE(retail->ExportInvoicePDF(path, false));
    EXPECT_EQ(retail->GetPDFFileName(), path);
    QPdfDocument doc;
    ASSERT_EQ(doc.load(path), QPdfDocument::Error::None);
    using F = QPdfDocument::MetaDataField;
    EXPECT_EQ(doc.metaData(F::Title).toString(), "Invoice 2001");
    EXPECT_EQ(doc.metaData(F::Subject).toString(), "Invoice 2001");
    EXPECT_EQ(doc.metaData(F::Author).toString(), "Vendrel");
    EXPECT_EQ(doc.metaData(F::Creator).toString(), GetProductNameAndVersion());
    EXPECT_FALSE(retail->frxPDFExport1->ShowDialog) << "the module's own exports never ask";
    EXPECT_EQ(dialogs(), QStringList());

    // A path that names no file is refused before anything is written.
    for (const QString &bad : {QString(), dir.path() + "/", dir.filePath("..")})
        EXPECT_THROW(retail->ExportInvoicePDF(bad, false), VdError) << bad.toStdString();
    // The export above is still the only file, so the refused calls left nothing behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Invoice 2001.pdf"});
}

TEST_P(RetailInvoicePdf, AFailedExportIsToldAndHandsOnNoFileName)
{
    // A folder that cannot be written to makes the export fail for real. Where it cannot be
    // mounted the test is skipped, not passed.
    ReadOnlyFolder readOnly;
    if (!readOnly.isMounted())
        GTEST_SKIP() << "no read-only RAM disk can be mounted here";
    makeRetailWithShippedLayout()->PrepareInvoice("shipment_ticket", 2001);
    EXPECT_FALSE(retail->ExportInvoicePDF(readOnly.path() + "/Invoice 2001.pdf", false));
    // The name must be empty and not the path that was tried, so that a caller cannot go on with a
    // file that does not exist.
    EXPECT_EQ(retail->GetPDFFileName(), QString());
    const QStringList told = dialogs().filter("PDF export failed.");
    // Exactly one message: a failure told twice is as wrong as one not told.
    ASSERT_EQ(told.size(), 1) << dialogs().join('|').toStdString();
    EXPECT_TRUE(told[0].startsWith("PDF export failed.\n\n" + readOnly.path() + "/Invoice 2001.pdf")) << told[0].toStdString();

    // The module stays usable.
    EXPECT_TRUE(retail->ExportInvoicePDF(dir.filePath("Invoice 2001.pdf"), false));
    EXPECT_EQ(retail->GetPDFFileName(), dir.filePath("Invoice 2001.pdf"));
}

TEST_P(RetailInvoicePdf, TheShippedLayoutPrintsEachInvoiceWithItsItemsAndTaxes)
{
    makeRetailWithShippedLayout()->PrepareInvoiceList("shipment_ticket", {"2001", "2002"});
    EXPECT_TRUE(retail->frxReport1->warnings().isEmpty()) << retail->frxReport1->warnings().join('\n').toStdString();
    ASSERT_TRUE(retail->ExportInvoicePDF(dir.filePath("Invoices 2001 to 2002.pdf"), false));
    const QStringList pages = PdfPages(retail->GetPDFFileName());
    ASSERT_EQ(pages.size(), 2);
    // 2001: 2 of gravel at 15 with 1.50 tax, 1 of sand at 8 untaxed.
    for (const char *text : {"Orvane Quarry Ltd", "Acme Aggregates", "Springfield", "2001", "gravel by the yard", "sand by the yard",
                             "30.00", "8.00", "38.00", "1.50", "Tax Total", "Invoice Total", "39.50", "Main Street job"})
        EXPECT_TRUE(pages[0].contains(QLatin1String(text))) << text << " missing from\n" << pages[0].toStdString();
    // 2002: 3 of stone at 20 with 3.00 tax.
    for (const char *text : {"2002", "stone by the yard", "60.00", "3.00", "63.00", "Harbour job"})
        EXPECT_TRUE(pages[1].contains(QLatin1String(text))) << text << " missing from\n" << pages[1].toStdString();
    // Both invoices are in the datasets at once, so the layout has to pick the rows of the invoice
    // being printed. Lines or totals of 2001 on this page would mean that it printed them all.
    for (const char *text : {"gravel by the yard", "Main Street job", "39.50"})
        EXPECT_FALSE(pages[1].contains(QLatin1String(text))) << text << " belongs to invoice 2001 only";
    EXPECT_FALSE(pages[0].contains("Page 1 of")) << "a list prints without page counts";

    // The same module goes from a list back to a single invoice, and the page count that the list
    // had hidden must return.
    retail->PrepareInvoice("shipment_ticket", 2002);
    ASSERT_TRUE(retail->ExportInvoicePDF(dir.filePath("Invoice 2002.pdf"), false));
    const QStringList single = PdfPages(retail->GetPDFFileName());
    ASSERT_EQ(single.size(), 1);
    EXPECT_TRUE(single[0].contains("Page 1 of 1")) << single[0].toStdString();
    EXPECT_TRUE(single[0].contains("Invoice 2002"));
}

// The pages of a PDF file as pdftotext reads them, in their printed order.
QStringList PagesAsPrinted(const QString &path)
{
    // The -layout option keeps the text where it stands on the page, and the lone dash sends it to
    // standard output. If the program cannot be started, takes over a minute or reports an error,
    // the result is an empty list, which the caller's page count check then catches.
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        return {};
    // A form feed follows every page, the last one too, so two pages split into three pieces. The
    // empty piece at the end is dropped to keep the size equal to the number of pages.
    QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// An invoice of 45 lines goes on to a second page, which says whose invoice it goes on with and
// heads its lines again; the first page of each invoice of a list has no such line.
TEST_P(RetailInvoicePdf, AnInvoiceOfManyLinesGoesOnUnderItsHeadOnTheNextPage)
{
    InvoicingFixture::addInvoice("shipment_ticket", 2003, QDate(2026, 4, 2));
    // 45 lines of 1 at 10.00, each taxed 5 %: 450.00 and 45 x 0.50 = 22.50 of tax, 472.50 in all.
    QList<Item> lines;
    // The item description is made from the material in small letters, so every one of these lines
    // prints "rock by the yard", the text counted below.
    for (int line = 0; line < 45; ++line)
        lines << Item{"ROCK", 1.0, 10.0, 10.0, 0.5, ";3:GST"};
    addSale(2003, "C1", lines);
    makeRetailWithShippedLayout()->PrepareInvoiceList("shipment_ticket", {"2002", "2003"});
    ASSERT_TRUE(retail->ExportInvoicePDF(dir.filePath("Invoices 2002 to 2003.pdf"), false));
    const QStringList pages = PagesAsPrinted(retail->GetPDFFileName());
    // One page for invoice 2002 and two for 2003.
    ASSERT_EQ(pages.size(), 3) << pages.join("\n----\n").toStdString();
    EXPECT_FALSE(pages[0].contains("(continued)")) << pages[0].toStdString();
    EXPECT_FALSE(pages[1].contains("(continued)")) << "the first page of invoice 2003\n" << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains("2003"));
    EXPECT_TRUE(pages[2].contains("Invoice 2003 (continued)")) << pages[2].toStdString();
    EXPECT_TRUE(pages[2].contains("Acme Aggregates")) << "the buyer on the page that goes on";
    for (const char *head : {"Ticket", "Description", "Quantity", "Rate", "Amount"})
        EXPECT_TRUE(pages[2].contains(QLatin1String(head))) << head << " missing from the head of the lines on\n" << pages[2].toStdString();
    // Counting over both pages shows that no line is lost or repeated at the page break. A first
    // page holding all 45 would pass too, hence the next check.
    EXPECT_EQ(pages[1].count("rock by the yard") + pages[2].count("rock by the yard"), 45) << "every line once";
    EXPECT_GT(pages[2].count("rock by the yard"), 0) << "the lines go on on the second page";
    for (const char *sum : {"450.00", "22.50", "472.50"})
        EXPECT_TRUE(pages[2].contains(QLatin1String(sum))) << sum << " missing from\n" << pages[2].toStdString();
}

TEST_P(RetailInvoicePdf, ThePreviewOfTwoInvoicesShowsThumbnailsAndWholePages)
{
    makeRetailWithShippedLayout();
    // Set inside the callback and checked at the end. If the preview never appeared, the checks in
    // the callback would not run and the test would otherwise pass without them.
    bool seen = false, askedForFile = false;
    QTimer timer;
    // The preview is looked at from a timer because PreviewInvoiceList holds control until its
    // window closes. The timer therefore has to be started before that call.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<Report::ReportPreview *>(widget); preview && preview->isVisible()) {
                // Stopped at the first sighting, or the next tick 20 ms later would plan the same
                // checks again during the 400 ms wait.
                timer.stop();
                // Let the window lay itself out and paint before it is looked at.
                QTimer::singleShot(400, preview, [&, preview] {
                    EXPECT_TRUE(preview->control()->thumbnailList()->isVisible());
                    EXPECT_EQ(preview->control()->thumbnailList()->count(), 2);
                    EXPECT_EQ(preview->control()->zoomMode(), Report::ZoomMode::WholePage);
                    EXPECT_GT(preview->zoom(), 0.5) << "a whole page fills the height of the view";
                    // Has to be read while the window is open, since the flag is expected to be
                    // false again once the preview has closed.
                    askedForFile = retail->frxPDFExport1->ShowDialog;
                    Photograph("retail-invoice-list-preview.png");
                    seen = true;
                    // Closing the window lets PreviewInvoiceList return, so this comes after all
                    // the checks on it.
                    preview->close();
                });
                return;
            }
    });
    timer.start(20);
    retail->PreviewInvoiceList("shipment_ticket", {"2001", "2002"});
    EXPECT_TRUE(seen);
    EXPECT_TRUE(askedForFile) << "a user exporting from the preview chooses the file";
    EXPECT_FALSE(retail->frxPDFExport1->ShowDialog);
    EXPECT_EQ(retail->frxReport1->mailExport(), retail->frxMailExport1) << "the preview offers the mail export";
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailInvoicePdf, testing::Values("SQLite", "PG"));

} // namespace
