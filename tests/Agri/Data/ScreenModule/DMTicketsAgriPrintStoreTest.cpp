/*
 * Posts tickets through the module's print query and compares the stored rows, the ticket list and
 * the totals with what was entered. The weight tests run a table of cases on every engine, and the
 * storing tests cover what follows a successful post and what must stay untouched after a refused
 * one. newTicket() prepares the row, post() does the work, and LastSerialNumber then leads back to
 * the stored ticket.
 */
#include <gtest/gtest.h>

#include "AgriPrintFixture.h"
#include "Platform/Sys/Program/VdError.h"

namespace {

struct WeightCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char *name;
    int gross, tare;
    double f1, f2;
    int totalTare, net;
    // The net times f2, kept to two decimals: 19210 * 0.0011 = 21.131 is stored as 21.13.
    double net3;
    // Gross and tare times f1, each rounded to whole tens, and then their difference. 31.25 and
    // 12.04 become 30 and 10, which leaves 20.
    int ticketGross, ticketTare, ticketNet;
};

// With the tare above the gross, net stays positive (19210) while the ticket net keeps its sign
// (10 - 30 = -20). The two roundings treat halves differently: for net_3 a half goes to the even
// digit, so 0.025 gives 0.02, 19.225 gives 19.22 and 9.605 gives 9.60, whereas the tens go up, so
// 25 gives 30 and 19225 gives 19230. In the last case 50 * 0.7 is 35 and must give 40; a product
// slipping just below 35 would give 30.
const WeightCase weightCases[] = {
    {"Standard", 31250, 12040, 0.001, 0.0011, 12040, 19210, 21.13, 30, 10, 20},
    {"TareHeavierThanGross", 12040, 31250, 0.001, 0.0011, 31250, 19210, 21.13, 10, 30, -20},
    {"HalfToEvenDown", 25, 0, 1, 0.001, 0, 25, 0.02, 30, 0, 30},
    {"HalfToEvenOfNineteenThousand", 19225, 0, 1, 0.001, 0, 19225, 19.22, 19230, 0, 19230},
    {"HalfOfAHalf", 19210, 0, 1, 0.0005, 0, 19210, 9.60, 19210, 0, 19210},
    {"TruncatedExactly", 50, 0, 0.7, 1, 0, 50, 50, 40, 0, 40},
};

class AgriPrintWeights : public AgriPrintFixture, public testing::WithParamInterface<std::tuple<TicketEngine, WeightCase>> {
protected:
    void SetUp() override
    {
        AgriPrintFixture::SetUp();
        if (!useEngine(std::get<0>(GetParam())))
            VENDREL_SERVER_NOT_AVAILABLE("");
        connectWithTables({"grain_a"});
        makeAgri();
    }
};

// Computed by the module before post on SQLite, by the triggers elsewhere: the same stored row.
TEST_P(AgriPrintWeights, TheStoredTicketCarriesItsWeights)
{
    const WeightCase &c = std::get<1>(GetParam());
    Data::Query *row = newTicket("grain_a", c.gross, c.tare, c.f1, c.f2);
    row->post();
    // Here the module writes the results into the row itself, so they can be read from it right
    // after the post. With triggers they arise in the database, and only the row read back below
    // is sure to show them.
    if (std::get<0>(GetParam()) == TicketEngine::SQLite) {
        EXPECT_EQ(row->fieldByName("total_tare")->asInteger(), c.totalTare);
        EXPECT_EQ(row->fieldByName("net")->asInteger(), c.net);
        EXPECT_DOUBLE_EQ(row->fieldByName("net_3")->asFloat(), c.net3);
        EXPECT_EQ(row->fieldByName("ticket_gross")->asInteger(), c.ticketGross);
        EXPECT_EQ(row->fieldByName("ticket_tare")->asInteger(), c.ticketTare);
        EXPECT_EQ(row->fieldByName("ticket_net")->asInteger(), c.ticketNet);
        EXPECT_EQ(row->fieldByName("ticket_date_date")->asDateTime().date(), QDate(2026, 12, 19));
    }
    const QList<QVariantList> stored =
        rowsOf("SELECT total_tare, net, net_3, ticket_gross, ticket_tare, ticket_net FROM grain_a WHERE serial_number = :s",
                          {agri->LastSerialNumber});
    // Exactly one row must carry the remembered serial number, and the checks below index it.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0][0].toInt(), c.totalTare);
    EXPECT_EQ(stored[0][1].toInt(), c.net);
    EXPECT_DOUBLE_EQ(stored[0][2].toDouble(), c.net3);
    EXPECT_EQ(stored[0][3].toInt(), c.ticketGross);
    EXPECT_EQ(stored[0][4].toInt(), c.ticketTare);
    EXPECT_EQ(stored[0][5].toInt(), c.ticketNet);
}

