// A record editor's change while another computer holds its table past the site's lock wait (on
// SQLite the whole file, held by a second program). A truck deleted: the delete's store waits once
// (the truck's detail lists are read for the row the list moves to only once the delete is over,
// not before it, where they would wait on the same hold first); the delete is told once, by its
// own words, the list keeps showing its rows, and once the table is free the same Delete goes in. A new record saved: told once, every field typed is there again to be saved,
// and the next Save stores them all.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QTest>
#include <functional>
#include <memory>

#include "EditorFixture.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "MasterData/Modules/Support/DMReferenceTable.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "support/Operator/ProgressBeside.h"
#include "support/SqliteFileLock.h"
#include "support/SecondSession.h"
#include "support/TableTaken.h"
#include "support/WaitingSessionEnded.h"
#include "Database/DetailReadAgain.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/DataError.h"

namespace {

// Another computer's hold on the editor's table while it lives: on SQLite the whole file.
class HeldTable {
public:
    HeldTable(TestEngine engine, Data::Connection &mine, const QString &file, const QString &table)
    {
        if (engine == TestEngine::SQLite) {
            m_file = std::make_unique<SqliteFileLock>(file);
            m_held = m_file->held();
            return;
        }
        // Held longer than any two waits of one action (the details' read, then the store).
        m_table = std::make_unique<TableTakenByAnotherComputer>(mine, table, 45000);
        m_held = QTest::qWaitFor([&] { return m_table->took(); }, 5000);
    }
    bool held() const { return m_held; }

private:
    std::unique_ptr<SqliteFileLock> m_file;
    std::unique_ptr<TableTakenByAnotherComputer> m_table;
    bool m_held = false;
};

// The waits the user sits through beside the window, in turn: the text of each progress window
// as it shows, until the first message is told.
class WaitsSeen {
public:
    explicit WaitsSeen(std::function<bool()> told)
    {
        QObject::connect(&m_look, &QTimer::timeout, [this, told = std::move(told)] {
            QProgressDialog *shown = ShownProgressBeside();
            if (!told() && shown && shown != m_last)
                m_texts << shown->labelText();
            m_last = shown;
        });
        m_look.start(10);
    }
    const QStringList &texts() const { return m_texts; }

private:
    QTimer m_look;
    QPointer<QProgressDialog> m_last;
    QStringList m_texts;
};

class HeldPastTheWait : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (!ready)
            return;
        editDataSource([&](TFDConnectionSettings &settings) {
            settings.ODBCAdvanced += SiteLockWait(GetParam());
            file = settings.DatabaseFile;
        });
        restart();
    }
    void TearDown() override
    {
        if (tile.page)
            leaveTile(tile);
        EditorFixture::TearDown();
    }
    QStringList toldSince() const
    {
        QStringList words = answerer->texts().mid(told);
        words.removeAll(QStringLiteral("Delete record?"));
        return words;
    }
    int storedTrucks(const QString &id)
    {
        return scalar(module->GetConnection(), QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = '%1'").arg(id)).toInt();
    }
    void deleteTruck() { qobject_cast<TFrameEditor *>(tile.page)->ActionFileDelete->trigger(); }
    // Save pressed once the table is free: what was typed is stored, and nothing told.
    void expectTheNextSaveStores(TFrameEditor *editor, const std::function<QString()> &stored, const QString &typed)
    {
        told = answerer->texts().size();
        editor->ActionFileSave->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return stored() == typed && !ShownProgressBeside(); }, 15000))
            << "stored: \"" << stored().toStdString() << "\"";
        EXPECT_EQ(toldSince(), QStringList{});
    }
    // `act` while the server ends the session its store waits in (`statement`, as it begins),
    // watched from `killer`: told once, the words `expected`.
    void expectToldOnceAsTheSessionEnds(Data::Connection &killer, const QString &statement, const std::function<void()> &act,
                                        const QString &expected)
    {
        QTimer watch;
        bool ended = false;
        EndTheWaitingSessionOnTheServer(killer, watch, ended, statement);
        told = answerer->texts().size();
        act();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended && !toldSince().isEmpty() && !ShownProgressBeside(); }, 30000)) << "nothing was told";
        watch.stop();
        // A second telling would come once the store is over: give it the time.
        QTest::qWait(500);
        EXPECT_EQ(toldSince(), QStringList{expected}) << toldSince().join(" | ").toStdString();
    }

    QString file;
    OpenTile tile;
    Ui::GridTableView *view = nullptr;
    qsizetype told = 0;
};

