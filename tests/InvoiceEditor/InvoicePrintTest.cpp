/*
 * Prints invoices from the editor and checks what reaches the preview: which invoices, and through
 * which layout. Each test stores the layouts or view type it needs, calls open(), ticks or focuses
 * rows, triggers a print action and reads the recorded previews and other windows. With one row
 * ticked the focused invoice is printed; with two ticked, those two share a preview wherever the
 * focus is.
 */
#include "InvoicePrintFixture.h"

namespace {

// Invoices 12, 13 and 14 of one customer, listed newest first.
class InvoicePrintTest : public InvoicePrintFixture {
protected:
    void SetUp() override
    {
        InvoicePrintFixture::SetUp();
        // A skip in the base SetUp leaves only that function, so without this check the invoices
        // would be added although the fixture had stopped early.
        if (IsSkipped())
            return;
        for (int number : {12, 13, 14})
            addInvoiceOf(number, "NY", "North Yard Inc.");
    }
};

TEST_P(InvoicePrintTest, OneTickedRowPrintsTheFocusedInvoice)
{
    open();
    tick({14});
    // Tick and focus stand on different rows, so a preview of 14 would show that the single tick
    // had won.
    focusInvoice(12);
    editor->ActionFilePrint->trigger();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews[0].invoices, QStringList{"12"});
    EXPECT_EQ(previews[0].layout, tableLayout);
    EXPECT_EQ(openModule(), nullptr) << "the module goes with the print";
}

TEST_P(InvoicePrintTest, TickedRowsShareOnePreviewThroughTheTablesLayout)
{
    const QString own = copyLayout("own.fr3");
    setOwnLayout(13, formats.path(), "own.fr3");
    open();
    tick({13, 14});
    focusInvoice(13);
    editor->PopupMenuItemPrintInvoice->trigger();
    // The assertion ends the test on a wrong count, before previews[0] could read past an empty
    // list.
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews[0].invoices, (QStringList{"13", "14"}));
    EXPECT_EQ(previews[0].layout, tableLayout) << "a row's own layout is not read for a list";
    EXPECT_TRUE(otherWindows.isEmpty()) << "no line items without the debug toggle";
}

// A new register names the shipped layout without a folder: it is the report folder's.
TEST_P(InvoicePrintTest, ALayoutNamedWithoutAFolderIsTheReportFoldersWithoutAQuestion)
{
    setTableLayout(QString(), "Invoice-2026-2.fr3");
    open();
    focusInvoice(12);
    editor->ActionFilePrint->trigger();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews[0].layout, TDMFolderUtils().GetDataFolder() + "/Report/Invoice-2026-2.fr3");
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join('|').toStdString();
}

// A single invoice uses its row's layout when the row names a file, else the table's.
TEST_P(InvoicePrintTest, ASingleInvoiceUsesTheLayoutItsRowNames)
{
    const QString own = copyLayout("own.fr3");
    setOwnLayout(13, formats.path(), "own.fr3");
    setOwnLayout(12, formats.path(), "");
    open();
    struct Case {
        int invoice;
        QString layout;
    };
    // Invoice 13 names a folder and a file, 12 a folder with an empty file name, and 14 nothing;
    // the last two fall back to the table's layout.
    for (const Case &c : {Case{13, own}, Case{12, tableLayout}, Case{14, tableLayout}}) {
        SCOPED_TRACE(c.invoice);
        // Previews add up from one trigger to the next, so the list is emptied for the count of 1
        // to hold in each round.
        previews.clear();
        focusInvoice(c.invoice);
        editor->ActionFilePrint->trigger();
        ASSERT_EQ(previews.size(), 1);
        EXPECT_EQ(previews[0].invoices, QStringList{QString::number(c.invoice)});
        EXPECT_EQ(previews[0].layout, c.layout);
    }
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join('\n').toStdString();
}

// A retail site prints through the table's layout, also where the row names its own.
TEST_P(InvoicePrintTest, ARetailSitePrintsThroughTheTablesRetailLayout)
{
    setViewType(5);
    copyLayout("own.fr3");
    setOwnLayout(13, formats.path(), "own.fr3");
    open();
    focusInvoice(13);
    editor->ActionFilePrint->trigger();
    // The focus is still on 13, which is not ticked; the second preview holds 12 and 14.
    tick({12, 14});
    editor->ActionFilePrint->trigger();
    ASSERT_EQ(previews.size(), 2);
    EXPECT_TRUE(previews[0].retail);
    EXPECT_EQ(previews[0].invoices, QStringList{"13"});
    EXPECT_EQ(previews[0].layout, tableLayout);
    EXPECT_EQ(previews[1].invoices, (QStringList{"12", "14"}));
    EXPECT_EQ(previews[1].layout, tableLayout);
    EXPECT_TRUE(otherWindows.isEmpty());
}

TEST_P(InvoicePrintTest, AViewTypeBeyondTheKnownOnesPrintsAndShowsNothing)
{
    setViewType(9);
    open();
    tick({13, 14});
    editor->ActionFilePrint->trigger();
    focusInvoice(12);
    editor->ActionFilePrint->trigger();
    // Events are handled for 30 ms, so a window opened with a short delay is recorded before the
    // lists are expected to be empty.
    QTest::qWait(30);
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_TRUE(otherWindows.isEmpty());
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join('\n').toStdString();
}

TEST_P(InvoicePrintTest, TheDebugToggleShowsTheInvoicesTicketsAfterThePreview)
{
    open();
    editor->ActionDebug->setChecked(true);
    focusInvoice(13);
    editor->ActionFilePrint->trigger();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(otherWindows, QStringList{"TDMReportCustomInvoice::FDQueryTicket"});
}

TEST_P(InvoicePrintTest, GridPrintsTheGridWhateverIsTicked)
{
    open();
    tick({13, 14});
    editor->PopupMenuItemPrintGrid->trigger();
    EXPECT_TRUE(previews.isEmpty()) << "no invoice report";
    EXPECT_EQ(otherWindows.size(), 1) << "the grid's print preview";
    EXPECT_EQ(openModule(), nullptr);
}

// The parameter is the engine's name, so each test above runs once on SQLite and once on
// PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, InvoicePrintTest, testing::Values("SQLite", "PG"));

} // namespace
