/*
 * Exercises the table view over a small in-memory dataset: grouping, sorting, filtering, editing,
 * stored layouts, column widths, fixed columns, tooltips, expression and lookup columns, and cell
 * editors. Tests change a column or an option and then call columnsChanged, optionsChanged or
 * summariesChanged, which is how the view learns of it, and read the result back as row texts,
 * section sizes or the dataset's current record. Visible rows, record indexes and serial numbers
 * are three different counts here. Tests about geometry show their form and let pending events run
 * before they measure.
 */
#include <QApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QToolButton>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <map>

#include "GridFixtures.h"
#include "Grids/InitQGrid.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/Table/GridFilterRow.h"
#include "Platform/Ui/Grid/Table/GridFrozenColumns.h"
#include "Platform/Ui/Grid/Table/GridHeaderView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "support/Display/WindowFit.h"
#include "support/Operator/CutTexts.h"

namespace {

// The form is not shown here, so tests of pure data run without a window and those that need real
// sizes show it themselves. The tickets have serials 1 to 9, customers ACME, BETA and CORA in
// turn, and a net of 1000 times the serial.
class GridTableViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillTickets(tickets, 9);
        view->setObjectName(QStringLiteral("View"));
        InitQGridFromFields(&form, view, &source);
    }
    Ui::GridColumn *col(const char *field) const { return view->findColumnByFieldName(QString::fromLatin1(field)); }

    // "G:<level>:<text>" for group rows, the serial number for data rows.
    QStringList rows() const
    {
        // Walks the visible rows only, so the tickets of a closed group are absent. Comparing the
        // whole list checks the order, the grouping and the open state in one go.
        QStringList lines;
        for (int row = 0; row < view->visibleRowCount(); ++row)
            lines << (view->isGroupRow(row) ? QStringLiteral("G%1:%2").arg(view->groupLevelOf(row)).arg(view->table()->model()->index(row, 0).data().toString())
                                            : view->displayText(row, col("serial_number")));
        return lines;
    }

    // The form owns the view and is declared first, because the view's initialiser takes its
    // address. Likewise the table comes before the data source that points at it.
    QWidget form;
    Ui::GridTableView *view = new Ui::GridTableView(&form);
    Data::MemTable tickets;
    Data::DataSource source{&tickets};
};

TEST_F(GridTableViewTest, GroupsFollowTheGroupedColumnsAndOpenAsAsked)
{
    view->setGroupIndex(col("customer_id"), 0);
    EXPECT_EQ(rows(), (QStringList{"G0:customer_id : ACME", "G0:customer_id : BETA", "G0:customer_id : CORA"}));
    view->setGroupExpanded(1, true);
    EXPECT_EQ(rows(), (QStringList{"G0:customer_id : ACME", "G0:customer_id : BETA", "2", "5", "8", "G0:customer_id : CORA"}));
    view->setSortOrder(col("serial_number"), Ui::GridSortOrder::Descending);
    view->expandAll();
    // The sort works inside each group: ACME's tickets turn to 7, 4, 1 while the groups keep their
    // own order.
    EXPECT_EQ(rows().mid(0, 4), (QStringList{"G0:customer_id : ACME", "7", "4", "1"}));
    view->collapseAll();
    EXPECT_EQ(view->visibleRowCount(), 3);
    view->clearGrouping();
    EXPECT_EQ(view->visibleRowCount(), 9);
    EXPECT_FALSE(view->isGroupRow(0));
}

// Tickets without a customer (none, or blanks) are one group named by what they lack, as the
// totals, charts and reports name it, not "customer_id : " with nothing after it.
TEST_F(GridTableViewTest, RowsWithoutTheGroupedValueAreOneGroupNamedByWhatTheyLack)
{
    for (const QVariant &none : {QVariant(), QVariant(QStringLiteral("  "))}) {
        tickets.append();
        // The row just appended is already counted, so the serials are 10 + 1 = 11 and 11 + 1 =
        // 12, the two values expected below.
        tickets.fieldByName(QStringLiteral("serial_number"))->setValue(tickets.recordCount() + 1);
        tickets.fieldByName(QStringLiteral("customer_id"))->setValue(none);
        tickets.post();
    }
    view->setGroupIndex(col("customer_id"), 0);
    // A missing value and a string of blanks fall into the same group, and it sorts before the
    // named ones.
    EXPECT_EQ(rows(), (QStringList{"G0:No customer_id", "G0:customer_id : ACME", "G0:customer_id : BETA", "G0:customer_id : CORA"}));
    view->setGroupExpanded(0, true);
    EXPECT_EQ(rows().mid(0, 3), (QStringList{"G0:No customer_id", "11", "12"}));
}

