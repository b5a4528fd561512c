/*
 * Checks how the print module completes the ticket in progress when a single field is entered. The
 * fixture stores default units and company, replaces the order lists with test data, adds three
 * vehicles and appends a record to the scratch pad. Each case writes its columns in order, and the
 * module's reactions fill in the others. The tests then read the columns, the module's found and
 * use-last flags and the allowed weight. Further tests cover tickets already weighed in, edits to
 * the truck list and the truck lookup's editor.
 */
#include <QComboBox>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "TicketsPrintFixture.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "TicketsPrintOrderLists.h"

namespace {

struct FillInCase {
    const char *name;
    // A list and not a map, because the order counts: a later write must be able to replace or
    // clear what an earlier one brought in.
    std::vector<std::pair<const char *, QVariant>> writes;
    std::vector<std::pair<const char *, const char *>> expected; // nullptr: null
    // Pointers to members let a case name just the flags it cares about; the others go unchecked.
    std::vector<std::pair<bool TDMTicketsPrint::*, bool>> flags;
    // Needs -1 as the unchecked value, because 0 is a real expectation: an unknown truck must
    // leave no allowed weight.
    int allowedWeight = -1; // -1: not checked
};

void PrintTo(const FillInCase &c, std::ostream *os) { *os << c.name; }

using P = TDMTicketsPrint;

// T1 shows the sums: tare 12000 plus trailer tare 3100 gives 15100, and the truck's allowed 42000
// plus 10000 of trailer TR1 gives 52000. The 3100 comes from the truck's row. When TR1 is chosen
// directly as trailer 2, its own tare of 3000 counts instead. T2 has its use-last flags off, so
// customer C1 is cleared although T2's row names C1 as well.
const FillInCase fillInCases[] = {
    {"TruckWithUseLastFlagsBringsItsCustomerOrderItemAndZone",
     {{"truck_id", "T1"}},
     {{"carrier_id", "OWN1"}, {"driver", "D1"}, {"vehicle_type", "TRI"}, {"tare", "12000"}, {"trailer_1", "TR1"}, {"trailer_1_tare", "3100"},
      {"carrier_id_trailer_1", "TOWN"}, {"total_tare", "15100"}, {"customer_id", "C2"}, {"contract_id", "O22"}, {"item", "F1"},
      {"material_code", "FILL"}, {"source", "PIT4"}, {"item_cost_code", "C-F"}, {"item_uom", "yd"}, {"zone", "ZT"}, {"company_id", "CP22"},
      {"purchase_order", "PO-22"}, {"placed_at", nullptr}},
     {{&P::TruckFound, true}, {&P::AllowOverloads, false}, {&P::UseLastZone, true}, {&P::ContractFound, true}, {&P::ItemFound, true},
      {&P::PrintBarcode, true}, {&P::OnHold, false}},
     52000},
    {"TruckWithoutUseLastFlagsClearsTheCustomerChosenBefore",
     {{"customer_id", "C1"}, {"truck_id", "T2"}},
     {{"carrier_id", "OWN2"}, {"tare", "9000"}, {"trailer_1", nullptr}, {"customer_id", nullptr}, {"contract_id", nullptr}, {"item", nullptr}},
     {{&P::TruckFound, true}, {&P::AllowOverloads, true}, {&P::UseLastCustomerID, false}, {&P::CustomerFound, false}},
     30000},
    {"UnknownTruckClearsTheVehicle",
     {{"truck_id", "T2"}, {"truck_id", "NOPE"}},
     {{"carrier_id", nullptr}, {"driver", nullptr}, {"vehicle_type", nullptr}, {"tare", nullptr}},
     {{&P::TruckFound, false}, {&P::AllowOverloads, true}, {&P::UseLastZone, false}},
     0},
    {"TrailerChosenBringsItsCarrierAndTare",
     {{"trailer_2", "TR1"}},
     {{"carrier_id_trailer_2", "TOWN"}, {"trailer_2_tare", "3000"}, {"total_tare", "3000"}},
     {{&P::Trailer2Found, true}},
     10000},
    {"CustomerWithoutOrdersGivesCompanyAndTicketUnit",
     {{"customer_id", "C0"}},
     {{"contract_id", nullptr}, {"company_id", "CO0"}, {"ticket_unit", "kg"}},
     {{&P::CustomerFound, true}, {&P::PrintBarcode, true}, {&P::OnHold, false}}},
    {"CustomerWithOneOrderTakesItsItemZoneAndOnlyLocation",
     {{"customer_id", "C1"}},
     {{"contract_id", "O11"}, {"company_id", "CP11"}, {"ticket_unit", "t"}, {"item", "SAND"}, {"material_code", "SAND"}, {"source", "PIT1"},
      {"item_cost_code", "C-S"}, {"zone", "Z1"}, {"placed_at", "Site 11"}, {"station", nullptr}, {"purchase_order", "PO-11"}},
     {{&P::CustomerFound, true}, {&P::ContractFound, true}, {&P::ItemFound, true}, {&P::MaterialFound, true}}},
    {"CustomerWithTwoOrdersTakesTheFirst",
     {{"customer_id", "C2"}},
     {{"contract_id", "O21"}, {"company_id", "CP21"}, {"item", "GRAVEL"}, {"source", "PIT2"}, {"zone", nullptr}, {"purchase_order", "PO-21"}},
     {{&P::ContractFound, true}}},
    {"UnknownCustomerWithoutMaterialGivesTheDefaults",
     {{"customer_id", "NOBODY"}},
     {{"contract_id", nullptr}, {"company_id", "1"}, {"item_uom", "ton"}, {"ticket_unit", "kg"}},
     {{&P::CustomerFound, false}, {&P::PrintBarcode, false}, {&P::OnHold, false}}},
    {"TypedItemWithoutOrderIsTakenAsMaterial",
     {{"item", "LOOSE"}},
     {{"material_code", "LOOSE"}, {"item", nullptr}, {"source", "PIT9"}, {"item_uom", "yd"}, {"ticket_unit", "yd"}},
     {{&P::MaterialFound, true}, {&P::ItemFound, false}}},
    {"MaterialOfTheChosenOrderBecomesItsItem",
     {{"customer_id", "C2"}, {"contract_id", "O22"}, {"item", "F1"}, {"material_code", "ROCK"}},
     {{"item", "ROCK"}, {"source", "PIT3"}, {"item_cost_code", "C-R"}, {"zone", nullptr}, {"placed_at", nullptr}},
     {{&P::ItemFound, true}}},
    {"ChosenItemKeepsItsOtherMaterial",
     {{"customer_id", "C2"}, {"contract_id", "O22"}, {"item", "F1"}},
     {{"item", "F1"}, {"material_code", "FILL"}, {"source", "PIT4"}, {"item_uom", "yd"}},
     {{&P::ItemFound, true}, {&P::MaterialFound, true}}},
};

class TicketsPrintFillIn : public TicketsPrintFixture, public testing::WithParamInterface<FillInCase> {
protected:
    void SetUp() override
    {
        TicketsPrintFixture::SetUp();
        useEngine(TicketEngine::SQLite);
        connectWithTables({"yard_a"});
        {
            // Saved before the module is made. These values appear in the case of the unknown
            // customer: company 1, item unit ton and ticket unit kg.
            TWeighOutSettings options;
            options.DefaultCompanyID = "1";
            options.DefaultInvoiceUnit = "ton";
            options.DefaultTicketUnit = "kg";
            options.Save();
        }
        // Must be in place before makePrintModule(), so that the module gets the test's order
        // lists. The lambda refers to this fixture and may be called only while the fixture lives.
        TTicketOrderLists::DefaultFactory() = [this](TDMTruck *) { return orderLists.lists(); };
        makePrintModule();
        // T1 has its four use-last flags on and T2 has them off, which separates the first two
        // cases. TR1 is a trailer kept in the truck table like any other vehicle.
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, owner, driver, vehicle_type, tare, trailer_1, trailer_1_tare, allowed, allow_overloads, "
                      "use_last_customer_id, use_last_contract, use_last_contract_item, use_last_zone, customer_id, contract_id, contract_item, zone) "
                      "VALUES ('T1', 'OWN1', 'D1', 'TRI', 12000, 'TR1', 3100, 42000, 0, 1, 1, 1, 1, 'C2', 'O22', 'F1', 'ZT'), "
                      "('T2', 'OWN2', 'D2', 'TRI', 9000, NULL, 0, 30000, 1, 0, 0, 0, 0, 'C1', 'O11', 'SAND', 'ZX'), "
                      "('TR1', 'TOWN', NULL, 'TRAILER', 3000, NULL, 0, 10000, 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL)");
        // The rows were written past the query with plain SQL, so it has to be reloaded before a
        // truck can be found in it.
        print->DMTruck->QueryTruck->refresh();
        pad()->open();
        // The appended record is the ticket in progress; the tests write to it without posting.
        pad()->append();
    }

