// What the agricultural ticket derives as its columns change: the total tare and the tare marks
// with the manual-tare flag, the allowed weight, what the truck carries over, the factors of the
// ticket unit, the quantity or grading edits of the sell unit, and the grading charges.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "AgriComposeFixture.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Sql/Query.h"
#include "Agri/Data/DMTicketsAgriPrint.h"

namespace {

// Drives a ticket being composed on the agricultural screen with typed and picked values, for
// either database engine, and compares what the screen holds afterwards. SetUp lets the base
// fixture prepare the ticket and then switches tare editing on, because several tests type into
// the tare edit. Values go in through the widgets with pick, type and erase, so the screen's own
// reactions run; results are read back from the bound fields, the running totals, the labels and
// the mark images. Tests that add rows by SQL do so before typing the value that needs them, and
// first refresh the open list when the row is a new truck or material.
class AgriScreenScratchPad : public AgriComposeFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        AgriComposeFixture::SetUp();
        // A skip inside the base SetUp returns from that function alone, so it has to be asked for
        // here; otherwise composing would go on without a prepared fixture. The same holds after
        // openComposing.
        if (IsSkipped())
            return;
        // A fatal assertion inside the helper leaves just the helper; the macro ends SetUp as
        // well.
        ASSERT_NO_FATAL_FAILURE(openComposing(GetParam()));
        if (IsSkipped())
            return;
        // The operator turns tare editing on (the weighing menu's check item).
        screen->ActionEnableTareEditing->trigger();
        ASSERT_TRUE(screen->cxDBTextEditTare->isEnabled());
    }
};

// The derivations hang on a column changing its value. Exchanging the row underneath them must
// leave the totals, the label and the mark as they were, although the new row is blank.
TEST_P(AgriScreenScratchPad, ReplacingTheWholeRowDerivesNothing)
{
    ASSERT_NO_FATAL_FAILURE(pick(screen->cxDBLookupComboBoxTruckID, QStringLiteral("J2")));
    type(screen->cxDBTextEditTare, QStringLiteral("9500"));
    // The total of 10500 is more than the typed 9500, so 1000 of it comes from what picking J2
    // brought along. Both parts have to survive the exchange of the row.
    const int total = screen->TotalTare, allowed = screen->AllowedWeight;
    const QString shown = screen->LabelTareValue->text();
    const int mark = image(screen->dxLayoutItemTextEditTare);
    ASSERT_EQ(total, 10500);
    ASSERT_EQ(mark, TareMarkManual);
    Data::Dataset *pad = screen->DataSourceTicketScratchPad->dataSet();
    // The pending edit is dropped before the dataset closes, and append then starts a fresh row
    // after the reopening.
    pad->cancel();
    pad->close();
    pad->open();
    pad->append();
    EXPECT_EQ(screen->TotalTare, total);
    EXPECT_EQ(screen->AllowedWeight, allowed);
    EXPECT_EQ(screen->LabelTareValue->text(), shown);
    EXPECT_EQ(image(screen->dxLayoutItemTextEditTare), mark);
}

// The total is the sum of the truck's and both trailers' tares, and the manual flag covers the
// whole sum: one tare keyed by hand is enough to set it.
TEST_P(AgriScreenScratchPad, ClearingTheTruckTareLeavesTheTrailersTareAndTheirMarks)
{
    type(screen->cxDBLookupComboBoxTrailer1, QStringLiteral("TR1"));
    type(screen->cxDBLookupComboBoxTrailer2, QStringLiteral("TR2"));
    type(screen->cxDBTextEditTare, QStringLiteral("7000"));
    // The trailers bring 3000 together: 7000 + 3000 = 10000. That is also what remains once the
    // truck's tare is erased.
    ASSERT_EQ(screen->TotalTare, 10000);
    erase(screen->cxDBTextEditTare);
    EXPECT_EQ(screen->TotalTare, 3000);
    EXPECT_EQ(screen->LabelTareValue->text(), QStringLiteral("3000"));
    // An empty tare has nothing typed in it, so its own mark falls back to stored while the flag
    // of the total stays at 1.
    EXPECT_EQ(image(screen->dxLayoutItemTextEditTare), TareMarkStored);
    EXPECT_EQ(screen->FieldManualTare->asInteger(), 1) << "TR2's tare was keyed by hand";
    EXPECT_EQ(image(screen->dxLayoutItemTotalTare), TareMarkManual);
    // With TR1 in both places no tare keyed by hand is left, so the flag drops to 0 and the mark
    // of the total follows it.
    type(screen->cxDBLookupComboBoxTrailer2, QStringLiteral("TR1"));
    EXPECT_EQ(image(screen->dxLayoutItemTrailer2Tare), TareMarkStored) << "trailer 2's own stored tare decides its mark";
    EXPECT_EQ(screen->FieldManualTare->asInteger(), 0);
    EXPECT_EQ(image(screen->dxLayoutItemTotalTare), TareMarkStored);
}

