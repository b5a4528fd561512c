/*
 * Checks how the measurement unit editor copies unit factors into ticket tables, converts a test
 * value and reacts to a refused change of measurement system, with the suite run once per database
 * engine. The tests share a set-up that builds two small ticket tables with all factors at 0, so a
 * factor read back later tells whether a rewrite reached that row. That set-up must come before a
 * rewrite, because it also puts the table names into the DMLookupTables list. The first two tests
 * call the static rewrite directly; the other two work through an open editor tile.
 */
#include <QLabel>
#include <QRadioButton>

#include "MasterDataEditorsFixture.h"
#include "MasterData/Editors/Base/FrameEditorControls.h"
#include "MasterData/Editors/FrameEditorMeasurementUnit.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Settings/Store/AppSettings.h"
#include "support/Operator/Dialogs.h"

namespace {

class MeasurementUnitRewrite : public MasterDataEditorsTest {
protected:
    // Two ticket tables with a ticket in kilograms and in pounds, and the units' factors.
    void makeTicketTables()
    {
        Data::Connection *c = module->GetConnection();
        for (const char *table : {"tickets_a", "tickets_b"}) {
            c->execSQL(QStringLiteral("CREATE TABLE %1 (row_id INTEGER, ticket_unit VARCHAR(10), conversion_factor_1 FLOAT, "
                                      "conversion_factor_2 FLOAT)")
                           .arg(QLatin1String(table)));
            // Zero means "not rewritten yet": the units below give 1 for kg and 2.2046 for lb, so
            // neither row can be mistaken for an untouched one after a rewrite.
            c->execSQL(QStringLiteral("INSERT INTO %1 VALUES (1, 'kg', 0, 0), (2, 'lb', 0, 0)").arg(QLatin1String(table)));
        }
        // Rows for kg and lb may be there already; they are deleted first so that the tests count
        // on the factors inserted here.
        c->execSQL(QStringLiteral("DELETE FROM vndrel30_measurement_unit WHERE unit_id IN ('kg', 'lb')"));
        c->execSQL(QStringLiteral("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, conversion_factor_1, "
                                  "conversion_factor_2) VALUES ('kg', 'Kilograms', 1, 1, 0.001), ('lb', 'Pounds', 1, 2.2046, 0.0005)"));
        // The name without a table stands between the two real ones, so a rewrite that stopped
        // there would leave tickets_b at 0.
        DMLookupTables->TicketTableNames = {QStringLiteral("tickets_a"), QStringLiteral("missing_table"), QStringLiteral("tickets_b")};
        addWeightTriggers();
    }
    // On PostgreSQL the rewrite turns each table's weight trigger back on; real ticket tables
    // have one, these get one that keeps the row as it is.
    void addWeightTriggers()
    {
        if (GetParam() != TestEngine::PostgreSQL)
            return;
        Data::Connection *c = module->GetConnection();
        // A BEFORE trigger that returned NULL would make PostgreSQL skip the row's update;
        // returning NEW lets the new factors through.
        c->execSQL(QStringLiteral("CREATE OR REPLACE FUNCTION keep_row() RETURNS trigger AS $$ BEGIN RETURN NEW; END; $$ LANGUAGE plpgsql"));
        // The one argument fills both places marked %1, so the trigger's name starts with the name
        // of its own table.
        for (const char *table : {"tickets_a", "tickets_b"})
            c->execSQL(QStringLiteral("CREATE TRIGGER %1_trigger_iu_before_00_calc_ticket_weights BEFORE UPDATE ON %1 FOR EACH ROW "
                                      "EXECUTE FUNCTION keep_row()")
                           .arg(QLatin1String(table)));
    }
    double factor(const char *table, int row) const
    {
        return scalar(module->GetConnection(), QStringLiteral("SELECT conversion_factor_1 FROM %1 WHERE row_id = %2").arg(QLatin1String(table)).arg(row))
            .toDouble();
    }
};

TEST_P(MeasurementUnitRewrite, EveryListedTicketTableTakesTheFactorsOfItsTicketUnits)
{
    REQUIRE_READY();
    makeTicketTables();
    TFrameEditorMeasurementUnit::UpdateTicketTableConversionFactors();
    for (const char *table : {"tickets_a", "tickets_b"}) {
        // Row 1 is the kg ticket and row 2 the lb ticket; each must hold the first factor of its
        // own unit, 1 and 2.2046.
        EXPECT_DOUBLE_EQ(factor(table, 1), 1) << table;
        EXPECT_DOUBLE_EQ(factor(table, 2), 2.2046) << table;
    }
}

TEST_P(MeasurementUnitRewrite, AFailingTableChangesNoneOrNamesTheTablesChanged)
{
    REQUIRE_READY();
    makeTicketTables();
    // The second table has lost its second factor: its rewrite fails after the first table's.
    Data::Connection *c = module->GetConnection();
    // The table is built again without conversion_factor_2, and its name stays in the list, so the
    // rewrite meets it after tickets_a.
    c->execSQL(QStringLiteral("DROP TABLE tickets_b"));
    c->execSQL(QStringLiteral("CREATE TABLE tickets_b (row_id INTEGER, ticket_unit VARCHAR(10), conversion_factor_1 FLOAT)"));
    c->execSQL(QStringLiteral("INSERT INTO tickets_b VALUES (1, 'kg', 0)"));
    // Dropping the table dropped its trigger too. It is made again so that the failure comes from
    // the absent column and not from an absent trigger; keep_row still exists from the set-up.
    if (GetParam() == TestEngine::PostgreSQL)
        c->execSQL(QStringLiteral("CREATE TRIGGER tickets_b_trigger_iu_before_00_calc_ticket_weights BEFORE UPDATE ON tickets_b "
                                  "FOR EACH ROW EXECUTE FUNCTION keep_row()"));
    QString message;
    try {
        TFrameEditorMeasurementUnit::UpdateTicketTableConversionFactors();
        // FAIL leaves the test here, so the checks below run with the message of a caught VdError.
        FAIL() << "the failure was not reported";
    } catch (const VdError &error) {
        message = error.message();
    }
    EXPECT_TRUE(message.contains("tickets_b")) << message.toStdString();
    // Every engine here rewrites in one transaction (only SQL Anywhere's trigger switch commits).
    if (c->rdbmsKind() != Data::Engine::ASA) {
        // Row 2 is the pound ticket, which would read 2.2046 if the first table's rewrite had been
        // kept.
        EXPECT_DOUBLE_EQ(factor("tickets_a", 2), 0) << "no table keeps a half-done rewrite";
        EXPECT_TRUE(message.contains("No ticket table was changed.")) << message.toStdString();
    } else {
        EXPECT_DOUBLE_EQ(factor("tickets_a", 2), 2.2046);
        EXPECT_TRUE(message.contains("Ticket tables rewritten before it: tickets_a")) << message.toStdString();
    }
}

TEST_P(MeasurementUnitRewrite, TheTestPanelConvertsWithTheUnitsFactorsAndPrecision)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorMeasurementUnit"));
    auto *editor = qobject_cast<TFrameEditorMeasurementUnit *>(tile.page);
    ASSERT_NE(editor, nullptr);
    click(editor, B::Insert);
    type(editor->cxDBTextEditUnitID, QStringLiteral("t"));
    type(editor->cxDBTextEditFactor1, QStringLiteral("0.001"));
    type(editor->cxDBTextEditRoundingPrecision1, QStringLiteral("0.1"));
    editor->ActionFileSave->trigger();
    // 10000 * 0.001 = 10, a value that rounding to 0.1 leaves alone; the label shows it without
    // decimals.
    editor->cxTextEditTestValue->setText(QStringLiteral("10000"));
    EXPECT_EQ(editor->cxLabel1->text(), "10");
    EXPECT_EQ(editor->cxLabel2->text(), "") << "no second factor, no second result";
    leaveTile(tile);
}

