// A code another row has, typed into a list that stores its rows as they are left: every way the
// clerk leaves the refused row (Enter, Down, Up, a click on another row, Tab past the last cell,
// leaving the tile) tells the refusal in its words and keeps the row as typed, never a row lost
// or stored with the wrong code; a second try after being told is told again, once.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QHeaderView>
#include <QTest>

#include "EditorFixture.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "support/Operator/GridCell.h"

namespace {

// An editor whose list stores a row as it is left, its code column and a text column.
struct CodedList {
    const char *tile;
    const char *table;
    const char *code;
    const char *text;
};

const CodedList CodedLists[] = {
    {"TFrameEditorMeasurementUnit", "vndrel30_measurement_unit", "unit_id", "description"},
    {"TFrameEditorVehicleType", "vndrel30_vehicle_type", "type", "description"},
    {"TFrameEditorTaxRate", "vndrel30_tax_rate", "tax_id", "description"},
    {"TFrameEditorSource", "vndrel30_source", "source", "description"},
    {"TFrameEditorMaterial", "vndrel30_material", "material_code", "description"},
};

enum class Leaving { Enter, Down, Up, ClickAnotherRow, TabPastTheEnd, LeavingTheTile };

struct LeavingWay {
    Leaving way;
    const char *name;
};

const LeavingWay LeavingWays[] = {
    {Leaving::Enter, "Enter"},
    {Leaving::Down, "Down"},
    {Leaving::Up, "Up"},
    {Leaving::ClickAnotherRow, "a click on another row"},
    {Leaving::TabPastTheEnd, "Tab past the last cell"},
    {Leaving::LeavingTheTile, "leaving the tile"},
};

class RefusedRowLeaving : public EditorFixture {
protected:
    void TearDown() override
    {
        if (tile.page)
            leaveTile(tile);
        EditorFixture::TearDown();
    }

    // The editor's tile open over rows AGG, GRAVEL and SAND, its list on GRAVEL (a row above it
    // and one below), the code SAND typed over GRAVEL's code, its cell still open.
    void openTypingTheCodeOfAnotherRow(const CodedList &list)
    {
        module->GetConnection()->execSQL(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES ('AGG', 'Aggregate'), ('GRAVEL', 'Gravel'), ('SAND', 'Sand')")
                                             .arg(QLatin1String(list.table), QLatin1String(list.code), QLatin1String(list.text)));
        ASSERT_NO_FATAL_FAILURE(showListOn(tile, QLatin1String(list.tile), list.code, QStringLiteral("GRAVEL"), view));
        rows = view->dataSet();
        told = answerer->texts().size();
        cell = TypeIntoCurrentCell(view, list.code, QStringLiteral("SAND"));
        ASSERT_NE(cell, nullptr);
    }

