/*
 * Drives the retail ticket editor end to end against a real database and checks what it lists,
 * saves, restores and moves. Tests open the editor through the shared fixture, act on it through
 * its actions, navigator buttons and datasets, then compare the datasets with direct SQL counts,
 * so a change that only reaches the screen does not pass. The sales list leads and the item list
 * follows the sale in focus, which is why most tests focus a sale before they touch lines. The
 * expected numbers rest on sales 201 and 202 of 5 March 2024, with two and three lines.
 */
#include <QCheckBox>
#include <QFile>
#include <QTableView>
#include <QTest>

#include "RetailEditorFixture.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"

namespace {

using B = Ui::DBNavigator::Button;

class RetailTicketEditor : public RetailEditorFixture {
protected:
    // The serial numbers of the sales the item list's lines belong to.
    QList<int> lineParents() const
    {
        QList<int> parents = column(items(), "parent_serial_number");
        parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
        return parents;
    }
    // Moves the grid's focus rather than the dataset, as a user would. A number that is not listed
    // leaves the focus where it was, so callers must pass a listed sale.
    void focusSale(int number)
    {
        for (int row = 0; row < sales()->recordCount(); ++row)
            if (sales()->valueAt(row, sales()->fieldByName("ticket_number")).toInt() == number)
                salesView()->setFocusedRecordIndex(row);
        // Lets queued events run before the caller reads the item list or the current sale.
        QApplication::processEvents();
    }
    // Follows the focus: keep the result in a variable if the serial number is needed after an
    // insert, a move or another focus change.
    int currentSale() const { return sales()->fieldByName("serial_number")->asInteger(); }
};

TEST_P(RetailTicketEditor, OpensOnTheNewestDayAndListsTheLinesOfTheSaleInFocus)
{
    openEditor();
    EXPECT_EQ(filter()->GetTicketTableName(), "tickets_a");
    EXPECT_EQ(filter()->GetStartDate(), QDate(2024, 3, 5));
    EXPECT_EQ(listedNumbers(), (QList<int>{201, 202}));
    EXPECT_EQ(retailModule()->TableName, "tickets_a");
    ASSERT_GT(salesView()->columnCount(), 0);
    ASSERT_GT(itemView()->columnCount(), 0);

    // Going to 202 and then back to 201 makes the item list change between the checks: three
    // lines, then two. A list that loaded once and stayed put would fail one of them.
    focusSale(202);
    EXPECT_EQ(currentSale(), serialOf(202));
    EXPECT_EQ(lineParents(), QList<int>{serialOf(202)});
    EXPECT_EQ(items()->recordCount(), 3);
    focusSale(201);
    EXPECT_EQ(lineParents(), QList<int>{serialOf(201)}) << "no filter apply was needed";
    EXPECT_EQ(items()->recordCount(), 2);

    EXPECT_TRUE(editor->ActionFileMove->isEnabled());
    EXPECT_FALSE(editor->ActionFileRestore->isEnabled());
    // Move and Restore swap their enabled state with the deleted view, and the sales query
    // switches table through its table_name macro. Switching back must undo the swap.
    chooseDeleted();
    EXPECT_FALSE(editor->ActionFileMove->isEnabled());
    EXPECT_TRUE(editor->ActionFileRestore->isEnabled());
    EXPECT_EQ(sales()->macroByName("table_name").value(), "tickets_a_deleted");
    chooseDeleted(false);
    EXPECT_TRUE(editor->ActionFileMove->isEnabled());
    EXPECT_FALSE(editor->ActionFileRestore->isEnabled());
}

TEST_P(RetailTicketEditor, GridActionsTouchTheGridsTheyName)
{
    openEditor();
    QStringList touched;
    // Two grids times four actions gives eight listeners, each noting its action and grid, such as
    // "fit items". They must be connected before the editor's own actions are triggered.
    for (auto [grid, name] : {std::pair{editor->GetFrameQGridTicketInbound(), "sales"}, std::pair{editor->GetFrameQGridTicketItem(), "items"}})
        for (auto [action, what] : {std::pair{grid->GridExpandAll, "expand"}, std::pair{grid->GridCollapseAll, "collapse"},
                                    std::pair{grid->GridLinesToggle, "lines"}, std::pair{grid->GridBestFit, "fit"}})
            QObject::connect(action, &QAction::triggered, [&touched, what, name] { touched << QStringLiteral("%1 %2").arg(what, name); });
    for (QAction *action : {editor->ActionQGridExpandAll, editor->ActionQGridCollapseAll, editor->ActionQGridToggleGridLines, editor->ActionBestFit})
        action->trigger();
    // Expand and collapse reach the sales grid alone, while grid lines and best fit reach both,
    // sales first. The comparison is ordered, so an extra, missing or swapped call fails.
    EXPECT_EQ(touched, (QStringList{"expand sales", "collapse sales", "lines sales", "lines items", "fit sales", "fit items"}));
}

TEST_P(RetailTicketEditor, TheLayoutKeepsTheInspectorAndTheGridsApart)
{
    openEditor();
    mainWindow->show();
    // setParent() hides a widget, so the editor has to be shown again afterwards. The parent is
    // also what lets mapTo() below work, as it needs the main window to be an ancestor of the
    // button.
    editor->setParent(mainWindow.get());
    editor->show();
    QApplication::processEvents();
    for (bool expanded : {false, true}) {
        // Made visible anew in each round, so that the change of expansion has to hide it;
        // otherwise the second round could pass on what the first left behind.
        editor->dxLayoutControlFrameEditorSplitterItem1->setVisible(true);
        editor->dxLayoutControl1GroupFilterControls->setExpanded(expanded);
        EXPECT_FALSE(editor->dxLayoutControlFrameEditorSplitterItem1->isVisible()) << expanded;
    }

    editor->ActionLayoutReset->trigger();
    EXPECT_TRUE(editor->dxLayoutControl1GroupInspector->isVisible());
    EXPECT_TRUE(editor->ActionLayoutVisibleInspector->isChecked());
    EXPECT_FALSE(editor->dxLayoutControl1GroupEditControls->isVisible());
    EXPECT_FALSE(editor->ActionLayoutVisibleEditControls->isChecked());

    // The action toggles: the first trigger hides both grid groups and gives the inspector the
    // client area, the second brings the grids back and takes that alignment away again.
    editor->ActionLayoutVisibleGrid->trigger();
    ASSERT_FALSE(editor->ActionLayoutVisibleGrid->isChecked());
    EXPECT_FALSE(editor->dxLayoutGroupTicket->isVisible());
    EXPECT_FALSE(editor->dxLayoutGroupTicketItem->isVisible());
    EXPECT_EQ(editor->dxLayoutControl1GroupInspector->alignVert(), Ui::LayoutGroup::AlignVert::Client);
    editor->ActionLayoutVisibleGrid->trigger();
    EXPECT_TRUE(editor->dxLayoutGroupTicket->isVisible());
    EXPECT_TRUE(editor->dxLayoutGroupTicketItem->isVisible());
    EXPECT_NE(editor->dxLayoutControl1GroupInspector->alignVert(), Ui::LayoutGroup::AlignVert::Client);

    // The inspector takes half the grid controls' height where the grids and the command row keep
    // their room, and never pushes the command row out of the window.
    for (int height : {700, 651}) {
        mainWindow->resize(1366, height);
        editor->resize(1366, height);
        QWidget *controls = nullptr;
        const auto laidOut = [&] {
            // Several widgets may carry this name, so hidden ones are passed over and the last one
            // left counts.
            for (QWidget *widget : editor->dxLayoutControl1->findChildren<QWidget *>("dxLayoutControl1GroupGridControls"))
                if (!widget->isHidden())
                    controls = widget;
            const int inspector = editor->cxDBVerticalGridFrameEditor->height();
            const QRect print(editor->cxButtonFilePrint->mapTo(mainWindow.get(), QPoint(0, 0)), editor->cxButtonFilePrint->size());
            // Integer halving plus one pixel of slack: for controls 401 pixels high the inspector
            // may take up to 201. It must also keep at least 60, and the print button must lie
            // wholly inside the window.
            return controls && inspector >= 60 && inspector <= controls->height() / 2 + 1 && mainWindow->rect().contains(print);
        };
        // The layout may settle only after some events, so the condition is polled for up to three
        // seconds instead of being read once after the resize.
        EXPECT_TRUE(QTest::qWaitFor(laidOut, 3000)) << height << ": the inspector is " << editor->cxDBVerticalGridFrameEditor->height()
                                                    << " pixels high beside " << (controls ? controls->height() : 0);
    }
}

TEST_P(RetailTicketEditor, NewSalesTakeTheChosenDayWhileAsked)
{
    openEditor();
    // The click further down toggles the box, so it only means "off" if the box starts checked.
    ASSERT_TRUE(editor->cxCheckBoxUseSelectedDate->isChecked());
    chooseDay(QDate(2024, 3, 5));
    salesView()->navigator()->clickButton(B::Insert);
    EXPECT_EQ(sales()->fieldByName("ticket_date")->asDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(items()->recordCount(), 1) << "a new sale comes with one empty line";
    EXPECT_EQ(items()->fieldByName("parent_serial_number")->asInteger(), currentSale());

    editor->cxCheckBoxUseSelectedDate->click();
    // Two seconds of slack on either side absorb rounding of stored times: 12:00:05.7 kept as
    // 12:00:05 still lies after the lower bound of 12:00:03.7.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    salesView()->navigator()->clickButton(B::Insert);
    // Dated now, the sale may leave the list of 5 March as it is read again: read it from its table.
    const QDateTime date = db()->execSQLScalar("SELECT ticket_date FROM tickets_a WHERE serial_number = (SELECT MAX(serial_number) FROM tickets_a)").toDateTime();
    EXPECT_GE(date, before) << date.toString().toStdString();
    EXPECT_LE(date, QDateTime::currentDateTime().addSecs(2));
}

TEST_P(RetailTicketEditor, ItemInsertAddsALineOrStartsASale)
{
    openEditor();
    focusSale(201);
    const int sale = currentSale();
    itemView()->navigator()->clickButton(B::Insert);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE parent_serial_number = :p", {sale}), 3) << "posted at once";
    EXPECT_EQ(items()->recNo(), items()->recordCount()) << "at the end";
    EXPECT_EQ(items()->state(), Data::DatasetState::Browse);

    chooseDay(QDate(2024, 3, 4));
    ASSERT_TRUE(sales()->isEmpty());
    // Counts the lines of all sales, so a stray line would show up whatever parent it was given.
    const int lines = count("SELECT COUNT(*) FROM tickets_a_item");
    itemView()->navigator()->clickButton(B::Insert);
    EXPECT_EQ(sales()->state(), Data::DatasetState::Insert);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item"), lines) << "no line without a sale";
    // Discards the sale that was started but not posted.
    sales()->cancel();
}

TEST_P(RetailTicketEditor, PostAndLeavingAGridSaveTheLineBeforeTheSale)
{
    openEditor();
    focusSale(201);
    const int sale = currentSale();
    QStringList fitted;
    QObject::connect(editor->GetFrameQGridTicketInbound()->GridBestFit, &QAction::triggered, [&] { fitted << "sales"; });
    QObject::connect(editor->GetFrameQGridTicketItem()->GridBestFit, &QAction::triggered, [&] { fitted << "items"; });
    items()->first();
    items()->edit();
    items()->fieldByName("item_description")->setAsString("Gravel");
    sales()->edit();
    sales()->fieldByName("note")->setAsString("corrected");
    // Post is pressed on the sales grid only, yet the pending line edit must reach its table as
    // well. Afterwards both grids are fitted, sales first.
    salesView()->navigator()->clickButton(B::Post);
    EXPECT_EQ(sales()->state(), Data::DatasetState::Browse);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE item_description = 'Gravel' AND parent_serial_number = :p", {sale}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE note = 'corrected'"), 1);
    EXPECT_EQ(fitted, (QStringList{"sales", "items"}));

