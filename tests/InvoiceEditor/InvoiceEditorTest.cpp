/*
 * Runs the Invoices screen against a real database and checks its list, its summary pivot and the
 * query behind its line items. Each test puts orders, invoices and loads into the database first
 * and then calls open(), because the screen picks its first day from what is stored by then.
 * showDays() or the filter's action later changes the listed days, and the where clause, the pivot
 * and the export have to follow the list. Messages shown to the user are collected, so a test can
 * require that an action stayed silent or said exactly one thing.
 */
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

#include "Accounting/Screens/FramePivotGrid.h"
#include "Accounting/ImportExportAnswerer.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Ui/Pivot/PivotGrid.h"
#include "Grids/Screens/FrameQGrid.h"
#include "InvoiceEditorFixture.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"

namespace {

// The two days stand three days apart, since 2026 has no 29 February. That leaves 1 March free for
// a test that needs an invoice between them.
const QDate March2(2026, 3, 2);
const QDate February27(2026, 2, 27);

// Three invoices on two days, each with one priced load: 1043 and 1044 on the newest day.
class InvoiceEditorTest : public InvoiceEditorFixture {
protected:
    void SetUp() override
    {
        InvoiceEditorFixture::SetUp();
        // A skip raised in the base SetUp ends only that function, not this one. Without this
        // check the lines below would go on to use a database that was not set up.
        if (IsSkipped())
            return;
        addOrderItem("O-1", "GRAVEL", 10.0, 5.0, 0.0, ";3:GST");
        setTaxes({{"GST", 0.05, 0, 4, "GST"}});
    }
    void addInvoices()
    {
        // 998 is the odd one out twice: it lies on the older day, so the opening filter leaves it
        // out, and as text it sorts after 1043 although it is the smaller number.
        for (const auto &[number, date] : {std::pair{998, February27}, std::pair{1043, March2}, std::pair{1044, March2}}) {
            addInvoiceOn(number, date);
            addLoad(number, "GRAVEL", 10);
        }
    }
    Ui::GridTableView *view() const { return editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1; }
    QStringList numbersOf(const TInvoiceNumberList &list) const { return list.Texts(); }
};

TEST_P(InvoiceEditorTest, OpensOnTheNewestInvoiceDayWithItsSummaryOnTheFirstRow)
{
    addInvoices();
    open();
    EXPECT_EQ(listedNumbers(), (QList<int>{1044, 1043}));
    EXPECT_EQ(filter()->GetSelectedDayList(), QStringList{March2.toString("yyyy-MM-dd")});
    EXPECT_EQ(list()->recNo(), 1) << "the list stands on its first row";
    // The clause has its own order. The list runs from 1044 down to 1043, while the clause names
    // the numbers in ascending text order.
    EXPECT_EQ(lineItemWhereClause(), "WHERE t1.invoice_number IN (1043,1044)");
    EXPECT_TRUE(editor->dxLayoutGroupPivotGrid->isVisible());
    ASSERT_NE(editor->GetFramePivotGrid(), nullptr);
    EXPECT_TRUE(editor->PopupMenuItemPrintPivotGrid->isEnabled());
    EXPECT_TRUE(editor->MenuItemExportPivotGrid->isEnabled());
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join('\n').toStdString();
}

TEST_P(InvoiceEditorTest, TheTicketTableColumnShowsTheTablesNameNotItsDatabaseName)
{
    addInvoices();
    open();
    const Ui::GridColumn *table = view()->findColumnByFieldName(QStringLiteral("table_name"));
    ASSERT_NE(table, nullptr);
    ASSERT_GT(view()->filteredRecordCount(), 0);
    // The dataset field keeps the raw table name. Only the text the view displays is translated,
    // so code that reads the field can still use it as a table name.
    EXPECT_EQ(list()->fieldByName("table_name")->asString(), QStringLiteral("shipment_ticket"));
    // The register's description of the table (the fixture names it after the table).
    EXPECT_EQ(view()->displayText(0, table), QStringLiteral("shipment_ticket tickets"));
}

// A ticket table the site gave no description reads in words, not by its database name.
TEST_P(InvoiceEditorTest, ATicketTableWithoutADescriptionIsNamedInWords)
{
    addInvoices();
    db()->execSQL("UPDATE vndrel30_ticket_number SET description = '' WHERE table_name = 'shipment_ticket'");
    // As the register's change note has the lists read again.
    ASSERT_NE(DMLookupTables, nullptr);
    DMLookupTables->LoadTicketTables();
    open();
    const Ui::GridColumn *table = view()->findColumnByFieldName(QStringLiteral("table_name"));
    ASSERT_NE(table, nullptr);
    ASSERT_GT(view()->filteredRecordCount(), 0);
    EXPECT_EQ(view()->displayText(0, table).toStdString(), "Shipment Ticket");
    // The filter's ticket table box has to use the same words as the grid column, or the user
    // could not match a row to a choice.
    EXPECT_EQ(filter()->cxLookupComboBoxTicketTable->currentText().toStdString(), "Shipment Ticket");
}

// The list's headers the site sees: the invoice and what it bills, no key the database gave the
// row ("Row ID", "Row UUID").
TEST_P(InvoiceEditorTest, TheListShowsNoKeyTheDatabaseGaveTheInvoices)
{
    addInvoices();
    open();
    const QTableView *table = view()->table();
    QStringList shown;
    // Walks the header the user sees instead of the column objects, so a column counts as shown
    // only if its section is really visible.
    for (int section = 0; section < table->model()->columnCount(); ++section)
        if (!table->horizontalHeader()->isSectionHidden(section))
            shown << table->model()->headerData(section, Qt::Horizontal).toString();
    // Also guards the loop below, which would pass without checking a single caption if nothing
    // were shown.
    EXPECT_TRUE(shown.contains(QStringLiteral("Ticket Table"))) << shown.join(", ").toStdString();
    for (const QString &caption : shown)
        EXPECT_FALSE(caption.contains(QLatin1String("Row ID")) || caption.contains(QLatin1String("UUID"))) << shown.join(", ").toStdString();
    const Ui::GridColumn *key = view()->findColumnByFieldName(QStringLiteral("row_id"));
    ASSERT_NE(key, nullptr) << "the key is still there for the column chooser";
    EXPECT_FALSE(key->visible);
}

TEST_P(InvoiceEditorTest, AnEmptyInvoiceTableLeavesTheSummaryHidden)
{
    // A new database, where nothing was posted yet, has no invoice table before the tile opens.
    db()->execSQL("DROP TABLE vndrel30_invoice");
    open();
    // This query can only succeed if opening the screen created the dropped table again. The zero
    // then says that it was created empty.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_invoice"), 0);
    EXPECT_EQ(list()->recordCount(), 0);
    EXPECT_FALSE(editor->dxLayoutGroupPivotGrid->isVisible());
    // With nothing listed at opening, no pivot frame is made at all. That differs from a list that
    // becomes empty later, where the frame stays and merely has no fields, so code using the frame
    // must expect a null pointer.
    EXPECT_EQ(editor->GetFramePivotGrid(), nullptr);
    EXPECT_FALSE(editor->PopupMenuItemPrintPivotGrid->isEnabled()) << "no pivot to print yet";
    EXPECT_FALSE(editor->MenuItemExportPivotGrid->isEnabled());
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join('\n').toStdString();
}

// A new database has the ticket table in its register only, until the weighing screen first
// opens: the Invoices tile makes it as that screen does, and opens without an error.
TEST_P(InvoiceEditorTest, OnANewDatabaseTheTileMakesTheTicketTablesItReads)
{
    db()->execSQL("DROP TABLE vndrel30_invoice");
    db()->execSQL("DROP TABLE shipment_ticket");
    // Has to be switched on before open(), because the missing ticket table is made while the
    // screen opens.
    DMDatabase->SchemaUpdateEnabled = true;
    open();
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join('\n').toStdString();
    // As with the invoice table, the count works only once the table exists again.
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket"), 0);
    EXPECT_EQ(list()->recordCount(), 0);
}

TEST_P(InvoiceEditorTest, TheListedInvoicesMakeTheLineItemsWhereClause)
{
    addInvoices();
    // The highest number gets a day before the newest one, so sorting by number and sorting by day
    // give different results. It is also absent from the list the screen opens with.
    addInvoiceOn(1045, QDate(2026, 3, 1));
    open();
    struct Case {
        QDate first;
        int days;
        const char *clause;
    };
    // One invoice gives a plain comparison and several give an IN list. Four days from 27 February
    // are 27 and 28 February and 1 and 2 March, which takes in all four invoices; in text order
    // 998 comes last because "9" sorts after "1".
    const Case cases[] = {
        {QDate(2026, 3, 1), 1, "WHERE t1.invoice_number = 1045"},
        {February27, 4, "WHERE t1.invoice_number IN (1043,1044,1045,998)"},
        {February27, 1, "WHERE t1.invoice_number = 998"},
    };
    for (const Case &c : cases) {
        showDays(c.first, c.days);
        EXPECT_EQ(lineItemWhereClause(), c.clause) << c.first.toString().toStdString();
        // Each change of days has to leave the list on its first row again, not on the position it
        // had before.
        EXPECT_EQ(list()->recNo(), 1);
    }
}

TEST_P(InvoiceEditorTest, AMonthOfAThousandInvoicesIsOneInList)
{
    // Starts from an empty table, so that the clause holds exactly the thousand numbers added
    // here.
    db()->execSQL("DELETE FROM vndrel30_invoice");
    // One transaction around all the inserts spares a commit for each of the thousand rows.
    db()->startTransaction();
    // The day is 1 plus the remainder by 31, so it stays within 1 to 31 and is valid in March:
    // number 30 falls on the 31st and number 31 on the 1st.
    for (int number = 1; number <= 1000; ++number)
        addInvoiceOn(number, QDate(2026, 3, 1 + number % 31));
    db()->commit();
    // A single load is enough to show that the long clause is accepted by the database and still
    // finds its lines.
    addLoad(500, "GRAVEL", 10);
    open();
    showDays(QDate(2026, 3, 1), 31);
    const QString clause = lineItemWhereClause();
    EXPECT_TRUE(clause.startsWith("WHERE t1.invoice_number IN (1,10,100,1000,101,")) << clause.left(80).toStdString();
    // 999 commas separate 1000 numbers, so none was dropped and the list was not split into
    // several.
    EXPECT_EQ(clause.count(','), 999);
    ASSERT_NE(lineItems(), nullptr);
    EXPECT_GT(lineItems()->recordCount(), 0) << "the lines of invoice 500";
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join('\n').toStdString();
}

TEST_P(InvoiceEditorTest, TickedRowsChooseInvoicesButNotTheSummary)
{
    addInvoices();
    // A third invoice on the newest day, so that one, several and all rows can be ticked in turn.
    addInvoiceOn(1042, March2);
    open();
    TInvoiceNumberList chosen;
    // An entry left from earlier use shows that collecting empties the list first, even when it
    // then adds nothing.
    chosen.Add("stale", 1);
    editor->CollectSelectedInvoiceNumbers(view(), chosen);
    EXPECT_TRUE(chosen.IsEmpty()) << "no ticked row";
    view()->selectRecords({0});
    editor->CollectSelectedInvoiceNumbers(view(), chosen);
    EXPECT_TRUE(chosen.IsEmpty()) << "one ticked row is the current invoice's business";
    // From two ticked rows on, the ticks decide. The numbers come back in text order, whatever the
    // order of the rows.
    view()->selectRecords({0, 1, 2});
    editor->CollectSelectedInvoiceNumbers(view(), chosen);
    EXPECT_EQ(chosen.Texts(), (QStringList{"1042", "1043", "1044"}));

    // Ticked rows are not what the summary sums up, also when the filter applies again.
    view()->selectRecords({1});
    // Applying the filter again builds the clause anew while one row is ticked. All three listed
    // invoices must still be in it.
    filter()->ActionFilterApply->trigger();
    EXPECT_EQ(lineItemWhereClause(), "WHERE t1.invoice_number IN (1042,1043,1044)");
    EXPECT_EQ(editor->GetInvoiceNumbers().Count(), 3);
}

TEST_P(InvoiceEditorTest, ExportTableWritesTheLineItemsAndNothingOnceNoInvoiceIsListed)
{
    addInvoices();
    open();
    QTemporaryDir folder;
    // Answers the file dialogs in place of a user and counts them, which is how the second half
    // can tell that no dialog opened.
    ImportExportAnswerer answers;
    const QString first = folder.filePath("lines.csv");
    answers.setFile(first, 1);
    editor->ActionExport->trigger();
    QFile written(first);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "the line items were exported";
    const QStringList lines = QString::fromUtf8(written.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().contains("Item Total")) << lines.first().toStdString();
    EXPECT_FALSE(lines.first().contains("invoice_path")) << "line items, not invoice rows";
    // One line is the header and the others are one per line item. The empty part after the last
    // line break was dropped by the split.
    EXPECT_EQ(lines.size(), lineItems()->recordCount() + 1);
    EXPECT_FALSE(editor->ActionImport->isEnabled()) << "an export leaves the import off";

    // A day without invoices: the old lines must not be written as if they were listed.
    showDays(QDate(2026, 3, 10), 1);
    EXPECT_EQ(list()->recordCount(), 0);
    EXPECT_EQ(lineItems(), nullptr);
    // The dialog count and the number of messages are noted before the second export, so that only
    // what this export causes is compared.
    const int dialogs = answers.fileDialogs;
    const QString second = folder.filePath("stale.csv");
    answers.setFile(second, 1);
    const qsizetype told = shownMessages().size();
    editor->ActionExport->trigger();
    EXPECT_EQ(shownMessages().mid(told).size(), 1) << "the user is told there is nothing to export";
    EXPECT_EQ(answers.fileDialogs, dialogs) << "nothing to export";
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_EQ(editor->GetFramePivotGrid()->DBPivotGrid->fieldCount(), 0) << "the summary is empty";
    // The pivot was built for the first day and stays on screen empty, unlike on a screen that
    // opened without invoices.
    EXPECT_TRUE(editor->dxLayoutGroupPivotGrid->isVisible()) << "and keeps its place";
}

TEST_P(InvoiceEditorTest, TheListIsCorrectedAndDeletedButNeverAddedTo)
{
    addInvoices();
    open();
    using B = Ui::DBNavigator::Button;
    Ui::DBNavigator *navigator = editor->cxDBNavigatorFrameEditor;
    // The navigator may change and remove invoices but offers no way to add one, so both buttons
    // that add a row have to be hidden.
    for (B hidden : {B::Insert, B::Append})
        EXPECT_FALSE(navigator->isButtonVisible(hidden)) << Ui::DBNavigator::indexOf(hidden);
    for (B shown : {B::Edit, B::Post, B::Cancel, B::Delete})
        EXPECT_TRUE(navigator->isButtonVisible(shown)) << Ui::DBNavigator::indexOf(shown);
    EXPECT_FALSE(editor->ActionImport->isEnabled());
    EXPECT_FALSE(filter()->dxLayoutGroupTicketState->isVisible()) << "no Active/Deleted choice";
    EXPECT_EQ(filter()->objectName(), "TFrameEditorInvoice_TFrameTicketDateFilter");
    EXPECT_EQ(filter()->DateRangeTableName, "vndrel30_invoice");

    Ui::GridColumn *path = view()->findColumnByFieldName("invoice_path");
    ASSERT_NE(path, nullptr);
    EXPECT_FALSE(path->visible);
    EXPECT_TRUE(view()->options.checkBoxesOnRows);
    EXPECT_TRUE(view()->options.persistentMultiSelect);
    EXPECT_EQ(view()->keyFieldNames, "invoice_number");
}

TEST_P(InvoiceEditorTest, TheReportDesignerFollowsTheUsersRights)
{
    // The check is a function pointer shared by the whole class, so its value is kept here and put
    // back at the end. Otherwise later tests would run with the rights of the last round.
    bool (*const saved)() = TFrameEditor::DesignerRightsCheck();
    for (const bool mayDesign : {true, false}) {
        // The plus sign turns each lambda into a plain function pointer. Without it the two
        // branches would have different types and the conditional would not compile.
        TFrameEditor::DesignerRightsCheck() = mayDesign ? +[] { return true; } : +[] { return false; };
        open();
        EXPECT_EQ(editor->ActionReportDesigner->isEnabled(), mayDesign);
        EXPECT_FALSE(editor->ActionDebug->isVisible());
        EXPECT_TRUE(editor->ActionDebug->isCheckable());
        // The editor has to be closed before the next round, because the rights are checked on a
        // newly opened one.
        leave();
    }
    TFrameEditor::DesignerRightsCheck() = saved;
}

TEST_P(InvoiceEditorTest, ASavedColumnWidthSurvivesThePostOfAnEdit)
{
    addInvoices();
    open();
    TFrameQGrid *grid = editor->GetFrameQGrid();
    Ui::GridColumn *date = view()->findColumnByFieldName("invoice_date");
    ASSERT_NE(date, nullptr);
    date->width = 333;
    view()->columnsChanged();
    grid->SaveLayout();

    list()->edit();
    list()->fieldByName("invoice_path")->setAsString("/srv/invoices");
    list()->post();
    // Back in browse mode means that the post went through, so the width below is checked after a
    // real save.
    EXPECT_EQ(list()->state(), Data::DatasetState::Browse);
    EXPECT_EQ(view()->findColumnByFieldName("invoice_date")->width, 333);
    // The same width could also come from columns built anew from the saved layout. Comparing the
    // pointers rules that out.
    EXPECT_EQ(view()->findColumnByFieldName("invoice_date"), date) << "the columns were not built again";
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join('\n').toStdString();
}

// Runs every test above once per engine name, so the expected clauses and row orders have to be
// the same on both.
INSTANTIATE_TEST_SUITE_P(Engines, InvoiceEditorTest, testing::Values("SQLite", "PG"));

} // namespace
