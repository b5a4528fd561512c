/*
 * Drives the material editor through its widgets as an operator would and checks the result in the
 * database with count queries. The tests share one course: open the tile, press Insert, type a
 * code and a description, save, and then work on what hangs from the saved material, such as its
 * containers, its prices or its drying steps. Child rows come after the save because they are tied
 * to the material's row_id. Two tests work on a grain site and switch the industry back when they
 * finish. The macros, the host window and the helpers for opening, typing, counting and leaving
 * come from the fixture and the support headers.
 */
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <array>

#include "MasterDataEditorsFixture.h"
#include "MasterData/Editors/Base/FrameEditorControls.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "support/Operator/Dialogs.h"

namespace {

// Covers the parent-and-child order: the container grid is disabled while the material is new,
// opens once the material is saved, and the row added there must end up under that material.
TEST_P(MasterDataEditorsTest, AMaterialWithAContainer)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorMaterial"));
    auto *editor = qobject_cast<TFrameEditorMaterial *>(tile.page);
    ASSERT_NE(editor, nullptr);
    click(editor, B::Insert);
    EXPECT_FALSE(editor->cxGridContainerDBTableView1->isEnabled()) << "no containers before the material is saved";
    EXPECT_TRUE(editor->dxLayoutLabeledItem3->isVisible());
    type(editor->cxDBTextEditMaterialCode, QStringLiteral("GRAV19"));
    // The description is a combo box, so the text goes into its inner line edit.
    type(editor->cxDBLookupComboBoxDescription->lineEdit(), QStringLiteral("Gravel 19 mm"));
    type(editor->cxDBTextEditUnitPrice, QStringLiteral("18.75"));
    editor->ActionFileSave->trigger();
    // Fatal on failure, since the container row that follows needs a stored material to belong to.
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material WHERE material_code = 'GRAV19' AND unit_price = 18.75")), 1);
    EXPECT_TRUE(editor->cxGridContainerDBTableView1->isEnabled());
    addChildRow(editor->cxGridContainerDBTableView1, {{"description", QStringLiteral("Bin")}, {"tare", 350}, {"qty", 2}});
    leaveTile(tile);
    // Counted only after the tile is left. The inner SELECT finds the parent by its code, so a
    // count of 1 proves both the values and the link to GRAV19.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material_container WHERE description = 'Bin' AND tare = 350 AND "
                                   "material_row_id = (SELECT row_id FROM vndrel30_material WHERE material_code = 'GRAV19')")),
              1);
}

