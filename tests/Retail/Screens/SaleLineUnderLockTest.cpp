// A gross typed key by key into the counter's lines list and Save while another computer holds
// the line (on SQLite the file's write lock): the line goes in beside the window. Cancel, or a
// hold past the site's lock wait, stores nothing, is told once in the sale's words, and the line
// keeps what was typed; let go, Save stores it once.
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <functional>

#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Data/Dataset/OpenCells.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "OpenSaleFixture.h"
#include "Tickets/Data/AtTheSiteLockWait.h"
#include "support/Operator/CancelledBeside.h"
#include "support/Operator/GridCell.h"
#include "support/Operator/WindowAnswers.h"

namespace {

class SaleLineUnderLock : public OpenSaleFixture {
protected:
    void SetUp() override
    {
        OpenSaleFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(beforeTheHold());
        holdTheSalesLine();
    }
    virtual void beforeTheHold() {}
    // The save that meets the held line: the gross typed into its cell, Enter, and Save.
    virtual void saveTheLine() { typeTheGrossAndSave(); }

    // 12500 typed into the line's gross cell, Enter, and Save.
    void typeTheGrossAndSave() { typeTheLinesGrossAndSave(QStringLiteral("12500")); }
    QStringList toldSince(qsizetype from) const { return answerer->texts().mid(from); }

    // Nothing stored; the line shows what was typed, open to be saved again: 12500 less its tare
    // of 3000 is a net of 9500.
    void expectTheTypedLineKept()
    {
        EXPECT_EQ(storedOfLine("gross"), 9000) << "the held line was stored";
        EXPECT_EQ(storedOfLine("net"), 6000);
        EXPECT_EQ(items()->state(), Data::DatasetState::Edit) << "the typed line was dropped";
        EXPECT_EQ(items()->fieldByName("gross")->asInteger(), 12500);
        EXPECT_EQ(items()->fieldByName("net")->asInteger(), 9500);
        EXPECT_FALSE(db()->inTransaction());
    }
    // The line's save (`save`) cancelled at its progress window, or held past the lock wait while
    // the window answers: told once, in the line's words, and nothing more after it.
    void cancelledIsToldOnce(const std::function<void()> &save)
    {
        const qsizetype before = answerer->texts().size();
        ExpectCancelledBesideTheWindow(save, QStringLiteral("Saving a line of sale 41..."), GetParam() == TicketEngine::PostgreSQL ? 3000 : 12000);
        QTest::qWait(200);
        EXPECT_EQ(toldSince(before), QStringList{QString::fromLatin1(TDMTicketsRetail::LineCancelledKeptMessage)})
            << toldSince(before).join(" | ").toStdString();
    }
    void heldIsToldOnce(const std::function<void()> &save)
    {
        const qsizetype before = answerer->texts().size();
        WindowAnswers answers;
        ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
        WindowAnswers::longestStallMs();
        ExpectToldAfterTheLockWait(save, [&] { return toldSince(before); }, QString::fromLatin1(TDMTicketsRetail::LineInUseMessage));
        EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window did not answer while the line waited";
        QTest::qWait(200);
        EXPECT_EQ(toldSince(before), QStringList{QString::fromLatin1(TDMTicketsRetail::LineInUseMessage)}) << toldSince(before).join(" | ").toStdString();
    }

