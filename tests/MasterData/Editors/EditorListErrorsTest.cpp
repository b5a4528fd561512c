// A change typed into a record editor's list that the database does not take (a code another row
// has, a row another computer holds past the site's lock wait, a Cancel while it waits): the
// clerk is told once, in plain words, the typed value stays on the screen, the window answers
// while the row waits and nothing escapes the keys; leaving the tile asks about the typed row,
// and once the cause is gone the same row goes in.
#include <QApplication>
#include <QComboBox>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "EditorFixture.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "MasterData/Editors/FrameEditorCarrier.h"
#include "MasterData/Editors/FrameEditorCustomer.h"
#include "MasterData/Editors/FrameEditorMaterial.h"
#include "MasterData/Editors/FrameEditorOrder.h"
#include "MasterData/Modules/ChooserAnswerer.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/Support/DMReferenceTable.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "support/Operator/TabClick.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Operator/CancelledBeside.h"
#include "support/Operator/GridCell.h"
#include "support/Operator/ScreenPicture.h"
#include "support/Operator/WindowAnswers.h"
#include "support/SecondSession.h"

namespace {

// An editor's list and the rows it starts from: the code column and a text column.
struct EditorList {
    const char *tile;
    const char *table;
    const char *code;
    const char *text;
    const char *rows; // VALUES of (code, text) for the table
};

const EditorList Lists[] = {
    {"TFrameEditorMaterial", "vndrel30_material", "material_code", "description", "('SAND', 'Sand'), ('GRAVEL', 'Gravel')"},
    {"TFrameEditorCustomer", "vndrel30_customer", "customer_id", "name", "('SAND', 'Sand Co'), ('GRAVEL', 'Gravel Co')"},
    {"TFrameEditorTruck", "vndrel30_truck", "truck_id", "description", "('SAND', 'Sand truck'), ('GRAVEL', 'Gravel truck')"},
    {"TFrameEditorCarrier", "vndrel30_carrier", "carrier_id", "name", "('SAND', 'Sand Haulage'), ('GRAVEL', 'Gravel Haulage')"},
    {"TFrameEditorVehicleType", "vndrel30_vehicle_type", "type", "description", "('SAND', 'Sand tipper'), ('GRAVEL', 'Gravel tipper')"},
};

class EditorListErrors : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (!ready)
            return;
        if (atTheSiteLockWait())
            editDataSource([&](TFDConnectionSettings &settings) { settings.ODBCAdvanced += SiteLockWait(GetParam()); });
        restart();
    }
    void TearDown() override
    {
        other.reset();
        if (tile.page)
            leaveTile(tile);
        EditorFixture::TearDown();
    }
    // Whether the data source carries the site's short lock wait (else the program's own).
    virtual bool atTheSiteLockWait() const { return true; }

    // The editor's tile open over the rows, its list on row GRAVEL.
    void openOn(const EditorList &list)
    {
        module->GetConnection()->execSQL(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES %4")
                                             .arg(QLatin1String(list.table), QLatin1String(list.code), QLatin1String(list.text), QLatin1String(list.rows)));
        ASSERT_NO_FATAL_FAILURE(showTileOn(list.tile, list.code, QStringLiteral("GRAVEL")));
    }
    // The editor's tile shown in the main window, its list on the row whose code column holds `code`.
    void showTileOn(const char *tileName, const char *codeColumn, const QString &code)
    {
        tile = openTile(QLatin1String(tileName));
        auto *editor = qobject_cast<TFrameEditor *>(tile.page);
        ASSERT_NE(editor, nullptr);
        tile.page->setParent(host.get());
        host->show();
        tile.page->show();
        QApplication::processEvents();
        view = editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1;
        rows = view->dataSet();
        ASSERT_TRUE(rows->locate(QLatin1String(codeColumn), code));
        QApplication::processEvents();
    }
    // A key pressed as the clerk does; whether what it did went up through the toolkit's code.
    static bool escapes(QWidget *widget, Qt::Key key)
    {
        try {
            QTest::keyClick(widget, key);
            QApplication::processEvents();
        } catch (...) {
            return true;
        }
        return false;
    }
    QStringList toldSince(qsizetype from) const { return answerer->texts().mid(from) + alertTexts().mid(alertsFrom); }
    void startListening()
    {
        told = answerer->texts().size();
        alertsFrom = alertTexts().size();
    }
    // The tile open on row GRAVEL, which another computer holds.
    void openHeld(const EditorList &list)
    {
        ASSERT_NO_FATAL_FAILURE(openOn(list));
        other = std::make_unique<HeldByOtherComputer>(*module->GetConnection());
        other->hold(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = 'GRAVEL'").arg(QLatin1String(list.code), QLatin1String(list.table)));
        startListening();
    }
    // After a save that did not go in: the row open again with the typed text and no change left
    // pending (it would go in behind the clerk's back); once let go, the stored row is as it was.
    void expectTheTypedTextKeptAndNothingStored(const EditorList &list)
    {
        EXPECT_TRUE(rows->isEditing()) << "the typed row is not open to be saved again";
        EXPECT_EQ(rows->fieldByName(QLatin1String(list.text))->asString(), "Washed gravel") << "the typed text stays";
        EXPECT_FALSE(rows->updatesPending()) << "a change left pending goes in behind the clerk's back";
        other->letGo();
        EXPECT_EQ(stored(list, list.text, "GRAVEL").left(6), "Gravel") << "stored while held";
    }
    // The clerk leaves the tile as the main window does, answering its question with `answer`;
    // whether the tile let itself be left.
    bool leaveAnswering(Ui::MsgDlgBtn answer)
    {
        answerer->setButton(answer);
        const bool left = !tile.screen->beforeLeave || tile.screen->beforeLeave(tile.page, tile.context);
        answerer->setButton(Ui::mbOK);
        if (left)
            leaveTile(tile);
        return left;
    }
    QString stored(const EditorList &list, const char *field, const char *code)
    {
        return scalar(module->GetConnection(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '%4'")
                                                   .arg(QLatin1String(field), QLatin1String(list.table), QLatin1String(list.code), QLatin1String(code)))
            .toString();
    }

    OpenTile tile;
    Ui::GridTableView *view = nullptr;
    Data::Dataset *rows = nullptr;
    std::unique_ptr<HeldByOtherComputer> other;
    qsizetype told = 0;
    qsizetype alertsFrom = 0;
};

// A code another row has: told once as Enter stores the row and once more as the clerk tries to
// leave it; the list stays on the row as typed, and the code corrected goes in.
TEST_P(EditorListErrors, ACodeAnotherRowHasIsToldInItsWordsAndTheRowStaysAsTyped)
{
    REQUIRE_READY();
    for (const EditorList &list : Lists) {
        SCOPED_TRACE(list.tile);
        ASSERT_NO_FATAL_FAILURE(openOn(list));
        startListening();
        QLineEdit *line = TypeIntoCurrentCell(view, list.code, QStringLiteral("SAND"));
        ASSERT_NE(line, nullptr);
        const QString refusal = QStringLiteral("The record was not saved: another record already has %1 \"SAND\".")
                                    .arg(rows->fieldByName(QLatin1String(list.code))->displayLabel());
        // What the clerk reads, over the editor (when the run keeps pictures).
        answerer->setBeforeAnswer([&list] { KeepScreenPicture(QStringLiteral("%1-code-refused.png").arg(QLatin1String(list.tile)), 300); });
        EXPECT_FALSE(escapes(line, Qt::Key_Return));
        answerer->setBeforeAnswer(nullptr);
        EXPECT_EQ(toldSince(told), QStringList{refusal}) << toldSince(told).join(" | ").toStdString();
        EXPECT_TRUE(rows->isEditing());
        EXPECT_EQ(rows->fieldByName(QLatin1String(list.code))->asString(), "SAND") << "the typed code stays";

        EXPECT_FALSE(escapes(view->table(), Qt::Key_Down));
        EXPECT_EQ(toldSince(told), (QStringList{refusal, refusal})) << "told once more as the row is left, not twice: " << toldSince(told).join(" | ").toStdString();
        EXPECT_EQ(rows->fieldByName(QLatin1String(list.text))->asString().left(6), "Gravel") << "the list stays on the row";
        EXPECT_EQ(stored(list, list.text, "GRAVEL").left(6), "Gravel");

        line = TypeIntoCurrentCell(view, list.code, QStringLiteral("GRIT"));
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(escapes(line, Qt::Key_Return));
        EXPECT_EQ(toldSince(told), (QStringList{refusal, refusal})) << toldSince(told).join(" | ").toStdString();
        EXPECT_EQ(stored(list, list.text, "GRIT").left(6), "Gravel");
        EXPECT_EQ(stored(list, list.text, "GRAVEL"), QString());
        leaveTile(tile);
    }
}

// The row held by another computer past the lock wait: the window answers while it waits, the
// clerk is told once, in plain words, the typed text on the screen; leaving asks about it, and
// with the row let go Yes stores it.
TEST_P(EditorListErrors, ARowHeldPastTheLockWaitIsToldOnceKeepsTheTextAndLeavingStoresIt)
{
    REQUIRE_READY();
    const QString inUse = QString::fromLatin1(TDMReferenceTable::RowInUseMessage);
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    for (const EditorList &list : Lists) {
        SCOPED_TRACE(list.tile);
        ASSERT_NO_FATAL_FAILURE(openHeld(list));
        QLineEdit *line = TypeIntoCurrentCell(view, list.text, QStringLiteral("Washed gravel"));
        ASSERT_NE(line, nullptr);
        // What the clerk reads, over the editor (when the run keeps pictures).
        answerer->setBeforeAnswer([&list] { KeepScreenPicture(QStringLiteral("%1-held-told.png").arg(QLatin1String(list.tile)), 300); });
        WindowAnswers::longestStallMs();
        EXPECT_FALSE(escapes(line, Qt::Key_Return));
        EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window did not answer while the row waited";
        answerer->setBeforeAnswer(nullptr);
        EXPECT_EQ(toldSince(told), QStringList{inUse}) << toldSince(told).join(" | ").toStdString();
        expectTheTypedTextKeptAndNothingStored(list);

        EXPECT_TRUE(leaveAnswering(Ui::mbYes));
        EXPECT_EQ(toldSince(told), (QStringList{inUse, QStringLiteral("Save changes?")})) << toldSince(told).join(" | ").toStdString();
        EXPECT_EQ(stored(list, list.text, "GRAVEL"), "Washed gravel");
    }
}

// A truck's description cleared, the row held past the lock wait: the row opens again cleared as
// the clerk left it, not with the stored text it had, and leaving with Yes stores it cleared.
TEST_P(EditorListErrors, AClearedTextHeldPastTheLockWaitStaysClearedAndLeavingStoresIt)
{
    REQUIRE_READY();
    const EditorList &truck = Lists[2];
    ASSERT_NO_FATAL_FAILURE(openHeld(truck));
    QLineEdit *line = TypeIntoCurrentCell(view, truck.text, QString());
    ASSERT_NE(line, nullptr);
    // The text selected as the cell opened goes with the Delete key.
    QTest::keyClick(line, Qt::Key_Delete);
    ASSERT_EQ(line->text(), QString());
    EXPECT_FALSE(escapes(line, Qt::Key_Return));
    EXPECT_EQ(toldSince(told), QStringList{QString::fromLatin1(TDMReferenceTable::RowInUseMessage)}) << toldSince(told).join(" | ").toStdString();
    EXPECT_TRUE(rows->isEditing()) << "the typed row is not open to be saved again";
    EXPECT_EQ(rows->fieldByName(QLatin1String(truck.text))->asString(), QString()) << "the cleared text came back";
    EXPECT_FALSE(rows->updatesPending());
    other->letGo();
    EXPECT_EQ(stored(truck, truck.text, "GRAVEL"), "Gravel truck") << "stored while held";

    EXPECT_TRUE(leaveAnswering(Ui::mbYes));
    EXPECT_EQ(stored(truck, truck.text, "GRAVEL"), QString());
}

// A delete of the row another computer holds past the lock wait: told once, the row still listed
// and stored; let go, the same delete takes it.
TEST_P(EditorListErrors, ADeleteHeldPastTheLockWaitIsToldOnceAndTheRowStays)
{
    REQUIRE_READY();
    const QString inUse = QString::fromLatin1(TDMReferenceTable::DeleteInUseMessage);
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    for (const EditorList &list : Lists) {
        SCOPED_TRACE(list.tile);
        ASSERT_NO_FATAL_FAILURE(openHeld(list));
        auto *editor = qobject_cast<TFrameEditor *>(tile.page);
        WindowAnswers::longestStallMs();
        editor->ActionFileDelete->trigger();
        EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window did not answer while the delete waited";
        QStringList words = toldSince(told);
        words.removeAll(QStringLiteral("Delete record?"));
        EXPECT_EQ(words, QStringList{inUse}) << words.join(" | ").toStdString();
        EXPECT_FALSE(rows->updatesPending());
        EXPECT_TRUE(rows->locate(QLatin1String(list.code), QStringLiteral("GRAVEL"))) << "the held row left the list";
        other->letGo();
        EXPECT_EQ(stored(list, list.text, "GRAVEL").left(6), "Gravel") << "deleted while held";

        editor->ActionFileDelete->trigger();
        EXPECT_EQ(stored(list, list.text, "GRAVEL"), QString()) << "the delete let go did not go in";
        leaveTile(tile);
    }
}

// Cancel while the row waits on the other computer: nothing stored, nothing told, the typed text
// on the screen; leaving asks about it, and No leaves the row as it is stored.
class EditorListCancelled : public EditorListErrors {
protected:
    bool atTheSiteLockWait() const override { return false; }
};

TEST_P(EditorListCancelled, CancelStoresNothingKeepsTheTextAndLeavingAsks)
{
    REQUIRE_READY();
    for (const EditorList &list : Lists) {
        SCOPED_TRACE(list.tile);
        ASSERT_NO_FATAL_FAILURE(openHeld(list));
        QLineEdit *line = TypeIntoCurrentCell(view, list.text, QStringLiteral("Washed gravel"));
        ASSERT_NE(line, nullptr);
        ExpectCancelledBesideTheWindow([&] { EXPECT_FALSE(escapes(line, Qt::Key_Return)); }, QStringLiteral("Saving the record..."),
                                       GetParam() == TestEngine::PostgreSQL ? 3000 : 12000,
                                       [&list] { KeepPictureOfTheWait(QStringLiteral("%1-save-waits.png").arg(QLatin1String(list.tile))); });
        EXPECT_EQ(toldSince(told), QStringList()) << toldSince(told).join(" | ").toStdString();
        expectTheTypedTextKeptAndNothingStored(list);

        EXPECT_TRUE(leaveAnswering(Ui::mbNo));
        EXPECT_EQ(toldSince(told), QStringList{QStringLiteral("Save changes?")}) << toldSince(told).join(" | ").toStdString();
        EXPECT_EQ(stored(list, list.text, "GRAVEL").left(6), "Gravel") << "No stored the row";
    }
}

// A record's own list below its editor (a carrier's drivers, a grain material's drying steps, a
// customer's ship-to addresses and contacts): the record, one row of the list, the tab that shows
// it, and how the clerk types into it (a table's cell, or a card's box).
struct ChildList {
    const char *tile;
    int industry; // the site's industry, which decides the tabs shown
    const char *tab;
    const char *recordKey; // the record's code column and value in the editor's list
    const char *recordCode;
    const char *setUp; // the record and its row, ';'-separated
    const char *table;
    const char *field; // typed into
    const char *was;   // what it holds
    const char *typed;
    bool cards;
    QWidget *(*view)(TFrameEditor *editor); // the list's table view, or its card view
};

constexpr int WeighingSite = 0;
constexpr int GrainSite = 2;

const ChildList ChildLists[] = {
    {"TFrameEditorCarrier", WeighingSite, "Drivers", "carrier_id", "HAUL1",
     "INSERT INTO vndrel30_carrier (carrier_id, name) VALUES ('HAUL1', 'Northern Haulage');"
     "INSERT INTO vndrel30_driver (driver_id, carrier_id, name) VALUES ('D1', 'HAUL1', 'Ann')",
     "vndrel30_driver", "name", "Ann", "Ann Miller", false,
     [](TFrameEditor *editor) -> QWidget * { return static_cast<TFrameEditorCarrier *>(editor)->GetFrameQGridDriver()->cxGridFrameQGridDBTableView1; }},
    {"TFrameEditorMaterial", GrainSite, "Drying", "material_code", "CORN",
     "INSERT INTO vndrel30_material (material_code, description) VALUES ('CORN', 'Yellow corn');"
     "INSERT INTO vndrel30_material_drying (material_row_id, moisture, shrinkage, drying_cost) "
     "SELECT row_id, 18, 4.5, 0.6 FROM vndrel30_material WHERE material_code = 'CORN'",
     "vndrel30_material_drying", "shrinkage", "4.5", "4.75", false,
     [](TFrameEditor *editor) -> QWidget * { return static_cast<TFrameEditorMaterial *>(editor)->cxGridDryingDBTableView1; }},
    {"TFrameEditorCustomer", WeighingSite, "Shipping", "customer_id", "C100",
     "INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C100', 'Acme Aggregates');"
     "INSERT INTO vndrel30_customer_shipping (customer_row_id, name) SELECT row_id, 'North pit' FROM vndrel30_customer WHERE customer_id = 'C100'",
     "vndrel30_customer_shipping", "name", "North pit", "South pit", true,
     [](TFrameEditor *editor) -> QWidget * { return static_cast<TFrameEditorCustomer *>(editor)->GetFrameQGridCustomerShipping()->cxGridFrameQGridDBLayoutView1; }},
    {"TFrameEditorCustomer", WeighingSite, "Additional Contacts", "customer_id", "C200",
     "INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C200', 'Bay Recycling');"
     "INSERT INTO vndrel30_customer_contact (customer_row_id, first_name) SELECT row_id, 'Pat' FROM vndrel30_customer WHERE customer_id = 'C200'",
     "vndrel30_customer_contact", "first_name", "Pat", "Patricia", true,
     [](TFrameEditor *editor) -> QWidget * { return static_cast<TFrameEditorCustomer *>(editor)->GetFrameQGridCustomerContact()->cxGridFrameQGridDBLayoutView1; }},
};

// Whether a stored or shown value reads as the text: a number as a number, else the text itself.
bool readsAs(const QVariant &value, const QString &text)
{
    bool number = false;
    const double figure = text.toDouble(&number);
    return number ? qFuzzyCompare(value.toDouble(), figure) : value.toString() == text;
}

class EditorChildListErrors : public EditorListErrors {
protected:
    void TearDown() override
    {
        EditorListErrors::TearDown();
        useIndustry(WeighingSite);
    }
    static void useIndustry(int industry)
    {
        TWeighOutSettings settings;
        settings.WeighOutViewType = industry;
        settings.Save();
    }
    // The list's tab open on the record, its one row current.
    void openChild(const ChildList &list)
    {
        useIndustry(list.industry);
        for (const QString &statement : QString::fromLatin1(list.setUp).split(QLatin1Char(';')))
            module->GetConnection()->execSQL(statement);
        tile = openTile(QLatin1String(list.tile));
        auto *editor = qobject_cast<TFrameEditor *>(tile.page);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(showActive(tile.page));
        ASSERT_TRUE(editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1->dataSet()->locate(QLatin1String(list.recordKey),
                                                                                              QLatin1String(list.recordCode)));
        QApplication::processEvents();
        ASSERT_TRUE(ClickTab(editor, QLatin1String(list.tab))) << "no tab " << list.tab;
        child = list.view(editor);
        ASSERT_TRUE(QTest::qWaitFor([&] { return child->isVisible(); }, 5000)) << "the tab shows its list";
        if (list.cards)
            rows = static_cast<Ui::GridLayoutView *>(child)->dataSet();
        else
            rows = static_cast<Ui::GridTableView *>(child)->dataSet();
        ASSERT_EQ(rows->recordCount(), 1) << "the record's one row";
    }
    // The clerk types the text over the field's value key by key and stores the row: Enter in the
    // table's cell, Post on the card's bar. Whether anything went up through the toolkit's code.
    void typeAndStore(const ChildList &list)
    {
        if (!list.cards) {
            QLineEdit *line = TypeIntoCurrentCell(static_cast<Ui::GridTableView *>(child), list.field, QLatin1String(list.typed));
            ASSERT_NE(line, nullptr);
            EXPECT_FALSE(escapes(line, Qt::Key_Return));
            return;
        }
        auto *cards = static_cast<Ui::GridLayoutView *>(child);
        Ui::GridColumn *item = cards->findItemByFieldName(QLatin1String(list.field));
        ASSERT_NE(item, nullptr) << list.field;
        QWidget *box = cards->findChild<QWidget *>(item->objectName());
        auto *line = qobject_cast<QLineEdit *>(box);
        if (auto *combo = qobject_cast<QComboBox *>(box))
            line = combo->lineEdit();
        ASSERT_NE(line, nullptr) << list.field << " is no box to type into";
        // The clerk clicks into the box: the window comes to the front and the box has the keys.
        host->activateWindow();
        line->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return line->hasFocus(); }, 5000)) << list.field << " takes no focus";
        line->selectAll();
        QTest::keyClicks(line, QLatin1String(list.typed));
        QTest::keyClick(line, Qt::Key_Tab);
        ASSERT_EQ(rows->fieldByName(QLatin1String(list.field))->asString(), QLatin1String(list.typed)) << "the box handed its text over";
        try {
            cards->navigator()->clickButton(Ui::DBNavigator::Button::Post);
            QApplication::processEvents();
        } catch (...) {
            ADD_FAILURE() << "the post went up through the toolkit's code";
        }
    }
    // The clerk opens the inspector's value cell with F2, types the text over it key by key and
    // presses Enter: the row then holds it, not yet saved.
    void typeIntoInspector(Ui::VerticalGrid *inspector, const QModelIndex &cell, const QString &text)
    {
        inspector->setFocus();
        inspector->scrollTo(cell);
        inspector->setCurrentIndex(cell);
        QTest::keyClick(inspector, Qt::Key_F2);
        QApplication::processEvents();
        auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(line, nullptr) << "the cell opens for typing";
        line->selectAll();
        QTest::keyClicks(line, text);
        EXPECT_FALSE(escapes(line, Qt::Key_Return));
        ASSERT_TRUE(rows->isEditing());
    }
    QVariant storedOf(const ChildList &list)
    {
        return scalar(module->GetConnection(), QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(list.field), QLatin1String(list.table)));
    }

    QWidget *child = nullptr;
};

