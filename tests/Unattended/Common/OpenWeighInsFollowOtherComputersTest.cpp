#include <QDateTime>
#include <QUuid>
#include <functional>

#include "Database/DMDatabase.h"
#include "Unattended/Common/UnattendedFixture.h"

namespace {

// A kiosk's three writes and the open weigh-ins it lists, as each kind of kiosk has them: the
// terminal's (and the second kiosk's) list holds the chosen truck's weigh-ins of the order item's
// table, the fuel depot's every weigh-in of the register's table.
struct KioskUnderTest {
    TDMUnattendedBase *module = nullptr;
    QString table;
    QString listedTrucks; // the condition on truck_id the list adds, or none
    std::function<int(int weight)> weighIn;
    std::function<int(int weight)> onePass;
    std::function<int(int weight, int serial)> complete;
};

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
        if (fuelDepot)
            ASSERT_NO_FATAL_FAILURE(chooseAtTheFuelDepot());
        else
            ASSERT_NO_FATAL_FAILURE(chooseAtTheTerminal());
        other = std::make_unique<OtherComputer>(*db());
    }
    void TearDown() override
    {
        other.reset();
        UnattendedModulesFixture::TearDown();
    }

    void chooseAtTheTerminal()
    {
        choose("TT", "ACME", "T1", "C1", "O1", "M1");
        kiosk = {terminal.get(), QStringLiteral("tickets_a"), QStringLiteral(" AND truck_id = 'T1'"),
                 [this](int weight) {
                     QString table;
                     return terminal->AddInboundTicket(table, weight, false, false);
                 },
                 [this](int weight) {
                     QString table;
                     return terminal->AddCompleteTicket(table, weight, false);
                 },
                 [this](int weight, int serial) {
                     QString table;
                     return terminal->CompleteInboundTicket(table, weight, false, serial);
                 }};
    }

    // The driver's carrier, truck, product and order on the kiosk's pick boxes: a product without
    // a ticket table of its own, weighed into the register's table the kiosk lists.
    void chooseAtTheFuelDepot()
    {
        ASSERT_TRUE(fuelDepot->QueryOwner->locate("owner", "ACME"));
        ASSERT_TRUE(fuelDepot->FDMemTableTruck->locate("truck_id", "T1"));
        ASSERT_TRUE(fuelDepot->QueryCategory->locate("parent_name", "Stone"));
        ASSERT_TRUE(fuelDepot->QueryCustomer->locate("customer_id", "C2"));
        ASSERT_TRUE(fuelDepot->QueryOrder->locate("contract_id", "O3"));
        ASSERT_TRUE(fuelDepot->QueryOrderItem->locate("item", "M3"));
        fuelDepot->OwnerText = "ACME";
        fuelDepot->TruckText = "T1";
        kiosk = {fuelDepot.get(), QStringLiteral("shipment_ticket"), QString(),
                 [this](int weight) {
                     QString table;
                     const int serial = fuelDepot->AddInboundTicket(table, weight, false);
                     EXPECT_EQ(table.toLower(), "shipment_ticket");
                     return serial;
                 },
                 [this](int weight) {
                     QString table;
                     return fuelDepot->AddCompleteTicket(table, weight, false);
                 },
                 [this](int weight, int serial) {
                     QString table;
                     return fuelDepot->CompleteInboundTicket(table, weight, false, serial);
                 }};
    }

    // What the other computer's kiosk stores: a weigh-in of truck T1 at that tare.
    int weighInElsewhere(int tare)
    {
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QDateTime now = QDateTime::currentDateTime();
        other->connection().execSQL(QStringLiteral("INSERT INTO %1 (ml_uuid, truck_id, gross, tare, parent_serial_number, ticket_date, "
                                                   "ticket_date_date) VALUES (:u, 'T1', 0, :t, -1, :d, :dd)")
                                        .arg(kiosk.table),
                                    {uuid, tare, now, now.date()});
        return count(QStringLiteral("SELECT serial_number FROM %1 WHERE ml_uuid = :u").arg(kiosk.table), {uuid});
    }

    // The open weigh-ins the kiosk lists, with their tares, are the stored ones.
    void expectTheStoredWeighIns(const char *after)
    {
        SCOPED_TRACE(after);
        ExpectListComesToBeStored(kiosk.module->QueryTicketInbound, *db(),
                                  QStringLiteral("SELECT serial_number, tare FROM %1 WHERE parent_serial_number = -1%2").arg(kiosk.table, kiosk.listedTrucks),
                                  "tare");
    }
    bool listed(int serial) { return kiosk.module->QueryTicketInbound->locate("serial_number", serial); }

    std::unique_ptr<OtherComputer> other;
    KioskUnderTest kiosk;
};

TEST_P(OpenWeighInsFollowOtherComputers, TheOtherComputersWeighInsComeInWithEachWriteHere)
{
    const int first = weighInElsewhere(11000);
    const int second = weighInElsewhere(12000);
    const int third = weighInElsewhere(13000);
    const int mine = kiosk.weighIn(14000);
    ASSERT_GT(mine, 0) << kiosk.module->LastWriteError().toStdString();
    expectTheStoredWeighIns("the kiosk's weigh-in");
    EXPECT_TRUE(listed(third));

    // There the first weigh-in is completed, the second's tare corrected and the third deleted;
    // here a truck weighs through in one pass.
    other->complete(kiosk.table, first, 35000, 11000);
    other->read(kiosk.table, second);
    other->set("tare", 12500);
    other->save();
    other->remove(kiosk.table, third);
    const int later = weighInElsewhere(15000);
    ASSERT_GT(kiosk.onePass(40000), 0) << kiosk.module->LastWriteError().toStdString();
    expectTheStoredWeighIns("the kiosk's one-pass ticket");
    EXPECT_TRUE(listed(later));
    EXPECT_FALSE(listed(third)) << "the deleted weigh-in left the list";

    // A new weigh-in there; here the kiosk's own weigh-in is completed.
    weighInElsewhere(16000);
    ASSERT_EQ(kiosk.complete(36000, mine), mine) << kiosk.module->LastWriteError().toStdString();
    expectTheStoredWeighIns("the kiosk's completion");
    EXPECT_FALSE(listed(mine));
}

INSTANTIATE_TEST_SUITE_P(Engines, OpenWeighInsFollowOtherComputers,
                         EveryEngineAndModule({UnattendedModule::Reference, UnattendedModule::Halvenrow, UnattendedModule::FuelDepot}),
                         unattendedCaseName);

} // namespace