TEST_F(GridTableViewTest, DatesGroupByDayAndGroupRowsAskForTheirLevelsStyle)
{
    view->options.groupByDate = true;
    view->setGroupIndex(col("ticket_date"), 0);
    view->setGroupIndex(col("customer_id"), 1);
    view->expandAll();
    // Nine hourly tickets from 07:00 on 5 March: 17 on that day... all fall on the one day.
    int level0 = 0, level1 = 0;
    for (int row = 0; row < view->visibleRowCount(); ++row) {
        // Each comparison adds 0 or 1. The nine ticket rows must report neither level, or the
        // totals would exceed one day and three customers.
        level0 += view->groupLevelOf(row) == 0;
        level1 += view->groupLevelOf(row) == 1;
    }
    EXPECT_EQ(level0, 1);
    EXPECT_EQ(level1, 3);
    QList<int> askedLevels;
    view->onGetGroupStyle = [&](int level, Ui::RowStyle &, QFont &) { askedLevels << level; };
    view->resize(600, 400);
    // The style callback is called while rows are painted. Grabbing paints at once, even in a form
    // that was never shown, and the size set before it leaves room for rows of both levels.
    view->table()->grab();
    EXPECT_TRUE(askedLevels.contains(0));
    EXPECT_TRUE(askedLevels.contains(1));
}

TEST_F(GridTableViewTest, AnEditInASortedAndFilteredViewReachesItsOwnRow)
{
    view->setSortOrder(col("net"), Ui::GridSortOrder::Descending);
    view->setFindText(QStringLiteral("beta"));
    EXPECT_EQ(rows(), (QStringList{"8", "5", "2"}));
    QAbstractItemModel *model = view->table()->model();
    const int netColumn = int(view->columns().indexOf(col("net")));
    // Row 1 of the view is serial 5, which is record 4 of the dataset, so an edit that confused
    // the two would land in serial 2. The new net of 4242 still lies between 8000 and 2000, so the
    // row keeps its place in the sort and row 2 below is still serial 2.
    ASSERT_TRUE(model->setData(model->index(1, netColumn), 4242, Qt::EditRole));
    // setData alone leaves the record in edit; submit is the step that completes it before the
    // dataset is moved by locate.
    ASSERT_TRUE(model->submit());
    ASSERT_TRUE(tickets.locate(QStringLiteral("serial_number"), 5));
    EXPECT_EQ(tickets.fieldByName(QStringLiteral("net"))->asInteger(), 4242);
    // The focused row of the view and the dataset's current row stay together.
    view->table()->setCurrentIndex(model->index(2, 0));
    // The locate above left the dataset on serial 5, so reading 2 here proves that moving the
    // view's focus moved the dataset. Serial 2 is record 1.
    EXPECT_EQ(tickets.fieldByName(QStringLiteral("serial_number"))->asInteger(), 2);
    EXPECT_EQ(view->focusedRecordIndex(), 1);
}

TEST_F(GridTableViewTest, SelectedRecordsAreDatasetRowsInTheViewsOrder)
{
    view->setSortOrder(col("serial_number"), Ui::GridSortOrder::Descending);
    view->selectRecords({0, 8, 4});
    // The order in which the records were passed is lost: descending serials 9, 5 and 1 are
    // records 8, 4 and 0.
    EXPECT_EQ(view->selectedRecordIndexes(), (QList<int>{8, 4, 0}));
}

TEST_F(GridTableViewTest, AStoredLayoutKeepsOrderWidthsVisibilityAndGroupingAndNothingElseUnlessAsked)
{
    // Moving a column changes its visual place only. Its logical section stays the same, which is
    // why the checks below still find ticket_date at section 1 and customer_id at section 2.
    view->moveColumn(col("net"), 0);
    col("customer_id")->width = 150;
    col("ticket_date")->visible = false;
    view->columnsChanged();
    view->setGroupIndex(col("customer_id"), 0);
    view->setFilterConditions({{QStringLiteral("customer_id"), {QStringLiteral("ACME")}}});
    view->setFooterVisible(true);
    col("net")->footerKind = Ui::GridSummaryKind::Sum;
    view->summariesChanged();
    // Two layouts of the same state: the bare one is stored without the filter and the footer
    // settings, the full one with them.
    const QByteArray bare = view->storeLayout(false, false);
    const QByteArray full = view->storeLayout(true, true);

    QWidget otherForm;
    auto *other = new Ui::GridTableView(&otherForm);
    other->setObjectName(QStringLiteral("View"));
    // The second view starts from fresh columns over the same data source, so whatever differs
    // from the defaults afterwards came from the layout.
    InitQGridFromFields(&otherForm, other, &source);
    other->restoreLayout(bare, false, false);
    EXPECT_EQ(other->columnVisualIndex(other->findColumnByFieldName(QStringLiteral("net"))), 0);
    // Qt gives a hidden section the size 0, so 150 also shows that the grouped column is still
    // displayed.
    EXPECT_EQ(other->table()->horizontalHeader()->sectionSize(2), 150);
    EXPECT_FALSE(other->findColumnByFieldName(QStringLiteral("ticket_date"))->visible);
    EXPECT_TRUE(other->table()->isColumnHidden(1));
    EXPECT_EQ(other->groupedColumnCount(), 1);
    EXPECT_FALSE(other->filterActive());
    EXPECT_EQ(other->findColumnByFieldName(QStringLiteral("net"))->footerKind, Ui::GridSummaryKind::None);
    // Stored again, the restored view gives the same text: the frame's comparison rests on it.
    EXPECT_EQ(other->storeLayout(false, false), bare);
    other->restoreLayout(full, true, true);
    EXPECT_EQ(other->filteredRecordCount(), 3);
    // ACME's three tickets pass the restored filter: 1000 + 4000 + 7000 = 12000.
    EXPECT_EQ(other->footerText(other->findColumnByFieldName(QStringLiteral("net"))), QStringLiteral("12000"));
}

