/*
 * Checks what the module does to a ticket row while its fields are written and when it is posted:
 * defaults, derived weights, moisture grades, and values filled in from the customer, truck,
 * trailer and unit. The tests write fields on the open dataset, read the derived ones from the
 * same row, then post and compare with the stored row. Reading both sides matters because on some
 * engines database triggers work out the stored weights, and the row must already agree with them.
 * The register test at the end checks how the print settings are found for the open table.
 */
#include <QDateTime>
#include <gtest/gtest.h>

#include "AgriFixture.h"
#include "Database/Helpers/Dbhelpers.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Sys/Program/VdError.h"
#include "Agri/Print/DMReportCustomTicketAgri.h"
#include "Settings/Store/AppSettings.h"
#include "Platform/Ui/DataControls/EditRepository.h"

namespace {

// Opens the grain table with master data in place and answers Yes to what the module asks. Tests
// look at questions(), which leaves out whatever was said during the set-up.
class DMTicketsAgriTicket : public AgriFixture {
protected:
    void SetUp() override
    {
        AgriFixture::SetUp();
        if (IsSkipped())
            return;
        connectWithTables();
        makeAgri();
        // The module made just before serves only until the master data is in; the tests work with
        // the one made after it.
        seedMasterData();
        // The master data is there before the module is made, as on a site.
        agri.reset();
        makeAgri();
        openGrain();
        // With Yes as the answer, an offered tare is taken over, so the tests can read it from the
        // row.
        answerer->setButton(Ui::mbYes);
        // Taken last, after both modules and the opening of the table have had their say.
        shown = int(answerer->texts().size());
    }
    // The questions asked since the set-up.
    QStringList questions() { return answerer->texts().mid(shown); }
    // The number of messages at the end of SetUp, and so the position in the answerer's list where
    // a test's own questions begin.
    int shown = 0;
    // A ticket in the unit whose factors are given (set after the unit, which brings its own).
    void newTicket(double factor1 = 1.0, double factor2 = 1.0)
    {
        // The row stays in insert when newTicket returns; the test has to post or cancel it before
        // it can start clean with the next.
        grain()->append();
        col("conversion_factor_1")->setAsFloat(factor1);
        col("conversion_factor_2")->setAsFloat(factor2);
    }
    void weights(int gross, int tare, int trailer1 = 0, int trailer2 = 0)
    {
        // Each of these writes makes the module derive the totals anew, so the figures are
        // meaningful only after the last one.
        col("gross")->setAsInteger(gross);
        col("tare")->setAsInteger(tare);
        col("trailer_1_tare")->setAsInteger(trailer1);
        col("trailer_2_tare")->setAsInteger(trailer2);
    }
    // Marks null apart from an empty string; a test can then tell a cleared field from one that
    // was filled with nothing.
    QString text(const char *column) { return col(column)->isNull() ? QStringLiteral("<null>") : col(column)->asString(); }
    bool sqlite() const { return GetParam() == TicketEngine::SQLite; }
};

TEST_P(DMTicketsAgriTicket, ANewTicketHasItsDefaultsAndAfterItsPostTheGridStandsOnIt)
{
    // A second of slack on either side, as the field may hold the time less finely than the clock
    // gives it.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    grain()->append();
    // Kept before Post because it is the only thing known of the ticket until the database gives
    // it a serial number.
    const QString uuid = text("ml_uuid");
    EXPECT_FALSE(uuid.isEmpty());
    EXPECT_GE(col("ticket_date")->asDateTime(), before);
    EXPECT_LE(col("ticket_date")->asDateTime(), QDateTime::currentDateTime().addSecs(1));
    // The database's user; SQLite knows none, and there it is the computer's.
    EXPECT_EQ(text("weighed_by"), sqlite() ? Sys::CurrentUserName() : GetConnectionUserName(db()));
    EXPECT_FALSE(text("weighed_by").isEmpty());
    for (const char *column : {"gross", "tare", "trailer_1_tare", "trailer_2_tare", "net", "manual_gross", "manual_tare", "overload"})
        EXPECT_EQ(col(column)->asInteger(), 0) << column;
    EXPECT_EQ(col("driver_on_scale")->asInteger(), 1);
    EXPECT_EQ(text("ticket_unit"), GetAppSettings()->GetDefaultWeightUnit());
    EXPECT_TRUE(col("ticket_number")->isNull()) << "the module gives no ticket number (the table's own trigger may)";
    col("gross")->setAsInteger(20000);
    grain()->post();
    const int first = col("serial_number")->asInteger();
    // The current row's number and the one found through the identifier must be the same: after
    // Post the dataset stands on the new ticket and not on some other row.
    EXPECT_EQ(first, agri->GetSerialNumberByUuid("grain_a", uuid));

    grain()->append();
    EXPECT_NE(text("ml_uuid"), uuid) << "every ticket its own identifier";
    col("gross")->setAsInteger(21000);
    grain()->post();
    const int second = col("serial_number")->asInteger();
    EXPECT_GT(second, first);
    EXPECT_EQ(stored(second, "gross").toInt(), 21000);
    // Both tickets are in the open dataset, so the second Post neither replaced the first row nor
    // hid it.
    EXPECT_EQ(grain()->recordCount(), 2);
}

TEST_P(DMTicketsAgriTicket, TotalTareAndNetFollowEveryWeightAndSQLiteStoresTheAbsoluteNet)
{
    newTicket();
    weights(30000, 12000, 4000, 3000);
    // 12000 + 4000 + 3000 = 19000 of tare, which leaves 30000 - 19000 = 11000 net.
    EXPECT_EQ(col("total_tare")->asInteger(), 19000);
    EXPECT_EQ(col("net")->asInteger(), 11000);
    col("gross")->setAsInteger(15000);
    // 15000 - 19000 is -4000, and the row shows it without the sign.
    EXPECT_EQ(col("net")->asInteger(), 4000) << "while editing the net is the one Post stores";
    grain()->post();
    EXPECT_EQ(stored(col("serial_number")->asInteger(), "net").toInt(), 4000);
    EXPECT_EQ(stored(col("serial_number")->asInteger(), "total_tare").toInt(), 19000);
}

// The stored ticket-unit weights and net_3: the module's own on SQLite, the triggers' elsewhere.
TEST_P(DMTicketsAgriTicket, StoredWeightsAgreeOnEveryEngine)
{
    struct Case {
        int gross, tare;
        double factor1, factor2;
        int ticketGross, ticketTare, ticketNet;
        double net3;
    };
    // Ticket weights are rounded to tens with halves going up: 12345 gives 12350 and 1025 gives
    // 1030. The ticket net is the difference of the rounded weights, so 1003 and 1000 both become
    // 1000 and leave 0, while net_3 comes from the unrounded net: 3 x 0.125 = 0.375, stored as
    // 0.38. For 1004 and 1006 the ticket net is 1000 - 1010 = -10, but net_3 is 2.0, as the net it
    // starts from has no sign.
    const Case cases[] = {
        {12345, 0, 1.0, 1.0, 12350, 0, 12350, 12345.0},
        {12344, 0, 1.0, 1.0, 12340, 0, 12340, 12344.0},
        {1001, 1000, 1.0, 0.125, 1000, 1000, 0, 0.12},   // net 1 x 0.125: the even hundredth
        {1003, 1000, 1.0, 0.125, 1000, 1000, 0, 0.38},   // net 3 x 0.125 = 0.375
        {1025, 1000, 1.0, 0.001, 1030, 1000, 30, 0.02},  // 0.025 exactly: to the even hundredth
        {50, 0, 0.7, 1.0, 40, 0, 40, 50.0},              // 0.7 x 50 is 35, not 34.99...
        {1004, 1006, 1.0, 1.0, 1000, 1010, -10, 2.0},    // the ticket-unit net may be negative
    };
    for (const Case &c : cases) {
        newTicket(c.factor1, c.factor2);
        weights(c.gross, c.tare);
        grain()->post();
        const int serial = col("serial_number")->asInteger();
        const std::string label = std::to_string(c.gross) + "/" + std::to_string(c.tare);
        EXPECT_EQ(stored(serial, "ticket_gross").toInt(), c.ticketGross) << label;
        EXPECT_EQ(stored(serial, "ticket_tare").toInt(), c.ticketTare) << label;
        EXPECT_EQ(stored(serial, "ticket_net").toInt(), c.ticketNet) << label;
        EXPECT_DOUBLE_EQ(stored(serial, "net_3").toDouble(), c.net3) << label;
        // Read from the dataset and not through stored(), so it fails if the grid keeps figures
        // from before Post.
        EXPECT_EQ(col("ticket_net")->asInteger(), c.ticketNet) << label << ": the grid shows the stored row";
    }
}

// Between Enter and Post the row holds the weights Post stores, on every engine: the inspector
// and the grid show them, not copies of the earlier weights nor none at all.
TEST_P(DMTicketsAgriTicket, TheWeightsPostStoresAreOnTheRowAsSoonAsAWeightIsEntered)
{
    // As in the test before, with the plain net added, since the row has to show that one too
    // before Post.
    struct Seen {
        int gross, tare;
        double factor1, factor2;
        int net, ticketGross, ticketTare, ticketNet;
        double net3;
    };
    // In the second case 26500 x 2.20462 = 58422.43 gives 58420 and 14000 x 2.20462 = 30864.68
    // gives 30860, which leaves 27560; net_3 is 12500 x 0.001 = 12.5. In the third the net loses
    // its sign, 4000, while the ticket net keeps it, -4000.
    const Seen cases[] = {
        {1003, 1000, 1.0, 0.125, 3, 1000, 1000, 0, 0.38},
        {26500, 14000, 2.20462, 0.001, 12500, 58420, 30860, 27560, 12.5},
        {15000, 19000, 1.0, 1.0, 4000, 15000, 19000, -4000, 4000.0}, // the tares over the gross
    };
    for (const Seen &c : cases) {
        const std::string label = std::to_string(c.gross) + "/" + std::to_string(c.tare);
        newTicket(c.factor1, c.factor2);
        weights(c.gross, c.tare);
        // Takes the way of reading a column as a parameter, so one list of expectations serves the
        // row being edited and the stored one, and the two cannot drift apart.
        const auto expectTheStoredFigures = [&](const auto &value, const char *where) {
            EXPECT_EQ(value("net").toInt(), c.net) << label << where;
            EXPECT_EQ(value("ticket_gross").toInt(), c.ticketGross) << label << where;
            EXPECT_EQ(value("ticket_tare").toInt(), c.ticketTare) << label << where;
            EXPECT_EQ(value("ticket_net").toInt(), c.ticketNet) << label << where;
            EXPECT_DOUBLE_EQ(value("net_3").toDouble(), c.net3) << label << where;
        };
        expectTheStoredFigures([&](const char *column) { return col(column)->value(); }, " before Post");
        grain()->post();
        const int serial = col("serial_number")->asInteger();
        expectTheStoredFigures([&](const char *column) { return stored(serial, column); }, " stored");
    }
}

// The grade follows the written moisture (however it is written: grid, inspector, import), by
// the table of the ticket's own grain; a moisture that table lacks is refused, the grade kept.
TEST_P(DMTicketsAgriTicket, AMoistureGradeTakesShrinkageAndDryingCostFromTheMaterialsTable)
{
    // Where listed is false the last two members are not used: the moisture is refused and there
    // is no grade to compare.
    struct Case {
        const char *material;
        double moisture;
        bool listed;
        double shrinkage, dryingCost;
    };
    // A moisture has to match a step exactly; 15.75 lies between the CORN steps 15.5 and 16.0 and
    // is neither rounded to one nor interpolated. 16.0 is a step for CORN but not for WHEAT, and
    // 15.5 is in both tables with different grades, which shows whose table was read.
    const Case cases[] = {
        {"CORN", 16.0, true, 2.25, 0.06},
        {"CORN", 15.5, true, 1.5, 0.04},
        {"CORN", 17.0, false, 0, 0},  // above the top step
        {"CORN", 15.75, false, 0, 0}, // between steps
        {"CORN", 12.0, false, 0, 0},  // below the bottom
        {"WHEAT", 15.5, true, 9.0, 9.0}, // the ticket's material's table, not another's
        {"WHEAT", 16.0, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.material) + " " + std::to_string(c.moisture));
        newTicket();
        // The material comes before the moisture, because the moisture is looked up in the table
        // of the material the row holds at that moment.
        col("material_code")->setAsString(c.material);
        if (!c.listed) {
            try {
                // The refusal is an exception out of the write itself, so a bad value is stopped
                // before Post.
                col("moisture")->setAsFloat(c.moisture);
                ADD_FAILURE() << "a moisture the table lacks is taken";
            } catch (const VdError &refusal) {
                EXPECT_TRUE(refusal.message().contains(QStringLiteral("is not in the drying table of ") + QLatin1String(c.material)))
                    << refusal.message().toStdString();
            }
            // The moisture was empty before the write and must still be: a refused value does not
            // stay in the field.
            EXPECT_TRUE(col("moisture")->isNull());
            EXPECT_TRUE(col("shrinkage")->isNull());
            // Drops the unfinished row, which would otherwise still be in insert when the next
            // case appends its own.
            grain()->cancel();
            continue;
        }
        col("moisture")->setAsFloat(c.moisture);
        // The grade is on the row as soon as the moisture is written; Post follows only
        // afterwards.
        EXPECT_DOUBLE_EQ(col("shrinkage")->asFloat(), c.shrinkage);
        EXPECT_DOUBLE_EQ(col("drying_cost")->asFloat(), c.dryingCost);
        grain()->post();
        EXPECT_DOUBLE_EQ(stored(col("serial_number")->asInteger(), "shrinkage").toDouble(), c.shrinkage);
        EXPECT_DOUBLE_EQ(stored(col("serial_number")->asInteger(), "drying_cost").toDouble(), c.dryingCost);
    }
}