// The material's price boxes write their amounts as the list does: typed key by key, a price is
// stored as typed and shown to the cent, a rate to its own last figure; a box passed through
// without typing leaves a rate finer than it shows as it was.
TEST_P(MasterDataEditorsTest, ThePriceBoxesStoreWhatIsTypedAndShowItAsTheListDoes)
{
    REQUIRE_READY();
    PrepareTestDataFolder();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorMaterial"));
    auto *editor = qobject_cast<TFrameEditorMaterial *>(tile.page);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(showActive(tile.page));
    click(editor, B::Insert);
    type(editor->cxDBTextEditMaterialCode, QStringLiteral("SAND"));
    type(editor->cxDBLookupComboBoxDescription->lineEdit(), QStringLiteral("Washed sand"));
    // What is typed into a box, and what it must read once the focus has gone. 1234.5 gains a
    // thousands separator and is filled up to the cent as 1,234.50, while the rate 0.0125 keeps
    // its four decimals.
    const struct {
        QLineEdit *box;
        const char *typed;
        const char *shown;
    } boxes[] = {{editor->cxDBTextEditUnitPrice, "12.5", "12.50"},
                 {editor->cxDBTextEditMinimumCharge, "1234.5", "1,234.50"},
                 {editor->cxDBTextEditCostRate, "0.0125", "0.0125"},
                 {editor->cxDBTextEditCostFee, "3", "3.00"}};
    // Typed key by key into each box and left by Tab, as the operator goes from box to box.
    const auto typeAndLeave = [](QLineEdit *box, const QString &text) {
        box->setFocus();
        // Selecting everything makes the first key replace the old text. The cost rate box is
        // typed into twice, and without this the second rate would be mixed into the first.
        box->selectAll();
        QTest::keyClicks(box, text);
        // Tab moves the focus away, and the shown form is expected only after that.
        QTest::keyClick(box, Qt::Key_Tab);
    };
    for (const auto &box : boxes) {
        typeAndLeave(box.box, QLatin1String(box.typed));
        EXPECT_EQ(box.box->text(), QLatin1String(box.shown)) << box.typed;
    }
    editor->ActionFileSave->trigger();
    // Compares the stored numbers, so a separator or a rounding that belongs to the display alone
    // would show up here if it reached the table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material WHERE material_code = 'SAND' AND unit_price = 12.5 AND "
                                   "minimum_charge = 1234.5 AND cost_rate = 0.0125 AND cost_fee = 3")),
              1);
    // In its box the amount reads as stored, for the operator to correct its cents by keys.
    QLineEdit *minimum = editor->cxDBTextEditMinimumCharge;
    // Taking the focus turns the shown 1,234.50 back into the plain 1234.5, and the key presses
    // below count on that shorter text.
    minimum->setFocus();
    EXPECT_EQ(minimum->text(), QStringLiteral("1234.5"));
    // Moves the cursor to the end and drops any selection; with the text still selected, Backspace
    // would clear the whole box. Here it takes off the last 5, leaving "1234.", and the keys 7 and
    // 5 make it 1234.75.
    minimum->end(false);
    QTest::keyClick(minimum, Qt::Key_Backspace);
    QTest::keyClicks(minimum, QStringLiteral("75"));
    QTest::keyClick(minimum, Qt::Key_Tab);
    EXPECT_EQ(minimum->text(), QStringLiteral("1,234.75"));
    // A rate of five decimals shows to four; passing through its box stores nothing new.
    QLineEdit *costRate = editor->cxDBTextEditCostRate;
    typeAndLeave(costRate, QStringLiteral("0.01255"));
    editor->ActionFileSave->trigger();
    EXPECT_EQ(costRate->text(), QStringLiteral("0.0126"));
    // The operator clicks into the box and goes on with Tab.
    host->activateWindow();
    // Keyboard focus is only given within an active window, so the click and the Tab below have to
    // wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    // A real click, unlike the setFocus used above, so the change to the full 0.01255 is checked
    // on the mouse's way into the box too.
    QTest::mouseClick(costRate, Qt::LeftButton);
    EXPECT_EQ(costRate->text(), QStringLiteral("0.01255"));
    QTest::keyClick(costRate, Qt::Key_Tab);
    // Polls while events run, because the box may return to its rounded text a little after the
    // key press.
    EXPECT_TRUE(QTest::qWaitFor([costRate] { return costRate->text() == QStringLiteral("0.0126"); })) << costRate->text().toStdString();
    editor->ActionFileSave->trigger();
    // The rate is matched within a millionth on either side of 0.01255, which allows for floating
    // point storage. Had the rounded 0.0126 been written back, it would fall outside this range.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material WHERE material_code = 'SAND' AND minimum_charge = 1234.75 AND "
                                   "cost_rate > 0.012549 AND cost_rate < 0.012551")),
              1);
    // Pictures are taken only when the variable names a folder. Nothing is checked in this block,
    // so a run without it tests just as much.
    if (const QString shots = qEnvironmentVariable("VENDREL_TEST_SHOTS"); !shots.isEmpty()) {
        // The tab is looked up by its caption in the editor's tab bars, so the block does not
        // depend on its position.
        for (QTabBar *bar : editor->findChildren<QTabBar *>())
            for (int tab = 0; tab < bar->count(); ++tab)
                if (bar->tabText(tab) == QLatin1String("Pricing"))
                    bar->setCurrentIndex(tab);
        for (const QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
            // The host and the page are both given the size, and the events are processed before
            // the grab so that the picture shows the new layout.
            host->resize(size);
            tile.page->setGeometry(QRect(QPoint(0, 0), size));
            QApplication::processEvents();
            host->grab().save(QStringLiteral("%1/material-prices-%2x%3.png").arg(shots).arg(size.width()).arg(size.height()));
        }
    }
    leaveTile(tile);
}