    // Leaving the item grid (for the sales grid) saves its pending edit.
    mainWindow->show();
    editor->setParent(mainWindow.get());
    editor->show();
    QApplication::processEvents();
    // The item grid must really hold the focus first, or moving it to the sales grid would not
    // count as leaving.
    itemView()->table()->setFocus();
    QApplication::processEvents();
    items()->first();
    items()->edit();
    items()->fieldByName("item_description")->setAsString("Sand");
    salesView()->table()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(items()->state(), Data::DatasetState::Browse);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE item_description = 'Sand'"), 1);
}

TEST_P(RetailTicketEditor, ACorrectedDateMovesTheSaleToItsDay)
{
    openEditor();
    focusSale(201);
    sales()->edit();
    // Only ticket_date is set here, while the check reads ticket_date_date, which has to follow
    // it. Sale 201 then appears with 101 and 102 on 3 March.
    sales()->fieldByName("ticket_date")->setAsDateTime(QDateTime(QDate(2024, 3, 3), QTime(14, 0)));
    salesView()->navigator()->clickButton(B::Post);
    EXPECT_EQ(db()->execSQLScalar("SELECT ticket_date_date FROM tickets_a WHERE ticket_number = 201").toDate(), QDate(2024, 3, 3));
    chooseDay(QDate(2024, 3, 3));
    EXPECT_EQ(listedNumbers(), (QList<int>{101, 102, 201}));
}