// Another grain grades the moisture by its own table; an emptied moisture takes the grade away.
TEST_P(DMTicketsAgriTicket, TheGradeFollowsTheGrainAndGoesWithTheMoisture)
{
    newTicket();
    col("material_code")->setAsString("CORN");
    col("moisture")->setAsFloat(15.5);
    EXPECT_DOUBLE_EQ(col("shrinkage")->asFloat(), 1.5);
    // The moisture stays 15.5 and only the grain changes, yet the shrinkage goes from 1.5 to 9.0:
    // a change of material grades the moisture already there again.
    col("material_code")->setAsString("WHEAT");
    EXPECT_DOUBLE_EQ(col("shrinkage")->asFloat(), 9.0);
    EXPECT_DOUBLE_EQ(col("drying_cost")->asFloat(), 9.0);
    col("moisture")->clear();
    EXPECT_TRUE(col("shrinkage")->isNull());
    EXPECT_TRUE(col("drying_cost")->isNull());
    // None of the five fields holds a value here, as moisture, shrinkage and drying cost were
    // emptied above and the other two never set. A null afterwards therefore shows that the
    // negative value was not kept.
    for (const char *grade : {"shrinkage", "test_weight", "fines", "drying_cost", "moisture"}) {
        SCOPED_TRACE(grade);
        EXPECT_THROW(col(grade)->setAsFloat(-0.5), VdError) << "a grade below zero would add weight or money to a settlement";
        EXPECT_TRUE(col(grade)->isNull());
    }
    grain()->cancel();
}

