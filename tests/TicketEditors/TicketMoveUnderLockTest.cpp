#include "EditorFixture.h"
#include "support/Operator/CancelledBeside.h"
#include "support/SecondSession.h"

namespace {

// Another computer holds ticket 302 of shipment_ticket (on PostgreSQL and MariaDB its row locked
// FOR UPDATE, on SQLite the file's write lock) while the clerk moves tickets 301-303, one with a
// cash sale, to Yard B from the ticket editor. The move waits beside the window; Cancel and the
// lock wait leave both tables and the cash sale as they were.
class TicketMoveUnderLock : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (IsSkipped())
            return;
        for (int number : {301, 302, 303})
            serials << addTicket(number, QStringLiteral("2024-03-05 %1:00:00").arg(number - 290));
        db()->execSQL("INSERT INTO vndrel30_ticket_cash_sale (serial_number, ticket_table, payment_total) VALUES (:s, 'shipment_ticket', 12.5)",
                      {serials.at(1)});
        other = std::make_unique<HeldByOtherComputer>(*db());
        openEditor();
        mainWindow->show();
        TDMTickets::DestinationChooser() = [](TDMTickets &) { return QStringLiteral("tickets_b"); };
        answerer->setButton(Ui::mbYes);
        asked = answerer->texts().size();
    }
    void TearDown() override
    {
        TDMTickets::DestinationChooser() = nullptr;
        other.reset();
        EditorFixture::TearDown();
    }
    void hold() { other->hold("SELECT ticket_number FROM shipment_ticket WHERE ticket_number = 302"); }
    void letGo() { other->letGo(); }
    void moveAll()
    {
        view()->selectRecords({0, 1, 2});
        editor->ActionFileMove->trigger();
    }
    // What the clerk was told besides the move's question.
    QStringList told() const
    {
        QStringList texts = answerer->texts().mid(asked);
        texts.removeIf([](const QString &text) { return text.startsWith("Please confirm you want to move"); });
        return texts;
    }
    void expectNothingMoved()
    {
        EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket"), 3);
        EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_b"), 0) << "no copy stays behind";
        EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket_deleted"), 0);
        EXPECT_EQ(count("SELECT serial_number FROM vndrel30_ticket_cash_sale WHERE ticket_table = 'shipment_ticket'"), serials.at(1));
        EXPECT_EQ(listedNumbers(), (QList<int>{301, 302, 303}));
        EXPECT_FALSE(db()->inTransaction());
    }

    std::unique_ptr<HeldByOtherComputer> other;
    QList<int> serials;
    qsizetype asked = 0;
};

// The window answers while the move waits, the progress window names the move, and its Cancel
// ends the wait with nothing moved and nothing told; once the other computer lets go the same
// move goes through.
TEST_P(TicketMoveUnderLock, TheMoveWaitsBesideTheWindowAndCancelMovesNothing)
{
    hold();
    int movedWhileShown = -1;
    ExpectCancelledBesideTheWindow([&] { moveAll(); }, "Moving 3 tickets to Yard B...", 3000,
                                   [&] { movedWhileShown = other->session().execSQLScalar("SELECT COUNT(*) FROM shipment_ticket").toInt(); });
    EXPECT_EQ(movedWhileShown, 3);
    EXPECT_TRUE(told().isEmpty()) << told().join('\n').toStdString();
    letGo();
    expectNothingMoved();

    moveAll();
    EXPECT_TRUE(told().isEmpty()) << told().join('\n').toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_b WHERE ticket_number IN (301, 302, 303)"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_cash_sale WHERE ticket_table = 'tickets_b'"), 1) << "the cash sale follows";
    EXPECT_EQ(list()->recordCount(), 0);
}

// Left waiting, the clerk is told within the lock wait in plain words, with nothing moved.
TEST_P(TicketMoveUnderLock, AMoveThatWaitsTooLongIsToldAndMovesNothing)
{
    if (GetParam() == TicketEngine::MariaDB)
        db()->execSQL("SET SESSION innodb_lock_wait_timeout = 50");
    hold();
    ExpectToldAfterTheLockWait([&] { moveAll(); }, [&] { return told(); }, TDMTickets::MoveInUseMessage);
    letGo();
    expectNothingMoved();
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketMoveUnderLock, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