    // Where the clerk's keys go: the cell open for typing, else the list.
    QWidget *keys() const
    {
        QWidget *target = cell && cell->isVisible() ? static_cast<QWidget *>(cell) : view->table();
        // A box told over the window gives the keys back to where they were as it closes; the
        // offscreen screen leaves the window without keys instead.
        if (!QApplication::focusWidget()) {
            host->activateWindow();
            (void)QTest::qWaitForWindowActive(host.get());
            target->setFocus();
        }
        return target;
    }
    // The clerk leaves the row that way; whether anything went up through the toolkit's code.
    bool leave(Leaving way)
    {
        QTableView *table = view->table();
        try {
            switch (way) {
            case Leaving::Enter:
                QTest::keyClick(keys(), Qt::Key_Return);
                break;
            case Leaving::Down:
                QTest::keyClick(keys(), Qt::Key_Down);
                break;
            case Leaving::Up:
                QTest::keyClick(keys(), Qt::Key_Up);
                break;
            case Leaving::ClickAnotherRow: {
                const int above = table->currentIndex().row() - 1;
                // Into a cell the site sees: the list's first column (its row key) is hidden.
                const int shown = table->horizontalHeader()->logicalIndex(table->horizontalHeader()->visualIndexAt(0));
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(above, shown)).center());
                break;
            }
            case Leaving::TabPastTheEnd: {
                const int row = table->currentIndex().row();
                const qsizetype toldBefore = toldSince().size();
                // Cell by cell to the last, then once more: until the row is left or told.
                for (int step = 0; step <= table->model()->columnCount() && table->currentIndex().row() == row && toldSince().size() == toldBefore;
                     ++step) {
                    QTest::keyClick(keys(), Qt::Key_Tab);
                    QApplication::processEvents();
                }
                break;
            }
            case Leaving::LeavingTheTile:
                answerer->setButton(Ui::mbYes);
                if (!tile.screen->beforeLeave || tile.screen->beforeLeave(tile.page, tile.context))
                    leaveTile(tile);
                answerer->setButton(Ui::mbOK);
                break;
            }
            QApplication::processEvents();
        } catch (...) {
            return true;
        }
        return false;
    }

    QStringList toldSince() const { return answerer->texts().mid(told); }
    int storedCount(const CodedList &list, const char *code)
    {
        return scalar(module->GetConnection(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'")
                                                   .arg(QLatin1String(list.table), QLatin1String(list.code), QLatin1String(code)))
            .toInt();
    }
    QString refusal(const CodedList &list) const
    {
        return QStringLiteral("The record was not saved: another record already has %1 \"SAND\".")
            .arg(rows->fieldByName(QLatin1String(list.code))->displayLabel());
    }
    // The refused row still shown as typed, on the tile, and stored as it was.
    void expectTheRowKeptAsTyped(const CodedList &list)
    {
        EXPECT_EQ(storedCount(list, "GRAVEL"), 1) << "the row was lost";
        EXPECT_EQ(storedCount(list, "SAND"), 1) << "stored with the other row's code";
        EXPECT_NE(tile.page, nullptr) << "the tile was left with the row refused";
        if (!tile.page)
            return;
        EXPECT_TRUE(rows->isEditing()) << "the typed row is not open to be mended";
        EXPECT_EQ(rows->fieldByName(QLatin1String(list.code))->asString(), "SAND") << "the typed code stays";
        EXPECT_EQ(rows->fieldByName(QLatin1String(list.text))->asString(), "Gravel") << "the list stays on the row";
    }

    OpenTile tile;
    Ui::GridTableView *view = nullptr;
    Data::Dataset *rows = nullptr;
    QPointer<QLineEdit> cell;
    qsizetype told = 0;
};

// Each way alone, and each way once more after Enter told it: told once each time, the row kept.
TEST_P(RefusedRowLeaving, EveryWayOfLeavingTellsTheRefusalAndKeepsTheRow)
{
    REQUIRE_READY();
    for (const CodedList &list : CodedLists) {
        for (const LeavingWay &way : LeavingWays) {
            for (const bool afterEnter : {false, true}) {
                // Enter once more on the list, its cell closed, is no way of leaving the row.
                if (afterEnter && way.way == Leaving::Enter)
                    continue;
                SCOPED_TRACE(std::string(list.tile) + ", " + way.name + (afterEnter ? " after Enter" : ""));
                ASSERT_NO_FATAL_FAILURE(openTypingTheCodeOfAnotherRow(list));
                const QString refused = refusal(list);
                QStringList expected;
                if (afterEnter) {
                    EXPECT_FALSE(leave(Leaving::Enter));
                    expected << refused;
                    EXPECT_EQ(toldSince(), expected) << toldSince().join(" | ").toStdString();
                }
                EXPECT_FALSE(leave(way.way));
                if (way.way == Leaving::LeavingTheTile)
                    expected << QStringLiteral("Save changes?");
                expected << refused;
                EXPECT_EQ(toldSince(), expected) << toldSince().join(" | ").toStdString();
                expectTheRowKeptAsTyped(list);
                if (tile.page)
                    leaveTile(tile);
                module->GetConnection()->execSQL(QStringLiteral("DELETE FROM %1 WHERE %2 IN ('AGG', 'GRAVEL', 'SAND')")
                                                     .arg(QLatin1String(list.table), QLatin1String(list.code)));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, RefusedRowLeaving, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);

} // namespace