TEST_P(DMTicketsAgriTicket, ACustomerWithOneOrderFillsTheOrderItsItemAndLocations)
{
    newTicket();
    // A single write sets off the whole chain: the customer brings its company and, having just
    // one order, that order, and the order brings the item, locations, cost code and ticket unit.
    col("customer_id")->setAsString("ONE");
    EXPECT_EQ(text("contract_id"), "O1");
    EXPECT_EQ(text("company_id"), "7");
    EXPECT_EQ(text("purchase_order"), "PO-1");
    EXPECT_EQ(text("item"), "WHEAT");
    EXPECT_EQ(text("material_code"), "WHEAT");
    EXPECT_EQ(text("source"), "SILO1");
    EXPECT_EQ(text("item_cost_code"), "CC1");
    EXPECT_EQ(text("ticket_unit"), "BU");
    EXPECT_EQ(text("placed_at"), "placed one");
    EXPECT_EQ(text("station"), "station one");

    // The fields the first customer's order had filled are emptied and not left behind, while the
    // company, which depends on the customer alone, changes from 7 to 8.
    col("customer_id")->setAsString("TWO");
    EXPECT_EQ(text("contract_id"), "<null>") << "two orders: the operator chooses";
    EXPECT_EQ(text("company_id"), "8");
    EXPECT_EQ(text("item"), "<null>");
    EXPECT_EQ(text("placed_at"), "<null>");

    // A customer the master data lacks is accepted, but the company of the previous one must not
    // stay on the ticket.
    col("customer_id")->setAsString("NOBODY");
    EXPECT_EQ(text("company_id"), "<null>");
}