// One truck with one typed tare and the mark and flag expected after it. The typed text doubles as
// the expected total, so it must read as a whole number and the truck must bring no trailer tare.
struct TypedTare {
    const char *name;
    const char *truck;
    const char *typed;
    int mark;
    int manualTare;
};

// W5 has 11000 stored from a weighing, K7 has 12000 stored as keyed. Typing the stored figure back
// clears the mark for W5 but not for K7, whose stored tare was itself entered by hand.
const TypedTare typedTares[] = {
    {"a weighed tare typed over", "W5", "11500", TareMarkManual, 1},
    {"a weighed tare typed back", "W5", "11000", TareMarkStored, 0},
    {"a keyed tare typed over", "K7", "12500", TareMarkManual, 1},
    {"a keyed tare typed back", "K7", "12000", TareMarkManual, 1},
};

TEST_P(AgriScreenScratchPad, ATypedTareIsMarkedByHandUnlessItIsTheStoredOne)
{
    // The cases share one screen, so whatever a case leaves behind is still there when the next
    // truck is picked.
    for (const TypedTare &c : typedTares) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(pick(screen->cxDBLookupComboBoxTruckID, QLatin1String(c.truck)));
        // 100 is neither truck's stored tare, so the mark is manual before the real figure is
        // typed. A stored mark afterwards, as with W5 and 11000, must therefore come from that
        // figure and cannot be left over.
        type(screen->cxDBTextEditTare, QStringLiteral("100"));
        ASSERT_EQ(image(screen->dxLayoutItemTextEditTare), TareMarkManual);
        type(screen->cxDBTextEditTare, QLatin1String(c.typed));
        EXPECT_EQ(image(screen->dxLayoutItemTextEditTare), c.mark);
        EXPECT_EQ(screen->FieldManualTare->asInteger(), c.manualTare);
        EXPECT_EQ(screen->TotalTare, QString::fromLatin1(c.typed).toInt());
    }
}

// Typing decides the mark; a value written to the field by code still moves the total but leaves
// the mark alone.
TEST_P(AgriScreenScratchPad, ATareTheProgramWritesKeepsItsMark)
{
    ASSERT_NO_FATAL_FAILURE(pick(screen->cxDBLookupComboBoxTruckID, QStringLiteral("W5")));
    ASSERT_EQ(image(screen->dxLayoutItemTextEditTare), TareMarkStored);
    // The focus leaves the tare edit first, so that the write cannot pass for typing. 10750
    // differs from W5's stored 11000 and would be marked manual if it were typed.
    screen->cxDBMemoNote->setFocus();
    // As a weighing does: the scale's weight into the tare, the edit not in the operator's hands.
    screen->FieldTare->setAsInteger(10750);
    EXPECT_EQ(image(screen->dxLayoutItemTextEditTare), TareMarkStored);
    EXPECT_EQ(screen->TotalTare, 10750);
}

