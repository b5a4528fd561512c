#include <QUuid>
#include <QToolButton>
#include <gtest/gtest.h>

#include "MasterData/Modules/DMOrder.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "TicketScreenFixture.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "support/TestEnvironment.h"

namespace {

// The weighing screen on each engine with an order "O1" of customer "C1" whose items are gravel
// and sand (each item named by its material, as the screen also takes a material for an item),
// and a truck of stored tare 12040.
class OrderItemLoads : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        InstallOrderModuleLists();
        makeScreen(GetParam());
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES ('T1', 'TRUCK', 12040, 30000, 1)");
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C1', 'Gravel Works')");
        db()->execSQL("INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id, description) "
                      "SELECT row_id, customer_id, 'O1', 'Driveway' FROM vndrel30_customer");
        db()->execSQL("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, description) "
                      "SELECT row_id, contract_id, 'GRAVEL', 'GRAVEL', 'Gravel' FROM vndrel30_contract");
        db()->execSQL("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, description) "
                      "SELECT row_id, contract_id, 'SAND', 'SAND', 'Sand' FROM vndrel30_contract");
        screen->DataModule()->DMTruck->QueryTruck->refresh();
        order = qobject_cast<TDMOrder *>(screen->DataModule()->GetDMOrder()->OrderModule.data());
        ASSERT_NE(order, nullptr);
        Data::Dataset *customers = order->DataSourceCustomer->dataSet();
        customers->refresh();
        ASSERT_TRUE(customers->locate(QStringLiteral("customer_id"), QStringLiteral("C1")));
        order->QueryOrder->refresh();
        ASSERT_TRUE(order->QueryOrder->locate(QStringLiteral("contract_id"), QStringLiteral("O1")));
    }

    // A ticket of the order item through the screen's Print button: `weight` on the scale.
    int onePass(int weight)
    {
        weigh(weight);
        chooseTruck(QStringLiteral("T1"), 12040);
        screen->SetAllowedWeight(0);
        describe(QStringLiteral("GRAVEL"));
        const int before = screen->LastSerialNumber;
        screen->cxButtonPrint->click();
        return screen->LastSerialNumber != before ? screen->LastSerialNumber : -1;
    }
    // The customer, order and order item on the ticket, as choosing them in the header gives.
    void describe(const QString &item)
    {
        screen->FieldCustomerID->setAsString(QStringLiteral("C1"));
        screen->FieldContractID->setAsString(QStringLiteral("O1"));
        screen->FieldItem->setAsString(item);
    }
    QVariant item(const char *column)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM vndrel30_contract_item WHERE contract_id = 'O1' AND item = 'GRAVEL'").arg(QLatin1String(column)));
    }
    double netSum(const QString &where = QStringLiteral("parent_serial_number = -2"))
    {
        return db()->execSQLScalar(QStringLiteral("SELECT SUM(net_3) FROM shipment_ticket WHERE ") + where).toDouble();
    }
    // What the order's item list, the one the screen and the order editor read, holds.
    QVariant listed(const char *column)
    {
        order->QueryItems->refresh();
        return order->QueryItems->fieldByName(QLatin1String(column))->value();
    }

    QString dump()
    {
        QString text;
        Data::Query q;
        q.setConnection(db());
        q.setSql("SELECT serial_number, parent_serial_number, contract_id, item, net_3, ticket_date FROM shipment_ticket");
        q.open();
        for (q.first(); !q.eof(); q.next())
            for (Data::Field *f : q.fields()) text += f->asString() + " ";
        return text;
    }
    TDMOrder *order = nullptr;
};