// A row of a record's own list held by another computer past the lock wait as the clerk types
// into it and stores it: told once, in plain words, the typed text stays on the screen, nothing
// is stored and nothing left pending; let go, leaving the tile asks "Save changes?" and Yes
// stores the text, once, in the one row.
TEST_P(EditorChildListErrors, ARowHeldPastTheLockWaitIsToldOnceKeepsTheTextAndLeavingStoresIt)
{
    REQUIRE_READY();
    const QString inUse = QString::fromLatin1(TDMReferenceTable::RowInUseMessage);
    for (const ChildList &list : ChildLists) {
        SCOPED_TRACE(std::string(list.tile) + " " + list.tab);
        ASSERT_NO_FATAL_FAILURE(openChild(list));
        other = std::make_unique<HeldByOtherComputer>(*module->GetConnection());
        other->hold(QStringLiteral("SELECT row_id FROM %1").arg(QLatin1String(list.table)));
        startListening();
        // What the row shows behind the box as the clerk reads it.
        QVariant behindTheBox;
        answerer->setBeforeAnswer([&] {
            behindTheBox = rows->fieldByName(QLatin1String(list.field))->value();
            KeepScreenPicture(QStringLiteral("%1-row-held.png").arg(QLatin1String(list.table)), 300);
        });
        ASSERT_NO_FATAL_FAILURE(typeAndStore(list));
        answerer->setBeforeAnswer(nullptr);
        EXPECT_EQ(toldSince(told), QStringList{inUse}) << toldSince(told).join(" | ").toStdString();
        EXPECT_TRUE(readsAs(behindTheBox, QLatin1String(list.typed))) << "behind the box: " << behindTheBox.toString().toStdString();
        EXPECT_TRUE(rows->isEditing()) << "the typed row is not open to be saved again";
        EXPECT_TRUE(readsAs(rows->fieldByName(QLatin1String(list.field))->value(), QLatin1String(list.typed))) << "the typed text stays";
        EXPECT_FALSE(rows->updatesPending()) << "a change left pending goes in behind the clerk's back";
        other->letGo();
        EXPECT_TRUE(readsAs(storedOf(list), QLatin1String(list.was))) << "stored while held: " << storedOf(list).toString().toStdString();

        EXPECT_TRUE(leaveAnswering(Ui::mbYes));
        EXPECT_EQ(toldSince(told), (QStringList{inUse, QStringLiteral("Save changes?")})) << toldSince(told).join(" | ").toStdString();
        EXPECT_TRUE(readsAs(storedOf(list), QLatin1String(list.typed))) << "leaving stored " << storedOf(list).toString().toStdString();
        EXPECT_EQ(scalar(module->GetConnection(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(list.table))).toInt(), 1);
        module->GetConnection()->execSQL(QStringLiteral("DELETE FROM %1").arg(QLatin1String(list.table)));
    }
}