// Allowed weights add up like tares, and a truck the list lacks counts as 0 without blocking the
// trailers' share.
TEST_P(AgriScreenScratchPad, TheAllowedWeightIsWhatTheListsKnowOfTruckAndTrailers)
{
    type(screen->cxDBLookupComboBoxTruckID, QStringLiteral("ZZ9"));
    EXPECT_EQ(screen->AllowedWeight, 0);
    type(screen->cxDBLookupComboBoxTrailer1, QStringLiteral("TR1"));
    EXPECT_EQ(screen->AllowedWeight, 5000) << "an unknown truck adds nothing";
    EXPECT_EQ(screen->LabelAllowed->text(), QStringLiteral("5000"));
    type(screen->cxDBLookupComboBoxTrailer2, QStringLiteral("TR2"));
    // TR1 gives 5000 and TR2 another 6000.
    EXPECT_EQ(screen->AllowedWeight, 11000);
}

// Picking a truck recalls values stored with it. A value it does not have must not blank the
// ticket's own, and one equal to the ticket's must not be written again, since writing would run
// the update actions once more.
TEST_P(AgriScreenScratchPad, OnlyTheFlagsOfTheTruckCarryOverAndOnlyWhatDiffers)
{
    // Customer and zone are filled beforehand so that a recall which wrongly wrote empty values
    // would show.
    type(screen->cxDBLookupComboBoxCustomerID, QStringLiteral("C2"));
    type(screen->cxDBLookupComboBoxZoneID, QStringLiteral("SOUTH"));
    ASSERT_NO_FATAL_FAILURE(pick(screen->cxDBLookupComboBoxTruckID, QStringLiteral("P4")));
    EXPECT_EQ(text(screen->FieldCustomerID), QStringLiteral("C2")) << "P4 recalls nothing";
    EXPECT_TRUE(screen->FieldContractID->isNull());
    EXPECT_EQ(text(screen->FieldZone), QStringLiteral("SOUTH"));

    // K7 recalls C1 and O1, which the ticket holds already: neither is written again.
    ASSERT_NO_FATAL_FAILURE(pick(screen->cxDBLookupComboBoxCustomerID, QStringLiteral("C1")));
    ASSERT_NO_FATAL_FAILURE(pick(screen->cxDBLookupComboBoxContractID, QStringLiteral("O1")));
    int customerRuns = 0, orderRuns = 0;
    // Connected after C1 and O1 are picked, so the counts cover the pick of K7 and not those two.
    QObject::connect(screen->ActionUpdateCustomer, &QAction::triggered, screen.get(), [&] { ++customerRuns; });
    QObject::connect(screen->ActionUpdateContract, &QAction::triggered, screen.get(), [&] { ++orderRuns; });
    ASSERT_NO_FATAL_FAILURE(pick(screen->cxDBLookupComboBoxTruckID, QStringLiteral("K7")));
    EXPECT_EQ(customerRuns, 0);
    EXPECT_EQ(orderRuns, 0);
    // Zero runs would also fit a truck that recalls nothing, so the item and the zone are checked
    // as well.
    EXPECT_EQ(text(screen->FieldItem), QStringLiteral("WHEAT"));
    EXPECT_EQ(text(screen->FieldZone), QStringLiteral("NORTH"));
}

TEST_P(AgriScreenScratchPad, TheTicketUnitGivesItsFactorsAndAnUnknownOneGivesOne)
{
    type(screen->cxDBLookupComboBoxMaterialCode, QStringLiteral("CORN"));
    ASSERT_EQ(text(screen->FieldTicketUnit), QStringLiteral("agcwt"));
    // The factors are rounded reciprocals of each other (1 / 45.36 = 0.022046), hence the separate
    // check of both.
    EXPECT_DOUBLE_EQ(screen->FieldConversionFactor1->asFloat(), 45.36);
    EXPECT_DOUBLE_EQ(screen->FieldConversionFactor2->asFloat(), 0.02205);
    // The unit is typed after the material because the material sets a unit of its own. An unknown
    // unit is kept as typed, and its factors go to 1.0 instead of staying at those of agcwt.
    type(screen->cxDBLookupComboBoxUnitID, QStringLiteral("zz"));
    ASSERT_EQ(text(screen->FieldTicketUnit), QStringLiteral("zz"));
    EXPECT_DOUBLE_EQ(screen->FieldConversionFactor1->asFloat(), 1.0);
    EXPECT_DOUBLE_EQ(screen->FieldConversionFactor2->asFloat(), 1.0);
}