TEST_P(HeldPastTheWait, DeleteHeldPastTheWaitIsToldOnceTheListWholeAndTheNextTryStores)
{
    REQUIRE_READY();
    module->GetConnection()->execSQL(
        QStringLiteral("INSERT INTO vndrel30_truck (truck_id, description) VALUES ('SAND', 'Sand truck'), ('GRAVEL', 'Gravel truck'), "
                       "('STONE', 'Stone truck')"));
    ASSERT_NO_FATAL_FAILURE(showListOn(tile, QStringLiteral("TFrameEditorTruck"), "truck_id", QStringLiteral("GRAVEL"), view));
    Data::Dataset *rows = view->dataSet();
    told = answerer->texts().size();
    {
        const HeldTable held(GetParam(), *module->GetConnection(), file, QStringLiteral("vndrel30_truck"));
        ASSERT_TRUE(held.held());
        const WaitsSeen waits([&] { return !toldSince().isEmpty(); });
        deleteTruck();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !toldSince().isEmpty() && !ShownProgressBeside(); }, 40000)) << "nothing was told";
        EXPECT_EQ(waits.texts(), QStringList{QStringLiteral("Deleting the record...")}) << "the user waits once before being told: " << waits.texts().join(" | ").toStdString();
        // A tell of the detail's wait would come once the delete is over: give it the time.
        QTest::qWait(500);
        EXPECT_EQ(toldSince(), QStringList{QString::fromLatin1(TDMReferenceTable::DeleteInUseMessage)}) << toldSince().join(" | ").toStdString();
        EXPECT_FALSE(rows->updatesPending()) << "a delete left pending goes in behind the clerk's back";
        EXPECT_TRUE(rows->isActive());
        EXPECT_EQ(rows->recordCount(), 3) << "the list does not show its rows";
        // A second Delete straight away asks about the same truck, not the one the list moved to.
        EXPECT_EQ(rows->fieldByName(QStringLiteral("truck_id"))->asString(), QStringLiteral("GRAVEL"));
        EXPECT_TRUE(rows->locate(QStringLiteral("truck_id"), QStringLiteral("GRAVEL"))) << "the truck not deleted left the list";
    }
    EXPECT_EQ(storedTrucks(QStringLiteral("GRAVEL")), 1) << "deleted while held";
    // The table free: Delete again on the same truck goes in, nothing told.
    told = answerer->texts().size();
    ASSERT_TRUE(rows->locate(QStringLiteral("truck_id"), QStringLiteral("GRAVEL")));
    deleteTruck();
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedTrucks(QStringLiteral("GRAVEL")) == 0 && !ShownProgressBeside(); }, 15000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows->recordCount() == 2; }, 5000)) << rows->recordCount();
    EXPECT_TRUE(rows->locate(QStringLiteral("truck_id"), QStringLiteral("SAND")));
    EXPECT_EQ(toldSince(), QStringList{});
}

