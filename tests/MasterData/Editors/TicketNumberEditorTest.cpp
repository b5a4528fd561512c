/*
 * Drives the Ticket Tables tile through its boxes, buttons and actions, then checks the result in
 * the widgets, in the dataset behind them and in the database. The base fixture opens the tile in
 * an active window and reaches the register's query and fields through the tile now open, so a
 * test calls open() before using them and again after leaveTile(). What the operator was told is
 * judged by the messages the answerer has collected since a remembered count. Two derived fixtures
 * reuse this: one restarts with a lock wait set and holds register rows from a second session, the
 * other writes an extra trigger script before any table is made.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUuid>

#include "EditorFixture.h"
#include "Database/DMRowsBeside.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Helper/Services/DMSkinController.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/System/OnlineHelp.h"
#include "Helper/Ui/SkinHelpers.h"
#include "MasterData/TicketEditors/FrameEditorTicketNumber.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Core/SkinController.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "support/Operator/FileDialogAnswer.h"
#include "support/Operator/ProgressBeside.h"
#include "support/Operator/WindowAnswers.h"
#include "support/SecondSession.h"
#include "support/WaitFor.h"

namespace {

using B = Ui::DBNavigator::Button;

// The endings of the tables made for one ticket table; the empty first one is the table itself, so
// gravel_2025 gives gravel_2025, gravel_2025_deleted and so on. The longest ending has 23
// characters, which on a name of 40 makes 63, just what PostgreSQL keeps of a name.
const QStringList familySuffixes{"",           "_deleted",   "_item",      "_image_driver_signature", "_payment", "_attachment",
                                 "_container", "_deleted_attachment", "_deleted_container"};

// Keys as a keyboard of any language sends them, one character each.
void typeCharacters(QWidget *widget, const QString &text)
{
    // The events carry the text and no key code, and go straight to the widget whether or not it
    // has the focus. sendEvent returns after the widget has handled the event, so the box can be
    // read as soon as the loop ends.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// The Ticket Tables tile opened in a shown, active window, as the main window opens it.
class TicketNumberEditorTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Returning from the base SetUp does not end this one, so an engine that is not ready has
        // to be asked for again here.
        if (!ready)
            return;
        // The check is a function pointer shared by the whole program. It is set to grant the
        // right before a tile opens, so the designer's controls do not depend on who runs the
        // tests.
        TFrameEditor::DesignerRightsCheck() = [] { return true; };
    }
    void TearDown() override
    {
        // A test that stopped half-way still has its tile open; it is left while the fixture's
        // module and window exist, before the base TearDown.
        if (tile.page)
            leaveTile(tile);
        // Runs even when SetUp returned early. savedCheck was read as the fixture was constructed,
        // before anything was replaced, so it holds the right pointer either way.
        TFrameEditor::DesignerRightsCheck() = savedCheck;
        EditorFixture::TearDown();
        FreeTicketNumberEventAlerter();
    }

    TFrameEditorTicketNumber *open()
    {
        // The tile is kept in the member, not in a local, because TearDown and the shorthands
        // below work on it. Null comes back when the page is not the expected editor, and callers
        // assert on that before going further.
        tile = openTile(QStringLiteral("TFrameEditorTicketNumber"));
        auto *editor = qobject_cast<TFrameEditorTicketNumber *>(tile.page);
        if (!editor)
            return nullptr;
        editor->resize(host->size());
        host->show();
        host->activateWindow();
        // A widget gets the keyboard focus only in an active window; without this wait the tests
        // that follow the focus from box to box would fail by chance.
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.get()));
        QCoreApplication::processEvents();
        return editor;
    }
    // The cast is unchecked: it holds only while the open tile is the one open() asked for. After
    // leaveTile() the module must not be reached through here until open() has run again.
    TDMTicketNumber *registerModule() const { return static_cast<TDMTicketNumber *>(tile.context.dataModule); }
    Data::Query *rows() const { return registerModule()->QueryTicketNumber; }
    Data::Field *field(const char *name) const { return rows()->fieldByName(QString::fromLatin1(name)); }
    bool sqlite() const { return GetParam() == TestEngine::SQLite; }

    // Lets the layout rebuild and the focus settle, as the event loop does between two keys.
    static void settle() { QTest::qWait(30); }

    // A new table stored through the editor, as the operator makes one.
    void addTable(TFrameEditorTicketNumber *editor, const QString &name)
    {
        // Insert, name and Save go through the controls, so the naming rule and the creation of
        // the tables are exercised too. The ASSERT at the end leaves this helper only; a caller
        // that must not go on after a failure wraps the call in ASSERT_NO_FATAL_FAILURE. The
        // messages shown are printed because they tell why a save was refused.
        click(editor, B::Insert);
        type(editor->cxDBMaskEditTableName, name);
        editor->ActionFileSave->trigger();
        ASSERT_EQ(rows()->state(), Data::DatasetState::Browse) << answerer->texts().join('|').toStdString();
    }

    // An (empty) layout file of that name in the test's own formats folder.
    QString formatFile(const QString &name)
    {
        const QString file = formats.filePath(name);
        // Opening for writing creates the file, and the temporary QFile closes it at the end of
        // the statement, so the path returned names an existing file.
        QFile(file).open(QIODevice::WriteOnly);
        return file;
    }

    OpenTile tile;
    // Made anew for each test and removed with its contents when the fixture is destroyed.
    QTemporaryDir formats;
    bool (*savedCheck)() = TFrameEditor::DesignerRightsCheck();
};

// The preview shows label, prefix, separator and number, and below a blank line the same with the
// number first. With A, - and 1001 that is "Ticket A-1001" and "Ticket 1001-A".
TEST_P(TicketNumberEditorTest, ThePreviewFollowsTheTypedTextsBeforeTheyArePosted)
{
    REQUIRE_READY();
    TFrameEditorTicketNumber *editor = open();
    ASSERT_NE(editor, nullptr);
    struct Case {
        const char *label, *prefix, *separator, *number, *expected;
    };
    // With prefix and separator both empty the two forms would be alike, and one line is expected.
    // A separator alone is enough for two: "Ticket -1001" and "Ticket 1001-". The last case has
    // markup and an ampersand in its texts, which must come out as typed.
    const Case cases[] = {
        {"Ticket", "A", "-", "1001", "Ticket A-1001\n\nTicket 1001-A"},
        {"Ticket", "", "", "1001", "Ticket 1001"},
        {"", "", "", "1001", "1001"},
        {"Ticket", "", "-", "1001", "Ticket -1001\n\nTicket 1001-"},
        {"<b>No</b>", "&", "", "7", "<b>No</b> &7\n\n<b>No</b> 7&"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        // Typed as a user types; the box being typed into has handed nothing to the row yet.
        for (auto [box, text] : {std::pair{editor->cxDBTextEditLabel, c.label}, {editor->cxDBTextEditPrefix, c.prefix},
                                 {editor->cxDBTextEditSeperator, c.separator}, {editor->cxDBTextEditNextTicketNumber, c.number}}) {
            // The number box comes last in the list and so keeps the focus while the preview is
            // checked; the boxes before it have each lost the focus to the next.
            box->setFocus();
            box->selectAll();
            // Emptying the box is a step of its own because typing an empty text sends no keys:
            // without it the second case would still show the prefix A of the first.
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, QLatin1String(text));
        }
        EXPECT_EQ(editor->cxLabelPreview->text(), QLatin1String(c.expected));
        // As rich text the label "<b>No</b>" would lose its tags and the comparison of text()
        // above would not notice it, so the format is checked as well.
        EXPECT_EQ(editor->cxLabelPreview->textFormat(), Qt::PlainText);
    }
    // The cases before ended with 1001, which went to the row when the label box took the focus
    // for the next case. The 7 stays in the box that still has the focus, so the field must not
    // have it yet.
    EXPECT_EQ(field("next_ticket_number")->asString(), "1001") << "the 7 is still being typed";
    click(editor, B::Cancel);
}

// A refused character is dropped and the typing goes on, so what is kept can be shorter than what
// was typed but is never rejected as a whole.
TEST_P(TicketNumberEditorTest, TheTableNameBoxTakesOnlyWhatTheNamingRuleAllows)
{
    REQUIRE_READY();
    TFrameEditorTicketNumber *editor = open();
    ASSERT_NE(editor, nullptr);
    click(editor, B::Insert);
    struct Case {
        QString typed, kept;
    };
    // A digit or an underscore is refused as the first character but taken later, as in
    // shipment_ticket2. In "1gravel" the 1 is dropped, so g becomes the first character and is
    // allowed. Hyphens and accented letters are dropped wherever they stand, and the 41st
    // character finds the box full at 40.
    const Case cases[] = {
        {"1gravel", "gravel"},
        {"_gravel", "gravel"},
        {"gravel-2025", "gravel2025"},
        {QString(41, u'g'), QString(40, u'g')},
        {QStringLiteral("gr\u00e4vel"), "grvel"},
        {QStringLiteral("\u00e9t\u00e9"), "t"},
        {"shipment_ticket2", "shipment_ticket2"},
    };
    QLineEdit *box = editor->cxDBMaskEditTableName;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        box->setFocus();
        box->clear();
        typeCharacters(box, c.typed);
        EXPECT_EQ(box->text(), c.kept);
    }
    // The last name typed was a valid one, so only the cancel keeps it from being stored. The
    // count of one is the row the register holds from the start.
    click(editor, B::Cancel);
    EXPECT_EQ(rows()->state(), Data::DatasetState::Browse);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_number"), 1) << answerer->texts().join('|').toStdString();
}

// Two rules are followed side by side: the caption of the number box depends on whether the row is
// new, while the hint depends on that and on the focus standing in the name box.
TEST_P(TicketNumberEditorTest, InsertingShowsTheHintAndTheStartingNumberAndPostingCreatesTheTable)
{
    REQUIRE_READY();
    TFrameEditorTicketNumber *editor = open();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->dxLayoutGroupTableNameHints->isVisible());
    EXPECT_EQ(editor->dxLayoutControl1Item2->caption(), "Next ticket number:");
    // The database's own state decides the box here: a stored row's table exists already, and the
    // test expects its name to be open to change on SQLite and shut on the other engine.
    EXPECT_EQ(editor->cxDBMaskEditTableName->isEnabled(), sqlite()) << "a stored name changes on SQLite only";

    click(editor, B::Insert);
    // The layout is rebuilt from the event loop, so visibility and captions are read after a short
    // wait and not straight after the click.
    settle();
    EXPECT_TRUE(editor->dxLayoutGroupTableNameHints->isVisible());
    EXPECT_EQ(editor->dxLayoutControl1Item2->caption(), "Starting ticket number:");
    EXPECT_FALSE(editor->dxLayoutItemNextTicketNumber->isEnabled());
    EXPECT_FALSE(editor->cxButtonNextTicketNumber->isEnabled());
    EXPECT_TRUE(editor->cxDBMaskEditTableName->isEnabled());

    // Into the box and out again: the hint follows the focus, the caption the state.
    editor->cxDBMaskEditTableName->setFocus();
    // Rebuilding the layout moves the boxes about, which can take the focus from the one being
    // typed into; the operator would then type the name into nothing.
    settle();
    EXPECT_TRUE(editor->cxDBMaskEditTableName->hasFocus()) << "rebuilding the layout keeps the focus";
    EXPECT_TRUE(editor->dxLayoutGroupTableNameHints->isVisible());
    QTest::keyClicks(editor->cxDBMaskEditTableName, QStringLiteral("gravel_2025"));
    // Leaving the name box hides the hint though the row is still new, and the caption must stay
    // at the starting number, which shows that the two do not hang on one condition.
    editor->cxDBTextEditDescription->setFocus();
    settle();
    EXPECT_FALSE(editor->dxLayoutGroupTableNameHints->isVisible());
    EXPECT_EQ(editor->dxLayoutControl1Item2->caption(), "Starting ticket number:");
    editor->cxDBMaskEditTableName->setFocus();
    settle();
    EXPECT_TRUE(editor->dxLayoutGroupTableNameHints->isVisible()) << "entering again while inserting";

    editor->ActionFileSave->trigger();
    settle();
    // Save has run to its end when trigger() returns, and Browse means the row was posted; the
    // tables are looked for only after that.
    ASSERT_EQ(rows()->state(), Data::DatasetState::Browse) << answerer->texts().join('|').toStdString();
    EXPECT_FALSE(editor->dxLayoutGroupTableNameHints->isVisible());
    EXPECT_EQ(editor->dxLayoutControl1Item2->caption(), "Next ticket number:");
    EXPECT_TRUE(editor->dxLayoutItemNextTicketNumber->isEnabled());
    EXPECT_EQ(editor->cxDBMaskEditTableName->isEnabled(), sqlite());
    for (const QString &suffix : familySuffixes)
        EXPECT_TRUE(module->TableExists("gravel_2025" + suffix)) << suffix.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_number WHERE table_name = 'gravel_2025'"), 1);
    // The lookup list is checked with the tile gone, so the new name must have reached the part of
    // the program that outlives the editor.
    leaveTile(tile);
    EXPECT_TRUE(DMLookupTables->TicketTableNames.contains("gravel_2025"));

    // Entering the box of a stored row shows no hint.
    editor = open();
    // The page behind the earlier pointer went with its tile; the variable has to take the new
    // editor before any box is used.
    ASSERT_NE(editor, nullptr);
    editor->cxDBMaskEditTableName->setFocus();
    settle();
    EXPECT_FALSE(editor->dxLayoutGroupTableNameHints->isVisible());
}

// The boxes of the General tab start in one column after the widest caption, whole, while a
// row is shown and while a new one is entered (whose number caption is the longer one).
TEST_P(TicketNumberEditorTest, TheBoxesStandInOneColumn)
{
    REQUIRE_READY();
    TFrameEditorTicketNumber *editor = open();
    ASSERT_NE(editor, nullptr);
    // The state is put before each message to tell the two runs apart. The ASSERT inside leaves
    // the lambda only, so the second state is still checked when a box is hidden in the first.
    const auto checkColumn = [editor](const char *state) {
        QList<QWidget *> boxes = {editor->cxDBMaskEditTableName, editor->cxDBTextEditDescription, editor->cxDBTextEditLabel,
                                  editor->cxDBTextEditPrefix, editor->cxDBTextEditSeperator, editor->cxDBTextEditNextTicketNumber};
        // Positions are mapped to the editor because boxes may sit in different parent widgets,
        // where equal x values would not mean one column. The first box sets the edge that the
        // others are held to.
        const int left = boxes.first()->mapTo(editor, QPoint(0, 0)).x();
        for (QWidget *box : boxes) {
            ASSERT_TRUE(box->isVisible()) << state << box->objectName().toStdString();
            EXPECT_EQ(box->mapTo(editor, QPoint(0, 0)).x(), left) << state << box->objectName().toStdString();
            EXPECT_GE(box->width(), box->minimumWidth()) << state << box->objectName().toStdString();
            // The right edge is mapped the same way: a box can keep its minimum width and still
            // run out of the editor.
            EXPECT_LE(box->mapTo(editor, QPoint(box->width(), 0)).x(), editor->width()) << state << box->objectName().toStdString();
        }
        for (QLabel *caption : editor->findChildren<QLabel *>())
            if (caption->isVisible() && caption->text().endsWith(':')) {
                // A caption narrower than its size hint is painted cut off. Only labels ending in
                // a colon are taken, which are the captions of boxes.
                EXPECT_LE(caption->sizeHint().width(), caption->width()) << state << caption->text().toStdString() << " is cut";
            }
    };
    checkColumn("browsing ");
    click(editor, B::Insert);
    settle();
    checkColumn("inserting ");
    click(editor, B::Cancel);
}

TEST_P(TicketNumberEditorTest, RecalculateTakesOneMoreThanTheHighestTicketNumber)
{
    REQUIRE_READY();
    TFrameEditorTicketNumber *editor = open();
    ASSERT_NE(editor, nullptr);
    addTable(editor, QStringLiteral("gravel_2025"));
    // The highest number is neither the last nor the count: taking the last row would give 13 and
    // counting rows 4, so only the maximum leads to 42.
    for (int number : {7, 41, 12})
        module->GetConnection()->execSQL(QStringLiteral("INSERT INTO gravel_2025 (ml_uuid, ticket_number, gross, tare) VALUES (:u, :n, 30000, 10000)"),
                                         {QUuid::createUuid().toString(QUuid::WithoutBraces), number});
    // Makes sure the numbers given were stored as they are and not replaced on insert; otherwise
    // the 42 below would prove nothing.
    ASSERT_EQ(count("SELECT MAX(ticket_number) FROM gravel_2025"), 41);
    // The rows went in past the editor, by SQL, so the register is set on the table whose numbers
    // are to be read.
    registerModule()->LocateTable(QStringLiteral("gravel_2025"));
    ASSERT_EQ(editor->cxButtonNextTicketNumber->text(), "Recalculate");
    editor->cxButtonNextTicketNumber->click();
    // The button changes the row without posting it: the operator can still look at the 42 and
    // cancel, as the test does.
    EXPECT_EQ(rows()->state(), Data::DatasetState::Edit);
    EXPECT_EQ(field("next_ticket_number")->asInteger(), 42);
    EXPECT_EQ(editor->cxDBTextEditNextTicketNumber->text(), "42");
    click(editor, B::Cancel);
}

TEST_P(TicketNumberEditorTest, ChoosingTheFormatFileSplitsItIntoFolderAndNameAndLeavesTheRowInEdit)
{
    REQUIRE_READY();
    const QString file = formatFile("Invoice.fr3");
    TFrameEditorTicketNumber *editor = open();
    ASSERT_NE(editor, nullptr);
    const QString pathBefore = field("invoice_path")->asString();
    const QString nameBefore = field("invoice_file_name")->asString();

    {
        // An answer made without a file cancels the dialog. The block ends its life before the
        // next answer is made, and the count of dialogs shown proves that the action did ask.
        FileDialogAnswer cancel;
        editor->Action2->trigger();
        ASSERT_EQ(cancel.shown.size(), 1);
    }
    // A cancelled choice must not even open the row for editing, or leaving the tile would ask
    // about saving a change nobody made.
    EXPECT_EQ(rows()->state(), Data::DatasetState::Browse);
    EXPECT_EQ(field("invoice_path")->asString(), pathBefore);
    EXPECT_EQ(field("invoice_file_name")->asString(), nameBefore);

    {
        FileDialogAnswer choose(file);
        editor->Action2->trigger();
        ASSERT_EQ(choose.shown.size(), 1);
    }
    EXPECT_EQ(rows()->state(), Data::DatasetState::Edit) << "chosen, not posted";
    EXPECT_EQ(field("invoice_path")->asString(), formats.path());
    EXPECT_EQ(field("invoice_file_name")->asString(), "Invoice.fr3");
    EXPECT_EQ(editor->cxDBButtonEditInvoiceFileName->text(), "Invoice.fr3");
    EXPECT_EQ(GetDMSystem()->OpenDialog1->filter(), "FastReport files (*.fr3)|*.fr3|All files (*)|*");
    editor->ActionFileSave->trigger();
    // Folder and name are looked for in one stored row, since the report is found by both
    // together.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_ticket_number WHERE invoice_file_name = 'Invoice.fr3' AND invoice_path = '%1'")
                        .arg(formats.path())),
              1);

    // The next choice starts in the row's folder; a folder that is gone gives the report folder.
    const QString reports = QDir(TDMFolderUtils().GetDataFolder()).filePath("Report");
    // The report folder has to exist before it is compared: QDir::canonicalPath() gives an empty
    // string for a missing folder, and two empty strings would count as equal.
    QDir().mkpath(reports);
    for (const auto &[folder, shown] : {std::pair{formats.path(), formats.path()}, {QStringLiteral("/nonexistent/formats"), reports}}) {
        // The folder is set in an open row and cancelled at the end of the pass, so the second
        // pass starts from the stored value and the row is back in Browse.
        rows()->edit();
        field("invoice_path")->setAsString(folder);
        FileDialogAnswer cancel;
        editor->Action2->trigger();
        ASSERT_EQ(cancel.shown.size(), 1);
        // Canonical paths are compared because a temporary folder may be reached through a
        // symbolic link, and the dialog may spell the same folder in another way.
        EXPECT_EQ(QDir(cancel.shown.first().folder).canonicalPath().toStdString(), QDir(shown).canonicalPath().toStdString()) << folder.toStdString();
        rows()->cancel();
    }
}

TEST_P(TicketNumberEditorTest, TheFileBoxAndTheGridCellKeepOnlyTheNameOfAFullPath)
{
    REQUIRE_READY();
    const QString file = formatFile("Invoice.fr3");
    TFrameEditorTicketNumber *editor = open();
    ASSERT_NE(editor, nullptr);
    auto *box = qobject_cast<Ui::ButtonEdit *>(editor->cxDBButtonEditInvoiceFileName);
    ASSERT_NE(box, nullptr);
    {
        FileDialogAnswer choose(file);
        // Button 0 of the box opens the file dialog and button 1, used further down, empties the
        // box.
        box->clickButton(0);
        ASSERT_EQ(choose.shown.size(), 1);
        EXPECT_EQ(choose.shown.first().title, "Select File");
    }
    EXPECT_EQ(box->text(), "Invoice.fr3");
    EXPECT_EQ(field("invoice_file_name")->asString(), "Invoice.fr3");
    EXPECT_EQ(field("invoice_path")->asString(), formats.path());

    // Another field's change leaves what the box shows alone.
    box->setText(QStringLiteral("being typed"));
    field("description")->setAsString(QStringLiteral("Gravel"));
    EXPECT_EQ(box->text(), "being typed");
    box->setText(field("invoice_file_name")->asString());

    // The box cleared while the grid's cell of the name is being edited: the cell follows, and
    // closing it does not bring the name back.
    Ui::GridTableView *view = editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1;
    Ui::GridColumn *column = view->findColumnByFieldName("invoice_file_name");
    ASSERT_NE(column, nullptr);
    QTableView *table = view->table();
    // The view's column list and the table's model are taken to have the same order, so the
    // position in one serves as the index in the other. Without a current row the table reports
    // -1, and the first row is taken.
    const QModelIndex cell = table->model()->index(std::max(table->currentIndex().row(), 0), int(view->columns().indexOf(column)));
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    table->setFocus();
    table->setCurrentIndex(cell);
    table->edit(cell);
    settle();
    // The grid owns the cell's editor and may delete it when it closes; the QPointer turns null
    // then, where a plain pointer would dangle.
    QPointer<QLineEdit> cellEditor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(cellEditor, nullptr);
    ASSERT_EQ(cellEditor->text(), "Invoice.fr3");
    // The row is emptied while the cell's editor still holds "Invoice.fr3". Unless the editor
    // takes over the change, closing it hands the old name back to the field.
    box->clickButton(1);
    EXPECT_TRUE(field("invoice_file_name")->asString().isEmpty());
    ASSERT_TRUE(cellEditor);
    EXPECT_EQ(cellEditor->text(), "");
    // Tab closes the cell and commits what its editor holds, which is the moment the old name
    // could return.
    QTest::keyClick(cellEditor, Qt::Key_Tab);
    settle();
    EXPECT_TRUE(field("invoice_file_name")->asString().isEmpty()) << field("invoice_file_name")->asString().toStdString();
    EXPECT_EQ(view->displayText(view->rowOfRecord(rows()->currentRow()), column), "");
    click(editor, B::Cancel);
}

TEST_P(TicketNumberEditorTest, TheGridAndInspectorAreTheRegistersOwn)
{
    REQUIRE_READY();
    TFrameEditorTicketNumber *editor = open();
    ASSERT_NE(editor, nullptr);
    Ui::GridTableView *view = editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1;
    ASSERT_NE(view->findColumnByFieldName("invoice_file_name"), nullptr);
    TDMFolderUtils *folders = registerModule()->GetFolderUtils();
    // The same object is expected, not merely an equal one: the grid's cells share the edit
    // settings of the module behind this tile.
    EXPECT_EQ(view->findColumnByFieldName("invoice_file_name")->repositoryItem, folders->cxEditRepositoryFolderUtilsFileName);
    EXPECT_EQ(view->findColumnByFieldName("invoice_path")->repositoryItem, folders->cxEditRepositoryFolderUtilsFolderName);
    EXPECT_TRUE(view->options.groupByBox);
    EXPECT_EQ(editor->cxDBVerticalGridFrameEditor->dataSource(), registerModule()->DataSourceTicketNumber);
}

TEST_P(TicketNumberEditorTest, TheHintTakesTheSkinsLinkColourAfterASkinChange)
{
    REQUIRE_READY();
    TFrameEditorTicketNumber *editor = open();
    ASSERT_NE(editor, nullptr);
    const QString hint = TFrameEditorTicketNumber::StrTableNameHint;
    // Before any skin is in force the hint has plain blue, 0000ff, which is also the fallback
    // passed to GetSkinColor below.
    EXPECT_EQ(editor->dxLayoutLabeledItem1Label->markup(), "[COLOR=#0000ff]" + hint + "[/COLOR]");
    EXPECT_TRUE(editor->dxLayoutGroupTableNameHintsLink->markup().contains(
        OnlineHelpAddress() + "data_sources_tables_descriptions_ticket_tables_table.htm"));

    Ui::SkinController skins;
    // Skin settings outlast the local controller, so the native style is remembered here and put
    // back before the outcome is checked.
    const bool native = skins.nativeStyle();
    skins.setSkinName("Blueprint");
    skins.setNativeStyle(false);
    skins.setUseSkins(true);
    const QString link = ColorToHex(GetSkinColor("Editors", "HyperLinkTextColor", Qt::blue)).toLower();
    // A condition for the rest: if this skin's link colour were the same blue, a label that
    // ignored the message would pass.
    ASSERT_NE(link, "0000ff");
    // Switching the skin alone changes nothing in the label; the new colour is fetched when the
    // message arrives.
    EXPECT_EQ(editor->dxLayoutLabeledItem1Label->markup(), "[COLOR=#0000ff]" + hint + "[/COLOR]") << "until it is told";
    Sys::PostMessage(editor, SkinMessages::WM_SKIN_CHANGED);
    // The message is queued, so the label is waited for. The result is kept in a variable and
    // checked after the skin is switched off, so a failure here cannot leave the skin on for the
    // tests that follow.
    const bool recoloured = WaitFor([&] { return editor->dxLayoutLabeledItem1Label->markup().contains(link); });
    skins.setUseSkins(false);
    skins.setNativeStyle(native);
    EXPECT_TRUE(recoloured);
    // The skin is off again but no second message was sent, so the label keeps the skin's colour.
    EXPECT_EQ(editor->dxLayoutLabeledItem1Label->markup(), QStringLiteral("[COLOR=#%1]%2[/COLOR]").arg(link, hint));
}

TEST_P(TicketNumberEditorTest, TheDesignerIsOpenToAdministratorsOnly)
{
    REQUIRE_READY();
    for (bool administrator : {false, true}) {
        SCOPED_TRACE(administrator);
        // The check must be in place before open(), which builds the editor and its enabled
        // states. The unary plus turns both lambdas into plain function pointers; without it the
        // two branches have different types that are unrelated to each other.
        TFrameEditor::DesignerRightsCheck() = administrator ? +[] { return true; } : +[] { return false; };
        TFrameEditorTicketNumber *editor = open();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->ActionReportDesigner->isEnabled(), administrator);
        EXPECT_EQ(editor->cxButtonInvoiceDesigner->isEnabled(), administrator);
        leaveTile(tile);
    }
}

// The Invoice Format tab, chosen as the user does, holds the file box and the designer's button.
TEST_P(TicketNumberEditorTest, TheInvoiceFormatTabHoldsTheFileAndTheDesigner)
{
    REQUIRE_READY();
    TFrameEditorTicketNumber *editor = open();
    ASSERT_NE(editor, nullptr);
    QTabWidget *tabs = nullptr; // the one the last rebuild placed
    // A rebuild of the layout can leave earlier tab widgets of the same name among the children,
    // so the visible one is picked and not the first.
    for (QTabWidget *shown : editor->findChildren<QTabWidget *>(QStringLiteral("dxLayoutControl1GroupEditControls")))
        if (shown->isVisible())
            tabs = shown;
    ASSERT_NE(tabs, nullptr);
    int page = -1;
    // The page is looked up by its caption, so the test does not depend on the order of the tabs;
    // -1 stays when no caption matches and stops the test below.
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QLatin1String("Invoice Format"))
            page = i;
    ASSERT_GE(page, 0);
    // The click lands on the tab itself instead of setting the index in code, so the tab must be
    // there to be reached by the mouse.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(page).center());
    settle();
    EXPECT_TRUE(editor->cxDBButtonEditInvoiceFileName->isVisible());
    EXPECT_TRUE(editor->cxButtonInvoiceDesigner->isVisible()) << "shown, shut to users who are not administrators";
    const QString file = formatFile("Invoice.fr3");
    {
        FileDialogAnswer choose(file);
        qobject_cast<Ui::ButtonEdit *>(editor->cxDBButtonEditInvoiceFileName)->clickButton(0);
        ASSERT_EQ(choose.shown.size(), 1);
    }
    EXPECT_EQ(editor->cxDBButtonEditInvoiceFileName->text(), "Invoice.fr3");
}

TEST_P(TicketNumberEditorTest, LeavingWithAnUnsavedChangeAsksFirst)
{
    REQUIRE_READY();
    // No comes first on purpose of order: it must leave the description unstored, so the second
    // round finds the row unchanged and typing the same text is a change again. After a Yes the
    // row would already hold "Shipments" and the count could not be 0.
    for (Ui::MsgDlgBtn answer : {Ui::mbNo, Ui::mbYes}) {
        TFrameEditorTicketNumber *editor = open();
        ASSERT_NE(editor, nullptr);
        registerModule()->LocateTable(QStringLiteral("shipment_ticket"));
        type(editor->cxDBTextEditDescription, QStringLiteral("Shipments"));
        ASSERT_EQ(rows()->state(), Data::DatasetState::Edit);
        // The answer has to be set before the tile is left, since the question is asked and
        // answered inside leaveTile().
        answerer->setButton(answer);
        const qsizetype before = answerer->texts().size();
        leaveTile(tile);
        // Exactly one more message is required, so the question is neither skipped nor put twice.
        ASSERT_EQ(answerer->texts().size(), before + 1);
        EXPECT_EQ(answerer->texts().last(), "Save changes?");
        EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_number WHERE description = 'Shipments'"), answer == Ui::mbYes ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketNumberEditorTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

// A ticket table's description typed while another computer holds its register row past the
// site's lock wait (on SQLite the whole file): the window answers while the save waits, the
// operator is told once in the words every record editor uses, the row open again with what was
// typed and nothing of it pending; once the other computer lets go the next Save stores it.
class TicketTableHeldPastTheWait : public TicketNumberEditorTest {
protected:
    void SetUp() override
    {
        TicketNumberEditorTest::SetUp();
        // The base SetUp returns early by itself when the engine is not ready, and control still
        // comes back here; there are no settings to edit then.
        if (!ready)
            return;
        // Appended, so the options already in the connection settings stay in force; the restart
        // after it makes the program connect with the new ones.
        editDataSource([&](TFDConnectionSettings &settings) { settings.ODBCAdvanced += SiteLockWait(GetParam()); });
        restart();
    }
    // Asks the database and not the dataset, whose row shows the typed text whether or not it was
    // stored.
    int storedShipments() { return count("SELECT COUNT(*) FROM vndrel30_ticket_number WHERE description = 'Shipments'"); }
};

TEST_P(TicketTableHeldPastTheWait, IsToldOnceKeepsTheTypedDescriptionAndTheNextSaveStoresIt)
{
    REQUIRE_READY();
    TFrameEditorTicketNumber *editor = open();
    ASSERT_NE(editor, nullptr);
    registerModule()->LocateTable(QStringLiteral("shipment_ticket"));
    type(editor->cxDBTextEditDescription, QStringLiteral("Shipments"));
    ASSERT_EQ(rows()->state(), Data::DatasetState::Edit);
    HeldByOtherComputer other(*module->GetConnection());
    // The hold is taken after the row is open for editing, so the typing itself goes through and
    // it is the save that meets the held row.
    other.hold(QStringLiteral("SELECT table_name FROM vndrel30_ticket_number WHERE table_name = 'shipment_ticket'"));
    const qsizetype before = answerer->texts().size();
    {
        // The window answers while the save waits, and the operator may press Cancel meanwhile.
        WindowAnswers watch;
        ASSERT_TRUE(watch.listening()) << watch.error().toStdString();
        WindowAnswers::longestStallMs();
        editor->ActionFileSave->trigger();
        // The limit is well above the wait for the lock, and qWaitFor keeps the event loop
        // running, which the save needs to come back and tell its outcome.
        ASSERT_TRUE(QTest::qWaitFor([&] { return answerer->texts().size() > before; }, 40000)) << "nothing was told";
        EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window waited for the held register";
    }
    // A second telling would arrive a little later; after this pause the whole list of messages is
    // compared with the single one expected.
    QTest::qWait(300);
    EXPECT_EQ(answerer->texts().mid(before), QStringList{QString::fromLatin1(TDMRowsBeside::RowInUseMessage)})
        << answerer->texts().mid(before).join(" | ").toStdString();
    EXPECT_TRUE(rows()->isEditing()) << "the typed row is not open to be saved again: " << answerer->texts().mid(before).join(" | ").toStdString();
    EXPECT_EQ(field("description")->asString(), "Shipments");
    EXPECT_EQ(editor->cxDBTextEditDescription->text(), "Shipments");
    // The row must be open and yet have nothing pending: a pending change would be stored by a
    // later apply that the operator did not ask for.
    EXPECT_FALSE(rows()->updatesPending()) << "a change left pending goes in behind the clerk's back";
    // Let go before the register is read, since on SQLite the hold covers the whole file.
    other.letGo();
    EXPECT_EQ(storedShipments(), 0) << "stored while held";

    const qsizetype again = answerer->texts().size();
    // Nothing is typed again before this Save, so what is stored can only be the text kept from
    // the refused one.
    editor->ActionFileSave->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedShipments() == 1; }, 15000));
    EXPECT_EQ(answerer->texts().mid(again), QStringList{});
    EXPECT_EQ(rows()->state(), Data::DatasetState::Browse);
}

// A ticket table deleted while another computer holds its register row past the site's lock
// wait (on SQLite the whole file): told once in the words every record editor uses, and nothing of
// it deleted half-way: the register row stands in the list and in the database, and so does what
// the schema register keeps of its tables (without it the next start would make them again over
// the rows they hold). Once the other computer lets go the same Delete deletes both, nothing told.
TEST_P(TicketTableHeldPastTheWait, DeleteIsToldOnceDeletesNothingAndTheNextDeleteDeletesIt)
{
    REQUIRE_READY();
    TFrameEditorTicketNumber *editor = open();
    ASSERT_NE(editor, nullptr);
    ASSERT_NO_FATAL_FAILURE(addTable(editor, QStringLiteral("gravel_ticket")));
    const auto registered = [&] { return count("SELECT COUNT(*) FROM vndrel30_ticket_number WHERE table_name = 'gravel_ticket'"); };
    // The pattern takes in the table itself and the family tables whose names begin with it, so a
    // loss in any one of them changes the count.
    const auto schemaRows = [&] { return count("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name LIKE 'gravel_ticket%'"); };
    // The count before the delete is what the refused delete must leave untouched; comparing with
    // a fixed number would break when a script is added.
    const int schemaRowsBefore = schemaRows();
    ASSERT_EQ(registered(), 1);
    ASSERT_GT(schemaRowsBefore, 0) << "the new table's scripts were not registered";
    // Taken after the new table was added, so the refused delete must leave this number and the
    // successful one a number lower by one.
    const int listed = rows()->recordCount();
    registerModule()->LocateTable(QStringLiteral("gravel_ticket"));
    ASSERT_EQ(field("table_name")->asString(), "gravel_ticket");
    answerer->setButton(Ui::mbOK);
    // The question that comes before each delete is taken out, so an empty list means that nothing
    // but "Delete record?" was said.
    const auto toldSince = [&](qsizetype from) {
        QStringList words = answerer->texts().mid(from);
        words.removeAll(QStringLiteral("Delete record?"));
        return words;
    };
    {
        // The block bounds the hold: there is no letGo() here, and the checks and the second
        // Delete after it count on the row being free once this object is gone.
        HeldByOtherComputer other(*module->GetConnection());
        other.hold(QStringLiteral("SELECT table_name FROM vndrel30_ticket_number WHERE table_name = 'gravel_ticket'"));
        const qsizetype before = answerer->texts().size();
        click(editor, B::Delete);
        // Both conditions are needed: the message may come while the progress is still shown, and
        // the list must not be read before the delete has ended.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !toldSince(before).isEmpty() && !ShownProgressBeside(); }, 40000)) << "nothing was told";
        // A second telling would come once the delete is over: give it the time.
        QTest::qWait(500);
        EXPECT_EQ(toldSince(before), QStringList{QString::fromLatin1(TDMRowsBeside::DeleteInUseMessage)}) << toldSince(before).join(" | ").toStdString();
        EXPECT_FALSE(rows()->updatesPending()) << "a delete left pending goes in behind the clerk's back";
        EXPECT_EQ(rows()->recordCount(), listed) << "the table not deleted left the list";
        // The refused delete must also leave the list standing on the same row, or an operator
        // pressing Delete again would remove a different table.
        EXPECT_EQ(field("table_name")->asString(), "gravel_ticket") << "the next Delete would take another table";
    }
    EXPECT_EQ(registered(), 1) << "deleted while held";
    // Register row and schema rows are checked apart, because a delete that stopped between the
    // two would leave one of them right and the other wrong.
    EXPECT_EQ(schemaRows(), schemaRowsBefore) << "the schema register lost the table that was not deleted";

    const qsizetype again = answerer->texts().size();
    registerModule()->LocateTable(QStringLiteral("gravel_ticket"));
    ASSERT_EQ(field("table_name")->asString(), "gravel_ticket");
    click(editor, B::Delete);
    EXPECT_TRUE(QTest::qWaitFor([&] { return registered() == 0 && !ShownProgressBeside(); }, 15000));
    EXPECT_EQ(schemaRows(), 0) << "the deleted table's scripts stay registered";
    // The list catches up after the database does, so it is waited for and not read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows()->recordCount() == listed - 1; }, 5000)) << rows()->recordCount();
    EXPECT_EQ(toldSince(again), QStringList{});
}

// A TEST_P belongs to the suite it names, so the tests of the base fixture are not run again under
// this one; only the two above are.
INSTANTIATE_TEST_SUITE_P(Engines, TicketTableHeldPastTheWait, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB),
                         EngineName);

// Ticket tables named to the full 40 characters the naming rule allows, made through the tile on
// every engine (MariaDB refuses a name past 64 characters, PostgreSQL cuts one past 63 itself).
class LongTicketTableEditorTest : public TicketNumberEditorTest {
protected:
    // A trigger of the site's own beside the shipped ones: it marks each new ticket's station.
    // Its name agrees with the shipped weight trigger's up to PostgreSQL's 63 characters.
    void writeSiteTrigger()
    {
        QString text;
        // The three engines need different means to one end. SQLite cannot assign to NEW, so its
        // trigger updates the stored row after the insert; the other two set the value before the
        // row is written. Each script drops the trigger first, so it can run again on the same
        // table, and PostgreSQL's function is replaced in place because more than one table uses
        // it.
        switch (GetParam()) {
        case TestEngine::SQLite:
            text = "DROP TRIGGER IF EXISTS \"&trigger_name\";\n"
                   "CREATE TRIGGER \"&trigger_name\" AFTER INSERT ON \"&table_name\" BEGIN\n"
                   "    UPDATE \"&table_name\" SET station = 'North gate' WHERE serial_number = NEW.serial_number;\nEND;\n";
            break;
        case TestEngine::PostgreSQL:
            text = "CREATE OR REPLACE FUNCTION site_ticket_station() RETURNS trigger AS $$\n"
                   "BEGIN\n    NEW.station := 'North gate';\n    RETURN NEW;\nEND;\n$$ LANGUAGE plpgsql;\n"
                   "DROP TRIGGER IF EXISTS \"&trigger_name\" ON \"&table_name\";\n"
                   "CREATE TRIGGER \"&trigger_name\" BEFORE INSERT ON \"&table_name\" FOR EACH ROW EXECUTE FUNCTION site_ticket_station();\n";
            break;
        case TestEngine::MariaDB:
            text = "DROP TRIGGER IF EXISTS \"&trigger_name\";\n"
                   "CREATE TRIGGER \"&trigger_name\" BEFORE INSERT ON \"&table_name\" FOR EACH ROW SET NEW.station = 'North gate';\n";
            break;
        }
        // The script leaves &trigger_name and &table_name as they stand; they are filled in when
        // it is run for a table. It therefore has to lie in this folder before a table is made.
        const QString folder = module->GetSQLFolderName() + "/DMTickets/Custom";
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + "/trigger_iu_before_00_calc_station.sql");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is flushed and closed when the function returns, before a table's scripts are
        // read.
        file.write(text.toUtf8());
    }
    QVariant scalarOf(const QString &sql, const QVariantList &values) { return module->GetConnection()->execSQLScalar(sql, values); }
    // The triggers on the table as the engine's catalogue lists them.
    int triggersOn(const QString &table)
    {
        // The shipped listing is wrapped as a subquery and counted, with the table name bound to
        // its one parameter. PostgreSQL and MariaDB want an alias on such a subquery, which is
        // what the last word is for.
        QFile listing(module->GetSQLFolderName() + "/DMDb/triggers_by_table_name.sql");
        EXPECT_TRUE(listing.open(QIODevice::ReadOnly));
        return scalarOf("SELECT COUNT(*) FROM (" + QString::fromUtf8(listing.readAll()) + ") listed", {table}).toInt();
    }
};

// Two tables whose names differ in their last character only: every trigger each table's
// scripts make is there and fires for its own table, the site's own trigger beside the
// shipped one whose name it shares up to 63 characters.
TEST_P(LongTicketTableEditorTest, TwoTablesBeginningAlikeEachKeepEveryTriggerTheirScriptsMake)
{
    REQUIRE_READY();
    writeSiteTrigger();
    TFrameEditorTicketNumber *editor = open();
    ASSERT_NE(editor, nullptr);
    const qsizetype told = answerer->texts().size();
    // Both names have 40 characters and differ in the last. Anything that cuts a name built from
    // them before that character gives both tables the same trigger name, and the second would
    // replace or refuse the first's.
    const QStringList tables{"yard_tickets_of_the_north_gravel_pit_202", "yard_tickets_of_the_north_gravel_pit_203"};
    for (const QString &table : tables) {
        ASSERT_EQ(table.size(), 40);
        addTable(editor, table);
        EXPECT_EQ(answerer->texts().size(), told) << answerer->texts().join('|').toStdString();
    }
    leaveTile(tile);
    // Checked in a second loop, after both tables exist, so damage that making the second does to
    // the first is seen.
    for (const QString &table : tables) {
        SCOPED_TRACE(table.toStdString());
        for (const QString &suffix : familySuffixes)
            EXPECT_TRUE(module->TableExists(table + suffix)) << suffix.toStdString();
        const int scripts = scalarOf("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name = :t AND object_type = 3", {table}).toInt();
        // Keeps the comparison below from passing on nothing: no scripts and no triggers would be
        // equal too.
        EXPECT_GE(scripts, 5);
        EXPECT_EQ(triggersOn(table), scripts) << "one trigger for each script that ran";
        // The key is written without braces for PostgreSQL and with them for the others, and the
        // same value is used to insert the row and to find it again.
        const QString key = GetParam() == TestEngine::PostgreSQL ? QUuid::createUuid().toString(QUuid::WithoutBraces) : QUuid::createUuid().toString();
        // No number, net weight or station is given, so whatever the row holds in them was put
        // there by the triggers: 30000 less 10000 makes the net of 20000.
        module->GetConnection()->execSQL(QStringLiteral("INSERT INTO %1 (ml_uuid, gross, tare, conversion_factor_1, conversion_factor_2) "
                                                        "VALUES (:u, 30000, 10000, 1, 1)")
                                             .arg(table),
                                         {key});
        // arg() fills the lowest placeholder first, so the table goes in for %1 and %2 is left for
        // the column name that each line below passes.
        const QString row = QStringLiteral("SELECT %2 FROM %1 WHERE ml_uuid = :u").arg(table);
        // Both tables are expected to begin at 1; a number trigger bound to the wrong table would
        // leave one without a number or count on from the other.
        EXPECT_EQ(scalarOf(row.arg("ticket_number"), {key}).toInt(), 1) << "the table's own number trigger";
        EXPECT_EQ(scalarOf(row.arg("ticket_net"), {key}).toInt(), 20000) << "the shipped weight trigger";
        EXPECT_EQ(scalarOf(row.arg("station"), {key}).toString(), "North gate") << "the site's own trigger";
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, LongTicketTableEditorTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB),
                         EngineName);

} // namespace