TEST_F(GridTableViewTest, AViewFittedToItsWidthSharesItInTheMeasureOfTheColumnsContents)
{
    // A long date beside short numbers: shared out evenly, the date would have less than its
    // text needs while the serial number kept room to spare.
    view->options.columnAutoWidth = true;
    view->optionsChanged();
    // This column takes no part in the sharing; the other three divide what it leaves.
    col("net")->autoWidthSizable = false;
    view->columnsChanged();
    form.resize(520, 300);
    view->resize(520, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    view->applyBestFit();
    std::map<QString, int> fitted;
    // The widths fitted to the contents are saved before any resize, as the measure for both
    // passes of the loop. All of them must fit in 520 pixels together, or the first pass could not
    // give each column its room.
    for (const char *name : {"serial_number", "ticket_date", "customer_id"})
        fitted[QLatin1String(name)] = col(name)->width;
    // Unless the date really needs more than the serial number, even shares would satisfy the
    // ratio check and the test would prove nothing.
    ASSERT_GT(fitted["ticket_date"], fitted["serial_number"]);
    const int kept = col("net")->width;
    const QHeaderView *header = view->table()->horizontalHeader();
    const auto section = [&](const char *name) { return header->sectionSize(int(view->columns().indexOf(col(name)))); };
    for (const int width : {520, 900}) {
        SCOPED_TRACE(width);
        view->resize(width, 300);
        form.resize(width, 300);
        // The resize reaches the header through events, so the sections are measured only after
        // these have run.
        QApplication::processEvents();
        // The viewport is measured rather than the view, because frames and scroll bars take some
        // of the view's width.
        const int room = view->table()->viewport()->width();
        EXPECT_EQ(section("serial_number") + section("ticket_date") + section("customer_id") + section("net"), room) << "the columns fill the view";
        EXPECT_EQ(section("net"), kept) << "a column that keeps its width keeps it";
        for (const auto &[name, width] : fitted)
            EXPECT_GE(section(name.toLatin1().constData()), width) << name.toStdString() << " has the room its contents take";
        // The ratio of the two columns is the same at any width: fitted widths of 120 and 60
        // shared out as 200 and 100 are both 2 to 1. The tolerance allows for sections being whole
        // pixels.
        EXPECT_NEAR(double(section("ticket_date")) / section("serial_number"), double(fitted["ticket_date"]) / fitted["serial_number"], 0.05);
    }
}

// The cut values the fit check finds in the form.
QStringList CutCells(const QWidget &form)
{
    // Keeps only faults about grid columns, dropping those the check reports for other widgets.
    // Callers join the list and compare it with an empty text, so a failure prints which cells are
    // cut.
    QStringList cut;
    for (const QString &fault : WindowFitFaults(&form, QRect(0, 0, 4096, 4096)))
        if (fault.startsWith(QStringLiteral("cut: ")) && fault.contains(QStringLiteral("column \"")))
            cut << fault;
    return cut;
}

// A day's totals in a panel narrower than their values: the long description gives up its room
// first, down to its caption, then the code beside it; the figures, the date and every caption
// stay whole and the columns fill the grid without a sideways scroll. Where even the shortened
// texts leave too little room, the columns scroll sideways rather than cut a figure.
TEST_F(GridTableViewTest, TooNarrowTheLongestTextShortensFirstAndTheFiguresStayWhole)
{
    QWidget panel;
    auto *grid = new Ui::GridTableView(&panel);
    grid->setObjectName(QStringLiteral("Totals"));
    Data::MemTable totals;
    totals.addFieldDef(QStringLiteral("day"), Data::FieldType::Date);
    totals.addFieldDef(QStringLiteral("material_code"), Data::FieldType::String, 20);
    totals.addFieldDef(QStringLiteral("description"), Data::FieldType::String, 80);
    totals.addFieldDef(QStringLiteral("quantity"), Data::FieldType::Float);
    totals.open();
    // One row is enough: the code and the description are both far wider than their captions, so
    // each has something to give up.
    totals.appendRecord({QDate(2027, 1, 4), QStringLiteral("WASHEDCONCRETESAND01"),
                         QStringLiteral("Washed concrete sand, three-eighths minus, screened twice and stockpiled"), 123456.78});
    Data::DataSource source(&totals);
    InitQGridFromFields(&panel, grid, &source);
    grid->options.columnAutoWidth = true;
    grid->optionsChanged();
    // Only these two may be shortened. The date and the quantity are left unmarked and so must
    // keep their full width in every pass.
    for (const char *text : {"material_code", "description"})
        grid->findColumnByFieldName(QLatin1String(text))->shortensWhenNarrow = true;
    panel.resize(900, 200);
    grid->resize(900, 200);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    grid->applyBestFit();
    QApplication::processEvents();
    const QHeaderView *header = grid->table()->horizontalHeader();
    const auto section = [&](const char *field) { return header->sectionSize(int(grid->columns().indexOf(grid->findColumnByFieldName(QLatin1String(field))))); };
    // Reads the width the column's contents ask for, as against the width its section has now.
    // Comparing the two tells whether a value is cut.
    const auto needs = [&](const char *field) { return grid->findColumnByFieldName(QLatin1String(field))->contentWidth; };
    // Roomy: every value whole.
    EXPECT_GE(section("description"), needs("description"));
    // Narrower than the description needs: only it gives way.
    const int narrow = needs("day") + needs("material_code") + needs("quantity") + 160;
    for (const int width : {narrow, narrow - 100}) {
        SCOPED_TRACE(width);
        grid->resize(width, 200);
        QApplication::processEvents();
        const int room = grid->table()->viewport()->width();
        EXPECT_EQ(section("day") + section("material_code") + section("description") + section("quantity"), room) << "the columns fill the grid";
        EXPECT_FALSE(grid->table()->horizontalScrollBar()->isVisible());
        EXPECT_EQ(section("day"), needs("day"));
        EXPECT_EQ(section("quantity"), needs("quantity"));
        EXPECT_LT(section("description"), needs("description"));
        if (width == narrow)
            EXPECT_EQ(section("material_code"), needs("material_code")) << "the code stays whole while the description can give way";
        else
            EXPECT_LT(section("material_code"), needs("material_code")) << "the description down to its least, the code gives way";
        // Section 2 is the description, third in the order the fields were defined. The cast
        // relies on the view installing its own header class.
        EXPECT_GE(section("description"), static_cast<const Ui::GridHeaderView *>(header)->wholeCaptionWidth(2)) << "its caption stays whole";
    }
    // Far too narrow: the figures keep their width and the columns scroll.
    grid->resize(needs("day") + needs("quantity"), 200);
    QApplication::processEvents();
    EXPECT_EQ(section("quantity"), needs("quantity"));
    EXPECT_EQ(section("day"), needs("day"));
}

// A layout the grid kept of itself (widths fitted to the values of then, or given by the list)
// is where its columns start: a longer value that comes later widens its column, in a grid that
// shares its width as in one that does not, and short of room the grid scrolls sideways. A width
// the user chose by dragging a column's edge stays, and is kept so by the layout.
TEST_F(GridTableViewTest, ValuesThatComeLaterWidenTheirColumnsButAWidthTheUserChoseStays)
{
    for (const bool sharesItsWidth : {false, true}) {
        SCOPED_TRACE(sharesItsWidth ? "fitted to its width" : "columns of their own widths");
        QWidget form;
        auto *grid = new Ui::GridTableView(&form);
        grid->setObjectName(QStringLiteral("View"));
        Data::MemTable rows;
        FillTickets(rows, 2);
        Data::DataSource rowsSource(&rows);
        InitQGridFromFields(&form, grid, &rowsSource);
        grid->options.columnAutoWidth = sharesItsWidth;
        grid->optionsChanged();
        // Widths of 40 are too small for the values, and widthChosen is left unset, so they count
        // as a starting point that the grid may widen.
        for (Ui::GridColumn *c : grid->columns())
            c->width = 40;
        grid->columnsChanged();
        const QByteArray kept = grid->storeLayout(false, false);
        // Storing and restoring at once gives the grid these narrow widths as a layout would,
        // which must not turn them into the user's choice.
        grid->restoreLayout(kept, false, false);
        form.resize(300, 200);
        grid->resize(300, 200);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QApplication::processEvents();
        EXPECT_EQ(CutCells(form).join('\n').toStdString(), "") << "the values there when it opens";
        // The new name and number are both longer than those of the first two tickets, so columns
        // fitted to the earlier values would cut them.
        rows.appendRecord({3, QDateTime(QDate(2027, 1, 2), QTime(10, 31)), QStringLiteral("Hillcrest Paving Co"), 1234567});
        QApplication::processEvents();
        EXPECT_EQ(CutCells(form).join('\n').toStdString(), "") << "a value that came later";
        EXPECT_TRUE(grid->table()->horizontalScrollBar()->isVisible()) << "the columns scroll sideways, wider together than the grid";

        // The user narrows the customer's column by its edge; it stays, through new rows and a
        // stored layout, though it cuts its values.
        QHeaderView *header = grid->table()->horizontalHeader();
        const int customer = int(grid->columns().indexOf(grid->findColumnByFieldName(QStringLiteral("customer_id"))));
        // The columns are now wider together than the grid, so the customer's section is scrolled
        // into view before its edge is aimed at.
        grid->table()->scrollTo(grid->table()->model()->index(0, customer));
        QApplication::processEvents();
        // The last pixel inside the section lies within the zone where Qt's header starts a resize
        // instead of a click.
        const int edge = header->sectionViewportPosition(customer) + header->sectionSize(customer) - 1;
        const int y = header->height() / 2;
        QWidget *headerArea = header->viewport();
        // The drag is sent as press, move and release. The move names no button of its own but
        // carries the left one as held, as Qt reports a drag, and the release ends the resize 60
        // pixels to the left.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(edge, y), headerArea->mapToGlobal(QPointF(edge, y)), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(headerArea, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(edge - 60, y), headerArea->mapToGlobal(QPointF(edge - 60, y)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(headerArea, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(edge - 60, y), headerArea->mapToGlobal(QPointF(edge - 60, y)), Qt::LeftButton, {}, {});
        QApplication::sendEvent(headerArea, &release);
        QApplication::processEvents();
        const int chosen = header->sectionSize(customer);
        // Had the drag been ignored, the column would still hold the whole name and the checks
        // that it stays would pass for the wrong reason.
        ASSERT_LT(chosen, QFontMetrics(grid->table()->font()).horizontalAdvance(QStringLiteral("Hillcrest Paving Co"))) << "the drag narrowed the column";
        rows.appendRecord({4, QDateTime(QDate(2027, 1, 2), QTime(11, 5)), QStringLiteral("Riverside Farms Ltd"), 7});
        QApplication::processEvents();
        EXPECT_EQ(header->sectionSize(customer), chosen) << "a width the user chose stays as rows come";
        const QByteArray chosenLayout = grid->storeLayout(false, false);
        // Going back to the layout from before the drag first means the width checked next must
        // come out of the second layout and not be left over on screen.
        grid->restoreLayout(kept, false, false);
        grid->restoreLayout(chosenLayout, false, false);
        QApplication::processEvents();
        EXPECT_EQ(header->sectionSize(customer), chosen) << "and in the layout the grid keeps";
        grid->applyBestFit();
        EXPECT_EQ(header->sectionSize(customer), chosen) << "and through the fit the screen asks when its list opens again";
    }
}

TEST_F(GridTableViewTest, TheFindPanelShowsOnlyWhereItsModeAllows)
{
    view->setFindPanelDisplayMode(Ui::GridFindPanelDisplayMode::Never);
    // In the Never mode the call to show the panel does nothing.
    view->showFindPanel();
    EXPECT_FALSE(view->isFindPanelVisible());
    view->setFindPanelDisplayMode(Ui::GridFindPanelDisplayMode::Manual);
    view->showFindPanel();
    EXPECT_TRUE(view->isFindPanelVisible());
    view->setFindText(QStringLiteral("cora 6000"));
    // Both words must match the row: CORA has serials 3, 6 and 9, and only serial 6 has a net of
    // 6000.
    EXPECT_EQ(view->filteredRecordCount(), 1);
    view->hideFindPanel();
    EXPECT_FALSE(view->isFindPanelVisible());
    // Hiding the panel also drops its search text, otherwise rows would stay hidden with nothing
    // on screen to tell why.
    EXPECT_EQ(view->filteredRecordCount(), 9);
}

// A grid frame shows and hides the panel with its checked action: no close button of the view's
// own there. Where the view is given one (a station's list), a click on it hides the panel,
// clears the search and tells the view's owner.
TEST_F(GridTableViewTest, TheFindPanelsCloseButtonOnlyWhereAskedForHidesThePanel)
{
    view->setFindPanelDisplayMode(Ui::GridFindPanelDisplayMode::Manual);
    view->showFindPanel();
    auto *close = view->findChild<QToolButton *>(QStringLiteral("FindPanelClose"));
    ASSERT_NE(close, nullptr);
    // The button exists from the start and is merely hidden. isVisibleTo is asked because the form
    // is never shown, where isVisible would be false in any case.
    EXPECT_FALSE(close->isVisibleTo(view));
    view->setFindPanelCloseButton(true);
    ASSERT_TRUE(close->isVisibleTo(view));
    view->setFindText(QStringLiteral("cora 6000"));
    ASSERT_EQ(view->filteredRecordCount(), 1);
    // The spy starts after the panel was shown, so the single signal counted below is the one for
    // hiding.
    QSignalSpy told(view, &Ui::GridTableView::findPanelVisibilityChanged);
    close->click();
    EXPECT_FALSE(view->isFindPanelVisible());
    EXPECT_EQ(view->filteredRecordCount(), 9);
    ASSERT_EQ(told.count(), 1);
    EXPECT_FALSE(told.at(0).at(0).toBool());
}

TEST_F(GridTableViewTest, RowsAddedAndRemovedInTheDatasetReachTheView)
{
    // A net of 50 is below every other ticket's, so in ascending order the new row must come
    // first, ahead of serial 1 with 1000.
    tickets.appendRecord({10, QVariant(), QStringLiteral("ACME"), 50});
    EXPECT_EQ(view->visibleRowCount(), 10);
    view->setSortOrder(col("net"), Ui::GridSortOrder::Ascending);
    EXPECT_EQ(rows().value(0), QStringLiteral("10"));
    // deleteRecord takes the dataset's current row, so the row to go is located first.
    tickets.locate(QStringLiteral("serial_number"), 10);
    tickets.deleteRecord();
    EXPECT_EQ(view->visibleRowCount(), 9);
    EXPECT_EQ(rows().value(0), QStringLiteral("1"));
}

} // namespace