// The next truck chosen while another computer holds the table past the wait: the truck's detail
// (whether it has a driver's signature) waits in vain, and again as it is read once more after the
// move. The list stands on the chosen truck and the user is told once, in words that say only the
// details are missing; with the table free the next move reads them, nothing told.
TEST_P(HeldPastTheWait, ARowChosenWhileHeldStandsAndIsToldOnceItsDetailsAreMissing)
{
    REQUIRE_READY();
    module->GetConnection()->execSQL(
        QStringLiteral("INSERT INTO vndrel30_truck (truck_id, description) VALUES ('SAND', 'Sand truck'), ('GRAVEL', 'Gravel truck'), "
                       "('STONE', 'Stone truck')"));
    ASSERT_NO_FATAL_FAILURE(showListOn(tile, QStringLiteral("TFrameEditorTruck"), "truck_id", QStringLiteral("GRAVEL"), view));
    auto *editor = qobject_cast<TFrameEditor *>(tile.page);
    Data::Dataset *rows = view->dataSet();
    const auto standsOn = [&] { return rows->fieldByName(QStringLiteral("truck_id"))->asString(); };
    told = answerer->texts().size();
    {
        const HeldTable held(GetParam(), *module->GetConnection(), file, QStringLiteral("vndrel30_truck"));
        ASSERT_TRUE(held.held());
        click(editor, Ui::DBNavigator::Button::Next);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !toldSince().isEmpty() && !ShownProgressBeside() && !SideWorkUnderWay(); }, 40000))
            << "nothing was told";
        EXPECT_EQ(toldSince(), QStringList{QString::fromLatin1(TDetailReadAgain::DetailsNotReadMessage)}) << toldSince().join(" | ").toStdString();
        EXPECT_EQ(standsOn(), QStringLiteral("SAND"));
        EXPECT_EQ(rows->recordCount(), 3);
    }
    told = answerer->texts().size();
    click(editor, Ui::DBNavigator::Button::Next);
    EXPECT_TRUE(QTest::qWaitFor([&] { return standsOn() == QStringLiteral("STONE") && !ShownProgressBeside() && !SideWorkUnderWay(); }, 15000));
    EXPECT_EQ(toldSince(), QStringList{});
}

// A new record typed into the editor's fields, key by key: its code and its description (a box
// with a pick list of the descriptions stored) or name.
struct NewRecord {
    const char *tile;
    const char *table;
    const char *codeColumn;
    const char *codeBox;
    const char *textColumn;
    const char *textBox;
};

const NewRecord NewRecords[] = {
    {"TFrameEditorTruck", "vndrel30_truck", "truck_id", "cxDBTextEditTruckID", "description", "cxDBLookupComboBoxDescription"},
    {"TFrameEditorMaterial", "vndrel30_material", "material_code", "cxDBTextEditMaterialCode", "description", "cxDBLookupComboBoxDescription"},
    {"TFrameEditorCustomer", "vndrel30_customer", "customer_id", "cxDBTextEditCustomerID", "name", "cxDBTextEditName"},
};

QLineEdit *lineOf(QWidget *page, const char *name)
{
    QWidget *box = page->findChild<QWidget *>(QLatin1String(name));
    if (auto *combo = qobject_cast<QComboBox *>(box))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(box);
}