TEST_P(RetailTicketEditor, ASavedGridLayoutComesBackOverTheDefaults)
{
    openEditor();
    Ui::GridColumn *note = salesView()->findColumnByFieldName("note");
    ASSERT_NE(note, nullptr);
    salesView()->moveColumn(note, 0);
    Ui::GridColumn *description = itemView()->findColumnByFieldName("item_description");
    ASSERT_NE(description, nullptr);
    // The width is assigned directly, so columnsChanged() is called after it to announce the
    // change.
    description->width = 333;
    itemView()->columnsChanged();
    // The layout files are looked for once the editor is closed, and the second opening has to
    // take the order and width from them.
    closeEditor();
    EXPECT_TRUE(QFile::exists(TDMFolderUtils().GetLayoutFolder() + "/FrameEditorTicketRetail/TicketInbound_grid.ini"));
    EXPECT_TRUE(QFile::exists(TDMFolderUtils().GetLayoutFolder() + "/FrameEditorTicketRetail/TicketItem_grid.ini"));

    openEditor();
    EXPECT_EQ(salesView()->columnVisualIndex(salesView()->findColumnByFieldName("note")), 0);
    EXPECT_EQ(itemView()->findColumnByFieldName("item_description")->width, 333);
}

TEST_P(RetailTicketEditor, RestoreBringsDeletedSalesBackUnderTheirSerialNumbers)
{
    // Read while the sales still exist, to prove later that they return under the same numbers.
    const QList<int> deleted = {serialOf(201), serialOf(202)};
    // The test writes nothing to tickets_a_deleted itself; it relies on this delete leaving copies
    // there.
    db()->execSQL("DELETE FROM tickets_a WHERE ticket_number IN (201, 202)");
    ASSERT_EQ(count("SELECT COUNT(*) FROM tickets_a_deleted"), 2);
    openEditor();
    chooseDeleted();
    chooseDay(QDate(2024, 3, 5));
    ASSERT_EQ(sales()->recordCount(), 2);
    salesView()->selectRecords({0, 1});
    editor->ActionFileRestore->trigger();
    // Restored sales leave the deleted list, so it ends empty. On failure the message shows the
    // texts the answerer collected.
    EXPECT_EQ(column(sales(), "serial_number"), QList<int>{}) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE serial_number IN (:a, :b)", {deleted.at(0), deleted.at(1)}), 2);
    // Two lines of 201 plus three of 202 make five.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE parent_serial_number IN (:a, :b)", {deleted.at(0), deleted.at(1)}), 5)
        << "the lines never left";
}