namespace {

TEST_F(GridTableViewTest, FixedColumnsStayAtTheLeftWhileTheGridScrollsSideways)
{
    // Four columns of 300 pixels in a view of 500 make sure there is something to scroll.
    for (Ui::GridColumn *c : view->columns())
        c->width = 300;
    col("customer_id")->fixed = true;
    view->columnsChanged();
    form.resize(500, 300);
    view->resize(500, 300);
    form.show();
    QHeaderView *header = view->table()->horizontalHeader();
    const int fixedSection = view->columns().indexOf(col("customer_id"));
    EXPECT_EQ(header->visualIndex(fixedSection), 0) << "a fixed column moves to the left edge";
    QTableView *frozen = view->frozenColumns();
    ASSERT_TRUE(frozen->isVisible());
    EXPECT_EQ(frozen->width(), 300);
    // The overlay for fixed columns has every column of the table and hides all but the fixed
    // ones, so logical indexes mean the same in both.
    for (int logical = 0; logical < view->columnCount(); ++logical)
        EXPECT_EQ(frozen->isColumnHidden(logical), logical != fixedSection) << logical;

    view->table()->horizontalScrollBar()->setValue(view->table()->horizontalScrollBar()->maximum());
    // The table scrolls its own copy of the fixed column out of sight; what the user goes on
    // seeing is the overlay, which keeps its place at the viewport's left edge.
    EXPECT_LT(header->sectionViewportPosition(fixedSection), 0) << "the table itself scrolled";
    EXPECT_EQ(frozen->x(), view->table()->viewport()->x()) << "the fixed column did not";
    // A row chosen in the fixed column is the row of the whole grid.
    view->setFocusedRecordIndex(4);
    // Record 4 is focused through the view, and the overlay's current row must follow, or the
    // highlight would break between the fixed and the scrolling part.
    EXPECT_EQ(frozen->currentIndex().row(), view->table()->currentIndex().row());

    col("customer_id")->fixed = false;
    view->columnsChanged();
    EXPECT_FALSE(frozen->isVisible());
}

// A cell or a group row too narrow for its text shows it cut; the pointer resting on it brings
// the whole text up. One that fits brings up nothing.
TEST_F(GridTableViewTest, ACutCellOrGroupRowGivesItsWholeTextOnHover)
{
    tickets.first();
    tickets.edit();
    // Only record 0 gets the longer name; serials 4 and 7 remain ACME, which becomes the first
    // group further down.
    tickets.fieldByName("customer_id")->setAsString(QStringLiteral("ACME Gravel Supply"));
    tickets.post();
    // Narrowed by the user below their values: the grid keeps the widths chosen.
    for (Ui::GridColumn *c : view->columns()) {
        c->width = 60;
        c->widthChosen = true;
    }
    view->columnsChanged();
    form.resize(500, 300);
    view->resize(500, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTableView *table = view->table();
    // Gives the cell's centre in the viewport's coordinates, which is where the hover is aimed.
    const auto cellCentre = [&](int row, const char *field) {
        return table->visualRect(table->model()->index(row, int(view->columns().indexOf(col(field))))).center();
    };
    // The row is looked up from the record, so the checks do not depend on where the view places
    // it.
    const int acme = view->rowOfRecord(0);
    EXPECT_EQ(HoverText(table, cellCentre(acme, "customer_id")), "ACME Gravel Supply");
    EXPECT_EQ(HoverText(table, cellCentre(acme, "ticket_date")), view->displayText(acme, col("ticket_date")));
    EXPECT_EQ(HoverText(table, cellCentre(acme, "serial_number")).toStdString(), "") << "a short number fits: nothing comes up";

    // Grouped under a fixed (frozen) column, a group row's text is drawn in that column's width.
    col("customer_id")->fixed = true;
    view->columnsChanged();
    view->setGroupIndex(col("customer_id"), 0);
    QApplication::processEvents();
    QTableView *frozen = view->frozenColumns();
    ASSERT_TRUE(frozen->isVisible());
    const QRect groupRow = frozen->visualRect(frozen->model()->index(0, int(view->columns().indexOf(col("serial_number")))));
    // The height comes from the group row and the horizontal place from the fixed column, 30
    // pixels in, so the pointer rests on the part of the group's text that the overlay draws.
    const QPoint inFrozen(frozen->columnViewportPosition(int(view->columns().indexOf(col("customer_id")))) + 30, groupRow.center().y());
    EXPECT_EQ(HoverText(frozen, inFrozen).toStdString(), "customer_id : ACME");
    // The tooltip is global to the application, so it is put away here rather than left to a later
    // test.
    QToolTip::hideText();
}

TEST_F(GridTableViewTest, AColumnTheUserMayNotSortIgnoresHeaderClicks)
{
    col("customer_id")->sorting = false;
    QHeaderView *header = view->table()->horizontalHeader();
    // Emitting the header's signal stands in for a click and needs no visible window, since the
    // view sorts in answer to that signal.
    emit header->sectionClicked(view->columns().indexOf(col("customer_id")));
    EXPECT_TRUE(view->sortedColumns().isEmpty());
    // The same signal for a column that may be sorted gives the contrast: without it, a view that
    // ignored every click would pass.
    emit header->sectionClicked(view->columns().indexOf(col("net")));
    EXPECT_EQ(view->sortedColumns(), QList<Ui::GridColumn *>{col("net")});
}

TEST_F(GridTableViewTest, AnExpressionColumnShowsAndSumsItsValuePerRow)
{
    // The expressions name the net column by this label in square brackets, and the second case
    // shows that letter case does not matter.
    tickets.findField(QStringLiteral("net"))->setDisplayLabel(QStringLiteral("Net Weight"));
    struct Case {
        const char *expression;
        QString firstRow; // serial 1, net 1000
        QString footer;   // over the nine rows
    } cases[] = {
        {"ROUND(ABS([Net Weight]*-0.0015), 2)", "1.50", "67.50"},
        {"[serial_number] + [net weight] / 1000", "2.00", "90.00"},
        // Rows without a value add nothing.
        {"ROUND(ABS([]*[]), 2)", "", "0.00"},
        {"ROUND([Net Weight]", "", "0.00"},
    };
    // The column has no field behind it, so its text and its sum can come from the expression
    // alone.
    Ui::GridColumn *total = view->createColumn();
    total->valueType = QStringLiteral("Float");
    total->footerKind = Ui::GridSummaryKind::Sum;
    total->footerFormat = QStringLiteral("0.00");
    view->setFooterVisible(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression);
        total->expression = QString::fromLatin1(c.expression);
        // The same column takes each expression in turn, and this call makes the view work out its
        // cells and footer anew.
        view->columnsChanged();
        EXPECT_EQ(view->displayText(view->rowOfRecord(0), total), c.firstRow);
        EXPECT_EQ(view->footerText(total), c.footer);
    }
    // A calculated value has no field to be written to, so its cells must not offer an editor.
    EXPECT_FALSE(view->table()->model()->flags(view->table()->model()->index(0, view->columns().indexOf(total))) & Qt::ItemIsEditable);
}

} // namespace