TEST_P(OrderItemLoads, EachCompleteTicketCountsOnItsOrderItemAndTheOrderClearsTheDay)
{
    const int first = onePass(31300);
    ASSERT_GT(first, 0) << answerer->texts().join(" | ").toStdString();
    ASSERT_GT(onePass(40000), 0);
    ASSERT_GT(netSum(), 0.0) << "the tickets carry their quantity";
    EXPECT_EQ(item("loads_today").toInt(), 2);
    EXPECT_NEAR(item("quantity_today").toDouble(), netSum(), 0.001);
    EXPECT_EQ(item("loads_to_date").toInt(), 2);
    EXPECT_NEAR(item("quantity_to_date").toDouble(), netSum(), 0.001);
    EXPECT_EQ(item("date_last_load").toDate(), QDate::currentDate());
    EXPECT_EQ(item("date_first_load").toDate(), QDate::currentDate());
    EXPECT_EQ(listed("loads_today").toInt(), 2);

    // The order editor's "clear today's figures" sets the day back to nothing; the next load
    // counts from there.
    {
        std::unique_ptr<TDMOrder> editor(Ui::Create<TDMOrder>(nullptr));
        editor->OpenQueries();
        ASSERT_TRUE(editor->DataSourceCustomer->dataSet()->locate(QStringLiteral("customer_id"), QStringLiteral("C1")));
        ASSERT_TRUE(editor->QueryOrder->locate(QStringLiteral("contract_id"), QStringLiteral("O1")));
        ASSERT_EQ(editor->QueryItems->recordCount(), 2);
        editor->ActionClearTodaysTotalsOrder->trigger();
    }
    EXPECT_EQ(item("loads_today").toInt(), 0);
    EXPECT_DOUBLE_EQ(item("quantity_today").toDouble(), 0.0);
    EXPECT_EQ(item("loads_to_date").toInt(), 2) << "the figures to date stay";
    const int next = onePass(32000);
    ASSERT_GT(next, 0);
    const QString today = QStringLiteral("parent_serial_number = -2 AND item = 'GRAVEL' AND serial_number >= %1").arg(next);
    EXPECT_EQ(item("loads_today").toInt(), 1) << dump().toStdString();
    EXPECT_NEAR(item("quantity_today").toDouble(), netSum(today), 0.001);
    EXPECT_EQ(listed("loads_today").toInt(), 1);

    // A ticket weighed in is no load until it is complete; one of another item is not this one's.
    db()->execSQL("INSERT INTO shipment_ticket (ml_uuid, ticket_date, ticket_date_date, contract_id, item, gross, tare, conversion_factor_1, "
                  "conversion_factor_2, parent_serial_number) VALUES (:u, :d, :d, 'O1', 'SAND', 30000, 10000, 1, 1, -2)",
                  {QUuid::createUuid().toString(QUuid::WithoutBraces), QDateTime::currentDateTime(), QDate::currentDate()});
    weigh(14000);
    chooseTruck(QStringLiteral("T1"), 0);
    describe(QStringLiteral("GRAVEL"));
    screen->ActionAddInboundTicket->trigger();
    const int inbound = screen->LastSerialNumber;
    ASSERT_EQ(db()->execSQLScalar("SELECT parent_serial_number FROM shipment_ticket WHERE serial_number = :s", {inbound}).toInt(), -1);
    EXPECT_EQ(item("loads_today").toInt(), 1) << dump().toStdString();
    // Completed (as the screen's completion stores it), it counts.
    db()->execSQL("UPDATE shipment_ticket SET gross = 36000, parent_serial_number = -2 WHERE serial_number = :s", {inbound});
    EXPECT_EQ(item("loads_today").toInt(), 2);
    EXPECT_EQ(item("loads_to_date").toInt(), 4);
    EXPECT_NEAR(item("quantity_today").toDouble(), netSum(today), 0.001);
    // A deleted ticket is one load less; a corrected weight corrects the quantity.
    db()->execSQL("DELETE FROM shipment_ticket WHERE serial_number = :s", {next});
    db()->execSQL("UPDATE shipment_ticket SET gross = 50000 WHERE serial_number = :s", {inbound});
    EXPECT_EQ(item("loads_today").toInt(), 1);
    EXPECT_EQ(item("loads_to_date").toInt(), 3);
    EXPECT_NEAR(item("quantity_today").toDouble(), netSum(today), 0.001);
    EXPECT_NEAR(item("quantity_to_date").toDouble(), netSum("parent_serial_number = -2 AND item = 'GRAVEL'"), 0.001);
}

// A load of a later day than the item's latest starts that day's figures; the days before stay
// in the figures to date only.
TEST_P(OrderItemLoads, TheFirstLoadOfADayStartsItsFigures)
{
    db()->execSQL("UPDATE vndrel30_contract_item SET loads_today = 7, quantity_today = 70, loads_to_date = 7, quantity_to_date = 70, "
                  "date_first_load = :d, date_last_load = :d",
                  {QDate::currentDate().addDays(-1)});
    const int serial = onePass(31300);
    ASSERT_GT(serial, 0);
    const double quantity = netSum();
    EXPECT_EQ(item("loads_today").toInt(), 1);
    EXPECT_NEAR(item("quantity_today").toDouble(), quantity, 0.001);
    EXPECT_EQ(item("loads_to_date").toInt(), 8);
    EXPECT_NEAR(item("quantity_to_date").toDouble(), 70 + quantity, 0.001);
    EXPECT_EQ(item("date_first_load").toDate(), QDate::currentDate().addDays(-1));
    EXPECT_EQ(item("date_last_load").toDate(), QDate::currentDate());
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderItemLoads, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
