#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "Platform/Data/Sql/Connection.h"
#include "support/Operator/CancelledBeside.h"
#include "support/SecondSession.h"

#include "PostTicketsWizardFixture.h"

namespace {

// Another computer holds the tickets while the clerk posts them: on SQLite a long report still
// reading the ticket table (its read lock keeps the posting from committing), on PostgreSQL and
// MariaDB a ticket being changed (its row lock keeps the posting from updating it). The clerk is
// told in plain words, with a Retry button, and nothing is posted; once the other computer lets
// go, Retry posts the same run.
class PostingUnderLock : public PostTicketsWizardFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        PostTicketsWizardFixture::SetUp();
        if (!prepare(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        addTicket({101, QStringLiteral("ACME")});
        addTicket({102, QStringLiteral("ACME")});
        // The server's own wait for a row lock, made short on MariaDB (50 s out of the box);
        // PostgreSQL's is the posting's own 10 s, SQLite's the connection's busy time-out.
        if (GetParam() == TicketEngine::MariaDB)
            db()->execSQL("SET SESSION innodb_lock_wait_timeout = 3");
        other = OpenSecondSession(*db());
    }
    void TearDown() override
    {
        if (other)
            letGo();
        other.reset();
        PostTicketsWizardFixture::TearDown();
    }

    // What the other computer holds until it lets go.
    void holdTheTickets()
    {
        if (GetParam() == TicketEngine::SQLite) {
            // A deferred read: the report's shared lock, held until its transaction ends.
            other->execSQL("BEGIN");
            other->execSQLScalar("SELECT COUNT(*) FROM tickets_a");
        } else {
            other->startTransaction();
            other->execSQL("UPDATE tickets_a SET truck_id = 'T9' WHERE ticket_number = 102");
        }
        holding = true;
    }
    void letGo()
    {
        if (!holding)
            return;
        holding = false;
        if (GetParam() == TicketEngine::SQLite)
            other->execSQL("COMMIT");
        else
            other->rollback();
    }

    std::unique_ptr<Data::Connection> other;
    bool holding = false;
};

TEST_P(PostingUnderLock, TheClerkIsToldInPlainWordsAndRetryPostsOnceTheOtherComputerLetsGo)
{
    TFrameLayoutPostTickets *f = open();
    holdTheTickets();
    answerer = std::make_unique<DialogAnswerer>(Ui::mbRetry);
    int shown = 0;
    answerer->setBeforeAnswer([&] {
        if (++shown == 1) {
            EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM tickets_a WHERE invoice_number IS NOT NULL").toInt(), 0)
                << "nothing posted while the dialog is up";
            letGo();
        }
    });
    finish(QStringLiteral("500"));
    ASSERT_EQ(answerer->texts().size(), 1) << answerer->texts().join('\n').toStdString();
    // PostgreSQL switches the table's triggers off for the run, which waits for the whole table.
    EXPECT_EQ(answerer->texts().first(), GetParam() == TicketEngine::PostgreSQL ? TTicketPosting::TableInUseMessage
                                                                                : TTicketPosting::TicketsInUseMessage);
    EXPECT_EQ(f->cxFormattedLabelInvoiceCount->markup(), "Total invoices created: [b]1[/b]");
    EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM tickets_a WHERE invoice_number IS NOT NULL").toInt(), 2);
}

// Cancel leaves everything as it was: no invoice, no number used.
TEST_P(PostingUnderLock, CancelPostsNothing)
{
    TFrameLayoutPostTickets *f = open();
    holdTheTickets();
    answerer = std::make_unique<DialogAnswerer>(Ui::mbCancel);
    finish(QStringLiteral("500"));
    EXPECT_EQ(answerer->texts().size(), 1) << answerer->texts().join('\n').toStdString();
    for (const char *raw : {"locked", "55P03", "lock timeout", "Lock wait"})
        EXPECT_FALSE(answerer->texts().join('\n').contains(QLatin1String(raw))) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(f->cxFormattedLabelInvoiceCount->markup(), "Total invoices created: [b]0[/b]");
    letGo();
    EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM tickets_a WHERE invoice_number IS NOT NULL").toInt(), 0);
    EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM vndrel30_invoice").toInt(), 0);
}

// With each engine's own waits (MariaDB's 50 s for a row lock, SQLite's busy time of 10 s) the
// clerk of the computer that waits is told within 10 s, and the session keeps its own wait after.
TEST_P(PostingUnderLock, TheWaitingComputerIsToldWithinTenSeconds)
{
    if (GetParam() == TicketEngine::MariaDB)
        db()->execSQL("SET SESSION innodb_lock_wait_timeout = 50");
    TFrameLayoutPostTickets *f = open();
    holdTheTickets();
    answerer = std::make_unique<DialogAnswerer>(Ui::mbCancel);
    QElapsedTimer waited;
    qint64 told = -1;
    answerer->setBeforeAnswer([&] { told = waited.elapsed(); });
    waited.start();
    finish(QStringLiteral("500"));
    ASSERT_EQ(answerer->texts().size(), 1) << answerer->texts().join('\n').toStdString();
    EXPECT_GE(told, 0);
    EXPECT_LT(told, 10000) << "told after " << told << " ms";
    EXPECT_EQ(f->cxFormattedLabelInvoiceCount->markup(), "Total invoices created: [b]0[/b]");
    letGo();
    if (GetParam() == TicketEngine::MariaDB) {
        EXPECT_EQ(db()->execSQLScalar("SELECT @@SESSION.innodb_lock_wait_timeout").toInt(), 50);
    }
    if (GetParam() == TicketEngine::SQLite) {
        EXPECT_EQ(db()->execSQLScalar("PRAGMA busy_timeout").toInt(), 10000);
    }
}

// The run waits for the held tickets beside the window: the window goes on answering (the
// program's own measure), a progress window says which tickets are being posted, and its Cancel
// ends the wait (PostgreSQL gives up the statement at once; SQLite and MariaDB at the run's own
// lock wait at the latest) with nothing posted and nothing told. Once the other computer lets go
// the same run posts; on SQLite the program's own listeners hear of the posted tickets.
TEST_P(PostingUnderLock, TheWaitGoesOnBesideTheWindowAndItsCancelPostsNothing)
{
    TFrameLayoutPostTickets *f = open();
    host->show();
    holdTheTickets();
    answerer = std::make_unique<DialogAnswerer>(Ui::mbCancel);
    int postedWhileShown = -1;
    // Read by the other computer: on SQLite the program's own session waits with the run while
    // the run's commit waits for the report. A moment of waiting, then Cancel.
    ExpectCancelledBesideTheWindow([&] { finish(QStringLiteral("500")); }, "Posting the tickets of Yard A...",
                                   3000, [&] {
                                       postedWhileShown = other->execSQLScalar("SELECT COUNT(*) FROM tickets_a WHERE invoice_number IS NOT NULL").toInt();
                                   });
    EXPECT_EQ(postedWhileShown, 0);
    EXPECT_TRUE(answerer->texts().isEmpty()) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(f->cxFormattedLabelInvoiceCount->markup(), "Total invoices created: [b]0[/b]");
    EXPECT_EQ(f->cxTextEditNextInvoiceNumber->text(), "500");
    EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM tickets_a WHERE invoice_number IS NOT NULL").toInt(), 0);
    EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM vndrel30_invoice").toInt(), 0);

    letGo();
    // Back a page and on to Post again, as the clerk does after a run that posted nothing.
    wizard()->setActivePageIndex(6);
    QStringList heard;
    db()->subscribe(QStringLiteral("UpdateTicket"));
    const QMetaObject::Connection listening =
        QObject::connect(db(), &Data::Connection::notification, [&](const QString &name, const QString &) { heard << name; });
    finish(QStringLiteral("500"));
    QTest::qWait(100);
    QObject::disconnect(listening);
    db()->unsubscribe(QStringLiteral("UpdateTicket"));
    EXPECT_TRUE(answerer->texts().isEmpty()) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(f->cxFormattedLabelInvoiceCount->markup(), "Total invoices created: [b]1[/b]");
    EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM tickets_a WHERE invoice_number = 500").toInt(), 2);
    EXPECT_EQ(f->cxTextEditNextInvoiceNumber->text(), "501");
    // PostgreSQL's run switches the table's triggers off; the others' triggers tell of the change.
    if (GetParam() == TicketEngine::SQLite) {
        EXPECT_TRUE(heard.contains(QStringLiteral("UpdateTicket"))) << heard.join('|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PostingUnderLock, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