    // 12.50 typed key by key into the line's rate box and Enter, which stores the line.
    void typeTheRateAndEnter()
    {
        QApplication::setActiveWindow(screen.get());
        QLineEdit *rate = screen->cxDBTextEditItemRate;
        rate->setFocus();
        rate->selectAll();
        QTest::keyClicks(rate, QStringLiteral("12.50"));
        QTest::keyClick(rate, Qt::Key_Return);
    }
    // Nothing stored; the box and the line show the typed rate, the line open to be saved again:
    // its 6 units at 12.50 come to 75.00.
    void expectTheTypedRateKept()
    {
        EXPECT_TRUE(second->execSQLScalar(QStringLiteral("SELECT item_rate FROM tickets_a_item WHERE parent_serial_number = 41")).isNull())
            << "the held line was stored";
        EXPECT_EQ(items()->state(), Data::DatasetState::Edit) << "the typed rate was dropped";
        EXPECT_EQ(items()->fieldByName("item_rate")->asFloat(), 12.5);
        EXPECT_EQ(items()->fieldByName("item_total")->asFloat(), 75.0);
        EXPECT_EQ(screen->cxDBTextEditItemRate->text(), QStringLiteral("12.50"));
        EXPECT_FALSE(items()->updatesPending());
        EXPECT_FALSE(db()->inTransaction());
    }
    void letGoAndSaveTheRate()
    {
        other->letGo();
        const qsizetype after = answerer->texts().size();
        screen->ActionSaveTicket->trigger();
        EXPECT_EQ(second->execSQLScalar(QStringLiteral("SELECT item_rate FROM tickets_a_item WHERE parent_serial_number = 41")).toDouble(), 12.5);
        EXPECT_EQ(second->execSQLScalar(QStringLiteral("SELECT item_total FROM tickets_a_item WHERE parent_serial_number = 41")).toDouble(), 75.0);
        EXPECT_EQ(storedLines(), 1) << "the line was stored twice";
        EXPECT_FALSE(items()->updatesPending());
        EXPECT_EQ(toldSince(after), QStringList()) << toldSince(after).join(" | ").toStdString();
    }
    void letGoAndSaveAgain()
    {
        other->letGo();
        const qsizetype after = answerer->texts().size();
        screen->ActionSaveTicket->trigger();
        EXPECT_EQ(storedOfLine("gross"), 12500);
        EXPECT_EQ(storedOfLine("net"), 9500);
        EXPECT_EQ(storedLines(), 1) << "the line was stored twice";
        EXPECT_EQ(items()->state(), Data::DatasetState::Browse);
        EXPECT_FALSE(items()->updatesPending());
        EXPECT_EQ(toldSince(after), QStringList()) << toldSince(after).join(" | ").toStdString();
    }
};

TEST_P(SaleLineUnderLock, CancelStoresNothingKeepsTheTypedLineAndLetGoSaveStoresIt)
{
    cancelledIsToldOnce([&] { saveTheLine(); });
    expectTheTypedLineKept();
    letGoAndSaveAgain();
}

// The rate typed into its box, whose Enter stores the line, and Cancel: told once in the line's
// words (no second box of a raw "Operation aborted"), and the box keeps what was typed.
TEST_P(SaleLineUnderLock, CancelledFromTheRateBoxIsToldOnceAndKeepsTheTypedRate)
{
    cancelledIsToldOnce([&] { typeTheRateAndEnter(); });
    expectTheTypedRateKept();
    letGoAndSaveTheRate();
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleLineUnderLock, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// Held past the site's lock wait (a second, set in the data source).
class SaleLineHeldPastTheWait : public AtTheSiteLockWait<SaleLineUnderLock> {};

TEST_P(SaleLineHeldPastTheWait, IsToldOnceKeepsTheTypedLineAndLetGoSaveStoresIt)
{
    ASSERT_NO_FATAL_FAILURE(heldIsToldOnce([&] { saveTheLine(); }));
    expectTheTypedLineKept();
    letGoAndSaveAgain();
}

TEST_P(SaleLineHeldPastTheWait, FromTheRateBoxIsToldOnceAndKeepsTheTypedRate)
{
    ASSERT_NO_FATAL_FAILURE(heldIsToldOnce([&] { typeTheRateAndEnter(); }));
    expectTheTypedRateKept();
    letGoAndSaveTheRate();
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleLineHeldPastTheWait, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// The line's save refused first by a rule of the site's, told, the line left waiting as typed; the
// rule dropped, Save with nothing typed since sends it again and meets the held line: the line
// is kept as it was sent, as after a save of typed values.
template <class Given>
class LineResent : public Given {
protected:
    void beforeTheHold() override
    {
        ASSERT_NO_FATAL_FAILURE(this->refusedFirst(QStringLiteral("tickets_a_item"), QStringLiteral("NEW.gross = 12500"),
                                                   [this] { this->typeTheGrossAndSave(); }, {this->items()}));
    }
    void saveTheLine() override { this->screen->ActionSaveTicket->trigger(); }
};

class SaleLineResent : public LineResent<SaleLineUnderLock> {};

TEST_P(SaleLineResent, CancelStoresNothingKeepsTheLineAsSentAndLetGoSaveStoresIt)
{
    cancelledIsToldOnce([&] { saveTheLine(); });
    expectTheTypedLineKept();
    letGoAndSaveAgain();
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleLineResent, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

class SaleLineResentHeldPastTheWait : public LineResent<SaleLineHeldPastTheWait> {};

TEST_P(SaleLineResentHeldPastTheWait, IsToldOnceKeepsTheLineAsSentAndLetGoSaveStoresIt)
{
    ASSERT_NO_FATAL_FAILURE(heldIsToldOnce([&] { saveTheLine(); }));
    expectTheTypedLineKept();
    letGoAndSaveAgain();
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleLineResentHeldPastTheWait,
                         testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

} // namespace