TEST_P(AgriScreenScratchPad, ASellUnitOfQuantitiesSwapsTheGradingForTheQuantity)
{
    // True when the three items show together. A false result needs just one of them hidden, which
    // is also how gradingShown answers below.
    const auto quantityShown = [this] {
        return screen->dxLayoutItemQty2->isVisible() && screen->dxLayoutItemItemUom2->isVisible() && screen->dxLayoutItemQty1->isVisible();
    };
    const auto gradingShown = [this] {
        return screen->dxLayoutItemMoisture2->isVisible() && screen->dxLayoutItemShrinkage2->isVisible() && screen->dxLayoutItemDryingCost1->isVisible();
    };
    ASSERT_FALSE(quantityShown());
    ASSERT_TRUE(gradingShown());
    type(screen->cxDBLookupComboBoxMaterialCode, QStringLiteral("WHEAT"));
    ASSERT_EQ(text(screen->FieldItemUom), QStringLiteral("agbag"));
    EXPECT_TRUE(quantityShown());
    EXPECT_FALSE(gradingShown());
    // A quantity other than 0 has to stand here, or the reset by the next material could not be
    // seen.
    type(screen->cxDBTextEditItemQty2, QStringLiteral("12"));
    ASSERT_EQ(screen->FieldItemQty->asInteger(), 12);
    type(screen->cxDBLookupComboBoxMaterialCode, QStringLiteral("M1"));
    EXPECT_EQ(screen->FieldItemQty->asInteger(), 0) << "another unit of quantities starts again";
    EXPECT_TRUE(quantityShown());
    // A sell unit that is no unit leaves the edits as the last one chose them.
    type(screen->cxDBLookupComboBoxMaterialCode, QStringLiteral("OATS"));
    ASSERT_EQ(text(screen->FieldItemUom), QStringLiteral("nounit"));
    EXPECT_TRUE(quantityShown());
    EXPECT_FALSE(gradingShown());
}

TEST_P(AgriScreenScratchPad, AZoneTheListLacksHasNoDescription)
{
    // The box accepts a zone outside its list: the ticket keeps the text and the description stays
    // empty.
    type(screen->cxDBLookupComboBoxZoneID, QStringLiteral("WEST"));
    EXPECT_EQ(text(screen->FieldZone), QStringLiteral("WEST"));
    EXPECT_TRUE(screen->cxDBLabelZoneDescription->text().isEmpty());
}

// The moisture list offers the grades of the ticket's grain from its drying table, which the
// screen reads with the materials: before, the list stayed closed and every moisture graded 0.
TEST_P(AgriScreenScratchPad, TheMoistureListOffersTheGradesOfTheTicketsGrain)
{
    // The text replaces %1 as three selected values: moisture, shrinkage and drying cost. The row
    // id is looked up by the material code.
    for (const char *grade : {"16.5, 2.8, 0.43", "18, 4.5, 0.7"})
        db()->execSQL(QStringLiteral("INSERT INTO vndrel30_material_drying (material_row_id, moisture, shrinkage, drying_cost) "
                                     "SELECT row_id, %1 FROM vndrel30_material WHERE material_code = 'OATS'")
                          .arg(QLatin1String(grade)));
    type(screen->cxDBLookupComboBoxMaterialCode, QStringLiteral("OATS"));
    Data::DataSource *grades = screen->DataModule()->erTicketLookupComboBoxMoisture->listSource;
    ASSERT_NE(grades, nullptr);
    Data::Dataset *drying = grades->dataSet();
    ASSERT_TRUE(drying->isActive()) << "the moisture list is open";
    ASSERT_EQ(drying->recordCount(), 2);
    // A successful locate makes the 16.5 row current, and the two field reads below depend on
    // that.
    ASSERT_TRUE(drying->locate(QStringLiteral("moisture"), 16.5));
    EXPECT_DOUBLE_EQ(drying->fieldByName(QStringLiteral("shrinkage"))->asFloat(), 2.8);
    EXPECT_DOUBLE_EQ(drying->fieldByName(QStringLiteral("drying_cost"))->asFloat(), 0.43);
    for (QComboBox *moisture : {screen->cxDBLookupComboBox1, screen->cxDBLookupComboBox2})
        EXPECT_EQ(moisture->count(), 2) << "both tabs' drop-downs offer the two grades";
}

