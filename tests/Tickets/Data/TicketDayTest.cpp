// The day of a ticket (ticket_date_date) that today's lists and totals select by: the database
// derives it from the ticket's date and time on every insert and update, whoever writes the row.
#include <QUuid>

#include "TicketsFixture.h"

namespace {

class TicketDay : public TicketsFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketsFixture::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        makeTicketModule();
    }

    QString uuid() const
    {
        return GetParam() == TicketEngine::PostgreSQL ? QUuid::createUuid().toString(QUuid::WithoutBraces) : QUuid::createUuid().toString();
    }
    int insert(const QVariant &date, const QVariant &day, int parent)
    {
        const QString id = uuid();
        db()->execSQL("INSERT INTO tickets_a (ml_uuid, ticket_date, ticket_date_date, parent_serial_number, gross) VALUES (:u, :d, :dd, :p, 100)",
                      {id, date, day, parent});
        return count("SELECT serial_number FROM tickets_a WHERE ml_uuid = :u", {id});
    }
    QDate dayOf(int serial) { return db()->execSQLScalar("SELECT ticket_date_date FROM tickets_a WHERE serial_number = :s", {serial}).toDate(); }
    int editsOf(int serial) { return count("SELECT COALESCE(edit_count, 0) FROM tickets_a WHERE serial_number = :s", {serial}); }
};

TEST_P(TicketDay, EveryStoredTicketHasTheDayOfItsDateAndMovesWithIt)
{
    const QDateTime morning(QDate(2026, 12, 17), QTime(9, 30));
    struct Case {
        const char *what;
        QVariant day;
        int parent;
    };
    const Case cases[] = {
        {"weighed in without a day", QVariant(), -1},
        {"one-pass with its day", QDate(2026, 12, 17), -2},
        {"stored with a wrong day", QDate(2020, 1, 1), -2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int serial = insert(morning, c.day, c.parent);
        ASSERT_GT(serial, 0);
        EXPECT_EQ(dayOf(serial), QDate(2026, 12, 17));
        EXPECT_EQ(editsOf(serial), 0) << "storing a ticket is no edit of it";

        // Completed the next morning, or its date corrected: the ticket moves to that day.
        db()->execSQL("UPDATE tickets_a SET ticket_date = :d, parent_serial_number = -2 WHERE serial_number = :s",
                      {QDateTime(QDate(2026, 12, 18), QTime(0, 10)), serial});
        EXPECT_EQ(dayOf(serial), QDate(2026, 12, 18));
        // A change of anything else leaves the day as it is.
        db()->execSQL("UPDATE tickets_a SET gross = 200 WHERE serial_number = :s", {serial});
        EXPECT_EQ(dayOf(serial), QDate(2026, 12, 18));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE ticket_date_date = '2026-12-18'"), 3);
}

// The weigh-in and its completion through the ticket module, as the screens store them.
TEST_P(TicketDay, ATicketWeighedInAndCompletedThroughTheModuleCountsOnItsDay)
{
    openTickets();
    query()->append();
    field("parent_serial_number")->setAsInteger(-1);
    field("ticket_date")->setAsDateTime(QDateTime(QDate(2026, 12, 17), QTime(7, 5)));
    field("ticket_date_date")->clear();
    field("tare")->setAsInteger(14000);
    query()->post();
    query()->applyUpdates();
    const int serial = count("SELECT MAX(serial_number) FROM tickets_a");
    EXPECT_EQ(dayOf(serial), QDate(2026, 12, 17));
    db()->execSQL("UPDATE tickets_a SET ticket_date_date = NULL, gross = 36000, parent_serial_number = -2 WHERE serial_number = :s", {serial});
    EXPECT_EQ(dayOf(serial), QDate(2026, 12, 17));
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketDay, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
