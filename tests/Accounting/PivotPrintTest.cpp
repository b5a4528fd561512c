/*
 * Prints the pivot through the frame's own preview into PDF files and reads the text back.
 * previewToPdf triggers the print action and, from a timer, points the open preview's printer at a
 * file and closes the dialog; textOf and pagesOf then load that file, while link gives the print
 * settings behind it.
 */
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>

#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Ui/Print/ComponentPrinter.h"
#include "Platform/Ui/Print/PageTitles.h"
#include "Platform/Ui/Pivot/PivotPrintLink.h"
#include "Platform/Ui/Print/ReportNote.h"
#include "PivotFixture.h"

namespace {

const QString Categories = QStringLiteral("Categories 1 (Rate) and 2 (Fee) represent charges for Material.");

class PivotPrintTest : public PivotFixture {
protected:
    // Opens the frame's print preview and prints what it shows into a PDF file, as the
    // preview's Print button would, then closes it.
    QString previewToPdf(const QString &name)
    {
        const QString path = dir.filePath(name);
        // The trigger below is held up while the preview is open, so the work is done from a timer
        // started beforehand.
        auto *timer = new QTimer(host.get());
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, path] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QPrintPreviewDialog *>(widget);
                if (!dialog || !dialog->isVisible())
                    continue;
                // Stopped first, as printing may process events and let the timer fire again.
                timer->stop();
                timer->deleteLater();
                previewOrientation = dialog->printer()->pageLayout().orientation();
                dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                dialog->printer()->setOutputFileName(path);
                // Printing goes to the printer just pointed at the file; reject then ends the
                // dialog and lets the trigger return.
                dialog->findChild<QPrintPreviewWidget *>()->print();
                dialog->reject();
                return;
            }
        });
        timer->start(20);
        frame->ActionPrint->trigger();
        // The path comes back whether or not a file was written; for one that cannot be loaded,
        // textOf answers with a marker text and pagesOf with -1.
        return path;
    }
    static QString textOf(const QString &path)
    {
        QPdfDocument pdf;
        if (pdf.load(path) != QPdfDocument::Error::None)
            return QStringLiteral("<no PDF>");
        QString text;
        // A form feed ends the text of a page, which keeps words of two pages from running
        // together.
        for (int page = 0; page < pdf.pageCount(); ++page)
            text += pdf.getAllText(page).text() + QLatin1Char('\f');
        return text;
    }
    static int pagesOf(const QString &path)
    {
        QPdfDocument pdf;
        return pdf.load(path) == QPdfDocument::Error::None ? pdf.pageCount() : -1;
    }
    Ui::PivotPrintLink *link() const { return frame->dxComponentPrinterFramePivotGrid->currentLink<Ui::PivotPrintLink>(); }

    QTemporaryDir dir;
    // Starts as portrait, so the landscape check passes only after a preview has set it.
    QPageLayout::Orientation previewOrientation = QPageLayout::Portrait;
};

TEST_F(PivotPrintTest, TwoPreviewsShowEachTextOnceOnEveryPage)
{
    // Enough customers for two pages.
    for (int i = 0; i < 60; ++i)
        lines->appendRecord({200 + i, QStringLiteral("Customer %1").arg(i, 2, 10, QLatin1Char('0')), "2024-01", "1", 1.0, 1.0});
    customersByMonth();
    frame->GetPrintPageHeader()->titles[0] = "Invoice Summary";
    frame->GetPrintReportFootnotes()->text = Categories;

    previewToPdf("first.pdf");
    // The second print is the one examined: texts added again by a repeated preview would raise
    // the counts below.
    const QString second = previewToPdf("second.pdf");
    EXPECT_EQ(previewOrientation, QPageLayout::Landscape);
    ASSERT_EQ(pagesOf(second), 2);
    const QString text = textOf(second);
    EXPECT_EQ(text.count("Invoice Summary"), 2) << text.toStdString();
    EXPECT_EQ(text.count("Page 1 of 2"), 1);
    EXPECT_EQ(text.count("Page 2 of 2"), 1);
    EXPECT_EQ(text.count(Sys::ComputerName()), 2);
    EXPECT_EQ(text.count(Categories), 1) << "the footnotes close the report once";
    EXPECT_GT(text.lastIndexOf(Categories), text.lastIndexOf("Grand Total"));
    // The link still holds the placeholders, not the date or page numbers of a finished print, so
    // the next print can fill them in afresh.
    EXPECT_EQ(link()->pageFooter.titles[0], "[Date & Time Printed]");
    EXPECT_EQ(link()->pageFooter.titles[2], "[Page # of Pages #]");
}

TEST_F(PivotPrintTest, FootnotesPrintLeftAlignedWhateverTheOwnerSet)
{
    customersByMonth();
    frame->GetPrintReportFootnotes()->text = Categories;
    frame->GetPrintReportFootnotes()->alignment = Qt::AlignHCenter;
    const QString path = previewToPdf("notes.pdf");
    EXPECT_EQ(link()->reportFootnotes.alignment & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
    const QString page = pdf.getAllText(0).text();
    const int at = int(page.indexOf("Categories 1"));
    ASSERT_GE(at, 0) << page.toStdString();
    // The 12 characters are "Categories 1"; their left edge must lie within the first 15 % of the
    // page width.
    const QRectF where = pdf.getSelectionAtIndex(0, at, 12).boundingRectangle();
    EXPECT_LT(where.left(), pdf.pagePointSize(0).width() * 0.15) << where.left();
}

TEST_F(PivotPrintTest, ThePrefilterPrintsOnlyWhenThereIsOne)
{
    customersByMonth();
    EXPECT_FALSE(textOf(previewToPdf("all.pdf")).contains("Filter:"));
    grid()->setPrefilter("[Customer Name] = 'Birch'");
    const QString text = textOf(previewToPdf("birch.pdf"));
    EXPECT_TRUE(text.contains("Filter: [Customer Name] = 'Birch'")) << text.toStdString();
    EXPECT_FALSE(text.contains("Acme"));
    EXPECT_TRUE(text.contains("63.25"));
}

TEST_F(PivotPrintTest, EveryGroupPrintsExpandedWhateverTheScreenShows)
{
    customersAndInvoicesByMonth();
    // Collapses Acme, the first customer, on the screen. Its total row then reads "Acme", so "Acme
    // Total" in the PDF can only come from the print opening the group.
    model()->setExpanded(model()->rowRoot()->children.front(), false);
    ASSERT_EQ(rowOf("Acme Total"), -1);
    const QString text = textOf(previewToPdf("open.pdf"));
    EXPECT_TRUE(text.contains("Acme Total")) << text.toStdString();
    EXPECT_TRUE(text.contains("102"));
    EXPECT_EQ(rowOf("Acme Total"), -1) << "the screen keeps its choice";
}

} // namespace
