/*
 * Stores orders, loads and taxes, opens the invoice editor and compares the summary's cells with
 * the texts they should show. The fixture finds a cell by walking the pivot model's layout, so a
 * test names an invoice, a category and a data field instead of a grid position. Data goes in
 * before open(), or is followed by an applied filter, so that the summary is built with it. Later
 * tests cover rebuilding after changes, the room the summary takes on the screen, its collapsed
 * state, printing and CSV export.
 */
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QPdfDocument>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "Accounting/Screens/FramePivotGrid.h"
#include "Accounting/ImportExportAnswerer.h"
#include "InvoiceEditorFixture.h"
#include "Platform/Ui/Print/ComponentPrinter.h"
#include "Platform/Ui/Print/PageTitles.h"
#include "Platform/Ui/Pivot/PivotGrid.h"
#include "Platform/Ui/Pivot/PivotModel.h"
#include "Platform/Ui/Pivot/PivotPrintLink.h"
#include "Platform/Ui/Print/ReportNote.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Display/WindowFit.h"
#include "support/Operator/PreviewToPdf.h"

namespace {

const QDate March2(2026, 3, 2);

// The summary of the listed invoices, read as the grid draws it: one text per invoice row,
// category and data field ("Item Total" 0, "Quantity" 1); the row total is category "".
class InvoiceSummaryTest : public InvoiceEditorFixture {
protected:
    void SetUp() override
    {
        InvoiceEditorFixture::SetUp();
        if (IsSkipped())
            return;
        // The expected texts, such as "$1,234.50", are in US format, so the default locale is
        // fixed whatever the machine uses.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        // The default locale belongs to the whole process; left as it was, tests that run later
        // would inherit the US formats. TearDown also runs after a skipped SetUp, where this
        // changes nothing that matters.
        QLocale::setDefault(QLocale::system());
        InvoiceEditorFixture::TearDown();
    }