namespace {

TEST_F(GridTableViewTest, TheFilterRowKeepsRowsWhoseColumnHoldsTheTypedText)
{
    view->setFilterRowVisible(true);
    form.resize(800, 300);
    view->resize(800, 300);
    form.show();
    Ui::GridFilterRow *row = view->filterRow();
    ASSERT_TRUE(row->isVisible());
    // The filter row's edits are found by logical column, the same index the header uses, so each
    // can be compared with the section above it.
    QLineEdit *customer = row->edit(int(view->columns().indexOf(col("customer_id"))));
    ASSERT_NE(customer, nullptr);
    QHeaderView *header = view->table()->horizontalHeader();
    EXPECT_EQ(customer->width(), header->sectionSize(int(view->columns().indexOf(col("customer_id")))));

    QTest::keyClicks(customer, QStringLiteral("eT")); // BETA, letter case ignored
    EXPECT_EQ(rows(), (QStringList{"2", "5", "8"}));
    // The same edit object must survive the filtering: rebuilding the row at each key would take
    // the focus away from the user in the middle of a word.
    EXPECT_EQ(row->edit(int(view->columns().indexOf(col("customer_id")))), customer) << "typing keeps its edit";
    QLineEdit *net = row->edit(int(view->columns().indexOf(col("net"))));
    QTest::keyClicks(net, QStringLiteral("5"));
    // BETA's nets are 2000, 5000 and 8000, and only the second holds a 5, so both columns'
    // conditions apply together.
    EXPECT_EQ(rows(), QStringList{"5"}) << "both columns' texts hold";
    // Emptying one edit drops that column's condition alone; the customer's text goes on
    // filtering.
    QTest::keyClick(net, Qt::Key_Backspace);
    EXPECT_EQ(rows(), (QStringList{"2", "5", "8"}));

    view->clearFilter();
    view->setFilterRowVisible(true);
    // This reads through the pointer taken before the filter was cleared, so clearing has to empty
    // the existing edit and not replace it.
    EXPECT_TRUE(customer->text().isEmpty()) << "a cleared filter empties the row";
    view->setFilterRowVisible(false);
    EXPECT_FALSE(row->isVisible());
}

} // namespace

