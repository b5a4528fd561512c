#include <QDateEdit>
#include <QPushButton>
#include <QUuid>
#include <gtest/gtest.h>

#include "Database/DMDatabase.h"
#include "PostTicketsWizardFixture.h"
#include "Tickets/Data/OtherComputer.h"

namespace {

// The office's Post Tickets screen without database events (MariaDB has none; SQLite shared by
// two programs; PostgreSQL with the alerter off) while another computer stores, completes,
// edits and deletes tickets: each proposal of the first and last unposted date is the
// database's at the moment it is asked for.
class ProposalsFollowOtherComputers : public PostTicketsWizardFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        PostTicketsWizardFixture::SetUp();
        if (!prepare(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        module->ActivateEventAlerter(false);
        ASSERT_FALSE(DMDatabase->IsEventAlerterActive());
        answerer = std::make_unique<DialogAnswerer>();
        other = std::make_unique<OtherComputer>(*db());
    }
    void TearDown() override
    {
        other.reset();
        PostTicketsWizardFixture::TearDown();
    }

    // A ticket of ACME that the other computer stores: complete (-2) or weighed in (-1).
    int storeElsewhere(int number, const char *day, int parent)
    {
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        other->connection().execSQL("INSERT INTO tickets_a (ml_uuid, ticket_number, parent_serial_number, ticket_date, ticket_date_date, "
                                    "customer_id, material_code) VALUES (:u, :n, :p, :d, :dd, 'ACME', 'M1')",
                                    {uuid, number, parent, QDateTime(QDate::fromString(QLatin1String(day), Qt::ISODate), QTime(10, 0)),
                                     QDate::fromString(QLatin1String(day), Qt::ISODate)});
        return count("SELECT serial_number FROM tickets_a WHERE ml_uuid = :u", {uuid});
    }

    // The dates the page's buttons propose, as "first..last".
    QString proposed(TFrameLayoutPostTickets *f)
    {
        f->cxButtonFirstDate->click();
        f->cxButtonLastDate->click();
        return f->cxDateEditStartDate->date().toString(Qt::ISODate) + ".." + f->cxDateEditEndDate->date().toString(Qt::ISODate);
    }

    std::unique_ptr<OtherComputer> other;
};

TEST_P(ProposalsFollowOtherComputers, EachProposalCountsWhatTheOtherComputerDidSince)
{
    const int here = addTicket({1, QStringLiteral("ACME"), "2026-04-03"});
    TFrameLayoutPostTickets *f = open();
    wizard()->setActivePageIndex(4);
    EXPECT_EQ(proposed(f), "2026-04-03..2026-04-03");

    // There: a truck weighed in on the 1st (not complete, not proposed) and a ticket of the 10th.
    const int weighedIn = storeElsewhere(2, "2026-04-01", -1);
    const int later = storeElsewhere(3, "2026-04-10", -2);
    EXPECT_EQ(proposed(f), "2026-04-03..2026-04-10");

    // There: the weigh-in completed, the ticket of the 10th deleted, this computer's ticket
    // moved to the 6th.
    other->complete(QStringLiteral("tickets_a"), weighedIn, 30000, 12000);
    other->remove(QStringLiteral("tickets_a"), later);
    other->read(QStringLiteral("tickets_a"), here);
    other->set("ticket_date", QDateTime(QDate(2026, 4, 6), QTime(9, 0)));
    other->set("ticket_date_date", QDate(2026, 4, 6));
    other->save();
    EXPECT_EQ(proposed(f), "2026-04-01..2026-04-06");
    EXPECT_TRUE(answerer->texts().isEmpty()) << answerer->texts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, ProposalsFollowOtherComputers, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