TEST_P(HeldPastTheWait, NewRecordRefusedKeepsEveryFieldTypedAndTheNextSaveStoresThem)
{
    REQUIRE_READY();
    // Save pressed after leaving the last box typed into, and with the focus still in it.
    for (const bool focusLeft : {true, false})
    for (const NewRecord &record : NewRecords) {
        SCOPED_TRACE(record.tile);
        SCOPED_TRACE(focusLeft ? "the box left before Save" : "the focus still in the box");
        module->GetConnection()->execSQL(QStringLiteral("DELETE FROM %1").arg(QLatin1String(record.table)));
        module->GetConnection()->execSQL(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES ('SAND', 'Sand')")
                                             .arg(QLatin1String(record.table), QLatin1String(record.codeColumn), QLatin1String(record.textColumn)));
        ASSERT_NO_FATAL_FAILURE(showListOn(tile, QLatin1String(record.tile), record.codeColumn, QStringLiteral("SAND"), view));
        auto *editor = qobject_cast<TFrameEditor *>(tile.page);
        Data::Dataset *rows = view->dataSet();
        const auto shown = [&](const char *column) { return rows->fieldByName(QLatin1String(column))->asString(); };
        const auto stored = [&] {
            return scalar(module->GetConnection(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 'GRAVEL'")
                                                       .arg(QLatin1String(record.textColumn), QLatin1String(record.table), QLatin1String(record.codeColumn)))
                .toString();
        };
        editor->ActionFileNew->trigger();
        ASSERT_TRUE(rows->isEditing());
        QLineEdit *code = lineOf(tile.page, record.codeBox);
        QLineEdit *text = lineOf(tile.page, record.textBox);
        ASSERT_TRUE(code && text);
        type(code, QStringLiteral("GRAVEL"));
        if (focusLeft) {
            type(text, QStringLiteral("Gravel hauler"));
        } else {
            // Typed as a user types: into the box that has the focus of the active window.
            ASSERT_TRUE(showActive(tile.page));
            text->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == text || QApplication::focusWidget() == text->parentWidget(); }, 5000))
                << "the box did not take the focus";
            QTest::keyClicks(text, QStringLiteral("Gravel hauler"));
        }
        told = answerer->texts().size();
        {
            const HeldTable held(GetParam(), *module->GetConnection(), file, QLatin1String(record.table));
            ASSERT_TRUE(held.held());
            editor->ActionFileSave->trigger();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !toldSince().isEmpty() && !ShownProgressBeside(); }, 40000)) << "nothing was told";
            QTest::qWait(500);
            EXPECT_EQ(toldSince(), QStringList{QString::fromLatin1(TDMReferenceTable::RowInUseMessage)}) << toldSince().join(" | ").toStdString();
            EXPECT_FALSE(rows->updatesPending()) << "a change left pending goes in behind the clerk's back";
            EXPECT_TRUE(rows->isEditing()) << "the typed record is not open to be saved again";
            EXPECT_EQ(shown(record.codeColumn), QStringLiteral("GRAVEL"));
            EXPECT_EQ(shown(record.textColumn), QStringLiteral("Gravel hauler"));
            EXPECT_EQ(code->text(), QStringLiteral("GRAVEL"));
            EXPECT_EQ(text->text(), QStringLiteral("Gravel hauler"));
        }
        EXPECT_EQ(stored(), QString()) << "stored while held";
        expectTheNextSaveStores(editor, stored, QStringLiteral("Gravel hauler"));
        leaveTile(tile);
    }
}

// Save pressed with the focus still in the last box typed into, key by key: what it holds is
// stored with the rest, also where that box has a list to pick from.
TEST_P(HeldPastTheWait, SaveTakesTheTextOfTheBoxStillTypedIn)
{
    REQUIRE_READY();
    for (const NewRecord &record : NewRecords) {
        SCOPED_TRACE(record.tile);
        tile = openTile(QLatin1String(record.tile));
        auto *editor = qobject_cast<TFrameEditor *>(tile.page);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(showActive(tile.page));
        editor->ActionFileNew->trigger();
        QLineEdit *code = lineOf(tile.page, record.codeBox);
        QLineEdit *text = lineOf(tile.page, record.textBox);
        ASSERT_TRUE(code && text);
        type(code, QStringLiteral("GRAVEL"));
        text->setFocus();
        QTest::keyClicks(text, QStringLiteral("Gravel hauler"));
        editor->ActionFileSave->trigger();
        const auto stored = [&] {
            return scalar(module->GetConnection(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 'GRAVEL'")
                                                       .arg(QLatin1String(record.textColumn), QLatin1String(record.table), QLatin1String(record.codeColumn)))
                .toString();
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return stored() == QStringLiteral("Gravel hauler") && !ShownProgressBeside(); }, 15000))
            << "stored: \"" << stored().toStdString() << "\"";
        leaveTile(tile);
    }
}

// A new material saved while another computer holds only the table of its containers, read as the
// saved material opens again: the material is stored, and nothing told says it was not saved or to
// try again. (On SQLite a hold is the whole file: the store itself waits, as above.)
using StoredWhileADetailIsHeld = HeldPastTheWait;