TEST_P(DMTicketsAgriTicket, TruckAndTrailerTaresAreOfferedOnlyWhileInserting)
{
    newTicket();
    // The question is answered with Yes, which puts the truck's 12000 into the tare; the vehicle
    // type comes along without a question.
    col("truck_id")->setAsString("T1");
    ASSERT_EQ(questions().size(), 1);
    EXPECT_EQ(questions().last(), "Would you like to use Truck's Tare weight?");
    EXPECT_EQ(col("tare")->asInteger(), 12000);
    EXPECT_EQ(text("vehicle_type"), "TRUCK");
    col("trailer_1")->setAsString("R1");
    EXPECT_EQ(questions().last(), "Would you like to use Trailer 1's Tare weight?");
    // Another computer's change refreshes the truck list; the trailers stay listed.
    agri->DMTruck->DataSourceTruck->dataSet()->refresh();
    col("trailer_2")->setAsString("R2");
    EXPECT_EQ(questions().last(), "Would you like to use Trailer 2's Tare weight?");
    // 12000 from the truck, 4000 from trailer R1 and 3000 from R2.
    EXPECT_EQ(col("total_tare")->asInteger(), 19000);
    col("truck_id")->setAsString("T0");
    EXPECT_EQ(questions().size(), 3) << "a truck without a tare asks nothing";
    col("gross")->setAsInteger(30000);
    grain()->post();

    // From here on the ticket exists and is in edit instead of insert, which is the state in which
    // tares are no longer offered.
    grain()->edit();
    // An unknown truck takes the vehicle type away and marks the tare as manual.
    col("truck_id")->setAsString("UNKNOWN");
    EXPECT_EQ(text("vehicle_type"), "<null>");
    EXPECT_EQ(col("manual_tare")->asInteger(), 1);
    col("truck_id")->setAsString("T1");
    // R2 has a tare of 3000, so the 4000 checked below would change if the new trailer's weight
    // were taken over silently.
    col("trailer_1")->setAsString("R2");
    EXPECT_EQ(questions().size(), 3) << "an existing ticket keeps its tares without a question";
    EXPECT_EQ(col("trailer_1_tare")->asInteger(), 4000);
}

