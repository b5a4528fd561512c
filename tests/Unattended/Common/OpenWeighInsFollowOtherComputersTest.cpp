#include <QDateTime>
#include <QUuid>

#include "Database/DMDatabase.h"
#include "Unattended/Common/UnattendedFixture.h"

namespace {

// A terminal without database events (MariaDB has none; SQLite shared by two programs hears only
// its own connection; PostgreSQL with the alerter off) and a second computer on the same
// database that weighs trucks in, completes, edits and deletes weigh-ins. After each write of the
// terminal its list of the truck's open weigh-ins is the database's.
class OpenWeighInsFollowOtherComputers : public UnattendedModulesFixture {
protected:
    void SetUp() override
    {
        UnattendedModulesFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The terminal started with PostgreSQL's alerter; from here on it runs without it.
        module->ActivateEventAlerter(false);
        ASSERT_FALSE(DMDatabase->IsEventAlerterActive());
        choose("TT", "ACME", "T1", "C1", "O1", "M1");
        other = std::make_unique<OtherComputer>(*db());
    }
    void TearDown() override
    {
        other.reset();
        UnattendedModulesFixture::TearDown();
    }

    // What the other computer's terminal stores: a weigh-in of truck T1 at that tare.
    int weighInElsewhere(int tare)
    {
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QDateTime now = QDateTime::currentDateTime();
        other->connection().execSQL("INSERT INTO tickets_a (ml_uuid, truck_id, gross, tare, parent_serial_number, ticket_date, ticket_date_date) "
                                    "VALUES (:u, 'T1', 0, :t, -1, :d, :dd)",
                                    {uuid, tare, now, now.date()});
        return count("SELECT serial_number FROM tickets_a WHERE ml_uuid = :u", {uuid});
    }

    // The open weigh-ins of T1 that the terminal lists, with their tares, are the stored ones.
    void expectTheStoredWeighIns(const char *after)
    {
        SCOPED_TRACE(after);
        ExpectListComesToBeStored(terminal->QueryTicketInbound, *db(),
                                  QStringLiteral("SELECT serial_number, tare FROM tickets_a WHERE truck_id = 'T1' AND parent_serial_number = -1"),
                                  "tare");
    }

    std::unique_ptr<OtherComputer> other;
};

TEST_P(OpenWeighInsFollowOtherComputers, TheOtherComputersWeighInsComeInWithEachWriteHere)
{
    const int first = weighInElsewhere(11000);
    const int second = weighInElsewhere(12000);
    const int third = weighInElsewhere(13000);
    QString table;
    const int mine = terminal->AddInboundTicket(table, 14000, false, false);
    ASSERT_GT(mine, 0) << terminal->LastWriteError().toStdString();
    expectTheStoredWeighIns("the terminal's weigh-in");
    EXPECT_TRUE(terminal->QueryTicketInbound->locate("serial_number", third));

    // There the first weigh-in is completed, the second's tare corrected and the third deleted;
    // here a truck weighs through in one pass.
    other->complete(QStringLiteral("tickets_a"), first, 35000, 11000);
    other->read(QStringLiteral("tickets_a"), second);
    other->set("tare", 12500);
    other->save();
    other->remove(QStringLiteral("tickets_a"), third);
    const int later = weighInElsewhere(15000);
    ASSERT_GT(terminal->AddCompleteTicket(table, 40000, false), 0) << terminal->LastWriteError().toStdString();
    expectTheStoredWeighIns("the terminal's one-pass ticket");
    EXPECT_TRUE(terminal->QueryTicketInbound->locate("serial_number", later));
    EXPECT_FALSE(terminal->QueryTicketInbound->locate("serial_number", third)) << "the deleted weigh-in left the list";

    // A new weigh-in there; here the terminal's own weigh-in is completed.
    weighInElsewhere(16000);
    ASSERT_EQ(terminal->CompleteInboundTicket(table, 36000, false, mine), mine) << terminal->LastWriteError().toStdString();
    expectTheStoredWeighIns("the terminal's completion");
    EXPECT_FALSE(terminal->QueryTicketInbound->locate("serial_number", mine));
}

INSTANTIATE_TEST_SUITE_P(Engines, OpenWeighInsFollowOtherComputers, EveryEngineAndModule(), unattendedCaseName);

} // namespace
