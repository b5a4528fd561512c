#include <QDateTime>
#include <QUuid>

#include "Database/DMDatabase.h"
#include "SaleFixture.h"
#include "Tickets/Data/OtherComputer.h"

namespace {

// The retail screen's list of sales without database events (MariaDB has none; SQLite shared by
// two programs hears only its own connection; PostgreSQL with the alerter off) while another
// computer stores, edits and deletes sales: after each save here the list is the database's.
class SaleListFollowsOtherComputers : public SaleFixture {
protected:
    void SetUp() override
    {
        SaleFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        answerWith(Ui::mbOK);
        makeSaleModule(false);
        // The screen started with PostgreSQL's alerter; from here on it runs without it.
        module->ActivateEventAlerter(false);
        ASSERT_FALSE(DMDatabase->IsEventAlerterActive());
        openSaleList();
        other = std::make_unique<OtherComputer>(*db());
    }
    void TearDown() override
    {
        other.reset();
        SaleFixture::TearDown();
    }

    // A sale of today that the other computer's retail screen stores with this gross weight.
    int storeElsewhere(int gross)
    {
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QDateTime now = QDateTime::currentDateTime();
        other->connection().execSQL("INSERT INTO tickets_a (ml_uuid, ticket_date, ticket_date_date, parent_serial_number, truck_id, gross) "
                                    "VALUES ({ fn CONVERT(:u, uuid) }, :d, :dd, -1, 'T1', :g)",
                                    {uuid, now, now.date(), gross});
        return count("SELECT serial_number FROM tickets_a WHERE ml_uuid = :u", {uuid});
    }

    // The sales the list shows, with their gross weights, are the stored ones.
    void expectTheStoredSales(const char *after)
    {
        SCOPED_TRACE(after);
        ExpectListComesToBeStored(sale(), *db(), QStringLiteral("SELECT serial_number, gross FROM tickets_a"), "gross");
    }

    std::unique_ptr<OtherComputer> other;
};

TEST_P(SaleListFollowsOtherComputers, TheOtherComputersSalesComeInWithEachSaveHere)
{
    const int first = storeElsewhere(21000);
    const int second = storeElsewhere(22000);
    sale()->append();
    head("truck_id")->setAsString("T1");
    head("gross")->setAsInteger(23000);
    sale()->post();
    const int mine = head("serial_number")->asInteger();
    ASSERT_GT(mine, 0);
    expectTheStoredSales("the first save here");
    EXPECT_TRUE(sale()->locate("serial_number", second));

    // There the first sale's weight is corrected, the second deleted and a third stored; here
    // the operator edits this computer's sale.
    other->read(QStringLiteral("tickets_a"), first);
    other->set("gross", 21500);
    other->save();
    other->remove(QStringLiteral("tickets_a"), second);
    const int third = storeElsewhere(24000);
    ASSERT_TRUE(sale()->locate("serial_number", mine));
    sale()->edit();
    head("note")->setAsString("edited here");
    sale()->post();
    expectTheStoredSales("the edit here");
    EXPECT_TRUE(sale()->locate("serial_number", third));
    EXPECT_FALSE(sale()->locate("serial_number", second)) << "the deleted sale left the list";
    ASSERT_TRUE(sale()->locate("serial_number", mine));
    EXPECT_EQ(head("note")->asString(), "edited here");
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleListFollowsOtherComputers, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