// A new ticket unit gives the row at once the ticket-unit weights its factors give, as Post
// stores them.
TEST_P(DMTicketsAgriTicket, ANewTicketUnitDerivesTheTicketUnitWeightsPostStores)
{
    newTicket();
    weights(30000, 10000);
    grain()->post();
    grain()->edit();
    // The weights are not touched after this; the figures below must come from the change of unit
    // alone.
    col("ticket_unit")->setAsString("TN");
    EXPECT_DOUBLE_EQ(col("conversion_factor_1")->asFloat(), 1.0) << "a unit the lookup lacks converts 1:1";
    // Hides the fixture's message count of the same name. With a factor of 1 and weights that are
    // already whole tens, the ticket weights equal the scale's: 30000 - 10000 = 20000.
    const std::pair<const char *, double> shown[] = {{"ticket_gross", 30000}, {"ticket_tare", 10000}, {"ticket_trailer_1_tare", 0},
                                                     {"ticket_trailer_2_tare", 0}, {"ticket_total_tare", 10000}, {"ticket_net", 20000},
                                                     {"net_3", 20000}};
    for (const auto &[column, value] : shown)
        EXPECT_DOUBLE_EQ(col(column)->asFloat(), value) << column << " before Post";
    // The same list is checked again after Post, so the stored row must hold just what the row
    // showed while it was edited.
    grain()->post();
    for (const auto &[column, value] : shown)
        EXPECT_DOUBLE_EQ(stored(col("serial_number")->asInteger(), column).toDouble(), value) << column << " stored";
}