    // Invoice 1043 with one load of 10 units (20 on the scale) at 10.00.
    void openOneInvoice()
    {
        // The order's rate is 10.00 a unit, so the invoice comes to 10 x 10.00 = $100.00, the
        // amount the tests that start from here look for.
        addOrderItem("O-1", "GRAVEL", 10.0, 0.0, 0.0, "");
        addInvoiceOn(1043, March2);
        addLoad(1043, "GRAVEL", 20);
        open();
    }
    Ui::PivotGrid *pivot() const { return editor->GetFramePivotGrid()->DBPivotGrid; }
    // The invoice rows (cross rows) of the summary.
    QStringList invoiceRows() const
    {
        QStringList rows;
        const Ui::PivotLayout &layout = pivot()->model()->layout();
        // Level 2 is the innermost row group and level 0 the invoice. An invoice with two
        // innermost groups would be listed twice, so comparing this list also proves that there is
        // one row per invoice.
        for (const Ui::PivotLayoutRow &row : layout.rows)
            if (row.kind == Ui::PivotCellKind::Cross && row.group->level == 2)
                rows << row.group->atLevel(0)->text;
        return rows;
    }
    QStringList categories() const
    {
        QStringList shown;
        // Only the groups directly under the root are read, so a category counts once even where
        // it has both an amount and a quantity column.
        for (const Ui::PivotGroup *group : pivot()->model()->columnRoot()->children)
            shown << group->text;
        return shown;
    }
    // In the invoice's row of the customer (lines of invoice-amount taxes carry no name).
    QString cell(const QString &invoice, const QString &category, int dataField, const QString &name = "Acme Sand") const
    {
        const Ui::PivotLayout &layout = pivot()->model()->layout();
        for (int r = 0; r < layout.rows.size(); ++r) {
            const Ui::PivotLayoutRow &row = layout.rows.at(r);
            if (row.kind != Ui::PivotCellKind::Cross || row.group->level != 2 || row.group->atLevel(0)->text != invoice ||
                row.group->text != name)
                continue;
            for (int c = 0; c < layout.columns.size(); ++c) {
                const Ui::PivotLayoutColumn &column = layout.columns.at(c);
                // The total column is known by its group and not by a caption, and it answers to
                // the empty category.
                const bool total = column.group->isGrandTotal();
                if (column.dataField == dataField && (total ? category.isEmpty() : column.group->text == category))
                    return pivot()->drawnText(layout, r, layout.leadingColumns + c);
            }
        }
        return QStringLiteral("<none>");
    }
};

TEST_P(InvoiceSummaryTest, OneRowPerInvoiceAndAColumnPerCategoryWithTheQuantityUnderTheFirst)
{
    addOrderItem("O-1", "GRAVEL", 10.0, 5.0, 0.0, ";3:NWT");
    setTaxes({{"NWT", 0.5, 1, 0, "NWT"}});
    for (int number : {1043, 1044}) {
        addInvoiceOn(number, March2);
        addLoad(number, "GRAVEL", 25);
    }
    open();
    EXPECT_EQ(invoiceRows(), (QStringList{"1043", "1044"}));
    EXPECT_EQ(categories(), (QStringList{"1", "2", "5"}));
    struct Expected {
        const char *category;
        const char *itemTotal;
        const char *quantity;
    };
    // 25 on the scale are 12.50 units, billed 12.50 x 10.00 and a levy of 12.50 x 0.50. The row
    // total has no quantity column: quantities stay out of grand-total cells.
    const Expected cases[] = {
        {"1", "$125.00", "12.50"}, {"2", "$5.00", ""}, {"5", "$6.25", ""}, {"", "$136.25", "<none>"},
    };
    for (const char *invoice : {"1043", "1044"})
        for (const Expected &e : cases) {
            EXPECT_EQ(cell(invoice, e.category, 0), e.itemTotal) << invoice << " category " << e.category;
            EXPECT_EQ(cell(invoice, e.category, 1), e.quantity) << invoice << " category " << e.category;
        }
    EXPECT_EQ(cell("1043", "1", 1), "12.50");
    EXPECT_EQ(pivot()->fieldCount(), 6);
}

// A retail site's invoices bill the sale items of their tickets: each invoice's row sums its
// items under category 1, with their quantity, and each tax under the tax's own category, as the
// counter charged it: each tax of a line rounded on its own.
TEST_P(InvoiceSummaryTest, ARetailSitesInvoicesAreSummedFromTheirSaleItems)
{
    // The view type is a saved setting and outlives this object, so the old value is kept to be
    // written back.
    int industry = 0;
    {
        TWeighOutSettings site;
        industry = site.WeighOutViewType;
        site.WeighOutViewType = 5;
        site.Save();
    }
    // The guard runs however the body is left, and before TearDown, while the fixture is still in
    // place.
    const auto restore = qScopeGuard([industry] {
        TWeighOutSettings site;
        site.WeighOutViewType = industry;
        site.Save();
    });
    setTaxes({{"GST", 0.05, 0, 0, "GST"}, {"PST", 0.07, 0, 0, "PST"}});
    struct Line {
        int invoice;
        const char *material;
        double quantity, rate, subTotal;
        const char *taxes;
    };
    // 1000: 2 of gravel at 15.00 taxed 5 % (1.50) and 1 of sand at 8.00 untaxed; 1001: 3 of stone
    // at 20.00 taxed 5 % (3.00) and 4.5 of topsoil at 29.25 (131.625, billed 131.63) taxed 5 %
    // (6.5815: 6.58) and 7 % (9.2141: 9.21), 15.79 together where their sum rounded is 15.80.
    const Line lines[] = {{1000, "GRAVEL", 2.0, 15.0, 30.0, ";3:GST"},
                          {1000, "SAND", 1.0, 8.0, 8.0, ""},
                          {1001, "STONE", 3.0, 20.0, 60.0, ";3:GST"},
                          {1001, "TOPSOIL", 4.5, 29.25, 131.63, ";3:GST;3:PST"}};
    for (int number : {1000, 1001}) {
        addInvoiceOn(number, March2);
        // A load of 0 gives the invoice a ticket for the sale items to hang on and bills nothing
        // itself: invoice 1000 shows 30.00 + 8.00 = $38.00 under category 1.
        addLoad(number, "GRAVEL", 0);
    }
    for (const Line &line : lines) {
        // Each invoice has exactly one ticket here, so its number is enough to find the parent of
        // the items.
        const int sale = db()->execSQLScalar("SELECT serial_number FROM shipment_ticket WHERE invoice_number = :i", {line.invoice}).toInt();
        // There is one value for each distinct name, in the order in which the names first appear:
        // :m fills three columns, and :q both the quantity and the net.
        db()->execSQL("INSERT INTO shipment_ticket_item (parent_serial_number, item, material_code, item_description, item_qty, item_rate, "
                      "item_net, item_sub_total, item_taxes_payable) VALUES (:p, :m, :m, :m, :q, :r, :q, :s, :t)",
                      {sale, line.material, line.quantity, line.rate, line.subTotal, line.taxes});
    }
    open();
    EXPECT_EQ(invoiceRows(), (QStringList{"1000", "1001"}));
    EXPECT_EQ(categories(), (QStringList{"1", "5", "6"}));
    struct Expected {
        const char *invoice, *category, *itemTotal, *quantity;
    };
    // For 1001, category 1 is 60.00 + 131.63 = 191.63 and category 5 is 3.00 + 6.58 = 9.58; with
    // 9.21 under category 6 the row total is 210.42. Its quantity is 3 + 4.5 = 7.50.
    const Expected cases[] = {
        {"1000", "1", "$38.00", "3.00"}, {"1000", "5", "$1.50", ""}, {"1000", "", "$39.50", "<none>"},
        {"1001", "1", "$191.63", "7.50"}, {"1001", "5", "$9.58", ""}, {"1001", "6", "$9.21", ""}, {"1001", "", "$210.42", "<none>"},
    };
    for (const Expected &e : cases) {
        EXPECT_EQ(cell(e.invoice, e.category, 0), e.itemTotal) << e.invoice << " category " << e.category;
        EXPECT_EQ(cell(e.invoice, e.category, 1), e.quantity) << e.invoice << " category " << e.category;
    }
}

TEST_P(InvoiceSummaryTest, TheQuantityStandsUnderTheFirstCategoryThereIs)
{
    // The order has a haul rate but no item for the sand, so category 1 does not appear and 3
    // comes first. 25 on the scale are 12.50 units: 12.50 x 2.00 = 25.00, and 5 % of that is 1.25.
    addHaulRate("O-1", 2.0, 0.0, 0.0, ";3:GST");
    setTaxes({{"GST", 0.05, 0, 4, "GST"}});
    addInvoiceOn(1043, March2);
    addLoad(1043, "SAND", 25, "Z1");
    open();
    EXPECT_EQ(categories(), (QStringList{"3", "5"}));
    EXPECT_EQ(cell("1043", "3", 0), "$25.00");
    EXPECT_EQ(cell("1043", "3", 1), "12.50");
    EXPECT_EQ(cell("1043", "5", 0), "$1.25") << "the tax line, in its customer's row";
    EXPECT_EQ(cell("1043", "5", 1), "");
    EXPECT_EQ(cell("1043", "", 0), "$26.25") << "the invoice's total, its tax with it";
    EXPECT_EQ(cell("1043", "5", 0, ""), "<none>") << "no row of the invoice without its customer";
}

TEST_P(InvoiceSummaryTest, AmountsAndQuantitiesReadWithTheLocalesSeparators)
{
    // 50 on the scale are 25 units, and 25 x 49.38 = 1,234.50 is large enough to need the
    // thousands separator. The flat -12.00 shows how a negative amount is drawn, with both
    // parentheses and a minus sign.
    addOrderItem("O-1", "GRAVEL", 49.38, -12.0, 0.0, "");
    setTaxes({});
    addInvoiceOn(1043, March2);
    addLoad(1043, "GRAVEL", 50);
    open();
    EXPECT_EQ(cell("1043", "1", 0), "$1,234.50");
    EXPECT_EQ(cell("1043", "2", 0), "(-$12.00)");
    EXPECT_EQ(cell("1043", "1", 1), "25.00");
}

TEST_P(InvoiceSummaryTest, AppliesRebuildTheSummaryAndEditsDoNot)
{
    openOneInvoice();
    for (int apply = 0; apply < 3; ++apply)
        filter()->ActionFilterApply->trigger();
    EXPECT_EQ(pivot()->fieldCount(), 6) << "never a field twice";

    // The spy is created after the three applies, so it counts only what the edit below sets off.
    QSignalSpy rebuilds(pivot()->model(), &Ui::PivotModel::rebuilt);
    // Only the pointer is kept, to tell later whether lineItems() still returns the same dataset.
    Data::Dataset *before = lineItems();
    list()->edit();
    list()->fieldByName("invoice_date")->setValue(QDate(2026, 3, 3));
    list()->post();
    // Pending events are handled first; otherwise a rebuild that was merely queued would go
    // unnoticed and the count of 0 would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(rebuilds.count(), 0);
    EXPECT_EQ(lineItems(), before) << "the line items stay as the last apply built them";
    EXPECT_EQ(cell("1043", "1", 0), "$100.00");

    // The edit moved the invoice to March 3, so it is listed under that day only if the new date
    // was stored and the rebuild read it.
    showDays(QDate(2026, 3, 3), 1);
    QCoreApplication::processEvents();
    // How many rebuilds one change of days causes is left open; there must be at least one.
    EXPECT_GE(rebuilds.count(), 1);
    EXPECT_EQ(invoiceRows(), QStringList{"1043"});
}

// A renumber or a delete applied from the list changes which invoices are listed: the summary
// follows at once, and the user stays on the row they changed.
TEST_P(InvoiceSummaryTest, TheSummaryFollowsARenumberAndADeleteAtOnce)
{
    openOneInvoice();
    addInvoiceOn(1044, March2);
    addLoad(1044, "GRAVEL", 40);
    // Invoice 1044 was added after open(), so the filter is applied again to bring it into the
    // list and the summary.
    filter()->ActionFilterApply->trigger();
    ASSERT_EQ(invoiceRows(), (QStringList{"1043", "1044"}));
    // Editing and deleting act on the current row, so the list must stand on the right invoice
    // first.
    ASSERT_TRUE(list()->locate("invoice_number", 1044));
    list()->edit();
    list()->fieldByName("invoice_number")->setAsInteger(1050);
    list()->post();
    QCoreApplication::processEvents();
    EXPECT_EQ(invoiceRows(), (QStringList{"1043", "1050"}));
    // 40 on the scale are 20 units at 10.00. The amount under the new number shows that the load
    // went along with the renumbered invoice.
    EXPECT_EQ(cell("1050", "1", 0), "$200.00");
    EXPECT_EQ(list()->fieldByName("invoice_number")->asInteger(), 1050);
    EXPECT_EQ(listedNumbers(), (QList<int>{1050, 1043})) << "the list follows too, newest first";

    ASSERT_TRUE(list()->locate("invoice_number", 1043));
    list()->deleteRecord();
    QCoreApplication::processEvents();
    EXPECT_EQ(invoiceRows(), QStringList{"1050"});
    EXPECT_EQ(listedNumbers(), QList<int>{1050});
    // The row must be gone from the table too, not only from the list on the screen.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_invoice WHERE invoice_number = 1043"), 0);
}

TEST_P(InvoiceSummaryTest, TheSummaryTakesFourTenthsOfTheMainWindow)
{
    openOneInvoice();
    ASSERT_TRUE(editor->dxLayoutSplitterItem2->isVisible());
    // The share is taken from the main window and not from the editor, which is 40 lower: 1000
    // gives 400, where four tenths of 960 would be 384. Fractions are cut off: 999 x 0.4 = 399.6
    // gives 399.
    for (const auto &[mainHeight, groupHeight] : {std::pair{1000, 400}, std::pair{999, 399}}) {
        host->resize(1200, mainHeight);
        editor->resize(1200, mainHeight - 40);
        editor->FrameResize();
        EXPECT_EQ(editor->dxLayoutGroupPivotGrid->height(), groupHeight) << mainHeight;
        // With a fixed alignment the group keeps the height it was given instead of being
        // stretched by the layout.
        EXPECT_EQ(editor->dxLayoutGroupPivotGrid->alignVert(), Ui::LayoutGroup::AlignVert::Fixed);
    }
}

// On a screen 1024 wide the summary beside the category note showed only the invoices, their
// dates and names; its amounts lay beyond a sideways scroll. There the note stands above it, and
// on a wide screen beside it as before.
TEST_P(InvoiceSummaryTest, TheFirstAmountsAreInSightOnASmallScreenAndAWideOne)
{
    openOneInvoice();
    // The same editor goes through both sizes in this order, so the wide case also proves that the
    // note moves back beside the summary.
    const struct {
        QSize screen;
        Ui::LayoutGroup::Direction noteAndSummary;
    } cases[] = {
        {QSize(1024, 600), Ui::LayoutGroup::Direction::Vertical},
        {QSize(1920, 1080), Ui::LayoutGroup::Direction::Horizontal},
    };
    // Qt hides a widget when its parent changes, so the editor has to be shown again after the
    // host.
    editor->setParent(host.get());
    host->show();
    editor->show();
    for (const auto &c : cases) {
        host->resize(c.screen);
        editor->setGeometry(QRect(QPoint(0, 0), c.screen));
        // Handling a resize can post further layout events, so several rounds are run before
        // anything is measured.
        for (int round = 0; round < 5; ++round)
            QApplication::processEvents();
        // The screen as it stands, for the eye, where a folder is given for it.
        if (const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !shots.isEmpty())
            host->grab().save(QDir(shots).filePath(QStringLiteral("%1x%2 Invoices summary.png").arg(c.screen.width()).arg(c.screen.height())));
        // Only faults that mention the amounts count here; others found in the same window do not
        // fail this test.
        const QStringList faults = WindowFitFaults(host.get(), QRect(QPoint(0, 0), c.screen)).filter(QStringLiteral("amounts"));
        EXPECT_TRUE(faults.isEmpty()) << c.screen.width() << ": " << faults.join('\n').toStdString();
        EXPECT_EQ(editor->dxLayoutGroupPivotGrid->direction(), c.noteAndSummary) << c.screen.width();
        EXPECT_EQ(cell("1043", "", 0), QStringLiteral("$100.00")) << c.screen.width();
    }
}

TEST_P(InvoiceSummaryTest, ACollapsedSummaryOpensCollapsedNextTime)
{
    openOneInvoice();
    // If the summary did not start expanded, finding it collapsed later would prove nothing.
    ASSERT_TRUE(editor->dxLayoutGroupPivotGrid->isExpanded());
    editor->dxLayoutGroupPivotGrid->setExpanded(false);
    // The editor is left and opened anew, so the collapsed state must have been kept outside the
    // editor's own widgets.
    leave();
    open();
    EXPECT_FALSE(editor->dxLayoutGroupPivotGrid->isExpanded());
    EXPECT_TRUE(editor->dxLayoutGroupPivotGrid->isVisible()) << "collapsed, not hidden";
}

TEST_P(InvoiceSummaryTest, ThePrintedSummaryHasItsHeaderAndTheCategoryFootnotes)
{
    openOneInvoice();
    // The folder is declared before the PDF document and so is destroyed after it, when the
    // document no longer needs the file.
    QTemporaryDir folder;
    const QString path = folder.filePath("summary.pdf");
    PrintThePreviewTo(path, [&] { editor->PopupMenuItemPrintPivotGrid->trigger(); });
    // The link is read after printing, when it is the printer's current one and carries the titles
    // and footnotes used for the page.
    auto *link = editor->GetFramePivotGrid()->dxComponentPrinterFramePivotGrid->currentLink<Ui::PivotPrintLink>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->pageHeader.titles[0], "Invoice Summary");
    EXPECT_EQ(link->reportFootnotes.text, TFrameEditorInvoice::CategoriesText);
    // The mask leaves only the horizontal part, so a vertical flag in the same value does not
    // matter.
    EXPECT_EQ(link->reportFootnotes.alignment & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
    const QString text = pdf.getAllText(0).text();
    EXPECT_TRUE(text.startsWith("Invoice Summary") || text.contains("Invoice Summary")) << text.toStdString();
    // indexOf returns -1 for a text that is not found, so this fails when the footnote is missing
    // as well as when it comes before the grand total.
    EXPECT_GT(text.indexOf("Categories 1 (Rate)"), text.indexOf("Grand Total")) << text.toStdString();
}

TEST_P(InvoiceSummaryTest, ExportingTheSummaryToCsvWritesItsCells)
{
    addOrderItem("O-1", "GRAVEL", 49.38, 0.0, 0.0, "");
    addInvoiceOn(1043, March2);
    addLoad(1043, "GRAVEL", 50);
    open();
    answerer->setButton(Ui::mbNo);
    QTemporaryDir folder;
    ImportExportAnswerer answers;
    const QString path = folder.filePath("summary.csv");
    // The answers are set before the trigger, because the export asks for its file while the
    // action runs.
    answers.setFile(path, 1);
    editor->MenuItemExportPivotGrid->trigger();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(csv.contains("1043")) << csv.toStdString();
    EXPECT_TRUE(csv.contains("Acme Sand")) << csv.toStdString();
    // 25 units x 49.38 are 1,234.50; the amount may be written as formatted text or as a plain
    // number, and either form will do.
    EXPECT_TRUE(csv.contains("1,234.50") || csv.contains("1234.5")) << csv.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, InvoiceSummaryTest, testing::Values("SQLite", "PG"));

} // namespace