// A grain site enters its material's drying table in the editor, typed cell by cell into the
// Drying tab's grid under captions in the site's words, and corrects a step the same way.
TEST_P(MasterDataEditorsTest, AGrainSiteEntersAndCorrectsAMaterialsDryingTable)
{
    REQUIRE_READY();
    OpenTile tile;
    TFrameEditorMaterial *editor = nullptr;
    // A fatal assertion inside a helper returns only from that helper. The wrapper ends this test
    // as well, before the editor pointer could be used while still null.
    ASSERT_NO_FATAL_FAILURE(showGrainMaterials(tile, editor));
    EXPECT_TRUE(editor->dxLayoutGroupDrying->isVisible()) << "the Drying tab shows on a grain site";
    click(editor, B::Insert);
    type(editor->cxDBTextEditMaterialCode, QStringLiteral("CORN"));
    type(editor->cxDBLookupComboBoxDescription->lineEdit(), QStringLiteral("Yellow corn"));
    editor->ActionFileSave->trigger();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material WHERE material_code = 'CORN'")), 1);

    Ui::GridTableView *drying = editor->cxGridDryingDBTableView1;
    ASSERT_TRUE(drying->isEnabled());
    // The Drying tab chosen, the window active as a click into it leaves it.
    editor->dxLayoutControl1GroupEditControls->setItemIndex(4);
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return drying->table()->isVisible(); }, 5000)) << "the Drying tab shows its grid";
    // Hidden columns are left out, and the order counts: the list must match the visible columns
    // from first to last.
    QStringList captions;
    for (const Ui::GridColumn *column : drying->columns())
        if (column->visible)
            captions << column->shownCaption();
    EXPECT_EQ(captions, (QStringList{"Moisture (%)", "Shrinkage (%)", "Drying Cost (per 100)"}));
    QTableView *table = drying->table();
    // Types one value as a user would: finds the column by its field name, makes the cell current,
    // opens its editor with F2, types, and closes with Return. It works in the table's current
    // row, so the caller has to be on the right row first.
    const auto typeCell = [&](const char *field, const char *text) {
        const int column = int(drying->columns().indexOf(drying->findColumnByFieldName(QLatin1String(field))));
        // Without a current cell the first row is taken.
        const QModelIndex cell = table->model()->index(table->currentIndex().isValid() ? table->currentIndex().row() : 0, column);
        table->setFocus();
        table->setCurrentIndex(cell);
        QTest::keyClick(table, Qt::Key_F2);
        QApplication::processEvents();
        // Once the events have run, the cell's editor is expected to hold the focus, so it is
        // reached through the focus and not through the grid.
        QWidget *editorWidget = QApplication::focusWidget();
        ASSERT_NE(editorWidget, nullptr) << field;
        if (auto *line = qobject_cast<QLineEdit *>(editorWidget))
            line->selectAll();
        QTest::keyClicks(editorWidget, QLatin1String(text));
        QTest::keyClick(editorWidget, Qt::Key_Return);
        QApplication::processEvents();
    };
    for (const auto &grade : {std::array<const char *, 3>{"16.5", "2.8", "0.43"}, std::array<const char *, 3>{"18", "4.5", "0.6"}}) {
        drying->navigator()->clickButton(B::Insert);
        // Makes sure a new row is open before typing; otherwise the values would go over an
        // existing step.
        ASSERT_EQ(drying->dataSet()->state(), Data::DatasetState::Insert);
        typeCell("moisture", grade[0]);
        typeCell("shrinkage", grade[1]);
        typeCell("drying_cost", grade[2]);
        drying->navigator()->clickButton(B::Post);
    }
    // The shared end of the queries below, which limits them to the steps of CORN. It is appended
    // after "AND " or "WHERE ".
    const QString corn = QStringLiteral("material_row_id = (SELECT row_id FROM vndrel30_material WHERE material_code = 'CORN')");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material_drying WHERE moisture = 16.5 AND shrinkage = 2.8 AND drying_cost = 0.43 AND ") + corn), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material_drying WHERE moisture = 18 AND shrinkage = 4.5 AND drying_cost = 0.6 AND ") + corn), 1);
    // Corrected: the 18 % step shrinks 4.75 %.
    ASSERT_TRUE(drying->dataSet()->locate(QStringLiteral("moisture"), 18.0));
    // Writes into the table's current row, so it relies on the locate above having brought the
    // table to the 18 % step.
    typeCell("shrinkage", "4.75");
    drying->navigator()->clickButton(B::Post);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material_drying WHERE moisture = 18 AND shrinkage = 4.75 AND ") + corn), 1);

    // Insert puts the cursor into the new row: the keys typed go into its moisture at once.
    drying->navigator()->clickButton(B::Insert);
    ASSERT_EQ(drying->dataSet()->state(), Data::DatasetState::Insert);
    // The focus is on the table itself, not on a cell editor, so no cell is being edited yet.
    EXPECT_EQ(QApplication::focusWidget(), table) << "the new row has the cursor";
    const int moistureColumn = int(drying->columns().indexOf(drying->findColumnByFieldName(QStringLiteral("moisture"))));
    EXPECT_EQ(table->currentIndex().column(), moistureColumn);
    // Key by key to whatever has the focus: the first key opens the cell's editor.
    for (const char key : {'2', '0'}) {
        // The focus is asked for again at every key because it moves: the 2 goes to the table and
        // opens the editor, and the 0 goes to that editor. Sent to the table both times, the keys
        // might not add up to 20.
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(drying->dataSet()->fieldByName(QStringLiteral("moisture"))->asFloat(), 20) << "typed into the new row";
    // The row was never posted; dropping it keeps it out of the step count taken below.
    drying->dataSet()->cancel();

    // A step without a moisture, or with a grade below zero, is refused in words that name it,
    // and nothing of it is stored.
    struct Refused {
        // The values are texts, and an empty moisture means that the field is not set at all.
        const char *moisture, *shrinkage, *dryingCost;
        const char *told;
    };
    const Refused refusals[] = {
        {"", "1", "0.2", "The new step of the drying table has no moisture."},
        {"19", "-1", "0.70", "The new step of the drying table (moisture 19 %): the shrinkage (%) cannot be below zero (-1)."},
        {"19", "1", "-0.5", "The new step of the drying table (moisture 19 %): the drying cost cannot be below zero (-0.5)."},
    };
    // Two steps are stored by now, 16.5 % and 18 %, and the number must be the same after every
    // refusal.
    const qsizetype steps = count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material_drying WHERE ") + corn);
    for (const Refused &r : refusals) {
        SCOPED_TRACE(r.told);
        drying->navigator()->clickButton(B::Insert);
        Data::Dataset *step = drying->dataSet();
        if (*r.moisture)
            step->fieldByName(QStringLiteral("moisture"))->setAsString(QLatin1String(r.moisture));
        step->fieldByName(QStringLiteral("shrinkage"))->setAsString(QLatin1String(r.shrinkage));
        step->fieldByName(QStringLiteral("drying_cost"))->setAsString(QLatin1String(r.dryingCost));
        // Stays empty when Post throws nothing, so a step that is wrongly accepted fails the text
        // check below.
        QString told;
        try {
            drying->navigator()->click(B::Post);
        } catch (const VdError &error) {
            told = error.message();
        }
        EXPECT_TRUE(told.contains(QLatin1String(r.told))) << told.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material_drying WHERE ") + corn), steps);
        // A refused row can still be open for editing, and it is cancelled so that the next case
        // starts with a fresh insert.
        if (step->state() != Data::DatasetState::Browse)
            step->cancel();
    }
    // The captions are whole at the grid's own widths.
    for (const Ui::GridColumn *column : drying->columns())
        if (column->visible) {
            // The section number is the column's place among all columns, hidden ones included.
            // Only the bare text width is required here; the next test asks for the header's full
            // size hint.
            EXPECT_GE(table->horizontalHeader()->sectionSize(int(drying->columns().indexOf(column))),
                      table->horizontalHeader()->fontMetrics().horizontalAdvance(column->shownCaption()))
                << column->shownCaption().toStdString();
        }
    leaveTile(tile);
    useIndustry(1);
}

