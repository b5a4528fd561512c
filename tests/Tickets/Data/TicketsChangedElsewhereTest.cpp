/*
 * Runs the ticket list against a second computer on the same database, once for each engine. A
 * ticket is saved and located in the list, the other computer then changes or removes it, and the
 * list's own edit or delete must be refused with a message naming the ticket and what happened to
 * it. Checks read both the database and the list, since a refusal has to keep the other's change
 * and also bring it into view. A second test makes sure the list's own edits in a row are not
 * taken for someone else's.
 */
#include <QRegularExpression>
#include <functional>

#include "OtherComputer.h"
#include "TicketsFixture.h"

namespace {

// The ticket list of the ticket editor here, and a second computer on the same database that
// changes a ticket after this list read it.
class TicketsChangedElsewhere : public TicketsFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        // The engine has to be chosen before makeTicketModule, which connects to it, and
        // openTickets needs the table that module registers.
        TicketsFixture::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        makeTicketModule();
        openTickets();
    }

    // A ticket saved through the list: complete (-2) or weighed in (-1).
    int addTicket(int state)
    {
        // A complete ticket starts with gross 36000 and a weighed-in one with 0, so a later 37000
        // or 39000 shows whose save reached the table. The serial number is read back from the row
        // after the post.
        query()->append();
        field("truck_id")->setAsString(QStringLiteral("T1"));
        field("gross")->setAsInteger(state == -2 ? 36000 : 0);
        field("tare")->setAsInteger(14000);
        field("parent_serial_number")->setAsInteger(state);
        query()->post();
        return field("serial_number")->asInteger();
    }
    QVariant stored(const char *column, int serial)
    {
        // Asks the table itself, past the list's dataset. The column name is pasted into the SQL,
        // so pass literals only; the serial is bound.
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM tickets_a WHERE serial_number = :s").arg(QLatin1String(column)), {serial});
    }
    // What this list's save or delete raised; empty when it went through.
    static QString refusal(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const TicketChangedElsewhere::ChangedElsewhereError &error) {
            // Only this error type counts as a refusal. Another exception passes through and fails
            // the test instead of looking like a message.
            return error.message();
        }
        return {};
    }
};

struct ElsewhereCase {
    const char *name;
    int state;                                        // of the ticket both computers read
    std::function<void(OtherComputer &, int)> there;  // what the other computer does
    bool deleteHere;                                  // else this list edits the gross
    const char *told;                                 // what this computer is told, up to the time
    bool storedAfter;
};

const ElsewhereCase elsewhereCases[] = {
    {"EditOfATicketEditedElsewhere", -2,
     [](OtherComputer &other, int serial) {
         other.read(QStringLiteral("tickets_a"), serial);
         other.set("gross", 37000);
         other.save();
     },
     false, "was edited on another computer at ", true},
    {"DeleteOfATicketEditedElsewhere", -2,
     [](OtherComputer &other, int serial) {
         other.read(QStringLiteral("tickets_a"), serial);
         other.set("gross", 37000);
         other.save();
     },
     true, "was edited on another computer at ", true},
    {"DeleteOfATicketCompletedElsewhere", -1,
     [](OtherComputer &other, int serial) { other.complete(QStringLiteral("tickets_a"), serial, 37000, 14000); }, true,
     "was completed on another computer at ", true},
    {"EditOfATicketDeletedElsewhere", -2, [](OtherComputer &other, int serial) { other.remove(QStringLiteral("tickets_a"), serial); },
     false, "was deleted on another computer; the list has been refreshed.", false},
};

TEST_P(TicketsChangedElsewhere, IsRefusedToldAndTheListShowsTheStoredTicket)
{
    for (const ElsewhereCase &c : elsewhereCases) {
        SCOPED_TRACE(c.name);
        const int serial = addTicket(c.state);
        // Read before the other computer acts, because after its delete there is no row left to
        // give the number.
        const QString number = stored("ticket_number", serial).toString();
        // The list stands on the ticket as it was before the other's change, which is what makes
        // its copy stale.
        ASSERT_TRUE(query()->locate(QStringLiteral("serial_number"), serial));
        OtherComputer other(*db());
        c.there(other, serial);

        const QString told = refusal([&] {
            if (c.deleteHere) {
                query()->deleteRecord();
            } else {
                query()->edit();
                field("gross")->setAsInteger(39000);
                query()->post();
            }
        });
        // Only the beginning is compared, as the edited and completed messages go on with a time
        // that differs on each run.
        EXPECT_TRUE(told.startsWith(QStringLiteral("Ticket %1 %2").arg(number, QLatin1String(c.told)))) << told.toStdString();
        // The refused change must not linger in the dataset, where the next case's append would
        // meet it.
        EXPECT_FALSE(query()->updatesPending());
        EXPECT_EQ(query()->state(), Data::DatasetState::Browse);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tickets_a WHERE serial_number = :s"), {serial}), c.storedAfter ? 1 : 0);
        if (c.storedAfter) {
            // Each case that keeps the ticket has the other computer store 37000; 39000 here would
            // mean the refused edit got through. A new case with storedAfter set must store 37000
            // too.
            EXPECT_EQ(stored("gross", serial).toInt(), 37000) << "the other computer's change stays";
            ASSERT_TRUE(query()->locate(QStringLiteral("serial_number"), serial));
            EXPECT_EQ(field("gross")->asInteger(), 37000) << "the list shows the stored ticket";
        } else {
            EXPECT_FALSE(query()->locate(QStringLiteral("serial_number"), serial));
        }
    }
}

TEST_P(TicketsChangedElsewhere, EditsOfThisComputerFollowEachOtherWithoutARefusal)
{
    // Each edit of a complete ticket counts in the database; the list keeps up with its own.
    const int serial = addTicket(-2);
    // From the second round on, the list must already know the count its previous save produced,
    // or its own edit would look like one made elsewhere.
    for (int gross : {37000, 38000, 39000}) {
        ASSERT_TRUE(query()->locate(QStringLiteral("serial_number"), serial));
        EXPECT_EQ(refusal([&] {
                      query()->edit();
                      field("gross")->setAsInteger(gross);
                      query()->post();
                  }),
                  QString());
        EXPECT_EQ(stored("gross", serial).toInt(), gross);
    }
    // Three edits give 3, so the insert by addTicket does not count as an edit.
    EXPECT_EQ(stored("edit_count", serial).toInt(), 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketsChangedElsewhere, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