    // Shows null as a text of its own, so a cleared column is not mistaken for one holding an
    // empty string.
    static QString shown(Data::Field *field) { return field->isNull() ? QStringLiteral("<null>") : field->asString(); }

    TicketsPrintOrderLists orderLists;
};

TEST_P(TicketsPrintFillIn, FillsTheTicketInProgress)
{
    const FillInCase &c = GetParam();
    // Each write lets the module react before the next one is made, as when an operator fills in
    // one field after another.
    for (const auto &[column, value] : c.writes)
        padField(column)->setValue(value);
    for (const auto &[column, value] : c.expected)
        EXPECT_EQ(shown(padField(column)), value ? QString::fromLatin1(value) : QStringLiteral("<null>")) << column;
    for (const auto &[member, value] : c.flags)
        EXPECT_EQ(print.get()->*member, value);
    if (c.allowedWeight >= 0) {
        EXPECT_EQ(print->AllowedWeight, c.allowedWeight);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TicketsPrintFillIn, testing::ValuesIn(fillInCases),
                         [](const testing::TestParamInfo<FillInCase> &info) { return std::string(info.param.name); });

using TicketsPrintWeighedInFillIn = TicketsPrintFillIn;

// A weighed-in ticket being completed keeps the weighings it has, whatever truck is chosen or
// whatever the truck list learns.
TEST_F(TicketsPrintWeighedInFillIn, CompletingAWeighedInTicketNeverChangesTheTares)
{
    // The -1 marks the ticket as weighed in. It is set before the truck, because the module must
    // know this when the truck is chosen.
    padField("parent_serial_number")->setAsInteger(-1);
    padField("tare")->setAsInteger(5000);
    padField("trailer_1")->setAsString("TR1");
    padField("trailer_1_tare")->setAsInteger(2500);
    padField("truck_id")->setAsString("T1");
    // T1 would bring tare 12000 and trailer tare 3100, but the weighed 5000 and 2500 stay.
    // Customer and carrier are still filled in, so only the weighings are protected.
    EXPECT_EQ(padField("tare")->asInteger(), 5000);
    EXPECT_EQ(padField("trailer_1")->asString(), "TR1");
    EXPECT_EQ(padField("trailer_1_tare")->asInteger(), 2500);
    EXPECT_EQ(padField("customer_id")->asString(), "C2");
    EXPECT_EQ(padField("carrier_id")->asString(), "OWN1");
    Data::Query *trucks = print->DMTruck->QueryTruck;
    ASSERT_TRUE(trucks->locate("truck_id", "T1"));
    trucks->edit();
    // Even a changed tare in the truck list must not touch the 5000 already weighed.
    trucks->fieldByName("tare")->setAsInteger(13000);
    EXPECT_EQ(padField("tare")->asInteger(), 5000);
    trucks->cancel();
}

TEST_F(TicketsPrintWeighedInFillIn, ANewTareOfTheTruckReachesTheTicket)
{
    padField("truck_id")->setAsString("T1");
    Data::Query *trucks = print->DMTruck->QueryTruck;
    ASSERT_TRUE(trucks->locate("truck_id", "T1"));
    trucks->edit();
    // The edit is not posted, so the ticket follows the field change itself. The total is worked
    // out again as 13000 plus the trailer's 3100, which gives 16100.
    trucks->fieldByName("tare")->setAsInteger(13000);
    EXPECT_EQ(padField("tare")->asInteger(), 13000);
    EXPECT_EQ(padField("total_tare")->asInteger(), 16100);
    trucks->cancel();
}

} // namespace