// A record's own list (a carrier's drivers, a material's drying table) takes its new rows where
// the clerk is: Ctrl+N with the focus in the list, or the list's +, starts a row there and not a
// record, and Ctrl+S stores it; New is live as the list takes rows.
TEST_P(EditorChildListErrors, NewAndTheListsPlusStartTheRowInTheListTheClerkIsIn)
{
    REQUIRE_READY();
    const struct {
        const char *tab;
        const char *field;
        const char *first;
        const char *second;
    } newRows[] = {{"Drivers", "driver_id", "D7", "D8"}, {"Drying", "moisture", "20", "22"}};
    for (const auto &added : newRows) {
        const ChildList *found = nullptr;
        for (const ChildList &list : ChildLists)
            if (QLatin1String(list.tab) == QLatin1String(added.tab))
                found = &list;
        ASSERT_NE(found, nullptr);
        const ChildList &list = *found;
        SCOPED_TRACE(std::string(list.tile) + " " + list.tab);
        ASSERT_NO_FATAL_FAILURE(openChild(list));
        auto *editor = qobject_cast<TFrameEditor *>(tile.page);
        startListening();
        auto *view = static_cast<Ui::GridTableView *>(child);
        Data::Dataset *records = editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1->dataSet();
        const int recordCount = records->recordCount();
        auto stored = [&](const char *value) {
            return scalar(module->GetConnection(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'")
                                                       .arg(QLatin1String(list.table), QLatin1String(added.field), QLatin1String(value)))
                .toInt();
        };
        // The clerk clicks into the list: New works on its rows.
        QTableView *table = view->table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, std::max(view->firstVisibleColumn(), 0))).center());
        QApplication::processEvents();
        ASSERT_TRUE(view->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == table);
        EXPECT_TRUE(editor->ActionFileNew->isEnabled()) << "the list takes new rows";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(rows->state(), Data::DatasetState::Insert) << "Ctrl+N starts a row in the list";
        EXPECT_EQ(records->state(), Data::DatasetState::Browse) << "and no record";
        ASSERT_NE(TypeIntoCurrentCell(view, added.field, QLatin1String(added.first)), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(stored(added.first), 1) << "Ctrl+S stores the list's row " << toldSince(told).join(" | ").toStdString();

        // The list's own +, clicked.
        QToolButton *plus = view->navigator()->findChild<QToolButton *>(QStringLiteral("ButtonInsert"));
        ASSERT_NE(plus, nullptr);
        ASSERT_TRUE(plus->isVisible() && plus->isEnabled()) << "the list's + is there to press";
        QTest::mouseClick(plus, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(rows->state(), Data::DatasetState::Insert) << "the + starts a row in the list";
        ASSERT_NE(TypeIntoCurrentCell(view, added.field, QLatin1String(added.second)), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(stored(added.second), 1) << "Ctrl+S stores the row the + started " << toldSince(told).join(" | ").toStdString();
        EXPECT_EQ(records->recordCount(), recordCount) << "no record was added";
        EXPECT_TRUE(leaveAnswering(Ui::mbNo));
        module->GetConnection()->execSQL(QStringLiteral("DELETE FROM %1").arg(QLatin1String(list.table)));
    }
}

// The value cell of the inspector's row of that field; invalid when it has none.
QModelIndex valueCellOf(const Ui::VerticalGrid *inspector, const char *field, const QModelIndex &parent = {})
{
    const QAbstractItemModel *model = inspector->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex heading = model->index(row, 0, parent);
        if (static_cast<const Ui::VerticalGridRow *>(heading.internalPointer())->fieldName == QLatin1String(field))
            return model->index(row, 1, parent);
        if (const QModelIndex inner = valueCellOf(inspector, field, heading); inner.isValid())
            return inner;
    }
    return {};
}