// Imperial chosen in the editor while its unit set is missing: the warning is true, and the
// stored system, the default units and the tickets' factors stay as they were.
TEST_P(MeasurementUnitRewrite, ARefusedMeasurementSystemStoresNothing)
{
    REQUIRE_READY();
    makeTicketTables();
    {
        // The system is stored before the tile opens, because the editor checks the radio button
        // of the stored system; 0 is metric.
        TAppSettings metric;
        metric.SetMeasurementSystem(0);
        metric.Save();
    }
    {
        TWeighOutSettings weighOut;
        weighOut.DefaultTicketUnit = QStringLiteral("kg");
        weighOut.DefaultInvoiceUnit = QStringLiteral("MT");
        weighOut.Save();
    }
    OpenTile tile = openTile(QStringLiteral("TFrameEditorMeasurementUnit"));
    auto *editor = qobject_cast<TFrameEditorMeasurementUnit *>(tile.page);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->dxLayoutRadioButtonMetric->isChecked());
    // The units go after the tile has opened with metric chosen, so the click on Imperial is the
    // first step to find them gone. The folder set next does not exist, so no file in it can bring
    // them back.
    module->GetConnection()->execSQL(QStringLiteral("DELETE FROM vndrel30_measurement_unit WHERE unit_id IN ('lb', 'IT')"));
    module->GetConnectionSettings()->SQLFolderName = scratchFolder.filePath(QStringLiteral("no-such-folder"));
    const int before = int(dialogs().size());
    editor->dxLayoutRadioButtonImperial->click();
    // This must stop the test on failure, since the next line reads the last dialog of the list.
    ASSERT_EQ(dialogs().size(), before + 1);
    EXPECT_TRUE(dialogs().last().contains(QStringLiteral("are missing"))) << dialogs().last().toStdString();
    // New settings objects are made for these checks, so they compare what was stored and not
    // values held by the editor.
    EXPECT_EQ(TAppSettings().GetMeasurementSystem(), 0);
    EXPECT_EQ(TWeighOutSettings().DefaultTicketUnit, QStringLiteral("kg"));
    EXPECT_EQ(TWeighOutSettings().DefaultInvoiceUnit, QStringLiteral("MT"));
    // Row 1 is the kg ticket: still 0 as inserted, where a rewrite would have put 1.
    EXPECT_DOUBLE_EQ(factor("tickets_a", 1), 0) << "the tickets' factors are not rewritten";
    EXPECT_TRUE(editor->dxLayoutRadioButtonMetric->isChecked()) << "the choice goes back to the stored system";
    EXPECT_EQ(editor->cxLabel3->text(), "kg");
    leaveTile(tile);
    EXPECT_EQ(TAppSettings().GetMeasurementSystem(), 0) << "leaving the editor stores nothing either";
}

INSTANTIATE_TEST_SUITE_P(Engines, MeasurementUnitRewrite, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB),
                         EngineName);

} // namespace