TEST_P(DMTicketsAgriTicket, TypedWeightsAreMarkedManual)
{
    newTicket();
    // Only the editor's change signal is sent and no weight is written, so the flag has to come
    // from the typing and not from a new value in the field.
    emit agri->cxEditRepositoryTicketTextEditGross->change(nullptr);
    EXPECT_EQ(col("manual_gross")->asInteger(), 1);
    EXPECT_EQ(col("manual_tare")->asInteger(), 0);
    // Typing a trailer's tare sets manual_tare, the flag that was still 0 after the gross was
    // typed.
    emit agri->cxEditRepositoryTicketTextEditTrailer2Tare->change(nullptr);
    EXPECT_EQ(col("manual_tare")->asInteger(), 1);
}

// The whole suite runs on each engine, whether the module or the triggers work out the stored
// weights.
INSTANTIATE_TEST_SUITE_P(Engines, DMTicketsAgriTicket, AllTicketEngines, ticketEngineName);

// The register row of the open table sets the report's print settings, whatever the case of
// the table's name (SQLite knows one table by every spelling).
class DMTicketsAgriRegister : public AgriFixture {};

TEST_P(DMTicketsAgriRegister, TheRegisterRowOfTheOpenTableIgnoresCase)
{
    connectWithTables();
    // The row is changed before the module is made and the table opened. The three values differ
    // from each other, so settings that ended up in the wrong place would show.
    db()->execSQL("UPDATE vndrel30_ticket_number SET copies = 3, report_print_mode = 2, report_print_on_sheet = 9 WHERE table_name = 'grain_a'");
    makeAgri();
    // The register row says grain_a, so a comparison that heeds case would miss it and leave the
    // report without these settings.
    openGrain("GRAIN_A");
    EXPECT_EQ(agri->DMReportCustomTicketAgri->Copies, 3);
    EXPECT_EQ(agri->DMReportCustomTicketAgri->PrintMode, 2);
    EXPECT_EQ(agri->DMReportCustomTicketAgri->PrintOnSheet, 9);
}

// SQLite alone, because the test opens the table under a spelling other than the one it was made
// with.
INSTANTIATE_TEST_SUITE_P(Engines, DMTicketsAgriRegister, testing::Values(TicketEngine::SQLite), ticketEngineName);

} // namespace