// A grain whose drying table was entered before: the tile opens on it, and on the Drying tab
// every caption shows whole ("Drying Cost (per 100)" with the header's own margins), as the
// header itself would size it.
TEST_P(MasterDataEditorsTest, ADryingTableOpenedWithItsMaterialShowsEveryCaptionWhole)
{
    REQUIRE_READY();
    // Runs on every way out, including a failed ASSERT. Being declared before the tile, it acts
    // after the tile object has been destroyed.
    const auto backToWeighing = qScopeGuard([] { useIndustry(1); });
    module->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_material (material_code, description) VALUES ('WHEAT', 'Hard red wheat')"));
    // Each text fills in moisture, shrinkage and cost in that order, as in "SELECT row_id, 15,
    // 1.2, 0.25", and the SELECT supplies the row_id of WHEAT. The rows are written before the
    // tile is opened, so the grid meets them on opening.
    for (const char *grade : {"15, 1.2, 0.25", "16.5, 2.8, 0.43", "18, 4.5, 0.6"})
        module->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_material_drying (material_row_id, moisture, shrinkage, drying_cost) "
                                                        "SELECT row_id, %1 FROM vndrel30_material WHERE material_code = 'WHEAT'")
                                             .arg(QLatin1String(grade)));
    OpenTile tile;
    TFrameEditorMaterial *editor = nullptr;
    ASSERT_NO_FATAL_FAILURE(showGrainMaterials(tile, editor));
    Ui::GridTableView *drying = editor->cxGridDryingDBTableView1;
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    // The operator clicks the Drying tab.
    QTabBar *tabs = nullptr;
    int dryingTab = -1;
    // Searches the editor's tab bars for the caption. If none has it, tabs stays null and the
    // assertion below stops the test before the click.
    for (QTabBar *bar : editor->findChildren<QTabBar *>())
        for (int tab = 0; tab < bar->count(); ++tab)
            if (bar->tabText(tab) == QLatin1String("Drying")) {
                tabs = bar;
                dryingTab = tab;
            }
    ASSERT_NE(tabs, nullptr) << "the Drying tab shows on a grain site";
    // Clicks the middle of the tab, so the page changes by way of the mouse and not by setting an
    // index.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(dryingTab).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return drying->table()->isVisible(); }, 5000)) << "the Drying tab shows its grid";
    ASSERT_EQ(drying->dataSet()->recordCount(), 3) << "the grain's three steps";
    QHeaderView *header = drying->table()->horizontalHeader();
    for (const Ui::GridColumn *column : drying->columns()) {
        if (!column->visible)
            continue;
        const int section = int(drying->columns().indexOf(column));
        // The size hint is what the header itself would need for the section, margins included, so
        // a column narrower than that would cut its caption.
        EXPECT_GE(header->sectionSize(section), header->sectionSizeHint(section)) << column->shownCaption().toStdString() << " is cut";
    }
    leaveTile(tile);
}

