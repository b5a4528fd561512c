#include <QToolButton>
#include <gtest/gtest.h>

#include "Accounting/DMInvoicing.h"
#include "Database/DMDatabase.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "TicketScreenFixture.h"
#include "Tickets/Data/ImperialUnitTable.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "support/TestEnvironment.h"

namespace {

// A site in pounds that tickets its loads in pounds (net_3 in short tons) and sells by the
// metric tonne, as its settings say (Ticket Unit "lb", Invoice Unit "MT"). The weighing screen
// gives every ticket both units; the invoice bills the tonnes: 68,000 - 28,000 = 40,000 lb,
// net_3 20.00 ton, billed 40,000 x 0.00045359237 = 18.1437, 18.14 MT x 12.50 = 226.75.
class SoldByAnotherUnit : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        InstallOrderModuleLists();
        makeScreen(GetParam(), {}, [this] {
            TicketInPoundsInvoiceByTheTonne(*db());
        });
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES ('T1', 'TRUCK', 28000, 0, 1)");
        db()->execSQL("INSERT INTO vndrel30_material (material_code, description, unit_price, additional_fee, minimum_charge, taxes_payable) "
                      "VALUES ('GRAVEL', 'Gravel', 12.50, 0, 0, '')");
        screen->DataModule()->DMTruck->QueryTruck->refresh();
    }
    QVariant ticketValue(const char *column, int serial)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE serial_number = :s").arg(QLatin1String(column)), {serial});
    }
};

TEST_P(SoldByAnotherUnit, TheWeighedLoadIsBilledInTheInvoiceUnit)
{
    weigh(68000);
    chooseTruck(QStringLiteral("T1"), 28000);
    screen->FieldMaterialCode->setAsString(QStringLiteral("GRAVEL"));
    screen->SetAllowedWeight(0);
    screen->cxButtonPrint->click();
    const int serial = screen->LastSerialNumber;
    ASSERT_GT(serial, 0) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(ticketValue("ticket_unit", serial).toString(), "lb");
    EXPECT_EQ(ticketValue("item_uom", serial).toString(), "MT");
    EXPECT_EQ(ticketValue("net", serial).toInt(), 40000);
    EXPECT_DOUBLE_EQ(ticketValue("net_3", serial).toDouble(), 20.0);

    // Posted: the ticket carries its invoice number (the posting run itself is the books tests').
    ASSERT_TRUE(DMDatabase->CreateTableIfMissing(QStringLiteral("DMInvoice"), QStringLiteral("vndrel30_invoice")));
    db()->execSQL("UPDATE shipment_ticket SET invoice_number = 1000 WHERE serial_number = :s", {serial});
    TDMInvoicing invoicing;
    invoicing.SetTableName(QStringLiteral("shipment_ticket"));
    invoicing.SetWhereClause(QStringLiteral("WHERE t1.invoice_number = 1000"));
    invoicing.BuildInvoiceLineItems();
    Data::MemTable *lines = invoicing.InvoiceLineItems();
    ASSERT_EQ(lines->recordCount(), 1);
    lines->first();
    EXPECT_EQ(lines->fieldByName(QStringLiteral("Item"))->asString(), "GRAVEL");
    EXPECT_DOUBLE_EQ(lines->fieldByName(QStringLiteral("Quantity"))->asFloat(), 18.14);
    EXPECT_DOUBLE_EQ(lines->fieldByName(QStringLiteral("Item Total"))->asFloat(), 226.75);
    EXPECT_EQ(lines->fieldByName(QStringLiteral("Net 3 Unit"))->asString(), "MT");
}

INSTANTIATE_TEST_SUITE_P(Engines, SoldByAnotherUnit, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