TEST_P(StoredWhileADetailIsHeld, TheMaterialIsStoredAndNotToldAsNotSaved)
{
    REQUIRE_READY();
    tile = openTile(QStringLiteral("TFrameEditorMaterial"));
    auto *editor = qobject_cast<TFrameEditor *>(tile.page);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(showActive(tile.page));
    editor->ActionFileNew->trigger();
    QLineEdit *code = lineOf(tile.page, "cxDBTextEditMaterialCode");
    QLineEdit *text = lineOf(tile.page, "cxDBLookupComboBoxDescription");
    ASSERT_TRUE(code && text);
    type(code, QStringLiteral("GRAVEL"));
    type(text, QStringLiteral("Gravel hauler"));
    const auto stored = [&] {
        return scalar(module->GetConnection(), QStringLiteral("SELECT description FROM vndrel30_material WHERE material_code = 'GRAVEL'")).toString();
    };
    told = answerer->texts().size();
    {
        const HeldTable held(GetParam(), *module->GetConnection(), file, QStringLiteral("vndrel30_material_container"));
        ASSERT_TRUE(held.held());
        editor->ActionFileSave->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return stored() == QStringLiteral("Gravel hauler") && !ShownProgressBeside(); }, 40000))
            << "stored: \"" << stored().toStdString() << "\"";
        // What follows the store (the containers read for the saved material) may still be waiting.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ShownProgressBeside() && !SideWorkUnderWay(); }, 40000));
        Data::Dataset *material = editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1->dataSet();
        ASSERT_NE(material, nullptr);
        EXPECT_FALSE(material->updatesPending()) << "a stored change is still pending";
        EXPECT_FALSE(material->isEditing()) << "the stored material is open again as not saved";
        for (const char *notSaved : {TDMReferenceTable::RowInUseMessage, Data::DbError::LockedMessage})
            EXPECT_FALSE(toldSince().contains(QString::fromLatin1(notSaved))) << toldSince().join(" | ").toStdString();
        // Told once that the record is saved and only the list is behind.
        EXPECT_EQ(toldSince(), QStringList{QString::fromLatin1(TDMReferenceTable::StoredListBehindMessage)}) << toldSince().join(" | ").toStdString();
    }
    leaveTile(tile);
}

// A truck deleted while the server ends the session its delete waits in (a restart, a cut cable),
// the truck's row held by another computer: told once that nothing was deleted, the truck stays
// stored (read over a second session) and listed, the list stands on it with nothing pending; once
// the other computer lets go the same Delete deletes it, nothing told.
class DeleteSessionEnded : public HeldPastTheWait {};

TEST_P(DeleteSessionEnded, IsToldOnceTheTruckStaysAndTheNextDeleteDeletesIt)
{
    REQUIRE_READY();
    Data::Connection &mine = *module->GetConnection();
    mine.execSQL(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, description) VALUES ('SAND', 'Sand truck'), ('GRAVEL', 'Gravel truck'), "
                                "('STONE', 'Stone truck')"));
    ASSERT_NO_FATAL_FAILURE(showListOn(tile, QStringLiteral("TFrameEditorTruck"), "truck_id", QStringLiteral("GRAVEL"), view));
    Data::Dataset *rows = view->dataSet();
    const std::unique_ptr<Data::Connection> reader = OpenSecondSession(mine);
    const auto stored = [&] { return reader->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = 'GRAVEL'")).toInt(); };
    HeldByOtherComputer other(mine);
    other.hold(QStringLiteral("SELECT truck_id FROM vndrel30_truck WHERE truck_id = 'GRAVEL'"));
    const std::unique_ptr<Data::Connection> killer = OpenSecondSession(mine);
    ASSERT_NO_FATAL_FAILURE(expectToldOnceAsTheSessionEnds(*killer, QStringLiteral("DELETE"), [&] { deleteTruck(); },
                                                           QStringLiteral("The record could not be deleted. Nothing was deleted; try again.")));
    other.letGo();
    EXPECT_EQ(stored(), 1) << "the truck was deleted";
    EXPECT_FALSE(rows->updatesPending()) << "a delete left pending goes in behind the clerk's back";
    EXPECT_EQ(rows->recordCount(), 3) << "the truck not deleted left the list";
    EXPECT_EQ(rows->fieldByName(QStringLiteral("truck_id"))->asString(), QStringLiteral("GRAVEL"));

    told = answerer->texts().size();
    deleteTruck();
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored() == 0 && !ShownProgressBeside(); }, 15000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows->recordCount() == 2; }, 5000)) << rows->recordCount();
    EXPECT_EQ(toldSince(), QStringList{});
}