// The description typed away in the material editor is refused with the material's own text,
// and the stored description stays.
TEST_P(MasterDataEditorsTest, AnEmptyMaterialDescriptionIsRefused)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorMaterial"));
    auto *editor = qobject_cast<TFrameEditorMaterial *>(tile.page);
    ASSERT_NE(editor, nullptr);
    click(editor, B::Insert);
    type(editor->cxDBTextEditMaterialCode, QStringLiteral("SAND"));
    QLineEdit *description = editor->cxDBLookupComboBoxDescription->lineEdit();
    type(description, QStringLiteral("Washed sand"));
    editor->ActionFileSave->trigger();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material WHERE material_code = 'SAND' AND description = 'Washed sand'")), 1);
    // Remembered so that only a dialog raised by the emptied description is counted, whatever was
    // shown earlier.
    const int before = int(dialogs().size());
    description->setFocus();
    description->selectAll();
    QTest::keyClick(description, Qt::Key_Delete);
    // Emitted by hand, so the check on the finished text runs without the focus having to leave
    // the box.
    emit description->editingFinished();
    // Must hold before the last dialog is read; otherwise an older text, or an empty list, would
    // be looked at.
    ASSERT_EQ(dialogs().size(), before + 1);
    EXPECT_EQ(dialogs().last(), QStringLiteral("You must specify a Description for this Material."));
    EXPECT_EQ(description->text(), QStringLiteral("Washed sand")) << "the editor shows the description again";
    // Saves once more after the refusal, to show that the emptied text does not reach the table
    // with a later save either.
    editor->ActionFileSave->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material WHERE material_code = 'SAND' AND description = 'Washed sand'")), 1);
    leaveTile(tile);
}

} // namespace
