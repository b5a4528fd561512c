// A change typed into a record editor's list that the database does not take (a code another row
// has, a row another computer holds past the site's lock wait): the clerk is told once, in plain
// words, the typed value stays on the screen and nothing escapes the keys;
// once the cause is gone the same row goes in.
#include <QApplication>
#include <QTableView>
#include <QTest>

#include "EditorFixture.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "support/Operator/GridCell.h"
#include "support/Operator/ScreenPicture.h"
#include "support/SecondSession.h"

namespace {

// The site's lock wait of a second, as its data source sets it.
QString lockWaitOfASecond(TestEngine engine)
{
    switch (engine) {
    case TestEngine::SQLite: return QStringLiteral(";BusyTimeout=1000");
    case TestEngine::PostgreSQL: return QStringLiteral(";options=-c lock_timeout=1000");
    case TestEngine::MariaDB: return QStringLiteral(";innodb_lock_wait_timeout=1");
    }
    return {};
}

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
};

class EditorListErrors : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (!ready)
            return;
        editDataSource([&](TFDConnectionSettings &settings) { settings.ODBCAdvanced += lockWaitOfASecond(GetParam()); });
        restart();
    }
    void TearDown() override
    {
        if (tile.page)
            leaveTile(tile);
        EditorFixture::TearDown();
    }

    // The editor's tile open over the rows, its list on row GRAVEL.
    void openOn(const EditorList &list)
    {
        module->GetConnection()->execSQL(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES %4")
                                             .arg(QLatin1String(list.table), QLatin1String(list.code), QLatin1String(list.text), QLatin1String(list.rows)));
        tile = openTile(QLatin1String(list.tile));
        auto *editor = qobject_cast<TFrameEditor *>(tile.page);
        ASSERT_NE(editor, nullptr);
        tile.page->setParent(host.get());
        host->show();
        tile.page->show();
        QApplication::processEvents();
        view = editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1;
        rows = view->dataSet();
        ASSERT_TRUE(rows->locate(QLatin1String(list.code), QStringLiteral("GRAVEL")));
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
    QString stored(const EditorList &list, const char *field, const char *code)
    {
        return scalar(module->GetConnection(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '%4'")
                                                   .arg(QLatin1String(field), QLatin1String(list.table), QLatin1String(list.code), QLatin1String(code)))
            .toString();
    }

    OpenTile tile;
    Ui::GridTableView *view = nullptr;
    Data::Dataset *rows = nullptr;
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

// The row held by another computer past the lock wait: told once, in plain words, the typed text
// on the screen; let go, the same row takes the text.
TEST_P(EditorListErrors, ARowHeldPastTheLockWaitIsToldOnceAndTheTextGoesInAfter)
{
    REQUIRE_READY();
    const QString busy = QStringLiteral(
        "The database is busy: another computer is changing the same records and did not finish within the wait. Wait a moment, then try again.");
    for (const EditorList &list : Lists) {
        SCOPED_TRACE(list.tile);
        ASSERT_NO_FATAL_FAILURE(openOn(list));
        HeldByOtherComputer other(*module->GetConnection());
        other.hold(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = 'GRAVEL'").arg(QLatin1String(list.code), QLatin1String(list.table)));
        startListening();
        QLineEdit *line = TypeIntoCurrentCell(view, list.text, QStringLiteral("Washed gravel"));
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(escapes(line, Qt::Key_Return));
        EXPECT_EQ(toldSince(told), QStringList{busy}) << toldSince(told).join(" | ").toStdString();
        EXPECT_EQ(rows->fieldByName(QLatin1String(list.text))->asString(), "Washed gravel") << "the typed text stays";
        other.letGo();
        EXPECT_EQ(stored(list, list.text, "GRAVEL").left(6), "Gravel") << "nothing stored while held";

        line = TypeIntoCurrentCell(view, list.text, QStringLiteral("Washed gravel"));
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(escapes(line, Qt::Key_Return));
        EXPECT_EQ(toldSince(told), QStringList{busy}) << "nothing more told";
        EXPECT_EQ(stored(list, list.text, "GRAVEL"), "Washed gravel");
        EXPECT_FALSE(rows->updatesPending());
        leaveTile(tile);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, EditorListErrors, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);

} // namespace