// Every engine is paired with every case, so each of the six runs three times.
INSTANTIATE_TEST_SUITE_P(Cases, AgriPrintWeights,
                         testing::Combine(testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                                          testing::ValuesIn(weightCases)),
                         [](const auto &info) {
                             // ticketEngineName() takes a TestParamInfo of an engine, so one is
                             // built around the engine half of the pair, and the case name follows
                             // after an underscore.
                             return ticketEngineName(testing::TestParamInfo<TicketEngine>(std::get<0>(info.param), 0)) + "_"
                                    + std::get<1>(info.param).name;
                         });

class AgriPrintStoring : public AgriPrintFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        AgriPrintFixture::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        connectWithTables({"grain_a"});
        makeAgri();
    }

};

TEST_P(AgriPrintStoring, AStoredTicketIsRememberedAndTheListAndTotalsFollow)
{
    // The list is open before the post, as it is the post that must bring the new ticket into it.
    openTickets();
    agri->QueryTicketScratchPad->open();
    // An unposted row with its own truck. Storing another ticket refreshes lists and totals, and
    // must neither post, cancel nor reload this one.
    agri->QueryTicketScratchPad->append();
    agri->QueryTicketScratchPad->fieldByName("truck_id")->setAsString("PAD");
    // Empty beforehand, so the row found later can only have come from the post.
    ASSERT_EQ(agri->FDMemTableTodaysTotalsByMaterial->recordCount(), 0);
    Data::Query *row = newTicket("grain_a", 31250, 12040, 0.001, 0.0011);
    row->fieldByName("material_code")->setAsString("WHEAT");
    row->post();
    const int serial = count("SELECT MAX(serial_number) FROM grain_a");
    EXPECT_EQ(agri->LastSerialNumber, serial);
    EXPECT_EQ(agri->QueryTicket->recordCount(), 1) << "the list holds the stored ticket";
    ASSERT_EQ(agri->FDMemTableTodaysTotalsByMaterial->recordCount(), 1);
    EXPECT_EQ(agri->FDMemTableTodaysTotalsByMaterial->fieldByName("c2")->asString(), "WHEAT");
    EXPECT_EQ(agri->QueryTicketScratchPad->state(), Data::DatasetState::Insert);
    EXPECT_EQ(agri->QueryTicketScratchPad->fieldByName("truck_id")->asString(), "PAD");
}

TEST_P(AgriPrintStoring, ARefusedTicketRaisesTheEnginesWordsAndLeavesNothing)
{
    openTickets();
    refuseNegativeGross("grain_a");
    // A good ticket first, so that LastSerialNumber has a real value which the refusal could
    // wrongly change.
    newTicket("grain_a", 1000, 0, 1, 1)->post();
    const int stored = agri->LastSerialNumber;
    ASSERT_GT(stored, 0);
    Data::Query *row = newTicket("grain_a", -5, 0, 1, 1);
    try {
        row->post();
        FAIL() << "the refused ticket was reported stored";
    } catch (const VdError &error) {
        EXPECT_FALSE(error.message().isEmpty());
        // Only the SQLite trigger carries this sentence. The other engines report a broken
        // constraint in their own words, so there it is enough that the message is not empty.
        if (GetParam() == TicketEngine::SQLite) {
            EXPECT_TRUE(error.message().contains("gross must not be negative")) << error.message().toStdString();
        }
    }
    EXPECT_EQ(agri->LastSerialNumber, stored);
    EXPECT_EQ(count("SELECT COUNT(*) FROM grain_a"), 1);
    // A refused row left in the query's pending changes could be sent again with a later post.
    EXPECT_FALSE(agri->QueryTicketPrint->updatesPending());
    EXPECT_EQ(agri->QueryTicket->recordCount(), 1);
}

TEST_P(AgriPrintStoring, ARefusedSignatureRowRaisesToo)
{
    Data::Query *signature = agri->QueryImageDriverSignature;
    signature->macroByName("table_name_image_driver_signature").setAsIdentifier("grain_a_image_driver_signature");
    // Opens the query with its columns but no rows, ready for the append.
    signature->macroByName("where_clause").setAsRaw("WHERE 1 = 2");
    signature->open();
    signature->append();
    // A signature without its ticket's serial number cannot be stored.
    signature->fieldByName("serial_number")->clear();
    signature->fieldByName("image_driver_signature")->setValue(TestPngBytes());
    EXPECT_THROW(signature->post(), VdError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM grain_a_image_driver_signature"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriPrintStoring, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
