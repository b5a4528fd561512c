/*
 * Makes the database refuse a ticket move partway and checks that nothing of it remains. Each
 * parameter pairs an engine with the step that is refused; refusalSql turns the pair into a
 * trigger or constraint, and the test runs the move against it. It then lifts the obstacle and
 * repeats the same move, which must succeed.
 */
#include "Tickets/Data/DeletesRefused.h"
#include "Tickets/Data/TicketsFixture.h"

namespace {

// Where the database refuses a move of three tickets (one with a cash sale) from tickets_a to
// tickets_b: while the cash sale is moved, or while the tickets leave their table.
enum class RefusedStep { CashSale, Removal };

struct MoveFailure {
    TicketEngine engine;
    RefusedStep step;
};

std::string moveFailureName(const testing::TestParamInfo<MoveFailure> &info)
{
    // Each engine occurs twice in the list, so the step is added to keep the test names unique, as
    // GoogleTest requires.
    return ticketEngineName({info.param.engine, info.index}) + (info.param.step == RefusedStep::CashSale ? "_CashSale" : "_Removal");
}

QStringList refusalSql(TicketEngine engine, RefusedStep step)
{
    // SQLite's ALTER TABLE cannot add a CHECK constraint, so a trigger does the work there. Its
    // WHEN clause lets other updates of the cash sale through.
    if (step == RefusedStep::CashSale && engine == TicketEngine::SQLite)
        return {"CREATE TRIGGER refuse_move BEFORE UPDATE ON vndrel30_ticket_cash_sale WHEN NEW.ticket_table = 'tickets_b' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END"};
    // The existing sale names tickets_a and satisfies the check, so adding the constraint
    // succeeds; only changing the row to tickets_b breaks it.
    if (step == RefusedStep::CashSale)
        return {"ALTER TABLE vndrel30_ticket_cash_sale ADD CONSTRAINT refuse_move CHECK (ticket_table <> 'tickets_b')"};
    // Deletes from tickets_a are refused, so the move fails when the tickets should leave their
    // table.
    return RefuseDeletesSql(engine, QStringLiteral("tickets_a"), QStringLiteral("refuse_removal"), QStringLiteral("refused"));
}

class TicketMoveFailure : public TicketMovesFixture, public testing::WithParamInterface<MoveFailure> {
protected:
    // The engine comes from the parameter, not from the fixture's default.
    TicketEngine engine() const override { return GetParam().engine; }
};

TEST_P(TicketMoveFailure, LeavesBothTablesAndTheCashSaleAsTheyWere)
{
    for (const QString &sql : refusalSql(GetParam().engine, GetParam().step))
        db()->execSQL(sql);
    EXPECT_THROW(tickets->MoveTicketsToTable(saved, "tickets_b", false), VdError);
    // A transaction left open would swallow the statements that follow, including the second move.
    EXPECT_FALSE(db()->inTransaction());
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_b"), 0) << "no copy stays behind";
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_deleted"), 0) << "nothing was counted as deleted";
    // The cash sale belongs to the second of the three tickets and must still point to it in
    // tickets_a.
    EXPECT_EQ(count("SELECT serial_number FROM vndrel30_ticket_cash_sale WHERE ticket_table = 'tickets_a'"), saved.at(1).SerialNumber);
    // The next number of tickets_b is still 500, so the failed move used up none.
    EXPECT_EQ(count("SELECT next_ticket_number FROM vndrel30_ticket_number WHERE table_name = 'tickets_b'"), 500);
    EXPECT_EQ(query()->recordCount(), 3);

    // Once the database lets it, the same move goes through.
    if (GetParam().step == RefusedStep::CashSale)
        db()->execSQL("DELETE FROM vndrel30_ticket_cash_sale");
    else
        db()->execSQL("DROP TRIGGER refuse_removal{IF PG} ON tickets_a{FI}");
    // The same saved list serves again. In the cash sale case the refusal is still in place, but
    // with the sale deleted there is no row left for it to refuse.
    tickets->MoveTicketsToTable(saved, "tickets_b", false);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_b"), 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketMoveFailure,
                         testing::Values(MoveFailure{TicketEngine::SQLite, RefusedStep::CashSale}, MoveFailure{TicketEngine::SQLite, RefusedStep::Removal},
                                         MoveFailure{TicketEngine::PostgreSQL, RefusedStep::CashSale},
                                         MoveFailure{TicketEngine::PostgreSQL, RefusedStep::Removal},
                                         MoveFailure{TicketEngine::MariaDB, RefusedStep::CashSale},
                                         MoveFailure{TicketEngine::MariaDB, RefusedStep::Removal}),
                         moveFailureName);

} // namespace