// A stored record's name or description changed, key by key, and saved while the server ends the
// session its save waits in (the record's row held by another computer): told once that nothing
// was saved, the record still stored as it was (read over a second session), the editor open on
// what was typed; once the other computer lets go the next Save stores it, nothing told.
class SaveSessionEnded : public HeldPastTheWait {};

TEST_P(SaveSessionEnded, IsToldOnceKeepsWhatWasTypedAndTheNextSaveStoresIt)
{
    REQUIRE_READY();
    for (const NewRecord &record : NewRecords) {
        SCOPED_TRACE(record.tile);
        Data::Connection &mine = *module->GetConnection();
        mine.execSQL(QStringLiteral("DELETE FROM %1").arg(QLatin1String(record.table)));
        mine.execSQL(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES ('SAND', 'Sand')")
                         .arg(QLatin1String(record.table), QLatin1String(record.codeColumn), QLatin1String(record.textColumn)));
        ASSERT_NO_FATAL_FAILURE(showListOn(tile, QLatin1String(record.tile), record.codeColumn, QStringLiteral("SAND"), view));
        auto *editor = qobject_cast<TFrameEditor *>(tile.page);
        Data::Dataset *rows = view->dataSet();
        const std::unique_ptr<Data::Connection> reader = OpenSecondSession(mine);
        const auto stored = [&] {
            return reader->execSQLScalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 'SAND'")
                                             .arg(QLatin1String(record.textColumn), QLatin1String(record.table), QLatin1String(record.codeColumn)))
                .toString();
        };
        QLineEdit *text = lineOf(tile.page, record.textBox);
        ASSERT_NE(text, nullptr);
        type(text, QStringLiteral("Sand hauler"));
        ASSERT_TRUE(rows->isEditing()) << "typing did not open the record";
        HeldByOtherComputer other(mine);
        other.hold(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = 'SAND'").arg(QLatin1String(record.codeColumn), QLatin1String(record.table)));
        ASSERT_NO_FATAL_FAILURE(expectToldOnceAsTheSessionEnds(*reader, QStringLiteral("UPDATE"), [&] { editor->ActionFileSave->trigger(); },
                                                               QStringLiteral("The record could not be saved. Nothing was saved; try again.")));
        other.letGo();
        EXPECT_EQ(stored(), QStringLiteral("Sand")) << "stored while the session ended";
        EXPECT_FALSE(rows->updatesPending()) << "a change left pending goes in behind the clerk's back";
        EXPECT_TRUE(rows->isEditing()) << "the typed record is not open to be saved again";
        EXPECT_EQ(rows->fieldByName(QLatin1String(record.textColumn))->asString(), QStringLiteral("Sand hauler"));
        EXPECT_EQ(text->text(), QStringLiteral("Sand hauler"));

        expectTheNextSaveStores(editor, stored, QStringLiteral("Sand hauler"));
        leaveTile(tile);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SaveSessionEnded, testing::Values(TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);

// A server ends a session; an embedded file has none to end.
INSTANTIATE_TEST_SUITE_P(Engines, DeleteSessionEnded, testing::Values(TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);

INSTANTIATE_TEST_SUITE_P(Engines, StoredWhileADetailIsHeld, testing::Values(TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);

INSTANTIATE_TEST_SUITE_P(Engines, HeldPastTheWait, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB),
                         EngineName);

} // namespace
