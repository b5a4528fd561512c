/*
 * Fills an SQLite ticket table, makes the weighing screen on it and checks the list of weighed-in
 * tickets: when it is built, where it stands, what it shows and how edits reach shipment_ticket.
 * SetUp() saves the settings with two-pass weighing off, so in these tests only the stored tickets
 * can bring it on. The grid shows DataSourceTicketInbound of the data module; the editing tests
 * work on its QueryTicketInbound directly and read the result back from the database by SQL.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QUuid>
#include <gtest/gtest.h>

#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "ScreenFixture.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Operator/CustomizeTreeWords.h"
#include "support/Operator/CutTexts.h"
#include "support/Operator/Dialogs.h"

namespace {

// The weighing screen of a site without two-pass weighing whose ticket table holds tickets
// weighed in earlier.
class IncompleteListTest : public ScreenFixture {
protected:
    // The settings are saved here, before a test calls makeScreenWith(), so the screen is made
    // with them in force.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        TWeighOutSettings settings;
        settings.SetAllowInOut(false);
        settings.Save();
    }
    // Stores one ticket with parent_serial_number -1 for each number given, and always ticket 900
    // with -2, a complete one. With {1042} the table thus holds two tickets, of which the list may
    // show one; with {} it holds only the complete one.
    void makeScreenWith(const QList<int> &incompleteTickets)
    {
        TicketScreenFixture::makeScreen(TicketEngine::SQLite, {}, [&] {
            for (int number : incompleteTickets)
                db()->execSQL("INSERT INTO shipment_ticket (ml_uuid, ticket_number, ticket_date, parent_serial_number, truck_id, tare) "
                              "VALUES (:u, :n, CURRENT_TIMESTAMP, -1, 'T1', 14200)",
                              {QUuid::createUuid().toString(), number});
            db()->execSQL("INSERT INTO shipment_ticket (ml_uuid, ticket_number, ticket_date, parent_serial_number) "
                          "VALUES (:u, 900, CURRENT_TIMESTAMP, -2)",
                          {QUuid::createUuid().toString()});
        });
    }
    // Reads through IncompleteGrid, which is null when no ticket is weighed in: call it only after
    // checking that.
    Ui::GridTableView *listView() const { return screen->IncompleteGrid->cxGridFrameQGridDBTableView1; }
};

TEST_F(IncompleteListTest, OneWeighedInTicketBringsTheListWithItsStateMark)
{
    makeScreenWith({1042});
    ASSERT_TRUE(screen->InOutWeighing) << "a weighed-in ticket offers two-pass weighing";
    ASSERT_NE(screen->IncompleteGrid, nullptr);
    EXPECT_EQ(screen->dxLayoutItemIncompleteGrid->control(), screen->IncompleteGrid) << "in the place of the label";
    EXPECT_FALSE(screen->LabelIncompleteGridPlace->isVisibleTo(screen.get()));
    EXPECT_TRUE(screen->IncompleteGrid->LayoutFileName().endsWith("/FFrameQGridIncomplete/FFrameQGridIncomplete_grid.ini"))
        << screen->IncompleteGrid->LayoutFileName().toStdString();
    EXPECT_TRUE(screen->dxLayoutGroupInbound->isVisible());
    EXPECT_TRUE(screen->dxLayoutGroupInspectorInbound->isTabbed());
    // value() gives null for an index outside the list, so having no page chosen fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(screen->dxLayoutGroupInspectorInbound->items().value(screen->dxLayoutGroupInspectorInbound->itemIndex()), screen->dxLayoutGroupInbound)
        << "the list is the page shown";
    EXPECT_TRUE(screen->dxLayoutItemWeighIn->isVisible());

    Ui::GridTableView *view = listView();
    ASSERT_EQ(view->dataSource(), screen->DataModule()->DataSourceTicketInbound);
    EXPECT_EQ(view->filteredRecordCount(), 1) << "only the weighed-in ticket, not the complete one";
    EXPECT_TRUE(view->options.deleting);
    EXPECT_FALSE(view->options.groupByBox);
    EXPECT_TRUE(view->navigatorVisible());

    // An assertion, because the lines below read rule 0 and would have nothing to read without it.
    ASSERT_EQ(view->iconSetRuleCount(), 1);
    const Ui::GridIconSetRule *mark = view->iconSetRule(0);
    ASSERT_NE(mark->column, nullptr);
    EXPECT_EQ(mark->column->fieldName, "parent_serial_number");
    EXPECT_EQ(mark->presetName, "3TrafficLights1");
    ASSERT_EQ(mark->stops.size(), 3);
    // The stops are compared by position, and their order is not numeric: -1, then -4, then -2.
    EXPECT_EQ(mark->stops[0].value, -1);
    EXPECT_EQ(mark->stops[1].value, -4);
    EXPECT_EQ(mark->stops[2].value, -2);
    // The row draws the lamp its state gives, and beside it the state as a word, not the
    // stored number.
    const QModelIndex state = view->table()->model()->index(view->rowOfRecord(0), int(view->columns().indexOf(mark->column)));
    EXPECT_FALSE(state.data(Qt::DecorationRole).value<QIcon>().isNull());
    // The ticket was stored with parent_serial_number -1; the cell must give the word for it.
    EXPECT_EQ(state.data(Qt::DisplayRole).toString(), "Inbound");

    // The list follows the table chosen for it.
    screen->cxLookupComboBoxTicketInboundTableName->setCurrentIndex(-1);
    EXPECT_EQ(view->filteredRecordCount(), 1) << "no table chosen leaves the list as it was";
}

// On a 1366 x 768 screen the list of weighed-in tickets shows its texts whole at the first
// show (the date to the second, the truck), or, where one is cut, gives it whole on hover.
TEST_F(IncompleteListTest, TheListShowsItsTextsWholeOrGivesThemOnHover)
{
    makeScreenWith({1042});
    ASSERT_NE(screen->IncompleteGrid, nullptr);
    screen->resize(1366, 740);
    screen->show();
    QApplication::processEvents();
    Ui::GridTableView *view = listView();
    CustomizeTreeWords::keepScreenshot(QStringLiteral("incomplete-list.png"));
    QTableView *table = view->table();
    // When no text is cut there is nothing to hover over, and the loop does not run.
    for (const QString &text : CutTexts(view)) {
        // The cell that shows the text cut gives it whole to a resting pointer.
        QString hovered;
        // Only the first record is searched, which is enough as the list holds the single ticket
        // 1042. The search ends at the first cell with the cut text.
        for (int column = 0; column < view->columnCount() && hovered.isEmpty(); ++column)
            if (view->displayText(view->rowOfRecord(0), view->column(column)) == text) {
                const QPoint at = table->visualRect(table->model()->index(view->rowOfRecord(0), column)).center();
                hovered = HoverText(table, at);
                // Marks a cell that was found but gave no hover text. It then fails the comparison
                // below, while a cut text that stands in no cell of the row, so that hovered stays
                // empty, is passed over.
                if (hovered.isEmpty())
                    hovered = QStringLiteral("<nothing>");
            }
        if (!hovered.isEmpty()) {
            EXPECT_EQ(hovered.toStdString(), text.toStdString()) << "a cut cell gives its whole text on hover";
        }
    }
    QToolTip::hideText();
    screen->hide();
}

// The table is not empty here: complete ticket 900 is in it, and it must not bring the list.
TEST_F(IncompleteListTest, WithoutWeighedInTicketsNoListIsBuiltAndItsActionsDoNothing)
{
    makeScreenWith({});
    EXPECT_FALSE(screen->InOutWeighing);
    EXPECT_EQ(screen->IncompleteGrid, nullptr);
    EXPECT_EQ(screen->IncompleteGridSource(), nullptr);
    screen->ActionIncompleteExpandAll->trigger();
    screen->ActionIncompleteCollapseAll->trigger();
    DialogAnswerer answerer;
    screen->ActionPrintInboundTickets->trigger();
    // No dialog may have come up, not even one saying that there is nothing to print.
    EXPECT_TRUE(answerer.texts().isEmpty());
}

// The inspector of the weighed-in tickets opens on the list's row and shows its truck's owner;
// an edit through the list still stores only the ticket's own columns.
TEST_F(IncompleteListTest, TheInspectorShowsTheTicketWithItsTrucksOwner)
{
    makeScreenWith({1042});
    // The truck is stored after the screen was made, so the list has to be refreshed before it can
    // show the owner. The ticket's truck_id 'T1' ties the two together.
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, owner, tare) VALUES ('T1', 'HAULCO', 14200)");
    Data::Dataset *list = screen->DataModule()->QueryTicketInbound;
    list->refresh();
    ASSERT_EQ(list->fieldByName("owner")->asString(), "HAULCO");
    int rows = 0;
    QString owner, truck;
    // Set before the trigger, because a modal window holds up the code that opens it until it
    // closes. The timer fires in the window's own event loop, copies what the inspector shows into
    // the locals and closes it. If no window opens, rows stays 0 and the check for more than 30
    // fails.
    QTimer::singleShot(0, [&] {
        if (QWidget *window = QApplication::activeModalWidget()) {
            if (auto *grid = window->findChild<Ui::VerticalGrid *>()) {
                rows = grid->rowCount();
                if (Data::Dataset *shown = grid->dataSource() ? grid->dataSource()->dataSet() : nullptr) {
                    owner = shown->fieldByName("owner")->asString();
                    truck = shown->fieldByName("truck_id")->asString();
                }
            }
            window->close();
        }
    });
    DialogAnswerer answerer;
    screen->DataModule()->ActionVGridTicketInbound->trigger();
    EXPECT_TRUE(answerer.texts().isEmpty()) << answerer.texts().join(" | ").toStdString();
    EXPECT_GT(rows, 30);
    EXPECT_EQ(owner, "HAULCO");
    EXPECT_EQ(truck, "T1");

    list->edit();
    // The record also carries the owner read from the truck table; posting has to store the
    // changed tare, 14200 to 14300, in spite of that field.
    list->fieldByName("tare")->setAsInteger(14300);
    list->post();
    EXPECT_EQ(db()->execSQLScalar("SELECT tare FROM shipment_ticket WHERE ticket_number = 1042").toInt(), 14300);
}

TEST_F(IncompleteListTest, SavingPostsTheEditedWeighedInTicket)
{
    makeScreenWith({1042});
    Data::Dataset *list = screen->DataModule()->QueryTicketInbound;
    list->edit();
    // The edit is left open without a post(), so the truck can change from T1 to T9 in the
    // database only if the save action posts it.
    list->fieldByName("truck_id")->setAsString("T9");
    screen->ActionFileSave->trigger();
    // Browse shows that the edit was ended; the query below shows that it was stored and not
    // cancelled.
    EXPECT_EQ(list->state(), Data::DatasetState::Browse);
    EXPECT_EQ(db()->execSQLScalar("SELECT truck_id FROM shipment_ticket WHERE ticket_number = 1042").toString(), "T9");
}

} // namespace