// The order editor's lists take their typing in the inspector beside them: an order's material
// another computer holds past the lock wait as the clerk saves it is told once, the typed price
// stays in the inspector and nothing is stored; let go, leaving asks and Yes stores it.
TEST_P(EditorChildListErrors, AnOrdersMaterialHeldPastTheLockWaitKeepsTheInspectorsPriceAndLeavingStoresIt)
{
    REQUIRE_READY();
    TDMOrder::UpdateSchema();
    Data::Connection *database = module->GetConnection();
    database->execSQL("INSERT INTO vndrel30_customer (customer_id, name, company_id) VALUES ('ACME', 'Acme Gravel', 'C1')");
    database->execSQL("INSERT INTO vndrel30_contract (contract_id, customer_id, company_id, customer_row_id, description) VALUES "
                      "('O-1', 'ACME', 'C1', (SELECT row_id FROM vndrel30_customer WHERE customer_id = 'ACME'), 'First')");
    database->execSQL("INSERT INTO vndrel30_contract_item (contract_id, contract_row_id, item, material_code, description) VALUES "
                      "('O-1', (SELECT row_id FROM vndrel30_contract), 'SAND', 'SAND', 'Sand')");
    const QString storedPrice = QStringLiteral("SELECT unit_price FROM vndrel30_contract_item");
    tile = openTile(QStringLiteral("TFrameEditorOrder"));
    auto *editor = qobject_cast<TFrameEditorOrder *>(tile.page);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(showActive(tile.page));
    ASSERT_TRUE(editor->OrderModule->CustomerModule->QueryCustomer->locate(QStringLiteral("customer_id"), QStringLiteral("ACME")));
    QApplication::processEvents();
    // The clerk clicks the order's material in its list: the inspector beside shows it.
    QTableView *materials = editor->cxGridOrderDetailDBTableViewItems->table();
    ASSERT_TRUE(QTest::qWaitFor([&] { return materials->isVisible() && materials->model()->rowCount() == 1; }, 5000));
    QTest::mouseClick(materials->viewport(), Qt::LeftButton, {}, materials->visualRect(materials->model()->index(0, 0)).center());
    QApplication::processEvents();
    Ui::VerticalGrid *inspector = editor->ItemsInspector;
    ASSERT_NE(inspector, nullptr);
    ASSERT_EQ(editor->ShownInspector.data(), inspector);
    rows = inspector->dataSet();
    ASSERT_EQ(rows, editor->OrderModule->QueryItems);
    const QModelIndex cell = valueCellOf(inspector, "unit_price");
    ASSERT_TRUE(cell.isValid()) << "the inspector has the material's unit price";

    other = std::make_unique<HeldByOtherComputer>(*database);
    other->hold(QStringLiteral("SELECT row_id FROM vndrel30_contract_item"));
    startListening();
    ASSERT_NO_FATAL_FAILURE(typeIntoInspector(inspector, cell, QStringLiteral("12.35")));
    double priceBehindTheBox = 0;
    answerer->setBeforeAnswer([&] {
        priceBehindTheBox = rows->fieldByName(QStringLiteral("unit_price"))->asFloat();
        KeepScreenPicture(QStringLiteral("order-item-held.png"), 300);
    });
    editor->ActionFileSave->trigger();
    answerer->setBeforeAnswer(nullptr);
    EXPECT_DOUBLE_EQ(priceBehindTheBox, 12.35) << "the typed price behind the box";
    EXPECT_EQ(toldSince(told), QStringList{QString::fromLatin1(TDMReferenceTable::RowInUseMessage)}) << toldSince(told).join(" | ").toStdString();
    EXPECT_TRUE(rows->isEditing()) << "the typed row is not open to be saved again";
    EXPECT_DOUBLE_EQ(rows->fieldByName(QStringLiteral("unit_price"))->asFloat(), 12.35) << "the typed price stays";
    EXPECT_FALSE(rows->updatesPending());
    other->letGo();
    EXPECT_DOUBLE_EQ(scalar(database, storedPrice).toDouble(), 0) << "stored while held";

    EXPECT_TRUE(leaveAnswering(Ui::mbYes));
    EXPECT_EQ(toldSince(told), (QStringList{QString::fromLatin1(TDMReferenceTable::RowInUseMessage), QStringLiteral("Save changes?")}))
        << toldSince(told).join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(scalar(database, storedPrice).toDouble(), 12.35);
}