namespace {

using TicketsPrintLookupEditors = TicketsPrintFillIn;

// The truck lookup's editor as a screen binds it to the ticket in progress.
TEST_F(TicketsPrintLookupEditors, ATypedTruckIsMatchedAgainstTheTruckListAndANewOneReachesTheTicket)
{
    Ui::EditRepositoryItem *item = print->cxEditRepositoryTicketLookupComboBoxTruckID;
    std::unique_ptr<QWidget> editor(item->createEditor(nullptr));
    auto *combo = qobject_cast<QComboBox *>(editor.get());
    ASSERT_NE(combo, nullptr);
    // Ties the editor to the truck_id of the ticket in progress. LookupTextMatches() below is
    // asked about an editor bound in this way.
    TDMTicketsPrint::SetLookupEditorBinding(combo, item, print->DataSourceTicketScratchPad, "truck_id");
    combo->setEditable(true);
    combo->setEditText("T1");
    EXPECT_TRUE(print->LookupTextMatches(combo));
    // Typed text is expected to reach the ticket while the editor has the focus, so the window is
    // shown and activated and the pending events are handled first.
    combo->show();
    combo->activateWindow();
    combo->setFocus();
    QCoreApplication::processEvents();
    combo->setEditText("NEW-TRUCK");
    EXPECT_FALSE(print->LookupTextMatches(combo));
    // Some platforms, such as one without a display, may not grant the focus; the ticket is then
    // left unchecked.
    if (combo->hasFocus()) {
        EXPECT_EQ(padField("truck_id")->asString(), "NEW-TRUCK");
    }
    // Ends the editing of the ticket. The same T1 that matched above must now give false.
    pad()->cancel();
    combo->setEditText("T1");
    EXPECT_FALSE(print->LookupTextMatches(combo)) << "a ticket that is not being edited matches nothing";
    EXPECT_FALSE(print->LookupTextMatches(nullptr));
}

} // namespace
