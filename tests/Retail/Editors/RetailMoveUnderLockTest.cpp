#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "RetailEditorFixture.h"
#include "support/Operator/CancelledBeside.h"
#include "support/SecondSession.h"

namespace {

using B = Ui::DBNavigator::Button;

// Another computer holds sale 202 of tickets_a (on PostgreSQL and MariaDB its row locked FOR
// UPDATE, on SQLite the file's write lock) while the clerk moves the sales of 5 March, 201 with
// two lines and 202 with three, to Yard B from the retail ticket editor. The move waits beside
// the window; Cancel and the lock wait leave both tables and their lines as they were.
class RetailMoveUnderLock : public RetailEditorFixture {
protected:
    void SetUp() override
    {
        RetailEditorFixture::SetUp();
        if (IsSkipped())
            return;
        other = std::make_unique<HeldByOtherComputer>(*db());
        openEditor();
        mainWindow->show();
        ASSERT_EQ(listedNumbers(), (QList<int>{201, 202}));
        TDMTicketsRetail::DestinationChooser() = [] { return QStringLiteral("tickets_b"); };
        answerer->setButton(Ui::mbYes);
        asked = answerer->texts().size();
    }
    void TearDown() override
    {
        TDMTicketsRetail::DestinationChooser() = nullptr;
        other.reset();
        RetailEditorFixture::TearDown();
    }
    void hold() { other->hold("SELECT ticket_number FROM tickets_a WHERE ticket_number = 202"); }
    void moveBoth()
    {
        salesView()->selectRecords({0, 1});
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
        EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 4);
        EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item"), 10) << "2 + 3 + 2 + 3 lines";
        EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_b"), 0) << "no copy stays behind";
        EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_b_item"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_deleted"), 0);
        EXPECT_EQ(listedNumbers(), (QList<int>{201, 202}));
        EXPECT_FALSE(db()->inTransaction());
    }

    std::unique_ptr<HeldByOtherComputer> other;
    qsizetype asked = 0;
};

// The window answers while the move waits, the progress window names the move, and its Cancel
// ends the wait with nothing moved and nothing told; once the other computer lets go the same
// move goes through with every line.
TEST_P(RetailMoveUnderLock, TheMoveWaitsBesideTheWindowAndCancelMovesNothing)
{
    hold();
    int heldWhileShown = -1;
    ExpectCancelledBesideTheWindow([&] { moveBoth(); }, "Moving 2 tickets to Yard B...", 3000,
                                   [&] { heldWhileShown = other->session().execSQLScalar("SELECT COUNT(*) FROM tickets_a").toInt(); });
    EXPECT_EQ(heldWhileShown, 4);
    EXPECT_TRUE(told().isEmpty()) << told().join('\n').toStdString();
    other->letGo();
    expectNothingMoved();

    moveBoth();
    EXPECT_TRUE(told().isEmpty()) << told().join('\n').toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE ticket_number IN (201, 202)"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_b WHERE ticket_number IN (201, 202)"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item"), 5) << "the lines of 101 and 102 stay";
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_b_item i JOIN tickets_b t ON t.serial_number = i.parent_serial_number"), 5)
        << "each moved sale takes its lines";
    EXPECT_EQ(sales()->recordCount(), 0);
}

// Left waiting, the clerk is told within the lock wait in plain words, with nothing moved.
TEST_P(RetailMoveUnderLock, AMoveThatWaitsTooLongIsToldAndMovesNothing)
{
    if (GetParam() == TicketEngine::MariaDB)
        db()->execSQL("SET SESSION innodb_lock_wait_timeout = 50");
    hold();
    ExpectToldAfterTheLockWait([&] { moveBoth(); }, [&] { return told(); }, TDMTickets::MoveInUseMessage);
    other->letGo();
    expectNothingMoved();
}

// Restoring deleted sales takes the same road: held, the clerk is told after the wait and
// nothing comes back; once the other computer lets go both sales come back with their lines.
TEST_P(RetailMoveUnderLock, ARestoreThatWaitsTooLongIsToldAndRestoresNothing)
{
    if (GetParam() == TicketEngine::MariaDB)
        db()->execSQL("SET SESSION innodb_lock_wait_timeout = 50");
    db()->execSQL("DELETE FROM tickets_a WHERE ticket_number IN (201, 202)");
    chooseDeleted();
    chooseDay(QDate(2024, 3, 5));
    ASSERT_EQ(listedNumbers(), (QList<int>{201, 202}));
    other->hold("SELECT ticket_number FROM tickets_a_deleted WHERE ticket_number = 202");
    const auto restoreBoth = [&] {
        salesView()->selectRecords({0, 1});
        editor->ActionFileRestore->trigger();
    };
    ExpectToldAfterTheLockWait(restoreBoth, [&] { return told(); }, TDMTickets::MoveInUseMessage);
    other->letGo();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_deleted"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 2);
    EXPECT_EQ(listedNumbers(), (QList<int>{201, 202}));

    restoreBoth();
    EXPECT_EQ(told(), QStringList{TDMTickets::MoveInUseMessage}) << "told once, for the held restore only";
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_deleted"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item i JOIN tickets_a t ON t.serial_number = i.parent_serial_number "
                    "WHERE t.ticket_number IN (201, 202)"),
              5)
        << "the lines never left";
}

// The sales grid's Post with the sale held elsewhere: the save waits beside the window and its
// Cancel ends it there, the cancelled save's error kept inside the editor (it never reaches the
// caller through the toolkit's code); nothing is stored, the sale keeps the typed note and says
// so, and the same Post stores the note once the other computer lets go.
TEST_P(RetailMoveUnderLock, ACancelledPostOfTheSalesGridStaysInTheEditorAndStoresNothing)
{
    for (int row = 0; row < sales()->recordCount(); ++row)
        if (sales()->valueAt(row, sales()->fieldByName("ticket_number")).toInt() == 202)
            salesView()->setFocusedRecordIndex(row);
    ASSERT_EQ(sales()->fieldByName("ticket_number")->asInteger(), 202);
    hold();
    sales()->edit();
    sales()->fieldByName("note")->setAsString("corrected");
    bool escaped = false;
    const auto post = [&] {
        try {
            salesView()->navigator()->clickButton(B::Post);
        } catch (...) {
            escaped = true;
        }
    };
    ExpectCancelledBesideTheWindow(post, "Saving sale 202...", 3000);
    EXPECT_FALSE(escaped) << "the cancelled save's error stays in the editor";
    EXPECT_EQ(told(), QStringList{TDMTicketsRetail::SaleCancelledKeptMessage}) << told().join('\n').toStdString();
    other->letGo();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE note = 'corrected'"), 0);
    EXPECT_TRUE(sales()->isEditing()) << "the typed note was dropped";
    EXPECT_EQ(sales()->fieldByName("note")->asString(), "corrected");

    post();
    EXPECT_FALSE(escaped);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE note = 'corrected' AND ticket_number = 202"), 1);
    EXPECT_EQ(told(), QStringList{TDMTicketsRetail::SaleCancelledKeptMessage}) << "told again: " << told().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailMoveUnderLock, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