// The order editor's lists beside its materials: where the clerk finds each (a tab below the
// order, or none for the customers and orders above the tabs), its view and inspector, and a
// text typed into the inspector over what the list's one row holds.
struct OrderList {
    const char *name;
    const char *tab;
    Ui::GridTableView *(*view)(TFrameEditorOrder *editor);
    Ui::VerticalGrid *(*inspector)(TFrameEditorOrder *editor);
    const char *table;
    const char *field;
    const char *was;
    const char *typed;
};

const OrderList OrderLists[] = {
    {"customers", "", [](TFrameEditorOrder *editor) { return editor->cxGridCustomerDBTableView1; },
     [](TFrameEditorOrder *editor) { return editor->CustomerInspector; }, "vndrel30_customer", "name", "Acme Gravel", "Acme Aggregates"},
    {"orders", "", [](TFrameEditorOrder *editor) { return editor->cxGridOrderDBTableView1; },
     [](TFrameEditorOrder *editor) { return editor->OrderInspector; }, "vndrel30_contract", "purchase_order", "PO-1", "PO-2"},
    {"zones", "Zones", [](TFrameEditorOrder *editor) { return editor->cxGridOrderDetailDBTableViewHaulRate; },
     [](TFrameEditorOrder *editor) { return editor->HaulRateInspector; }, "vndrel30_haul_rate", "charge_rate", "4", "4.35"},
    {"first locations", "Location 1", [](TFrameEditorOrder *editor) { return editor->cxGridOrderDetailDBTableViewPlacedAt; },
     [](TFrameEditorOrder *editor) { return editor->PlacedAtInspector; }, "vndrel30_placed_at", "description", "Pit gate", "East gate"},
    {"second locations", "Location 2", [](TFrameEditorOrder *editor) { return editor->cxGridOrderDetailDBTableViewStation; },
     [](TFrameEditorOrder *editor) { return editor->StationInspector; }, "vndrel30_station", "description", "Bay 1", "Bay 2"},
    {"contacts", "Contacts", [](TFrameEditorOrder *editor) { return editor->cxGridOrderDetailDBTableViewContact; },
     [](TFrameEditorOrder *editor) { return editor->ContactInspector; }, "vndrel30_contract_contact", "first_name", "Pat", "Patricia"},
};

