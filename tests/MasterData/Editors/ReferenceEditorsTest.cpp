/*
 * Works the record editors through their widgets, as a clerk would, and checks the outcome in the
 * tables, the datasets and the shared lookup lists. A test opens a tile, takes the editor from its
 * page and, where needed, the data module from its context, and leaves the tile again before it
 * ends. The answerer supplies the button for message boxes and collects their texts; since that
 * list keeps growing, a test notes its size before a step and looks at what was added after it.
 * The worked tax examples are checked apart, as plain functions without a database.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "EditorFixture.h"
#include "MasterData/Editors/Base/DBCheckComboBox.h"
#include "MasterData/Modules/DMTaxRate.h"
#include "MasterData/Modules/DMVehicleType.h"
#include "MasterData/Modules/DMZone.h"
#include "MasterData/Editors/FrameEditorTaxRate.h"
#include "MasterData/Editors/FrameEditorVehicleType.h"
#include "MasterData/Editors/FrameEditorZone.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "support/Operator/Dialogs.h"

namespace {

using B = Ui::DBNavigator::Button;

TEST(TaxRateExamples, FillTheirFormatsWithTheRateAndTheWorkedAmounts)
{
    // The default locale belongs to the whole process: US English holds while the amounts are
    // compared, and the last line sets C for whatever runs next.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        QString (*format)(const QString &);
        const char *rate;
        const char *expected;
    };
    // The amounts are rounded to cents: 123.45 * 0.13 = 16.0485 gives $16.05, and 69.42 * 0.248 =
    // 17.21616 gives $17.22. For the surcharge 24.96 * 0.1 = 2.496 shows as $2.50, and the total
    // 27.456 as $27.46. A rate that is no number counts as 0.
    const Case cases[] = {
        {TFrameEditorTaxRate::FormatPercentExample, "0.13", "= 13.0000% [B]Example:[/B] $123.45 @ 13.0000% = $16.05"},
        {TFrameEditorTaxRate::FormatNetWeightExample, "0.248", "= 0.2480 [B]Example:[/B] 69.42 @ 0.2480 = $17.22"},
        {TFrameEditorTaxRate::FormatSurchargeExample, "0.1", "= 10.0000% [B]Example:[/B] $24.96 + 10.0000% ($2.50) = $27.46"},
        {TFrameEditorTaxRate::FormatSurchargeExample, "0", "= 0.0000% [B]Example:[/B] $24.96 + 0.0000% ($0.00) = $24.96"},
        {TFrameEditorTaxRate::FormatPercentExample, "abc", "= 0.0000% [B]Example:[/B] $123.45 @ 0.0000% = $0.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.format(QLatin1String(c.rate)), QLatin1String(c.expected)) << c.rate;
    QLocale::setDefault(QLocale::c());
}

class ReferenceEditorsTest : public EditorFixture {};

TEST_P(ReferenceEditorsTest, ATaxRateSavedThroughItsEditorReachesTheSharedTaxListWhenTheTileIsLeft)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorTaxRate"));
    auto *editor = qobject_cast<TFrameEditorTaxRate *>(tile.page);
    ASSERT_NE(editor, nullptr);
    auto *taxModule = static_cast<TDMTaxRate *>(tile.context.dataModule);
    click(editor, B::Insert);
    ASSERT_EQ(taxModule->QueryTaxRate->state(), Data::DatasetState::Insert) << answerer->texts().join('|').toStdString();
    type(editor->cxDBTextEdit1, QStringLiteral("PST"));
    // Asked again after the first field: typing the code must leave the new record open, neither
    // posted nor cancelled.
    ASSERT_EQ(taxModule->QueryTaxRate->state(), Data::DatasetState::Insert) << answerer->texts().join('|').toStdString();
    type(editor->cxDBTextEdit2, QStringLiteral("Provincial sales tax"));
    type(editor->cxDBTextEdit3, QStringLiteral("0.07"));
    // Qt sends activated() when a user picks an entry, not when code sets the index, so the test
    // sends it itself. Entry 1 is the net weight tax, stored as type 1.
    editor->cxDBLookupComboBox1->setCurrentIndex(1);
    emit editor->cxDBLookupComboBox1->activated(1);
    EXPECT_TRUE(editor->dxLayoutItemNetWeightTax->isVisible());
    // The expected text comes from the formatter itself, so this checks that the label follows the
    // type and the typed rate; the wording is checked in TaxRateExamples.
    EXPECT_EQ(editor->dxLayoutLabeledItemExampleLabel->markup(), TFrameEditorTaxRate::FormatNetWeightExample("0.07"));
    // On a new record this sets the one bit worth 2, hence tag = 2 in the count below.
    editor->cxCheckBoxOptionSummary->click();
    editor->ActionFileSave->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_tax_rate WHERE tax_id = 'PST' AND type = 1 AND tag = 2")), 1);
    // The shared list is read after the tile is left, as leaving is what must bring the new tax
    // into it; nothing here refreshes the list by hand.
    leaveTile(tile);
    QStringList ids;
    for (const Ui::EditRepositoryItem::CheckItem &item : DMLookupTables->cxEditRepositoryLookupTableCheckComboBoxTaxRate->checkItems)
        ids << item.description;
    EXPECT_TRUE(ids.contains("PST")) << ids.join(',').toStdString();
}

TEST_P(ReferenceEditorsTest, TheOptionBoxesShowAndSetTheBitsOfTheTag)
{
    REQUIRE_READY();
    // The tag adds up its options: Refundable is 1, Summary 2 and Taxable 4. So 5 means Refundable
    // and Taxable, and 2 means Summary alone.
    module->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_tax_rate (tax_id, description, rate, type, tag) VALUES "
                                                    "('A', 'First', 0.05, 0, 5), ('B', 'Second', 0.1, 3, 2)"));
    OpenTile tile = openTile(QStringLiteral("TFrameEditorTaxRate"));
    auto *editor = qobject_cast<TFrameEditorTaxRate *>(tile.page);
    ASSERT_NE(editor, nullptr);
    auto *taxes = static_cast<TDMTaxRate *>(tile.context.dataModule);
    Data::Query *q = taxes->QueryTaxRate;
    ASSERT_TRUE(q->locate(QStringLiteral("tax_id"), QStringLiteral("A")));
    EXPECT_TRUE(editor->cxCheckBoxOptionRefundable->isChecked());
    EXPECT_FALSE(editor->cxCheckBoxOptionSummary->isChecked());
    EXPECT_TRUE(editor->cxCheckBoxOptionTaxable->isChecked());
    EXPECT_EQ(q->state(), Data::DatasetState::Browse) << "showing the bits changes nothing";
    editor->cxCheckBoxOptionSummary->click();
    // A click changes its own bit and writes the field at once, before any save: 5 + 2 = 7, and
    // then 7 - 1 = 6 with Refundable taken off.
    EXPECT_EQ(q->fieldByName("tag")->asInteger(), 7);
    editor->cxCheckBoxOptionRefundable->click();
    EXPECT_EQ(q->fieldByName("tag")->asInteger(), 6);
    editor->ActionFileSave->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT tag FROM vndrel30_tax_rate WHERE tax_id = 'A'")), 6);

    // Moving to another record has to set the boxes anew: B has the opposite of A's first setting
    // in Refundable and Summary.
    ASSERT_TRUE(q->locate(QStringLiteral("tax_id"), QStringLiteral("B")));
    EXPECT_FALSE(editor->cxCheckBoxOptionRefundable->isChecked());
    EXPECT_TRUE(editor->cxCheckBoxOptionSummary->isChecked());
    // B was stored with type 3, the surcharge; the items shown follow the type of the current
    // record.
    EXPECT_TRUE(editor->dxLayoutItemSurcharge->isVisible());
    EXPECT_FALSE(editor->dxLayoutItemFeeTax->isVisible());
    // Here the index changes without activated() being sent, and the items shown must follow that
    // alone. Entry 2 is the fee.
    editor->cxDBLookupComboBox1->setCurrentIndex(2);
    EXPECT_TRUE(editor->dxLayoutItemFeeTax->isVisible());
    EXPECT_FALSE(editor->dxLayoutLabeledItemExample->isVisible()) << "a fee has no worked example";
    leaveTile(tile);
}

TEST_P(ReferenceEditorsTest, AVehicleTypeAndAZoneAreCreatedEditedAndDeletedWithConfirmDeleteOnAndOff)
{
    REQUIRE_READY();
    // Both settings run in one test on the same tables. The counts after the deletes take in the
    // whole table, so each round has to remove what it created.
    for (bool confirm : {true, false}) {
        module->GetConnectionSettings()->ConfirmDelete = confirm;
        OpenTile types = openTile(QStringLiteral("TFrameEditorVehicleType"));
        auto *typeEditor = qobject_cast<TFrameEditorVehicleType *>(types.page);
        ASSERT_NE(typeEditor, nullptr);
        click(typeEditor, B::Insert);
        type(typeEditor->cxDBTextEdit1, QStringLiteral("TANDEM"));
        typeEditor->cxDBLookupComboBoxDescription->setEditText(QStringLiteral("Tandem axle"));
        // setEditText() does not make the line edit report the end of editing, so the signal is
        // sent by hand to hand the text over.
        emit typeEditor->cxDBLookupComboBoxDescription->lineEdit()->editingFinished();
        QTest::keyClicks(typeEditor->Pricing.ChargeRate, QStringLiteral("12.5"));
        QTest::keyClicks(typeEditor->Pricing.MinimumQuantity, QStringLiteral("3"));
        auto *typeModule = static_cast<TDMVehicleType *>(types.context.dataModule);
        // The keys go in without the box being left or the record posted, yet the minimum charge
        // is already 12.5 * 3 = 37.5.
        EXPECT_DOUBLE_EQ(typeModule->QueryVehicleType->fieldByName("minimum_charge")->asFloat(), 37.5)
            << "the rate and the quantity reach their fields while typed";
        click(typeEditor, B::Post);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_vehicle_type WHERE type = 'TANDEM' AND description = 'Tandem axle'")), 1);

        // The record was posted just before, so this typing has to open it for editing again; the
        // Save action then stores the change.
        type(typeEditor->cxDBLookupComboBoxDescription->lineEdit(), QStringLiteral("Tandem dump"));
        typeEditor->ActionFileSave->trigger();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_vehicle_type WHERE description = 'Tandem dump'")), 1);
        leaveTile(types);

        OpenTile zones = openTile(QStringLiteral("TFrameEditorZone"));
        auto *zoneEditor = qobject_cast<TFrameEditorZone *>(zones.page);
        ASSERT_NE(zoneEditor, nullptr);
        // findText() gives -1 for a missing entry. TANDEM was saved in the tile left just before,
        // so finding it shows that the zone editor sees the new type without a restart.
        EXPECT_GE(zoneEditor->cxDBLookupComboBoxVehicleType->findText("TANDEM"), 0) << "the shared vehicle types are listed";
        click(zoneEditor, B::Insert);
        type(zoneEditor->cxDBTextEditZone, QStringLiteral("Z1"));
        zoneEditor->cxDBLookupComboBoxVehicleType->setCurrentIndex(zoneEditor->cxDBLookupComboBoxVehicleType->findText("TANDEM"));
        // As with the tax type, setting the index is not a user's choice to Qt; activated() tells
        // the editor of it.
        emit zoneEditor->cxDBLookupComboBoxVehicleType->activated(zoneEditor->cxDBLookupComboBoxVehicleType->currentIndex());
        type(zoneEditor->cxDBLookupComboBoxDescription->lineEdit(), QStringLiteral("North"));
        zoneEditor->ActionFileSave->trigger();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_zone WHERE zone = 'Z1' AND vehicle_type = 'TANDEM' AND description = 'North'")), 1);
        type(zoneEditor->Pricing.ChargeFee, QStringLiteral("4.25"));
        zoneEditor->ActionFileSave->trigger();
        // 4.25 is exact in binary, so the equality in the SQL holds for a floating-point column
        // too.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_zone WHERE zone = 'Z1' AND charge_fee = 4.25")), 1);

        // The answer for the delete question, if one comes. It stays set for the vehicle type's
        // delete further down.
        answerer->setButton(Ui::mbOK);
        const qsizetype asked = answerer->texts().size();
        zoneEditor->ActionFileDelete->trigger();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_zone")), 0);
        // The two sides must agree: with ConfirmDelete on the question is among the new texts,
        // with it off it must be missing, while the record is gone either way.
        EXPECT_EQ(answerer->texts().mid(asked).contains("Delete record?"), confirm);
        leaveTile(zones);

        // Opened a second time, so the editor pointer is fetched again from the new page; the
        // earlier one belonged to the tile already left. The zone that named TANDEM is deleted by
        // then.
        types = openTile(QStringLiteral("TFrameEditorVehicleType"));
        typeEditor = qobject_cast<TFrameEditorVehicleType *>(types.page);
        typeEditor->ActionFileDelete->trigger();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_vehicle_type")), 0);
        leaveTile(types);
    }
}

// A save the zone refuses says why, once: the refusal's own message, and no second box for the
// aborted post behind it.
TEST_P(ReferenceEditorsTest, AZoneSavedWithoutAVehicleTypeIsRefusedWithOneMessage)
{
    REQUIRE_READY();
    OpenTile zones = openTile(QStringLiteral("TFrameEditorZone"));
    auto *zoneEditor = qobject_cast<TFrameEditorZone *>(zones.page);
    ASSERT_NE(zoneEditor, nullptr);
    click(zoneEditor, B::Insert);
    type(zoneEditor->cxDBTextEditZone, QStringLiteral("Z9"));
    type(zoneEditor->cxDBLookupComboBoxDescription->lineEdit(), QStringLiteral("South"));
    answerer->setButton(Ui::mbOK);
    const qsizetype before = answerer->texts().size();
    zoneEditor->ActionFileSave->trigger();
    // What was told since the save began, so that texts from opening the tile or typing do not
    // count.
    const QStringList shown = answerer->texts().mid(before);
    // ASSERT and not EXPECT, because first() on an empty list is not allowed.
    ASSERT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.first().startsWith("You must specify a Vehicle")) << shown.first().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_zone")), 0) << "nothing is stored";
    leaveTile(zones);
}

// A record's text corrected in the grid's rightmost text column, key by key, and saved with the
// editor's Save: the cursor stays in that cell of that record on every record editor, as in the
// ticket editors (they share the grid).
TEST_P(ReferenceEditorsTest, ASaveInTheGridLeavesTheCursorInTheCellTypedIn)
{
    REQUIRE_READY();
    const struct {
        const char *tile, *table, *codeColumn;
    } editors[] = {
        {"TFrameEditorTruck", "vndrel30_truck", "truck_id"},
        {"TFrameEditorCustomer", "vndrel30_customer", "customer_id"},
        {"TFrameEditorMaterial", "vndrel30_material", "material_code"},
    };
    for (const auto &record : editors) {
        SCOPED_TRACE(record.tile);
        // Just the code is given. STONE is the second row, so a cursor thrown back to the first
        // row would show up in the last check.
        module->GetConnection()->execSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES ('SAND'), ('STONE')").arg(QLatin1String(record.table), QLatin1String(record.codeColumn)));
        OpenTile tile;
        Ui::GridTableView *view = nullptr;
        // An ASSERT inside the helper ends the helper alone; this wrapper ends the test too,
        // before view is used.
        ASSERT_NO_FATAL_FAILURE(showListOn(tile, QLatin1String(record.tile), record.codeColumn, QStringLiteral("STONE"), view));
        auto *editor = qobject_cast<TFrameEditor *>(tile.page);
        Data::Dataset *rows = view->dataSet();
        QTableView *table = view->table();
        // The rightmost column shown whose cell takes typed text the record keeps.
        int column = -1;
        QString columnName;
        QLineEdit *cell = nullptr;
        table->setFocus();
        // Goes from right to left and stops at the first cell that takes typing. The first visible
        // column is left out, since a cursor that jumped back there could not be told from one
        // that stayed. max() covers a negative answer from firstVisibleColumn().
        for (int at = int(view->columns().size()) - 1; at > std::max(view->firstVisibleColumn(), 0) && !cell; --at) {
            const Data::Field *field = rows->findField(view->columns().at(at)->fieldName);
            // Passes over hidden columns, those without a field, read-only and non-text ones, and
            // the code, which the checks below need unchanged to find the record.
            if (table->isColumnHidden(at) || !field || field->readOnly() || field->dataType() != Data::FieldType::String ||
                field->fieldName() == QLatin1String(record.codeColumn))
                continue;
            table->setCurrentIndex(table->currentIndex().siblingAtColumn(at));
            QTest::keyClick(table, Qt::Key_F2);
            // Qt makes a cell's editor a child of the table's viewport, so this finds the box F2
            // has opened, if it is a line edit or contains one.
            cell = table->viewport()->findChild<QLineEdit *>();
            // A pick list's box takes only what it lists.
            if (!cell || !cell->isVisible() || qobject_cast<QComboBox *>(cell->parentWidget())) {
                // Cleared so that the loop goes on, as it ends once cell is set; Escape closes
                // whatever F2 opened before the next column is tried.
                cell = nullptr;
                QTest::keyClick(table, Qt::Key_Escape);
                continue;
            }
            column = at;
            columnName = field->fieldName();
        }
        ASSERT_NE(cell, nullptr) << "no text column right of the first takes typing";
        // With the old text selected the typed letter replaces it, so the stored value must be
        // exactly Q.
        cell->selectAll();
        QTest::keyClicks(cell, QStringLiteral("Q"));
        editor->ActionFileSave->trigger();
        // The save has finished when the dataset is back in Browse with nothing left to write;
        // before that the table might still hold the old text.
        ASSERT_TRUE(QTest::qWaitFor([&] { return rows->state() == Data::DatasetState::Browse && !rows->updatesPending(); }, 10000));
        EXPECT_EQ(scalar(module->GetConnection(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 'STONE'")
                                                       .arg(columnName, QLatin1String(record.table), QLatin1String(record.codeColumn)))
                      .toString(),
                  QStringLiteral("Q"));
        // Lets a cursor move that is still queued behind the save happen now, so that the two
        // checks below would catch it.
        QApplication::processEvents();
        EXPECT_EQ(table->currentIndex().column(), column) << columnName.toStdString() << ": the cursor went to column " << table->currentIndex().column();
        EXPECT_EQ(rows->fieldByName(QLatin1String(record.codeColumn))->asString(), QStringLiteral("STONE"));
        leaveTile(tile);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ReferenceEditorsTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

} // namespace
