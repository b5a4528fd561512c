#include "Accounting/DMInvoicingRetail.h"
#include "InvoicingFixture.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Retail/Data/FirstLayoutItemTable.h"

namespace {

// The retail invoice lines: the sale items of the selected tickets from the table's "_item"
// companion, with a tax line for each tax an item is charged (GST at 5 %).
class RetailInvoiceLineItemsTest : public InvoicingFixture {
protected:
    void SetUp() override
    {
        InvoicingFixture::SetUp();
        if (IsSkipped())
            return;
        setTaxes({{"GST", 0.05, 0, 0, "GST"}});
        addInvoice("shipment_ticket", 2001, QDate(2026, 3, 31));
        addInvoice("shipment_ticket", 2002, QDate(2026, 4, 1));
        addSale(2001, {{"GRAVEL", 2.0, 15.0, 30.0, 1.5, ";3:GST"}, {"SAND", 1.0, 8.0, 8.0, 0.0, ""}});
        addSale(2002, {{"STONE", 3.0, 20.0, 60.0, 3.0, ";3:GST"}});
        // The lines as a site that ran the first layout of the item table has them, upgraded.
        PassItemTableThroughFirstLayout(DMDatabase, "shipment_ticket_item");
        // Sold without a tare: each line is charged its quantity.
        db()->execSQL("UPDATE shipment_ticket_item SET item_net = item_qty");
        retail = std::make_unique<TDMInvoicingRetail>();
    }
    void TearDown() override
    {
        retail.reset();
        InvoicingFixture::TearDown();
    }

    struct Item {
        const char *material;
        double quantity, rate, subTotal, tax;
        const char *taxes;
    };
    void addSale(int invoice, const QList<Item> &items)
    {
        addPostedTicket("shipment_ticket", invoice, "O-1", "GRAVEL", 0);
        const int serial = db()->execSQLScalar("SELECT MAX(serial_number) FROM shipment_ticket").toInt();
        for (const Item &item : items)
            db()->execSQL("INSERT INTO shipment_ticket_item (parent_serial_number, item, material_code, item_description, item_qty, item_rate, "
                          "item_sub_total, item_tax_total, item_taxes_payable) VALUES (:p, :i, :m, :d, :q, :r, :s, :t, :x)",
                          {serial, item.material, item.material, QString(item.material).toLower(), item.quantity, item.rate,
                           item.subTotal, item.tax, item.taxes});
    }
    QStringList lines()
    {
        Data::MemTable *table = retail->FDMemTableInvoiceLineItems;
        QStringList found;
        for (int row = 0; row < table->recordCount(); ++row)
            found << QStringLiteral("%1 %2 %3 %4")
                         .arg(table->valueAt(row, table->fieldByName("Invoice")).toString(),
                              table->valueAt(row, table->fieldByName("Other2")).toString(),
                              table->valueAt(row, table->fieldByName("Material ID")).toString())
                         .arg(table->valueAt(row, table->fieldByName("Total")).toDouble());
        return found;
    }
    void select(const QString &where)
    {
        Data::MacroList macros;
        macros.add("table_name").setAsIdentifier("shipment_ticket");
        macros.add("where_clause").setAsRaw(where);
        retail->AssignMacros(macros);
    }

    std::unique_ptr<TDMInvoicingRetail> retail;
};

TEST_P(RetailInvoiceLineItemsTest, TwoBuildsInARowGiveTheSecondSelectionOnly)
{
    select("WHERE t1.invoice_number = 2001");
    Data::ParamList none;
    EXPECT_NO_THROW(retail->AssignParams(none)) << "a collection without invoice_number";
    retail->BuildInvoiceLineItems();
    EXPECT_EQ(lines(), (QStringList{"2001 1 GRAVEL 30", "2001 1 SAND 8", "2001 5 GRAVEL 1.5"}));
    EXPECT_FALSE(retail->QueryInvoiceMaterialRate->isActive());

    select("WHERE t1.invoice_number = 2002");
    retail->BuildInvoiceLineItems();
    EXPECT_EQ(lines(), (QStringList{"2002 1 STONE 60", "2002 5 STONE 3"}));

    // The report's invoice number narrows the selection.
    select("WHERE t1.invoice_number IN (2001, 2002)");
    Data::ParamList params;
    params.add("invoice_number", Data::FieldType::Integer).setAsInteger(2002);
    retail->AssignParams(params);
    retail->BuildInvoiceLineItems();
    EXPECT_EQ(lines(), (QStringList{"2002 1 STONE 60", "2002 5 STONE 3"}));

    select("WHERE t1.invoice_number = 4711");
    retail->BuildInvoiceLineItems();
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(retail->FDMemTableInvoiceLineItems->findField("Total")) << "no rows still have the columns";
}

TEST_P(RetailInvoiceLineItemsTest, AssignParamsFailsOnAQueryThatLacksTheParameter)
{
    retail->QueryInvoiceTaxByWeight->setSql("SELECT 1 AS \"Invoice\"");
    Data::ParamList params;
    params.add("invoice_number", Data::FieldType::Integer).setAsInteger(2001);
    EXPECT_THROW(retail->AssignParams(params), VdError);
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailInvoiceLineItemsTest, testing::Values("SQLite", "PG"));

} // namespace