// A row of each of the order editor's other lists held by another computer past the lock wait
// as the clerk saves what was typed into its inspector: told once, the typed text stays in the
// inspector, nothing is stored and nothing left pending; let go, leaving asks and Yes stores it.
TEST_P(EditorChildListErrors, EachOtherOrderListHeldPastTheLockWaitKeepsTheInspectorsTextAndLeavingStoresIt)
{
    REQUIRE_READY();
    TDMOrder::UpdateSchema();
    Data::Connection *database = module->GetConnection();
    database->execSQL("INSERT INTO vndrel30_customer (customer_id, name, company_id) VALUES ('ACME', 'Acme Gravel', 'C1')");
    database->execSQL("INSERT INTO vndrel30_contract (contract_id, customer_id, company_id, customer_row_id, description, purchase_order) VALUES "
                      "('O-1', 'ACME', 'C1', (SELECT row_id FROM vndrel30_customer WHERE customer_id = 'ACME'), 'First', 'PO-1')");
    const QString order = QStringLiteral("SELECT row_id, contract_id, %1 FROM vndrel30_contract");
    database->execSQL(QStringLiteral("INSERT INTO vndrel30_haul_rate (contract_row_id, contract_id, zone, vehicle_type, charge_rate) ") +
                      order.arg(QStringLiteral("'Z1', 'TRI', 4")));
    database->execSQL(QStringLiteral("INSERT INTO vndrel30_placed_at (contract_row_id, contract_id, description) ") + order.arg(QStringLiteral("'Pit gate'")));
    // The second locations list those of the order's material in view.
    database->execSQL(QStringLiteral("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, description) ") +
                      order.arg(QStringLiteral("'SAND', 'SAND', 'Sand'")));
    database->execSQL(QStringLiteral("INSERT INTO vndrel30_station (contract_row_id, contract_id, item, description) ") +
                      order.arg(QStringLiteral("'SAND', 'Bay 1'")));
    database->execSQL("INSERT INTO vndrel30_contract_contact (contract_row_id, first_name) SELECT row_id, 'Pat' FROM vndrel30_contract");
    const QString inUse = QString::fromLatin1(TDMReferenceTable::RowInUseMessage);
    for (const OrderList &list : OrderLists) {
        SCOPED_TRACE(list.name);
        const QString storedText = QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(list.field), QLatin1String(list.table));
        tile = openTile(QStringLiteral("TFrameEditorOrder"));
        auto *editor = qobject_cast<TFrameEditorOrder *>(tile.page);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(showActive(tile.page));
        ASSERT_TRUE(editor->OrderModule->CustomerModule->QueryCustomer->locate(QStringLiteral("customer_id"), QStringLiteral("ACME")));
        QApplication::processEvents();
        if (*list.tab) {
            ASSERT_TRUE(ClickTab(editor, QLatin1String(list.tab))) << "no tab " << list.tab;
        }
        // The clerk clicks the list's one row: the window comes to the front (a notice of the last
        // change heard may have come over it) and the inspector beside shows the row.
        QTableView *table = list.view(editor)->table();
        ASSERT_TRUE(QTest::qWaitFor([&] { return table->isVisible() && table->model()->rowCount() == 1; }, 5000)) << "the list shows its one row";
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
        QApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.inspector(editor) && editor->ShownInspector.data() == list.inspector(editor); }, 5000))
            << "the list's inspector shows beside it; shown: " << (editor->ShownInspector ? editor->cxLabelTableName->text().toStdString() : "none")
            << ", focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing")
            << ", rows " << table->model()->rowCount();
        Ui::VerticalGrid *inspector = list.inspector(editor);
        rows = inspector->dataSet();
        const QModelIndex cell = valueCellOf(inspector, list.field);
        ASSERT_TRUE(cell.isValid()) << "the inspector has " << list.field;

        other = std::make_unique<HeldByOtherComputer>(*database);
        other->hold(QStringLiteral("SELECT row_id FROM %1").arg(QLatin1String(list.table)));
        startListening();
        ASSERT_NO_FATAL_FAILURE(typeIntoInspector(inspector, cell, QLatin1String(list.typed)));
        editor->ActionFileSave->trigger();
        QApplication::processEvents();
        EXPECT_EQ(toldSince(told), QStringList{inUse}) << toldSince(told).join(" | ").toStdString();
        EXPECT_TRUE(rows->isEditing()) << "the typed row is not open to be saved again";
        EXPECT_TRUE(readsAs(rows->fieldByName(QLatin1String(list.field))->value(), QLatin1String(list.typed))) << "the typed text stays";
        EXPECT_FALSE(rows->updatesPending()) << "a change left pending goes in behind the clerk's back";
        other->letGo();
        EXPECT_TRUE(readsAs(scalar(database, storedText), QLatin1String(list.was))) << "stored while held: " << scalar(database, storedText).toString().toStdString();

        EXPECT_TRUE(leaveAnswering(Ui::mbYes));
        EXPECT_EQ(toldSince(told), (QStringList{inUse, QStringLiteral("Save changes?")})) << toldSince(told).join(" | ").toStdString();
        EXPECT_TRUE(readsAs(scalar(database, storedText), QLatin1String(list.typed))) << "leaving stored " << scalar(database, storedText).toString().toStdString();
        EXPECT_EQ(scalar(database, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(list.table))).toInt(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, EditorChildListErrors, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);
