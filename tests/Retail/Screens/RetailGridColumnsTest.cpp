// The columns of the retail screen's two grids, by field name.
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "RetailScreenFixture.h"
#include "Retail/Data/DMTicketsRetail.h"

using RetailGridColumns = RetailScreenFixture;

// Runs the column setup on a grid of its own, over fields chosen so that the two ways of matching
// a name give different results: the lists that hide columns or make them read-only match in any
// letter case, the rules for one column only on the exact name.
TEST_P(RetailGridColumns, ListsIgnoreCaseAndSingleRulesMatchTheExactName)
{
    makeScreen();
    TDMTicketsRetail *dm = screen->DataModule();
    // Lines of another letter case, and a driver editor the module does not have.
    Data::MemTable lines;
    // Item_Net and Truck_ID differ from the rules' names in letter case only, driver matches
    // exactly, and Other_Column is in no list.
    for (const char *name : {"ticket_number", "Item_Net", "Truck_ID", "driver", "item_description", "Other_Column"})
        lines.addFieldDef(QLatin1String(name), Data::FieldType::String, 30);
    lines.open();
    // With the component renamed, the module has none called Driver when the setup looks for it;
    // the driver column must come through that without an editor.
    dm->LookupItem(QStringLiteral("Driver"))->setObjectName(QStringLiteral("renamed"));
    Data::Dataset *shown = dm->DataSourceTicketItem->dataSet();
    // The setup takes its fields from the module's source, so the table is put there just for that
    // call. The screen's own dataset goes back right after, as `lines` is a local and must not
    // stay behind in the module.
    dm->DataSourceTicketItem->setDataSet(&lines);
    Ui::Grid grid;
    auto *view = new Ui::GridTableView;
    grid.addLevel(QStringLiteral("lines"), view);
    SetupTicketItemColumns(screen.get(), &grid, view, dm);
    dm->DataSourceTicketItem->setDataSet(shown);

    Ui::GridColumn *itemNet = view->findColumnByFieldName(QStringLiteral("Item_Net"));
    EXPECT_FALSE(itemNet->properties.editing) << "read-only by the list";
    EXPECT_TRUE(itemNet->visible) << "no list hides it";
    // A width of -1 is that of a column no rule has sized.
    EXPECT_EQ(itemNet->width, -1) << "no size from the single rule of item_net";
    Ui::GridColumn *truckOtherCase = view->findColumnByFieldName(QStringLiteral("Truck_ID"));
    // Both ways of matching on one column: the hiding list catches Truck_ID despite its capitals,
    // while the rule that gives truck_id its lookup editor passes it by.
    EXPECT_EQ(truckOtherCase->repositoryItem, nullptr);
    EXPECT_FALSE(truckOtherCase->visible);
    Ui::GridColumn *driver = view->findColumnByFieldName(QStringLiteral("driver"));
    EXPECT_EQ(driver->repositoryItem, nullptr) << "no component of that name: the column keeps its editor";
    // The rest of the driver rule still applies when its editor is missing.
    EXPECT_EQ(driver->width, 200);
    EXPECT_EQ(driver->minWidth, 150);
    EXPECT_TRUE(view->findColumnByFieldName(QStringLiteral("Other_Column"))->visible) << "in no list";
    for (Ui::GridColumn *column : view->columns()) {
        EXPECT_FALSE(column->sorting) << column->fieldName.toStdString();
        EXPECT_FALSE(column->filtering) << column->fieldName.toStdString();
    }
    // The order by ticket_number is set by the setup itself, though sorting is switched off on
    // each column.
    ASSERT_EQ(view->sortedColumns().size(), 1);
    EXPECT_EQ(view->sortedColumns().first()->fieldName, "ticket_number");
    EXPECT_EQ(view->sortedColumns().first()->sortOrder(), Ui::GridSortOrder::Ascending);
}

