/*
 * Checks moving, copying and restoring tickets on SQLite, PostgreSQL and MariaDB. The tests start
 * from three saved tickets in tickets_a, numbered 1050 to 1052, the second with a cash sale, and
 * read the tables by SQL after the call. A ticket moved to another table gets a new serial number
 * and keeps its printed number, a copy within its own table gets both anew, and a restored ticket
 * gets both back.
 */
#include "TicketsFixture.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace {

class DMTicketsMoving : public TicketMovesFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    TicketEngine engine() const override { return GetParam(); }
    // Returns the first column of each row in the order of the query, so a statement with several
    // rows needs an ORDER BY before its result can be compared with a list.
    QList<int> column(const QString &sql)
    {
        Data::Query rows;
        rows.setConnection(db());
        rows.setSql(sql);
        rows.open();
        QList<int> values;
        for (rows.first(); !rows.eof(); rows.next())
            values << rows.fields().at(0)->asInteger();
        return values;
    }
};

TEST_P(DMTicketsMoving, QuestionNamesOneTicketOrLists)
{
    // Each pair is a serial number and a printed number; the question shows the printed one, 1050,
    // and never the 7.
    EXPECT_EQ(TDMTickets::MoveQuestion({{7, 1050}}), "Please confirm you want to move Ticket [B]1050[/B].\n");
    EXPECT_EQ(TDMTickets::MoveQuestion({{7, 1050}, {8, 1051}, {9, 1052}}),
              "Please confirm you want to move the following Tickets:\n\n1050, 1051, 1052\n\nTotal: [B]3[/B]\n");
    // Set before the move, because the question is asked and answered inside the call.
    answerer->setButton(Ui::mbNo);
    bool chooserAsked = false;
    TDMTickets::DestinationChooser() = [&](TDMTickets &) {
        chooserAsked = true;
        return QStringLiteral("tickets_b");
    };
    tickets->MoveTickets(saved, false);
    // The chooser refers to a local variable of this test, so it must be gone before the test
    // returns.
    TDMTickets::DestinationChooser() = nullptr;
    EXPECT_FALSE(chooserAsked) << "No ends the move";
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 3);
    EXPECT_EQ(answerer->texts().last().count("1050, 1051, 1052"), 1);
}

TEST_P(DMTicketsMoving, MoveGivesNewSerialNumbersAndTakesTheCashSaleAlong)
{
    const QString uuid = GetParam() == TicketEngine::PostgreSQL ? QUuid::createUuid().toString(QUuid::WithoutBraces) : QUuid::createUuid().toString();
    // This row takes the first serial number in tickets_b, so the moved tickets cannot simply get
    // the ones they had in tickets_a. Its gross of 1 lets the next query leave it out, and its
    // ticket number 500 is the destination's own.
    db()->execSQL("INSERT INTO tickets_b (ml_uuid, gross) VALUES ({ fn CONVERT(:u, uuid) }, 1)", {uuid});
    tickets->MoveTicketsToTable(saved, "tickets_b", false);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 0);
    const QList<int> serials = column("SELECT serial_number FROM tickets_b WHERE gross > 1 ORDER BY serial_number");
    ASSERT_EQ(serials.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(serials.at(i), saved.at(i).SerialNumber) << "new serial numbers in the destination";
    EXPECT_EQ(column("SELECT ticket_number FROM tickets_b ORDER BY serial_number"), QList<int>({500, 1050, 1051, 1052}))
        << "the printed numbers travel with the tickets";
    EXPECT_EQ(column("SELECT gross FROM tickets_b ORDER BY serial_number"), QList<int>({1, 30000, 30001, 30002}));
    // The serial number has changed, so the second ticket is found again by its gross weight of
    // 30001.
    const int moved = column("SELECT serial_number FROM tickets_b WHERE gross = 30001").value(0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_cash_sale WHERE ticket_table = 'tickets_b' AND serial_number = :s", {moved}), 1)
        << "the cash sale follows its ticket to the new table and serial number";
    EXPECT_EQ(query()->recordCount(), 0) << "the list no longer shows them";
}

TEST_P(DMTicketsMoving, CopiesWithinOneTableGetNewSerialsAndNumbers)
{
    tickets->MoveTicketsToTable({saved.at(0)}, "tickets_a", false);
    // The original stays, and the copy takes the next free number after 1052.
    EXPECT_EQ(column("SELECT ticket_number FROM tickets_a ORDER BY serial_number"), QList<int>({1050, 1051, 1052, 1053}));
    EXPECT_EQ(query()->recordCount(), 4);
}

TEST_P(DMTicketsMoving, DeletedTicketsAreRestoredWithTheirSerialsAndCashSale)
{
    query()->first();
    // The second row is the ticket with the cash sale, so restoring it has to bring the sale back
    // too.
    query()->next();
    query()->deleteRecord();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_deleted"), 1);
    // Points the module at the table of deleted tickets; the name is changed while the query is
    // closed and takes effect on opening.
    tickets->QueryTicket->close();
    tickets->QueryTicket->macroByName("table_name").setAsIdentifier("tickets_a_deleted");
    tickets->QueryTicket->open();
    tickets->RestoreTickets({saved.at(1)}, "tickets_a", true);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_deleted"), 0);
    EXPECT_EQ(column("SELECT serial_number FROM tickets_a ORDER BY serial_number"),
              QList<int>({saved.at(0).SerialNumber, saved.at(1).SerialNumber, saved.at(2).SerialNumber}));
    EXPECT_EQ(count("SELECT ticket_number FROM tickets_a WHERE serial_number = :s", {saved.at(1).SerialNumber}), saved.at(1).TicketNumber);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_cash_sale WHERE ticket_table = 'tickets_a' AND serial_number = :s",
                    {saved.at(1).SerialNumber}),
              1);
}

TEST_P(DMTicketsMoving, FailureMidwayLeavesBothTablesUnchanged)
{
    // The destination refuses the second ticket.
    if (GetParam() == TicketEngine::SQLite)
        db()->execSQL("CREATE TRIGGER refuse_one BEFORE INSERT ON tickets_b WHEN NEW.gross = 30001 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    else if (GetParam() == TicketEngine::PostgreSQL)
        db()->execSQL("ALTER TABLE tickets_b ADD CONSTRAINT refuse_one CHECK (gross <> 30001)");
    else
        db()->execSQL("ALTER TABLE tickets_b ADD CONSTRAINT refuse_one CHECK (gross <> 30001)");
    // The first ticket, with gross 30000, is accepted before the second is refused, so tickets_b
    // can be empty afterwards only if the whole move is undone.
    EXPECT_THROW(tickets->MoveTicketsToTable(saved, "tickets_b", false), VdError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_b"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_cash_sale WHERE ticket_table = 'tickets_a'"), 1);
    // The next number is part of what is undone: it is back at 500, so the failed move leaves no
    // gap in the numbering.
    EXPECT_EQ(count("SELECT next_ticket_number FROM vndrel30_ticket_number WHERE table_name = 'tickets_b'"), 500)
        << "not even a number was used up";
}

INSTANTIATE_TEST_SUITE_P(Engines, DMTicketsMoving, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