// What a stored material or zone carries into the orders goes in with it, in its transaction:
// the new material into the orders ticked, new prices into the order lines of the material or
// the order zones of the zone. An order line another computer holds past the lock wait keeps the
// window answering and is told once; neither the record nor any order line is stored. Let go,
// the same save (leaving the tile, Yes) stores the record and every order line, to the cent.
struct OrderFollowUp {
    const char *name;
    const char *tile;
    const char *rows;      // the record and the orders it reaches
    const char *code;      // the record's code column, its row CODE
    const char *field;     // the column typed into ("" for a new record: code, then description)
    const char *typed;
    const char *question;  // asked before the record is stored
    const char *held;      // the order line another computer holds ("" for the whole table of lines)
    const char *linesTable;
    const char *lines;     // the order lines as they should be stored once the record went in
    int lineCount;
    const char *record;    // the record as it should be stored
    const char *others;    // order lines the save leaves alone, as they should stay
    int otherCount;
};

const OrderFollowUp FollowUps[] = {
    {"material prices", "TFrameEditorMaterial",
     "INSERT INTO vndrel30_material (material_code, description, unit_price) VALUES ('CODE', 'Gravel', 10);"
     "INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_row_id, material_code, unit_price) "
     "SELECT c.row_id, c.contract_id, 'CODE', m.row_id, 'CODE', 10 FROM vndrel30_contract c, vndrel30_material m",
     "material_code", "unit_price", "12.35", "Would you like to update Order pricing for\nMaterial [b]CODE[/b]?",
     "SELECT row_id FROM vndrel30_contract_item WHERE contract_id = 'O-2'", "vndrel30_contract_item",
     "material_code = 'CODE' AND unit_price = 12.35", 3, "unit_price = 12.35", "unit_price <> 12.35", 0},
    // 4.35 a ton over the least of 3 tons: 13.05 at least.
    {"zone prices", "TFrameEditorZone",
     "INSERT INTO vndrel30_zone (zone, vehicle_type, description, charge_rate, minimum_quantity, minimum_charge) "
     "VALUES ('CODE', 'TRI', 'North', 4, 3, 12);"
     "INSERT INTO vndrel30_haul_rate (contract_row_id, contract_id, zone, vehicle_type, charge_rate, minimum_quantity, minimum_charge) "
     "SELECT row_id, contract_id, 'CODE', 'TRI', 4, 3, 12 FROM vndrel30_contract;"
     "INSERT INTO vndrel30_haul_rate (contract_id, zone, vehicle_type, charge_rate) VALUES ('O-1', 'SOUTH', 'TRI', 1)",
     "zone", "charge_rate", "4.35", "Would you like to update Order pricing for\nZone [b]CODE[/b] and Vehicle Type [b]TRI[/b]?",
     "SELECT row_id FROM vndrel30_haul_rate WHERE contract_id = 'O-2'", "vndrel30_haul_rate",
     "zone = 'CODE' AND charge_rate = 4.35 AND minimum_charge = 13.05 AND minimum_quantity = 3", 3,
     "charge_rate = 4.35 AND minimum_charge = 13.05", "zone = 'SOUTH' AND charge_rate = 1 AND minimum_charge = 0", 1},
    {"new material", "TFrameEditorMaterial", "INSERT INTO vndrel30_material (material_code, description, unit_price) VALUES ('SAND', 'Sand', 7)",
     "material_code", "", "CODE", "", "", "vndrel30_contract_item",
     "material_code = 'CODE' AND item = 'CODE' AND contract_id IN ('O-1', 'O-3') AND material_row_id = "
     "(SELECT row_id FROM vndrel30_material WHERE material_code = 'CODE')", 2, "description = 'Basalt'", "contract_id = 'O-2'", 0},
};