// A truck whose type was never set is a truck: it is listed, and typed, its stored tare comes in
// (the list's filter once dropped it, and the load weighed at tare 0).
TEST_P(AgriScreenScratchPad, ATruckWithoutAVehicleTypeIsListedWithItsTare)
{
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare, allowed) VALUES ('N8', NULL, 13500, 0, 30000)");
    // The truck query was open before the insert, so the new row has to be fetched; processing
    // events then lets pending updates of the drop-down finish before it is searched.
    screen->DataModule()->DMTruck->QueryTruck->refresh();
    QApplication::processEvents();
    EXPECT_GE(screen->cxDBLookupComboBoxTruckID->findText(QStringLiteral("N8")), 0) << "the truck is offered";
    EXPECT_LT(screen->cxDBLookupComboBoxTruckID->findText(QStringLiteral("TR1")), 0) << "trailers are not";
    type(screen->cxDBLookupComboBoxTruckID, QStringLiteral("N8"));
    EXPECT_EQ(screen->FieldTare->asInteger(), 13500);
    EXPECT_EQ(screen->TotalTare, 13500);
    EXPECT_EQ(screen->LabelTareValue->text(), "13500");
}

// The sample's moisture typed on the screen grades the load by the grain's table; one the table
// lacks is refused in words and the grade stays.
TEST_P(AgriScreenScratchPad, AMoistureTypedOnTheScreenIsGradedOrRefused)
{
    // Rye is sold by weight: the screen shows its grading line.
    db()->execSQL("INSERT INTO vndrel30_material (material_code, description, source, invoice_unit, ticket_unit, ticket_table) "
                  "VALUES ('RYE', 'Winter Rye', 'EAST', 'lb', 'lb', 'grain_a')");
    for (const char *grade : {"16.5, 2.8, 0.43", "18, 4.5, 0.6"})
        db()->execSQL(QStringLiteral("INSERT INTO vndrel30_material_drying (material_row_id, moisture, shrinkage, drying_cost) "
                                     "SELECT row_id, %1 FROM vndrel30_material WHERE material_code = 'RYE'")
                          .arg(QLatin1String(grade)));
    // The materials were read before rye was inserted, so they are read again before its code is
    // typed.
    screen->DataModule()->DMOrder->DataSourceMaterial->dataSet()->refresh();
    type(screen->cxDBLookupComboBoxMaterialCode, QStringLiteral("RYE"));
    // The grading line of the tab the screen shows for the grain.
    QComboBox *moisture = screen->cxDBLookupComboBox1->isVisible() ? screen->cxDBLookupComboBox1 : screen->cxDBLookupComboBox2;
    ASSERT_TRUE(moisture->isVisible()) << "the grading line shows";
    type(moisture, QStringLiteral("18"));
    EXPECT_DOUBLE_EQ(screen->FieldMoisture->asFloat(), 18);
    EXPECT_DOUBLE_EQ(screen->FieldShrinkage->asFloat(), 4.5);
    EXPECT_DOUBLE_EQ(screen->FieldDryingCost->asFloat(), 0.6);
    // The number of messages so far tells a new refusal from an old one, and the assertion on it
    // guarantees that last() has something to return.
    const qsizetype told = answerer->texts().size();
    // 17 lies between the grades 16.5 and 18. It is neither rounded to one of them nor
    // interpolated, so the figures of 18 must remain.
    type(moisture, QStringLiteral("17"));
    ASSERT_GT(answerer->texts().size(), told) << "the refusal is shown";
    EXPECT_TRUE(answerer->texts().last().contains(QStringLiteral("is not in the drying table of RYE"))) << answerer->texts().last().toStdString();
    EXPECT_DOUBLE_EQ(screen->FieldMoisture->asFloat(), 18);
    EXPECT_DOUBLE_EQ(screen->FieldShrinkage->asFloat(), 4.5);
    EXPECT_DOUBLE_EQ(screen->FieldDryingCost->asFloat(), 0.6);
}

// Runs the whole suite once per engine, with the engine's name in the test names.
INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenScratchPad, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
