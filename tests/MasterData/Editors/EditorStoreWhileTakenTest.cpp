// A change stored from a record editor's list while another computer takes the list's whole table
// over and over (a job that locks it in turns): the change and the read of the list after it go
// beside the window, which answers throughout; nothing is told, the list shows the row as stored.
// Taken past the site's lock wait, the store is told once in plain words and the typed text
// stays; once the table is free the next try stores it.
#include <QApplication>
#include <QTest>

#include "EditorFixture.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "MasterData/Modules/Support/DMReferenceTable.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "support/Operator/GridCell.h"
#include "support/Operator/ProgressBeside.h"
#include "support/TableTaken.h"

namespace {

// An editor's list over two rows (codes SAND and GRAVEL) and what the clerk does on GRAVEL.
struct TakenList {
    const char *what;
    const char *tile;
    const char *table;
    const char *code;
    const char *text;
    const char *rows; // VALUES of (code, text) for the table
    bool deleting;
};

const TakenList Lists[] = {
    {"a truck's description typed", "TFrameEditorTruck", "vndrel30_truck", "truck_id", "description", "('SAND', 'Sand truck'), ('GRAVEL', 'Gravel truck')", false},
    {"a customer's name typed", "TFrameEditorCustomer", "vndrel30_customer", "customer_id", "name", "('SAND', 'Sand Co'), ('GRAVEL', 'Gravel Co')", false},
    {"a material deleted", "TFrameEditorMaterial", "vndrel30_material", "material_code", "description", "('SAND', 'Sand'), ('GRAVEL', 'Gravel')", true},
};

constexpr char Typed[] = "Washed gravel";

class EditorStoreWhileTaken : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (!ready)
            return;
        editDataSource([&](TFDConnectionSettings &settings) { settings.ODBCAdvanced += SiteLockWait(GetParam()); });
        restart();
    }
    void TearDown() override
    {
        if (tile.page)
            leaveTile(tile);
        EditorFixture::TearDown();
    }
    void openOn(const TakenList &list)
    {
        database()->execSQL(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES %4")
                                .arg(QLatin1String(list.table), QLatin1String(list.code), QLatin1String(list.text), QLatin1String(list.rows)));
        ASSERT_NO_FATAL_FAILURE(showListOn(tile, QLatin1String(list.tile), list.code, QStringLiteral("GRAVEL"), view));
        rows = view->dataSet();
        told = answerer->texts().size();
    }
    // The clerk's change on GRAVEL: the text typed and Enter, or Delete (its question answered Yes).
    void act(const TakenList &list)
    {
        if (list.deleting) {
            qobject_cast<TFrameEditor *>(tile.page)->ActionFileDelete->trigger();
            return;
        }
        QLineEdit *line = TypeIntoCurrentCell(view, list.text, QString::fromLatin1(Typed));
        ASSERT_NE(line, nullptr);
        QTest::keyClick(line, Qt::Key_Return);
    }
    // What the change leaves stored (empty: no GRAVEL row).
    QString stored(const TakenList &list)
    {
        return scalar(database(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 'GRAVEL'")
                                      .arg(QLatin1String(list.text), QLatin1String(list.table), QLatin1String(list.code)))
            .toString();
    }
    static QString expected(const TakenList &list) { return list.deleting ? QString() : QString::fromLatin1(Typed); }
    // What the list shows of GRAVEL once the change is over (empty: not listed).
    QString listed(const TakenList &list)
    {
        if (rows->isEditing() || rows->updatesPending())
            return QStringLiteral("(still being changed)");
        const QVariant text = rows->lookup(QLatin1String(list.code), QStringLiteral("GRAVEL"), QLatin1String(list.text));
        return text.isNull() ? QString() : text.toString();
    }
    QStringList toldSince() const
    {
        QStringList words = answerer->texts().mid(told);
        words.removeAll(QStringLiteral("Delete record?"));
        return words;
    }
    Data::Connection *database() { return module->GetConnection(); }

    OpenTile tile;
    Ui::GridTableView *view = nullptr;
    Data::Dataset *rows = nullptr;
    qsizetype told = 0;
};