class OrdersWithTheRecord : public EditorListErrors {
protected:
    void SetUp() override
    {
        EditorListErrors::SetUp();
        if (!ready)
            return;
        TDMOrder::UpdateSchema();
        for (const char *order : {"O-1", "O-2", "O-3"})
            module->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_contract (contract_id, customer_id) VALUES (:c, 'CU')"),
                                             {QString::fromLatin1(order)});
        chooser.tick(QStringLiteral("contract_id"), {QStringLiteral("O-1"), QStringLiteral("O-3")});
        answerer->setButton(Ui::mbYes);
    }
    void openOnTheRecord(const OrderFollowUp &followUp)
    {
        for (const QString &statement : QString::fromLatin1(followUp.rows).split(QLatin1Char(';')))
            module->GetConnection()->execSQL(statement);
        ASSERT_NO_FATAL_FAILURE(showTileOn(followUp.tile, followUp.code, *followUp.field ? QStringLiteral("CODE") : QStringLiteral("SAND")));
    }
    // The clerk's change typed key by key, the cell left open for Enter.
    QLineEdit *typeTheChange(const OrderFollowUp &followUp)
    {
        if (*followUp.field)
            return TypeIntoCurrentCell(view, followUp.field, QLatin1String(followUp.typed));
        click(qobject_cast<TFrameEditor *>(tile.page), Ui::DBNavigator::Button::Insert);
        if (!TypeIntoCurrentCell(view, followUp.code, QLatin1String(followUp.typed)))
            return nullptr;
        return TypeIntoCurrentCell(view, "description", QStringLiteral("Basalt"));
    }
    int lines(const OrderFollowUp &followUp)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(followUp.linesTable), QLatin1String(followUp.lines)));
    }
    int records(const OrderFollowUp &followUp)
    {
        const QString table = QString::fromLatin1(followUp.tile) == QLatin1String("TFrameEditorZone") ? QStringLiteral("vndrel30_zone")
                                                                                                       : QStringLiteral("vndrel30_material");
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 'CODE' AND %3").arg(table, QLatin1String(followUp.code), QLatin1String(followUp.record)));
    }
    // The question before the store (none for a new material: its window of orders instead).
    QStringList asked(const OrderFollowUp &followUp) const
    {
        return *followUp.question ? QStringList{QString::fromLatin1(followUp.question)} : QStringList();
    }

    ChooserAnswerer chooser;
};

TEST_P(OrdersWithTheRecord, AnOrderLineHeldPastTheLockWaitStoresNeitherAndTheSameSaveStoresBothAfter)
{
    REQUIRE_READY();
    const QString inUse = QString::fromLatin1(TDMReferenceTable::RowInUseMessage);
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    for (const OrderFollowUp &followUp : FollowUps) {
        SCOPED_TRACE(followUp.name);
        ASSERT_NO_FATAL_FAILURE(openOnTheRecord(followUp));
        other = std::make_unique<HeldByOtherComputer>(*module->GetConnection());
        if (*followUp.held)
            other->hold(QLatin1String(followUp.held));
        else
            other->holdTable(QLatin1String(followUp.linesTable));
        startListening();
        const qsizetype windowsOfOrders = chooser.captions.size();
        QLineEdit *line = typeTheChange(followUp);
        ASSERT_NE(line, nullptr);
        // What the clerk reads, over the editor (when the run keeps pictures): the question, then the hold.
        int box = 0;
        answerer->setBeforeAnswer([&] {
            KeepScreenPicture(QStringLiteral("%1-%2-told-%3.png").arg(QLatin1String(followUp.tile), QString::fromLatin1(followUp.name).replace(' ', '-')).arg(++box), 300);
        });
        WindowAnswers::longestStallMs();
        EXPECT_FALSE(escapes(line, Qt::Key_Return));
        EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window did not answer while the order line waited";
        answerer->setBeforeAnswer(nullptr);
        EXPECT_EQ(toldSince(told), asked(followUp) + QStringList{inUse}) << toldSince(told).join(" | ").toStdString();
        EXPECT_EQ(chooser.captions.size() - windowsOfOrders, *followUp.field ? 0 : 1);
        EXPECT_TRUE(rows->isEditing()) << "the typed record is not open to be saved again";
        EXPECT_FALSE(rows->updatesPending());
        other->letGo();
        EXPECT_EQ(records(followUp), 0) << "the record went in without its order lines";
        EXPECT_EQ(lines(followUp), 0) << "order lines went in without their record";

        startListening();
        EXPECT_TRUE(leaveAnswering(Ui::mbYes));
        answerer->setButton(Ui::mbYes);
        EXPECT_EQ(toldSince(told), QStringList{QStringLiteral("Save changes?")} + asked(followUp)) << toldSince(told).join(" | ").toStdString();
        EXPECT_EQ(records(followUp), 1);
        EXPECT_EQ(lines(followUp), followUp.lineCount) << "every order line takes the record's values";
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(followUp.linesTable), QLatin1String(followUp.others))),
                  followUp.otherCount)
            << "a line of another record or of an order not ticked was touched";
        for (const char *table : {"vndrel30_haul_rate", "vndrel30_contract_item", "vndrel30_zone", "vndrel30_material"})
            module->GetConnection()->execSQL(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, OrdersWithTheRecord, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);

INSTANTIATE_TEST_SUITE_P(Engines, EditorListCancelled, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);

INSTANTIATE_TEST_SUITE_P(Engines, EditorListErrors, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);

} // namespace