namespace {

TEST_F(GridTableViewTest, ALookupColumnShowsTheListsTextOfItsKey)
{
    // CORA is left out of the list on purpose, to see what a key without an entry shows.
    Data::MemTable customers;
    customers.addFieldDef(QStringLiteral("id"), Data::FieldType::String, 20);
    customers.addFieldDef(QStringLiteral("name"), Data::FieldType::String, 40);
    customers.open();
    customers.appendRecord({QStringLiteral("ACME"), QStringLiteral("Acme Sand & Gravel")});
    customers.appendRecord({QStringLiteral("BETA"), QStringLiteral("Beta Haulage")});
    Data::DataSource list(&customers);
    Ui::EditRepository repository;
    Ui::EditRepositoryItem *lookup = repository.createItem(Ui::EditRepositoryItem::Kind::LookupComboBox, QStringLiteral("Customers"));
    lookup->listSource = &list;
    lookup->keyFieldNames = QStringLiteral("id");
    lookup->listColumns = {{QStringLiteral("id")}, {QStringLiteral("name")}};
    // The index counts from 0 within the list columns just given, so 1 picks the name as the text
    // to display, while id stays the key that is matched.
    lookup->listFieldIndex = 1;
    col("customer_id")->repositoryItem = lookup;
    view->columnsChanged();
    EXPECT_EQ(view->displayText(0, col("customer_id")), QStringLiteral("Acme Sand & Gravel"));
    EXPECT_EQ(view->displayText(1, col("customer_id")), QStringLiteral("Beta Haulage"));
    EXPECT_EQ(view->displayText(2, col("customer_id")), QStringLiteral("CORA")) << "a key the list does not hold shows as stored";
    // Grouping must use the looked-up text too, including the stored key where the list has none.
    view->setGroupIndex(col("customer_id"), 0);
    EXPECT_EQ(rows(), (QStringList{"G0:customer_id : Acme Sand & Gravel", "G0:customer_id : Beta Haulage", "G0:customer_id : CORA"}))
        << "the groups are captioned as the cells show";
}

// An open date cell shows its whole date beside its drop-down button, in a column whose
// caption is short and whose values are empty: the column is as wide as its editor asks, in a
// view of its columns' own widths and in one that shares out a narrow width.
TEST_F(GridTableViewTest, AnOpenDateCellIsAsWideAsItsEditorsText)
{
    // The repository is declared outside the loop so that its item outlives both grids whose
    // column points at it.
    Ui::EditRepository repository;
    Ui::EditRepositoryItem *dateItem = repository.createItem(Ui::EditRepositoryItem::Kind::DateEdit, QStringLiteral("Dates"));
    for (const bool sharesItsWidth : {false, true}) {
        SCOPED_TRACE(sharesItsWidth ? "fitted to its width" : "columns of their own widths");
        QWidget form;
        auto *grid = new Ui::GridTableView(&form);
        grid->setObjectName(QStringLiteral("View"));
        Data::MemTable rows;
        // Three ways to a date editor: a date field, a date and time field, and a date field whose
        // column is given the repository's item.
        rows.addFieldDef(QStringLiteral("d"), Data::FieldType::Date);
        rows.addFieldDef(QStringLiteral("t"), Data::FieldType::DateTime);
        rows.addFieldDef(QStringLiteral("r"), Data::FieldType::Date);
        rows.open();
        // With every value empty, the contents ask for no width, so only the editor's own need can
        // make the columns wide enough.
        rows.appendRecord({QVariant(), QVariant(), QVariant()});
        rows.first();
        Data::DataSource rowsSource(&rows);
        InitQGridFromFields(&form, grid, &rowsSource);
        grid->findColumnByFieldName(QStringLiteral("r"))->repositoryItem = dateItem;
        grid->options.columnAutoWidth = sharesItsWidth;
        grid->optionsChanged();
        grid->columnsChanged();
        form.resize(160, 200);
        grid->resize(160, 200);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        grid->applyBestFit();
        QApplication::processEvents();
        QTableView *table = grid->table();
        for (const char *field : {"d", "t", "r"}) {
            SCOPED_TRACE(field);
            const QModelIndex cell = table->model()->index(0, int(grid->columns().indexOf(grid->findColumnByFieldName(QLatin1String(field)))));
            table->setCurrentIndex(cell);
            table->edit(cell);
            QWidget *editor = nullptr;
            // The lambda stores the editor it finds for use after the wait. It waits for the
            // editor to be visible as well as present, since its width is checked next.
            ASSERT_TRUE(QTest::qWaitFor([&] { return (editor = table->indexWidget(cell)) && editor->isVisible(); }, 5000)) << "the cell opens";
            // Qt's plain date edit derives from QDateTimeEdit, so one cast serves all three
            // columns.
            auto *date = qobject_cast<QDateTimeEdit *>(editor);
            ASSERT_NE(date, nullptr) << "a date editor";
            EXPECT_GE(date->width(), date->sizeHint().width()) << "the editor shows " << date->text().toStdString() << " whole";
            // Escape closes the editor without storing anything, so the row stays empty for the
            // next column. The wait that follows matters because the editor may be removed only
            // when events run.
            QTest::keyClick(date, Qt::Key_Escape);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !table->indexWidget(cell); }, 5000)) << "the cell closes";
        }
    }
}

} // namespace