// Checks the setup as the screen applies it to its own two grids, including the three money
// columns the screen keeps pointers to.
TEST_P(RetailGridColumns, TheScreensGridsRememberTheTotalsAndSumTheMoney)
{
    storeSale(131, -1, {4.00});
    makeScreen();
    Ui::GridTableView *items = screen->TicketItemGrid()->cxGridFrameQGridDBTableView1;
    ASSERT_NE(screen->TotalColumn, nullptr);
    EXPECT_EQ(screen->TotalColumn->fieldName, "item_total");
    EXPECT_EQ(screen->SubTotalColumn->fieldName, "item_sub_total");
    EXPECT_EQ(screen->TaxColumn->fieldName, "item_tax_total");
    EXPECT_EQ(screen->TotalColumn->footerKind, Ui::GridSummaryKind::Sum);
    EXPECT_EQ(items->findColumnByFieldName(QStringLiteral("gross"))->headerAlignment, Qt::AlignRight);
    EXPECT_EQ(items->findColumnByFieldName(QStringLiteral("item_uom"))->headerAlignment, Qt::AlignLeft);
    // The sum is set on the total column even though the footer that would show it stays hidden.
    EXPECT_FALSE(items->footerVisible());
    Ui::GridTableView *tickets = screen->TicketGrid()->cxGridFrameQGridDBTableView1;
    EXPECT_EQ(tickets->findColumnByFieldName(QStringLiteral("ticket_date"))->width, 200);
    // Compared as pointers: the column has to share the module's own lookup item, not one like it.
    EXPECT_EQ(tickets->findColumnByFieldName(QStringLiteral("truck_id"))->repositoryItem, screen->DataModule()->LookupItem(QStringLiteral("TruckID")));
    EXPECT_EQ(tickets->findColumnByFieldName(QStringLiteral("driver"))->repositoryItem, screen->DataModule()->LookupItem(QStringLiteral("Driver")));
    EXPECT_FALSE(tickets->findColumnByFieldName(QStringLiteral("item_total"))->visible);
    // Unlike the lookups above, the note's editor comes from the screen and not from the data
    // module.
    EXPECT_EQ(tickets->findColumnByFieldName(QStringLiteral("note"))->repositoryItem, screen->cxDBMemo1);
}

// Follows the text through each place it passes: the memo, the cell's editor, the row's field and,
// after Save, the table.
TEST_P(RetailGridColumns, TheNoteDropsDownItsMemoAndTheTypedTextIsPostedWithTheRow)
{
    const int sale = storeSale(141, -1, {1.00});
    makeScreen();
    screen->resize(1366, 768);
    screen->show();
    Ui::GridTableView *tickets = screen->TicketGrid()->cxGridFrameQGridDBTableView1;
    Ui::GridColumn *note = tickets->findColumnByFieldName(QStringLiteral("note"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->width, 200);
    auto *table = tickets->findChild<QTableView *>();
    ASSERT_NE(table, nullptr);
    // Row 0 is the only sale stored; the model's column number is taken from the column's place in
    // the view's list.
    const QModelIndex cell = table->model()->index(0, tickets->columns().indexOf(note));
    table->setCurrentIndex(cell);
    table->edit(cell);
    auto *editor = table->findChild<Ui::MemoPopupEdit *>();
    ASSERT_NE(editor, nullptr) << "the cell drops down a memo";
    editor->showPopup();
    ASSERT_TRUE(editor->isPopupVisible());
    QTest::keyClicks(editor->memo(), QStringLiteral("Gate code 4471"));
    // Return in the memo breaks the line and leaves the popup open; the same key on the editor
    // further down ends the cell's edit and puts the text into the field.
    QTest::keyClick(editor->memo(), Qt::Key_Return);
    QTest::keyClicks(editor->memo(), QStringLiteral("Second line"));
    // Once the popup is hidden, the editor must hold both lines, joined by a line feed.
    editor->memo()->window()->hide();
    EXPECT_EQ(editor->text(), "Gate code 4471\nSecond line");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(headers()->fieldByName("note")->asString(), "Gate code 4471\nSecond line");
    screen->ActionSaveTicket->trigger();
    // The text is bound as a parameter and compared whole, so a lost or changed line break would
    // give a count of 0.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE serial_number = :s AND note = :n", {sale, QStringLiteral("Gate code 4471\nSecond line")}), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailGridColumns, testing::Values(TicketEngine::SQLite), ticketEngineName);