TEST_P(EditorStoreWhileTaken, TheWindowAnswersAndTheListShowsTheRowAsStored)
{
    REQUIRE_READY();
    for (const TakenList &list : Lists) {
        SCOPED_TRACE(list.what);
        ASSERT_NO_FATAL_FAILURE(openOn(list));
        const TakenOverAndOverDuringTheAction went = WhileTheTableIsTakenOverAndOver(
            *database(), QLatin1String(list.table), [&] { act(list); }, [&] { return listed(list) == expected(list); });
        EXPECT_TRUE(went.shown) << "the list shows \"" << listed(list).toStdString() << "\"";
        EXPECT_GT(went.takings, 1) << "no request waited behind the other computer";
        EXPECT_GE(went.stalledMs, 0);
        EXPECT_LT(went.stalledMs, 1000) << "the window did not answer for " << went.stalledMs << " ms";
        EXPECT_EQ(toldSince(), QStringList{}) << toldSince().join(" | ").toStdString();
        EXPECT_EQ(stored(list), expected(list));
        EXPECT_TRUE(rows->locate(QLatin1String(list.code), QStringLiteral("SAND"))) << "the other row is still listed";
        leaveTile(tile);
    }
}

// The table taken past the site's lock wait: told once, the typed row open again as typed (a
// delete leaves the row listed), nothing stored; with the table free the same change goes in.
TEST_P(EditorStoreWhileTaken, TakenPastTheLockWaitIsToldOnceAndTheNextTryStores)
{
    REQUIRE_READY();
    for (const TakenList &list : Lists) {
        SCOPED_TRACE(list.what);
        ASSERT_NO_FATAL_FAILURE(openOn(list));
        const QString before = stored(list);
        {
            // Held longer than any wait of the store: the site's on PostgreSQL, the program's own
            // table wait on MariaDB (its site wait is for rows).
            TableTakenByAnotherComputer taking(*database(), QLatin1String(list.table), 12000);
            ASSERT_TRUE(QTest::qWaitFor([&] { return taking.took(); }, 5000));
            WindowAnswers answers;
            ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
            WindowAnswers::longestStallMs();
            act(list);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !toldSince().isEmpty() && !ShownProgressBeside(); }, 15000)) << "nothing was told";
            EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window did not answer while the table was taken";
            const QString inUse = QString::fromLatin1(list.deleting ? TDMReferenceTable::DeleteInUseMessage : TDMReferenceTable::RowInUseMessage);
            EXPECT_EQ(toldSince(), QStringList{inUse});
            EXPECT_FALSE(rows->updatesPending()) << "a change left pending goes in behind the clerk's back";
            if (list.deleting) {
                EXPECT_TRUE(rows->locate(QLatin1String(list.code), QStringLiteral("GRAVEL"))) << "the row left the list";
            } else {
                EXPECT_TRUE(rows->isEditing()) << "the typed row is not open to be saved again";
                EXPECT_EQ(rows->fieldByName(QLatin1String(list.text))->asString(), Typed);
            }
        }
        EXPECT_EQ(stored(list), before) << "stored while taken";
        // The table free: the clerk stores again (the navigator's Post on the row still open, or
        // Delete again).
        told = answerer->texts().size();
        if (list.deleting)
            act(list);
        else
            click(qobject_cast<TFrameEditor *>(tile.page), Ui::DBNavigator::Button::Post);
        EXPECT_TRUE(QTest::qWaitFor([&] { return listed(list) == expected(list) && !ShownProgressBeside(); }, 15000))
            << "the list shows \"" << listed(list).toStdString() << "\"";
        EXPECT_EQ(stored(list), expected(list));
        EXPECT_EQ(toldSince(), QStringList{});
        leaveTile(tile);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, EditorStoreWhileTaken, testing::Values(TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);

} // namespace