TEST_P(RetailTicketEditor, MoveAsksWithTheTicketNumberAndTakesTheLines)
{
    openEditor();
    focusSale(202);
    const int serial = currentSale();
    QString chosen = "tickets_b";
    // Keeps a copy of the current chooser. The replacement refers to a local variable, so the copy
    // goes back right after the trigger, before any assertion can end the test early.
    const auto window = TDMTicketsRetail::DestinationChooser();
    TDMTicketsRetail::DestinationChooser() = [&chosen] { return chosen; };
    answerer->setButton(Ui::mbYes);
    editor->ActionFileMove->trigger();
    TDMTicketsRetail::DestinationChooser() = window;
    ASSERT_FALSE(answerer->texts().isEmpty());
    EXPECT_TRUE(answerer->texts().contains("Please confirm you want to move Ticket [B]202[/B].\n")) << answerer->texts().join('|').toStdString();
    EXPECT_EQ(listedNumbers(), QList<int>{201});
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_b WHERE ticket_number = 202"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE parent_serial_number = :s", {serial}), 0);
    // The moved sale is found by ticket number, since its serial number in tickets_b need not be
    // the old one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_b_item i JOIN tickets_b t ON t.serial_number = i.parent_serial_number "
                    "WHERE t.ticket_number = 202"),
              3);
}

// Runs every test above once per engine, so the SQL in them has to be valid for both SQLite and
// PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, RetailTicketEditor, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
