/*
 * Works the tickets editor as an operator does and checks both what the widgets show and what the
 * database holds. The fixtures build on EditorFixture and differ in the tickets they seed and the
 * engines they run on; the page fixture also changes the application's font and glyphs and has to
 * put them back. Rows and settings are in place before openEditor(), because the editor reads them
 * as it opens, and afterwards the tests reach it through filter(), view() and list(). The PDF test
 * needs the pdfinfo and pdftotext programs.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

#include "EditorFixture.h"
#include "ShownFieldRows.h"
#include "Helper/Ui/MenuImages.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Ui/Controls/DateNavigator.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/GridExporter.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "support/Data/PdfWords.h"
#include "support/Display/WindowFit.h"
#include "support/Operator/Dialogs.h"

namespace {

class TicketEditor : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // A skip in the base SetUp returns from that function only, so it has to be asked for
        // here; there is no database to insert into.
        if (IsSkipped())
            return;
        // Two tickets on each of two days, so a list of one day can be told from a list of all
        // tickets, and the 5th is the newest.
        addTicket(101, "2024-03-03 08:00:00");
        addTicket(102, "2024-03-03 09:00:00");
        addTicket(201, "2024-03-05 10:15:00");
        addTicket(202, "2024-03-05 11:30:00");
    }
};

TEST_P(TicketEditor, OpensOnTheNewestDayAndSwapsMoveAndRestoreWithDeleted)
{
    openEditor();
    EXPECT_EQ(filter()->GetTicketTableName(), "shipment_ticket");
    EXPECT_EQ(filter()->GetStartDate(), QDate(2024, 3, 5));
    EXPECT_EQ(listedNumbers(), (QList<int>{201, 202}));
    EXPECT_TRUE(editor->ActionFileMove->isEnabled());
    EXPECT_FALSE(editor->ActionFileRestore->isEnabled());
    EXPECT_TRUE(editor->ActionImport->isEnabled());
    EXPECT_FALSE(view()->updating()) << "the apply ended the grid's update";

    chooseDeleted();
    EXPECT_FALSE(editor->ActionFileMove->isEnabled());
    EXPECT_TRUE(editor->ActionFileRestore->isEnabled());
    EXPECT_FALSE(editor->ActionImport->isEnabled()) << "no import into the deleted tickets";
    // Deleted tickets live in a table of their own, named after the chosen one with "_deleted"
    // added.
    EXPECT_EQ(list()->macroByName("table_name").value(), "shipment_ticket_deleted");
}

// The list of ticket tables names each as the site described it; a table the site gave no
// description is named in words, not by the name the database knows it by.
TEST_P(TicketEditor, TheTableListNamesEachTableByItsDescriptionOrInWords)
{
    // One description is empty and the other is blanks; both count as none, so the names become
    // "West Yard Tickets" and "Scale 2".
    db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description, next_ticket_number) VALUES ('west_yard_tickets', '', 1)");
    db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description, next_ticket_number) VALUES ('scale_2', '  ', 1)");
    TicketTableFamily::UpdateFamily("west_yard_tickets");
    TicketTableFamily::UpdateFamily("scale_2");
    DMLookupTables->LoadTicketTables();
    openEditor();
    const QComboBox *tables = filter()->cxLookupComboBoxTicketTable;
    // Keyed by the database name, so the comparison does not depend on the order of the list.
    std::map<std::string, std::string> shown;
    for (int i = 0; i < tables->count(); ++i)
        shown[tables->itemData(i).toString().toStdString()] = tables->itemText(i).toStdString();
    EXPECT_EQ(shown, (std::map<std::string, std::string>{{"shipment_ticket", "Bulk Tickets"},
                                                 {"tickets_a", "Yard A"},
                                                 {"tickets_b", "Yard B"},
                                                 {"west_yard_tickets", "West Yard Tickets"},
                                                 {"scale_2", "Scale 2"}}));
}

TEST_P(TicketEditor, TheGridIsTheTicketGridSetUpOnceAndKeepsTheUsersOrder)
{
    openEditor();
    Ui::GridTableView *grid = view();
    // These figures follow from the weights, so the grid must not let them be typed.
    for (const char *locked : {"net", "total_tare", "ticket_net"}) {
        Ui::GridColumn *column = grid->findColumnByFieldName(locked);
        ASSERT_NE(column, nullptr) << locked;
        EXPECT_FALSE(column->properties.editing) << locked;
    }
    Ui::GridColumn *date = grid->findColumnByFieldName("ticket_date");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->repositoryItem, editor->GetDMTickets()->cxEditRepositoryTicketDateEditTicketDate);
    EXPECT_EQ(grid->keyFieldNames, "serial_number");

    const int columns = grid->columnCount();
    Ui::GridColumn *number = grid->findColumnByFieldName("ticket_number");
    // Moved before the next apply, since setting the columns up anew would lose this order.
    grid->moveColumn(number, 0);
    chooseDay(QDate(2024, 3, 3));
    EXPECT_EQ(listedNumbers(), (QList<int>{101, 102}));
    EXPECT_EQ(grid->columnCount(), columns) << "no column was made again";
    EXPECT_EQ(grid->columnVisualIndex(grid->findColumnByFieldName("ticket_number")), 0);
    // The same object as before, so the column was kept and not replaced by one of the same name.
    EXPECT_EQ(grid->findColumnByFieldName("ticket_number"), number);
}

TEST_P(TicketEditor, NewTicketsTakeTheChosenDayWhileAsked)
{
    openEditor();
    QCheckBox *useSelected = editor->cxCheckBoxUseSelectedDate;
    ASSERT_TRUE(useSelected->isChecked());
    chooseDay(QDate(2024, 3, 5));
    editor->ActionFileNew->trigger();
    // Only a day was chosen, so the new ticket starts at midnight of that day.
    EXPECT_EQ(list()->fieldByName("ticket_date")->asDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    // Drops the unsaved ticket, so the next New starts from a list that is not being edited.
    editor->ActionFileCancel->trigger();

    useSelected->click();
    EXPECT_FALSE(editor->GetDMTickets()->UseSelectedDate);
    // The second's margin allows for a stamp cut to whole seconds: at 10:00:00.7 a stamp of
    // 10:00:00 still lies after 09:59:59.7.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    editor->ActionFileNew->trigger();
    const QDateTime stamped = list()->fieldByName("ticket_date")->asDateTime();
    editor->ActionFileCancel->trigger();
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, QDateTime::currentDateTime().addSecs(1));

    useSelected->click();
    // With no day selected the apply falls back on today.
    filter()->cxDateNavigator1->clearDaySelection();
    filter()->ActionFilterApply->trigger();
    EXPECT_EQ(editor->GetDMTickets()->SelectedDate, QDateTime(QDate::currentDate(), QTime(0, 0)));
}

TEST_P(TicketEditor, ACorrectedDateMovesTheTicketToItsDay)
{
    openEditor();
    ASSERT_TRUE(list()->locate("ticket_number", 201));
    list()->edit();
    list()->fieldByName("ticket_date")->setAsDateTime(QDateTime(QDate(2024, 3, 7), QTime(9, 0)));
    list()->post();
    chooseDay(QDate(2024, 3, 7));
    // Both days are looked at, because the ticket has to leave the old day as well as appear on
    // the new one.
    EXPECT_EQ(listedNumbers(), QList<int>{201});
    chooseDay(QDate(2024, 3, 5));
    EXPECT_EQ(listedNumbers(), QList<int>{202});
}

TEST_P(TicketEditor, AnEditOfACompleteTicketIsAudited)
{
    openEditor();
    // The edit changes the ticket number itself, so every later query goes by the serial number.
    const int serial = count("SELECT serial_number FROM shipment_ticket WHERE ticket_number = 202");
    // A ticket never edited may hold null here; counting it as 0 lets the check below expect one
    // more.
    const int before = count("SELECT COALESCE(edit_count, 0) FROM shipment_ticket WHERE serial_number = :s", {serial});
    ASSERT_TRUE(list()->locate("ticket_number", 202));
    list()->edit();
    list()->fieldByName("ticket_number")->setAsInteger(2202);
    list()->post();
    EXPECT_EQ(count("SELECT edit_count FROM shipment_ticket WHERE serial_number = :s", {serial}), before + 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket WHERE serial_number = :s AND edit_date IS NOT NULL", {serial}), 1);
    const QString editedBy = db()->execSQLScalar("SELECT edited_by FROM shipment_ticket WHERE serial_number = :s", {serial}).toString();
    EXPECT_FALSE(editedBy.isEmpty());
    // SQLite has no logins of its own, so the name must be the computer's current user. For
    // PostgreSQL any name will do, as long as there is one.
    if (GetParam() == TicketEngine::SQLite) {
        EXPECT_EQ(editedBy, Sys::CurrentUserName());
    }
}

TEST_P(TicketEditor, TheInspectorHasRowsOnlyWhileItShows)
{
    openEditor();
    Ui::VerticalGrid *inspector = editor->cxDBVerticalGridFrameEditor;
    // trigger() flips the action, so it is called only when the state is not yet the one wanted.
    auto show = [this](QAction *view, bool shown) {
        if (view->isChecked() != shown)
            view->trigger();
    };
    // Whatever an earlier run left shown, the inspector is shown here by the user's click.
    show(editor->ActionLayoutVisibleInspector, false);
    show(editor->ActionLayoutVisibleInspector, true);
    EXPECT_GT(inspector->rowCount(), 0);
    EXPECT_TRUE(editor->dxLayoutControl1SplitterItemGridControls->isVisible());
    EXPECT_EQ(editor->GridGroupHeight(), 400) << "0.4 of the 1000-pixel main window";
    // The grid is held to the height its group was given, which leaves the rest to the inspector.
    EXPECT_EQ(editor->GetFrameQGrid()->cxGridFrameQGrid->maximumHeight(), 400);

    show(editor->ActionLayoutVisibleGrid, false);
    EXPECT_FALSE(editor->dxLayoutControl1SplitterItemGridControls->isVisible());
    // A hidden grid takes no share of the height.
    EXPECT_EQ(editor->GridGroupHeight(), 0);
    show(editor->ActionLayoutVisibleGrid, true);
    EXPECT_TRUE(editor->dxLayoutControl1SplitterItemGridControls->isVisible());

    show(editor->ActionLayoutVisibleInspector, false);
    EXPECT_EQ(inspector->rowCount(), 0);
    EXPECT_FALSE(editor->dxLayoutControl1SplitterItemGridControls->isVisible());
    // Qt's own default for the maximum, which means no limit is left from the 400 set earlier.
    EXPECT_EQ(editor->GetFrameQGrid()->cxGridFrameQGrid->maximumHeight(), QWIDGETSIZE_MAX) << "the grid fills again";
    chooseDay(QDate(2024, 3, 3));
    EXPECT_EQ(inspector->rowCount(), 0) << "an apply builds no rows for a hidden inspector";
    show(editor->ActionLayoutVisibleInspector, true);
    EXPECT_GT(inspector->rowCount(), 0);
}

// A gross or a tare typed in the inspector as a correction is stored as typed: a reprint must
// not present it as a scale weight.
TEST_P(TicketEditor, AWeightTypedInTheInspectorIsMarkedAsTyped)
{
    openEditor();
    // Triggering an inspector that is already shown would hide it, so its state is asked first.
    if (!editor->ActionLayoutVisibleInspector->isChecked())
        editor->ActionLayoutVisibleInspector->trigger();
    const int serial = count("SELECT serial_number FROM shipment_ticket WHERE ticket_number = 202");
    // Both marks start at 0, so a 1 found later can only come from the edit.
    db()->execSQL("UPDATE shipment_ticket SET manual_gross = 0, manual_tare = 0 WHERE serial_number = :s", {serial});
    // The update went past the list's own query, which would otherwise keep the old marks; the
    // ticket is located again afterwards.
    list()->refresh();
    ASSERT_TRUE(list()->locate("ticket_number", 202));
    Ui::VerticalGrid *inspector = editor->cxDBVerticalGridFrameEditor;
    // Looks a row up by the field of its first cell. Rows without cells are passed over, and null
    // means the field has no row.
    const auto rowOf = [inspector](const QString &field) -> Ui::VerticalGridRow * {
        for (Ui::VerticalGridRow *row : inspector->allRows())
            if (!row->cells.isEmpty() && row->cells.first().fieldName == field)
                return row;
        return nullptr;
    };
    Ui::VerticalGridRow *gross = rowOf(QStringLiteral("gross"));
    ASSERT_NE(gross, nullptr);
    ASSERT_TRUE(inspector->setRowValue(gross, 41000, 0));
    // Setting the value may leave the row in edit; post() is called only then, so the query below
    // reads the stored figure either way.
    if (list()->state() != Data::DatasetState::Browse)
        list()->post();
    EXPECT_EQ(count("SELECT gross FROM shipment_ticket WHERE serial_number = :s", {serial}), 41000);
    EXPECT_EQ(count("SELECT manual_gross FROM shipment_ticket WHERE serial_number = :s", {serial}), 1) << "the typed gross is marked";
    // Typing the gross must not mark the tare, which is still a scale weight at this point.
    EXPECT_EQ(count("SELECT manual_tare FROM shipment_ticket WHERE serial_number = :s", {serial}), 0);

    Ui::VerticalGridRow *tare = rowOf(QStringLiteral("tare"));
    ASSERT_NE(tare, nullptr);
    ASSERT_TRUE(inspector->setRowValue(tare, 15000, 0));
    if (list()->state() != Data::DatasetState::Browse)
        list()->post();
    EXPECT_EQ(count("SELECT manual_tare FROM shipment_ticket WHERE serial_number = :s", {serial}), 1) << "the typed tare is marked";
}

// A gross typed key by key into the list's cell is a correction like one typed in the inspector:
// the row stores it marked as typed, and the tare beside it stays a scale weight.
TEST_P(TicketEditor, AWeightTypedInAGridCellIsMarkedAsTyped)
{
    openEditor();
    const int serial = count("SELECT serial_number FROM shipment_ticket WHERE ticket_number = 202");
    db()->execSQL("UPDATE shipment_ticket SET manual_gross = 0, manual_tare = 0 WHERE serial_number = :s", {serial});
    list()->refresh();
    ASSERT_TRUE(list()->locate("ticket_number", 202));
    Ui::GridTableView *grid = view();
    Ui::GridColumn *gross = grid->findColumnByFieldName("gross");
    ASSERT_NE(gross, nullptr);
    auto *table = grid->findChild<QTableView *>();
    ASSERT_NE(table, nullptr);
    // locate() put the cursor on the ticket's row, so only the column changes here. A column that
    // is not in the list would give an invalid index.
    const QModelIndex cell = table->currentIndex().siblingAtColumn(int(grid->columns().indexOf(gross)));
    ASSERT_TRUE(cell.isValid());
    table->setCurrentIndex(cell);
    table->edit(cell);
    // From here on the name means the cell's line editor and hides the fixture's ticket editor.
    auto *editor = table->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr) << "the gross cell opens a line editor";
    // Without this the keys could be added to the 30000 already in the cell instead of replacing
    // it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("41000"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The view hands the typed text to the row once the key has been handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->fieldByName("gross")->asInteger() == 41000; }, 5000))
        << list()->fieldByName("gross")->asString().toStdString();
    if (list()->state() != Data::DatasetState::Browse)
        list()->post();
    EXPECT_EQ(count("SELECT gross FROM shipment_ticket WHERE serial_number = :s", {serial}), 41000);
    EXPECT_EQ(count("SELECT manual_gross FROM shipment_ticket WHERE serial_number = :s", {serial}), 1) << "the typed gross is marked";
    EXPECT_EQ(count("SELECT manual_tare FROM shipment_ticket WHERE serial_number = :s", {serial}), 0);
}

// An operator correcting a column far to the right saves with the editor's Save: the cursor stays
// in that cell of that ticket, so that the next correction is typed there and not in the first
// column, scrolled out of sight to the left.
TEST_P(TicketEditor, ASaveLeavesTheCursorInTheCellTypedIn)
{
    openEditor();
    // The editor is put in the window and shown because focus and key presses are to reach a grid
    // that is really on screen.
    editor->setParent(mainWindow.get());
    mainWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    ASSERT_TRUE(list()->locate("ticket_number", 201));
    Ui::GridTableView *grid = view();
    QTableView *table = grid->table();
    Ui::GridColumn *tare = grid->findColumnByFieldName("tare");
    ASSERT_NE(tare, nullptr);
    const int column = int(grid->columns().indexOf(tare));
    // The test proves nothing unless the tare is well away from the first visible column, where a
    // lost cursor would land.
    ASSERT_GT(column, grid->firstVisibleColumn() + 2) << "the tare is a column of the list's right";
    const int numberColumn = int(grid->columns().indexOf(grid->findColumnByFieldName("ticket_number")));
    ASSERT_GE(numberColumn, 0);
    // The ticket number the grid shows on the cursor's row.
    const auto shownNumberAtCursor = [&] { return table->currentIndex().siblingAtColumn(numberColumn).data().toInt(); };
    const int serial = count("SELECT serial_number FROM shipment_ticket WHERE ticket_number = 201");
    table->setFocus();
    // Keeps the row that locate() chose and moves along it to the tare.
    table->setCurrentIndex(table->currentIndex().siblingAtColumn(column));
    // The next correction, saved again, stays there too.
    for (const int tareTyped : {11500, 11600}) {
        SCOPED_TRACE(tareTyped);
        QTest::keyClick(table, Qt::Key_F2);
        auto *cell = table->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(cell, nullptr) << "the tare cell opens a line editor";
        cell->selectAll();
        QTest::keyClicks(cell, QString::number(tareTyped));
        // No Enter was pressed, so Save itself has to take over the text still in the open cell
        // editor.
        editor->ActionFileSave->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list()->state() == Data::DatasetState::Browse; }, 10000));
        EXPECT_EQ(count("SELECT tare FROM shipment_ticket WHERE serial_number = :s", {serial}), tareTyped);
        // Lets queued work run first, so a cursor move that comes late is caught by the checks
        // below.
        QApplication::processEvents();
        EXPECT_EQ(table->currentIndex().column(), column) << "the cursor went back to column " << table->currentIndex().column();
        EXPECT_EQ(shownNumberAtCursor(), 201) << "the cursor left the ticket saved";
    }
}

TEST_P(TicketEditor, AnApplyThatFailsOnItsWayLeavesTheGridWorking)
{
    openEditor();
    QComboBox *tables = filter()->cxLookupComboBoxTicketTable;
    const QVariant table = tables->currentData();
    // Swaps the table's name for one that cannot be applied, so the apply throws after it has
    // begun the grid's update.
    tables->setItemData(tables->currentIndex(), "no such; table");
    // Called directly and not through trigger(), since Qt does not support exceptions passing
    // through the delivery of a signal.
    EXPECT_ANY_THROW(filter()->ActionFilterApplyExecute());
    tables->setItemData(tables->currentIndex(), table);
    QApplication::processEvents();
    EXPECT_FALSE(view()->updating()) << "the update begun before the apply ended";
    // An ordinary apply afterwards shows that the filter, the query and the grid all still work.
    chooseDay(QDate(2024, 3, 3));
    EXPECT_EQ(listedNumbers(), (QList<int>{101, 102}));
}

// Runs a program and returns what it wrote to standard output. A missing program or a run over 30
// seconds is recorded as a failure, and the caller goes on with whatever was read.
QString readBack(const QString &program, const QStringList &arguments)
{
    QProcess reader;
    reader.start(program, arguments);
    EXPECT_TRUE(reader.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

int pageCount(const QString &path)
{
    // When the line is not found the capture is empty and the result is 0, which the caller's
    // check for at least two pages turns down.
    return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(readBack(QStringLiteral("pdfinfo"), {path})).captured(1).toInt();
}

// One page's lines as pdftotext lays them out, the blank ones left out; letters the font joins
// ("fi" of "Modified") read as the letters they are.
QStringList pageLines(const QString &path, int page)
{
    const QString number = QString::number(page);
    // The same number as first and last page limits the output to that page, and the final "-"
    // sends it to standard output.
    return readBack(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), number, QStringLiteral("-l"), number, path,
                                                  QStringLiteral("-")})
        .normalized(QString::NormalizationForm_KC)
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
        .filter(QRegularExpression(QStringLiteral("\\S")));
}

// The list written with "Export Grid to PDF...", as an office sends the day's tickets to someone
// without the program, read back with pdftotext page by page. The list is far wider than a page: the PDF turns the page and carries the columns that do not
// fit onto further pages. Every page has its captions, and each of its lines starts with its
// ticket's serial number, so that the figures of page 3 can be told to belong to a ticket; every
// caption and value is whole and the flags read as words.
TEST_P(TicketEditor, AGridExportedToPdfNamesItsTicketsOnEveryPageAndReadsWhole)
{
    openEditor();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tickets.pdf"));
    {
        // Both helpers must be in place before the export is triggered and are gone again once the
        // block ends; the first answers No to the question asked along the way.
        DialogAnswerer noViewer(Ui::mbNo);
        // The filter index counts from zero, so 5 is the sixth entry of the dialog's list.
        FileDialogAnswer answer(path, 5);
        editor->ActionExportPDF->trigger();
    }
    ASSERT_TRUE(QFile::exists(path));

    // What the grid holds for export, taken from the same view, is the measure the PDF text is
    // compared with.
    const Ui::GridExportTable table = Ui::CollectGridExportTable(view(), false);
    ASSERT_EQ(table.rows.size(), 2);
    const QString firstCaption = table.headers.value(0);
    ASSERT_EQ(firstCaption, QStringLiteral("Serial Number"));
    const QStringList serials{table.rows[0].value(0), table.rows[1].value(0)};
    const int pages = pageCount(path);
    // On a single page the checks for repeated captions and serial numbers would prove nothing.
    ASSERT_GE(pages, 2) << "a list this wide goes on more than one page";

    QString everyPage;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        // At least four lines are needed: one of captions, two of tickets and the foot.
        const QStringList lines = pageLines(path, page);
        // The captions, then a line for each ticket, then the foot with the page's number.
        ASSERT_GE(lines.size(), 4) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines[0].trimmed().startsWith(firstCaption)) << lines[0].toStdString();
        for (int row = 0; row < 2; ++row)
            EXPECT_EQ(lines[1 + row].trimmed().section(QLatin1Char(' '), 0, 0), serials[row]) << lines[1 + row].toStdString();
        EXPECT_TRUE(lines.last().contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages))) << lines.last().toStdString();
        // The added space keeps the last word of a page from running into the first word of the
        // next.
        everyPage += lines.join(QLatin1Char(' ')) + QLatin1Char(' ');
    }
    // Turns the runs of spaces that the layout leaves into single ones, so a caption of several
    // words can be found.
    everyPage = everyPage.simplified();
    for (const QString &caption : table.headers)
        EXPECT_TRUE(everyPage.contains(caption.simplified())) << caption.toStdString();
    for (const char *value : {"201", "202", "30000", "12000"})
        EXPECT_TRUE(everyPage.contains(QLatin1String(value))) << value;
    // This is the ellipsis character, the sign of a text shortened to fit its cell.
    EXPECT_FALSE(everyPage.contains(QChar(0x2026))) << "nothing cut short: " << everyPage.toStdString();
    EXPECT_FALSE(everyPage.contains(QStringLiteral("True")) || everyPage.contains(QStringLiteral("False"))) << everyPage.toStdString();

    // Copied out of the file as the pages draw it, each caption and value stands apart from the
    // cells beside it: a number set right does not run into the text of the next column.
    const QString drawn = PdfTextAsDrawn(path);
    for (const QString &caption : table.headers)
        EXPECT_TRUE(ReadsAsWords(drawn, caption)) << caption.toStdString() << " in:\n" << drawn.toStdString();
    // Every value of both tickets is looked for, except the blank ones, which leave nothing to
    // find.
    for (const QStringList &row : table.rows)
        for (const QString &value : row)
            if (!value.trimmed().isEmpty()) {
                EXPECT_TRUE(ReadsAsWords(drawn, value)) << value.toStdString() << " in:\n" << drawn.toStdString();
            }
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketEditor, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

// ---- the inspector between Enter and Post ----

class TicketEditorInspector : public EditorFixture {};

// A gross and a tare typed key by key into the Tickets inspector, each with Enter: before Post the
// inspector shows the weights in the ticket unit beside the scale's and the quantity Post stores,
// after Post the stored row holds them and the inspector reads the same.
TEST_P(TicketEditorInspector, ShowsTheFiguresPostStoresAsSoonAsAWeightIsEntered)
{
    // The units have to be stored before any ticket is weighed under them.
    StoreTicketUnitCorrectionUnits(db());
    int number = 301;
    for (const TicketUnitCorrection &c : TicketUnitCorrections()) {
        SCOPED_TRACE(c.unit);
        // The number goes up with each correction, since addTicket finds its row again by that
        // number.
        const int serial = addTicket(number++, "2024-03-05 10:15:00");
        WeighUnderTheCorrectionsUnit(db(), serial, c);
        // Opened anew for each correction, after the ticket has been weighed, so the editor reads
        // the row as stored.
        openEditor();
        if (!editor->ActionLayoutVisibleInspector->isChecked())
            editor->ActionLayoutVisibleInspector->trigger();
        chooseDay(QDate(2024, 3, 5));
        ASSERT_TRUE(list()->locate("serial_number", serial));
        ExpectTheInspectorShowsWhatPostStores(
            c, editor->cxDBVerticalGridFrameEditor, editor, list(), editor->cxDBNavigatorFrameEditor, QStringLiteral("tickets-inspector"),
            StoredColumnOf(db(), serial));
        // openEditor() overwrites the pointer, so this editor is freed within its own pass; the
        // null keeps TearDown from freeing the last one twice.
        screen()->beforeFree(editor, context);
        delete editor;
        editor = nullptr;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketEditorInspector, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// The Tickets page as the main window gives it room on a 1280 x 800 and a 1366 x 768 screen
// (beside the navigation bar, below the caption), with the program's glyphs and 10-point font.
class TicketEditorPage : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (IsSkipped())
            return;
        addTicket(201, "2024-03-05 10:15:00");
        // The application's font is shared by all tests in the program, so it is kept here for
        // TearDown to put back.
        font = QApplication::font();
        QFont program = font;
        program.setPointSize(10);
        QApplication::setFont(program);
        // Makes glyphs only when there are none yet; a non-null images then means this fixture
        // owns them.
        if (!MenuImages)
            MenuImages = images = new TMenuImages;
    }
    void TearDown() override
    {
        // Frees the editor first, while the font and glyphs it was opened with are still in place.
        EditorFixture::TearDown();
        QApplication::setFont(font);
        if (images) {
            delete images;
            MenuImages = nullptr;
        }
    }
    void openOn(const QSize &page)
    {
        // The window before it is destroyed here, so an earlier editor must already have been
        // closed.
        mainWindow = std::make_unique<QWidget>();
        openEditor();
        mainWindow->resize(page);
        auto *host = new QVBoxLayout(mainWindow.get());
        // Without margins the editor gets exactly the page size asked for.
        host->setContentsMargins(0, 0, 0, 0);
        host->addWidget(editor);
        mainWindow->show();
        QApplication::processEvents();
    }
    void click(const char *button)
    {
        auto *expand = editor->findChild<QToolButton *>(QLatin1String(button));
        ASSERT_NE(expand, nullptr) << button;
        expand->click();
        // Two rounds, because handling the click's events can post further ones, such as layout
        // requests, that the first round may not reach.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Frees the editor in the order TearDown uses and clears the pointer, so that TearDown finds
    // nothing left to do.
    void closeEditor()
    {
        screen()->beforeFree(editor, context);
        delete editor;
        editor = nullptr;
    }
    // Finds the widget made for a layout group by its object name; null means there is no such
    // widget.
    QWidget *built(const char *group) const { return editor->findChild<QWidget *>(QLatin1String(group)); }
    // Nothing of the page lies beyond its right edge, and it does not scroll sideways.
    void expectWhole(const std::string &state)
    {
        // A scroll bar whose maximum is 0 has nowhere to go, so the content is no wider than the
        // page.
        EXPECT_EQ(editor->dxLayoutControl1->horizontalScrollBar()->maximum(), 0) << state;
        QWidget *row = built("dxLayoutControl1GroupNavigator");
        ASSERT_NE(row, nullptr) << state;
        for (QWidget *control : row->findChildren<QWidget *>())
            if (control->isVisible() && (qobject_cast<QToolButton *>(control) || qobject_cast<Ui::DBNavigator *>(control))) {
                // Compares the last pixel of each. In an editor 1207 wide, a button 27 wide at x =
                // 1180 ends at 1206 and passes; one pixel more would not.
                EXPECT_LE(control->mapTo(editor, QPoint(control->width() - 1, 0)).x(), editor->width() - 1)
                    << state << control->objectName().toStdString();
            }
    }

    QFont font;
    // Null when the glyphs existed already, in which case they are not this fixture's to delete.
    TMenuImages *images = nullptr;
};

TEST_P(TicketEditorPage, FitsTheSmallScreensWithTheFilterPanelOpenOrClosed)
{
    const struct {
        QSize page;
        int filterWidth; // 0: between the narrowest and the designed width
    } screens[] = {{{1207, 720}, 0}, {{1293, 690}, 380}};
    for (const auto &screen : screens) {
        const std::string size = std::to_string(screen.page.width()) + " wide: ";
        openOn(screen.page);
        // This local hides the fixture's filter(), so the date filter is reached through the
        // editor below.
        QWidget *filter = built("dxLayoutGroup1");
        ASSERT_NE(filter, nullptr);
        // The wider page has room for the designed 380 exactly; the narrower one need only stay
        // between 300 and 380.
        if (screen.filterWidth) {
            EXPECT_EQ(filter->width(), screen.filterWidth) << size;
        }
        EXPECT_GE(filter->width(), 300) << size;
        EXPECT_LE(filter->width(), 380) << size;
        expectWhole(size + "filter panel open");

        click("dxLayoutGroup1ExpandButton");
        EXPECT_FALSE(editor->dxLayoutGroup1->isExpanded());
        EXPECT_FALSE(editor->dxLayoutControlFrameEditorSplitterItem1->isVisible()) << "collapsed: the handler hides it";
        EXPECT_LT(built("dxLayoutGroup1")->width(), 60) << size << "collapsed, the panel keeps to its button";
        EXPECT_FALSE(editor->GetFrameTicketDateFilter()->isVisible());
        expectWhole(size + "filter panel closed");
        // The same button opens the panel again, and everything the collapse hid has to come back.
        click("dxLayoutGroup1ExpandButton");
        EXPECT_TRUE(editor->dxLayoutGroup1->isExpanded());
        EXPECT_TRUE(editor->dxLayoutControlFrameEditorSplitterItem1->isVisible()) << "expanded: the handler shows it";
        EXPECT_TRUE(editor->GetFrameTicketDateFilter()->isVisible());

        closeEditor();
    }
}

// The tool bar's buttons show their glyphs, or where the program has none for them their
// captions whole: "Grid Layout", and Print's and Email's ("Ticket") beside their menus' arrows.
TEST_P(TicketEditorPage, TheToolBarsButtonsShowTheirGlyphsOrTheirCaptionsWhole)
{
    for (const bool glyphs : {true, false}) {
        const std::string shown = glyphs ? "with glyphs: " : "with captions: ";
        if (!glyphs) {
            // No editor is open at this point. Clearing both pointers makes the next one fall back
            // on captions and keeps TearDown from deleting the glyphs again.
            delete images;
            images = nullptr;
            MenuImages = nullptr;
        }
        openOn({1366, 720});
        for (const char *name : {"cxButtonQGridLayout", "cxButtonFilePrint", "cxButtonEmail"}) {
            auto *button = editor->findChild<QToolButton *>(QLatin1String(name));
            ASSERT_NE(button, nullptr) << name;
            EXPECT_TRUE(button->isVisible()) << shown << name;
            // Checks both directions: with glyphs the button must be icon-only, and without them
            // it must not be.
            EXPECT_EQ(button->toolButtonStyle() == Qt::ToolButtonIconOnly, glyphs) << shown << name;
        }
        // Only faults about these buttons' cut texts count here; other findings for the window are
        // left aside.
        const QStringList cut = WindowFitFaults(mainWindow.get(), QRect(0, 0, 1366, 768)).filter(QStringLiteral("cut: cxButton"));
        EXPECT_TRUE(cut.isEmpty()) << shown << cut.join('\n').toStdString();
        closeEditor();
    }
}

TEST_P(TicketEditorPage, TheCollapsedInspectorLeavesTheHeightToTheGrid)
{
    openOn({1293, 690});
    // Hidden first, so the trigger below shows the inspector whatever state the editor opened in.
    if (editor->ActionLayoutVisibleInspector->isChecked())
        editor->ActionLayoutVisibleInspector->trigger();
    editor->ActionLayoutVisibleInspector->trigger();
    QApplication::processEvents();
    QWidget *grid = editor->GetFrameQGrid()->cxGridFrameQGrid;
    // The fraction is cut off: a window 690 high gives 276.
    EXPECT_EQ(editor->GridGroupHeight(), int(mainWindow->height() * 0.4));
    EXPECT_GT(editor->cxDBVerticalGridFrameEditor->rowCount(), 0);

    click("dxLayoutControl1GroupInspectorExpandButton");
    EXPECT_FALSE(editor->dxLayoutControl1GroupInspector->isExpanded());
    // Collapsing has the same effect on the grid as hiding the inspector: no share is set and the
    // height limit is lifted.
    EXPECT_EQ(editor->GridGroupHeight(), 0);
    EXPECT_EQ(grid->maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_GT(grid->height(), mainWindow->height() / 2) << "the grid takes the height";
    expectWhole("inspector collapsed");

    click("dxLayoutControl1GroupInspectorExpandButton");
    EXPECT_TRUE(editor->dxLayoutControl1GroupInspector->isExpanded());
    EXPECT_EQ(editor->GridGroupHeight(), int(mainWindow->height() * 0.4));
    EXPECT_TRUE(editor->cxDBVerticalGridFrameEditor->isVisible());
}

INSTANTIATE_TEST_SUITE_P(SQLite, TicketEditorPage, testing::Values(TicketEngine::SQLite), ticketEngineName);

// The lists an apply reads beside the tickets, each from an index of the table: the years of
// the "Jump to year" menu and the weighed-by names of the grid's look-up.
class TicketEditorLookups : public EditorFixture {
protected:
    // Asks the engine's own catalogue, since each of them lists its indexes in a different place.
    bool hasIndex(const QString &name)
    {
        switch (GetParam()) {
        case TicketEngine::SQLite: return count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = :n", {name}) == 1;
        case TicketEngine::PostgreSQL: return count("SELECT COUNT(*) FROM pg_indexes WHERE indexname = :n", {name}) == 1;
        case TicketEngine::MariaDB:
            // This view has one row for each column of an index, so the name is counted once with
            // DISTINCT; the schema condition leaves out other databases on the server.
            return count("SELECT COUNT(DISTINCT index_name) FROM information_schema.statistics WHERE table_schema = DATABASE() "
                         "AND index_name = :n",
                         {name}) == 1;
        }
        return false;
    }
};

TEST_P(TicketEditorLookups, YearsAndWeighedByNamesComeOnceEachInOrder)
{
    // The deleted tickets are read the same way, so their table needs both indexes too.
    for (const char *table : {"shipment_ticket", "shipment_ticket_deleted"}) {
        EXPECT_TRUE(hasIndex(QStringLiteral("%1_by_date").arg(table))) << table;
        EXPECT_TRUE(hasIndex(QStringLiteral("%1_by_weighed_by").arg(table))) << table;
    }
    // 2019 and "bob" occur twice, 2020, 2021 and 2023 have no tickets, one name is null, and one
    // ticket lies a minute before a new year, where a shifted time would count it under another
    // year.
    const struct {
        int number;
        const char *date;
        QVariant weighedBy;
    } tickets[] = {
        {1, "2019-06-01 08:00:00", "bob"},  {2, "2019-07-01 08:00:00", "amy"},
        {3, "2022-02-02 08:00:00", "bob"},  {4, "2022-12-31 23:59:00", QVariant()},
        {5, "2024-03-05 10:00:00", "carl"},
    };
    for (const auto &ticket : tickets) {
        const int serial = addTicket(ticket.number, ticket.date);
        // Done before the editor opens, since both lists are read then.
        db()->execSQL("UPDATE shipment_ticket SET weighed_by = :w WHERE serial_number = :s", {ticket.weighedBy, serial});
    }
    openEditor();
    QStringList years;
    for (QAction *item : filter()->PopupMenuItemJumpToYear->actions())
        years << item->text();
    EXPECT_EQ(years, (QStringList{"2019", "2022", "2024"})) << "the years with tickets, a gap left out";

    QStringList names;
    Data::Query *weighedBy = editor->GetDMTickets()->QueryWeighedBy;
    ASSERT_TRUE(weighedBy->isActive());
    // The names are taken in the order the query returns them, so the comparison covers the
    // sorting, the repeated "bob" and the null left out.
    for (weighedBy->first(); !weighedBy->eof(); weighedBy->next())
        names << weighedBy->fieldByName("weighed_by")->asString();
    EXPECT_EQ(names, (QStringList{"amy", "bob", "carl"}));
}

// The state of a ticket shows by its name in the grid, its print and the inspector.
TEST_P(TicketEditorLookups, TheStatusShowsTheStateByName)
{
    const struct {
        int number;
        int state;
        const char *name;
    } states[] = {{1, -1, "Inbound"}, {2, -2, "Complete"}, {3, -4, "Scheduled"}};
    for (const auto &ticket : states)
        addTicket(ticket.number, "2024-03-05 10:00:00", "shipment_ticket", ticket.state);
    openEditor();
    if (!editor->ActionLayoutVisibleInspector->isChecked())
        editor->ActionLayoutVisibleInspector->trigger();
    Ui::GridColumn *status = view()->findColumnByFieldName("parent_serial_number");
    ASSERT_NE(status, nullptr);
    // "Scheduled" is the longest of the three names, so a column that holds it holds the others.
    EXPECT_GE(status->width, view()->table()->fontMetrics().horizontalAdvance("Scheduled")) << "fitted to the day's rows";
    for (const auto &ticket : states) {
        ASSERT_TRUE(list()->locate("ticket_number", ticket.number));
        // The record's place in the query and the row on screen can differ, so the row is searched
        // for below; displayText() goes by the row and recordText() by the record.
        const int record = list()->currentRow();
        int row = -1;
        for (int shown = 0; shown < list()->recordCount(); ++shown)
            if (view()->recordIndexOf(shown) == record)
                row = shown;
        EXPECT_EQ(view()->displayText(row, status), ticket.name) << ticket.state;
        EXPECT_EQ(view()->recordText(record, status), ticket.name) << "printed and exported as shown";
        Ui::VerticalGrid *inspector = editor->cxDBVerticalGridFrameEditor;
        QModelIndex value;
        // Rows can lie below other rows, so the search goes down through each of them. Column 0
        // holds the caption and column 1 the value.
        const std::function<void(const QModelIndex &)> find = [&](const QModelIndex &parent) {
            for (int i = 0; i < inspector->model()->rowCount(parent); ++i) {
                const QModelIndex caption = inspector->model()->index(i, 0, parent);
                if (caption.data().toString() == status->shownCaption())
                    value = inspector->model()->index(i, 1, parent);
                find(caption);
            }
        };
        find({});
        // An index that was never set means that no inspector row carries the column's caption.
        ASSERT_TRUE(value.isValid());
        EXPECT_EQ(value.data().toString(), ticket.name) << "the inspector";
    }
}

// The inspector shows each figure with the label of its measure: an lb ticket's quantity
// (net_3, in tons) beside "ton", the unit's second label, not beside the unit's key "lb".
TEST_P(TicketEditorLookups, TheQuantityShowsWithItsMeasuresLabel)
{
    db()->execSQL("UPDATE vndrel30_measurement_unit SET description = 'Pounds', unit_label_1 = 'lb', unit_label_2 = 'ton', "
                  "conversion_factor_2 = 0.0005 WHERE unit_id = 'lb'");
    // An UPDATE that matches no row succeeds silently, so the unit's presence is checked on its
    // own.
    ASSERT_EQ(count("SELECT COUNT(*) FROM vndrel30_measurement_unit WHERE unit_id = 'lb'"), 1);
    // The changed unit is loaded first and then copied into the lookups, both before the editor
    // opens.
    DMLookupTables->LoadMeasurementUnits();
    DMLookupTables->CopyUnitLookups();
    const int serial = addTicket(7, "2024-03-05 10:00:00");
    // The net is 36000 - 14000 = 22000 lb, and 22000 * 0.0005 makes 11 tons.
    db()->execSQL("UPDATE shipment_ticket SET gross = 36000, tare = 14000, ticket_unit = 'lb', conversion_factor_1 = 1, "
                  "conversion_factor_2 = 0.0005 WHERE serial_number = :s",
                  {serial});
    openEditor();
    if (!editor->ActionLayoutVisibleInspector->isChecked())
        editor->ActionLayoutVisibleInspector->trigger();
    ASSERT_TRUE(list()->locate("ticket_number", 7));
    // Taken from the field as it formats itself, so the test does not depend on how many decimals
    // are shown.
    const QString quantity = list()->fieldByName("net_3")->displayText();
    // An empty quantity would leave just a label to search for, and the check below would mean
    // nothing.
    ASSERT_FALSE(quantity.isEmpty());
    Ui::VerticalGrid *inspector = editor->cxDBVerticalGridFrameEditor;
    QStringList shown;
    // Collects the values at every depth, because the quantity's row may lie under another.
    const std::function<void(const QModelIndex &)> collect = [&](const QModelIndex &parent) {
        for (int i = 0; i < inspector->model()->rowCount(parent); ++i) {
            shown << inspector->model()->index(i, 1, parent).data().toString();
            collect(inspector->model()->index(i, 0, parent));
        }
    };
    collect({});
    EXPECT_TRUE(shown.contains(quantity + "  ton")) << shown.join(" | ").toStdString();
    EXPECT_FALSE(shown.contains(quantity + "  lb")) << "the quantity is no pounds";
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketEditorLookups,
                         testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

// The export name from the day texts as the test locale writes them.
TEST(TicketEditorExportName, IsTheDescriptionAndTheDaysWithUnderscores)
{
    // Holds the default locale of the moment. The default belongs to the whole program, so it is
    // put back at the end; a failed EXPECT does not leave the test early, so that line is still
    // reached.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString first = QLocale().toString(QDate(2024, 3, 1), QLocale::ShortFormat);
    const QString last = QLocale().toString(QDate(2024, 3, 31), QLocale::ShortFormat);
    // The US short form of the first day is 3/1/24, and its slashes become underscores just as the
    // spaces do.
    EXPECT_EQ(TFrameEditorTicket::ExportFileName("Bulk Tickets", first, last), "Bulk_Tickets_3_1_24_to_3_31_24");
    // Missing days leave their places empty, so two underscores meet before "to" and one ends the
    // name.
    EXPECT_EQ(TFrameEditorTicket::ExportFileName("Bulk Tickets", QString(), QString()), "Bulk_Tickets__to_");
    // Hyphens are replaced as well, in the description and in the days.
    EXPECT_EQ(TFrameEditorTicket::ExportFileName("Yard-B Bulk", "2024-03-01", "2024-03-31"), "Yard_B_Bulk_2024_03_01_to_2024_03_31");
    QLocale::setDefault(previous);
}

} // namespace
