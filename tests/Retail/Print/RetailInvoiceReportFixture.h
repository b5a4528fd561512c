#pragma once

#include "InvoiceReports/InvoiceReportFixture.h"
#include "Retail/Print/DMReportCustomInvoiceRetail.h"

// Posted cash sales of the retail ticket table shipment_ticket (its items in shipment_ticket_item)
// in the invoices 2001 (order C1: gravel and sand, the gravel taxed) and 2002 (order C2: stone,
// taxed), GST at 5 %, and a retail invoice report module over them.
class RetailInvoiceReportFixture : public InvoiceReportFixture {
protected:
    void SetUp() override
    {
        InvoiceReportFixture::SetUp();
        if (IsSkipped())
            return;
        db()->execSQL("UPDATE vndrel30_customer SET city = 'Springfield', province = 'ON', postal_code = 'K1A 0B1' WHERE customer_id = 'CU'");
        setTaxes({{"GST", 0.05, 0, 0, "GST"}});
        InvoicingFixture::addInvoice("shipment_ticket", 2001, QDate(2026, 3, 31));
        InvoicingFixture::addInvoice("shipment_ticket", 2002, QDate(2026, 4, 1));
        addSale(2001, "C1", {{"GRAVEL", 2.0, 15.0, 30.0, 1.5, ";3:GST"}, {"SAND", 1.0, 8.0, 8.0, 0.0, ""}});
        addSale(2002, "C2", {{"STONE", 3.0, 20.0, 60.0, 3.0, ";3:GST"}});
        dialogsBefore = answerer->texts().size();
    }
    void TearDown() override
    {
        retail.reset();
        InvoiceReportFixture::TearDown();
    }

    struct Item {
        const char *material;
        double quantity, rate, subTotal, tax;
        const char *taxes;
    };
    // One sale ticket of the invoice with its items.
    void addSale(int invoice, const QString &contract, const QList<Item> &items)
    {
        addPostedTicket("shipment_ticket", invoice, contract, items.first().material, 0);
        const int serial = db()->execSQLScalar("SELECT MAX(serial_number) FROM shipment_ticket").toInt();
        for (const Item &item : items)
            db()->execSQL("INSERT INTO shipment_ticket_item (parent_serial_number, item, material_code, item_description, item_qty, item_rate, "
                          "item_net, item_sub_total, item_tax_total, item_taxes_payable) VALUES (:p, :i, :m, :d, :q, :r, :q2, :s, :t, :x)",
                          {serial, item.material, item.material, QString(item.material).toLower() + " by the yard", item.quantity,
                           item.rate, item.quantity, item.subTotal, item.tax, item.taxes});
    }

    TDMReportCustomInvoiceRetail *makeRetail()
    {
        retail = std::make_unique<TDMReportCustomInvoiceRetail>();
        return retail.get();
    }
    TDMReportCustomInvoiceRetail *makeRetailWithShippedLayout()
    {
        makeRetail()->LoadInvoiceFormat(TDMFolderUtils().GetDataFolder() + QStringLiteral("/Report/Invoice-Retail-2026.fr3"));
        return retail.get();
    }

    // The dialogs shown since the set-up.
    QStringList dialogs() const { return answerer->texts().mid(dialogsBefore); }

    std::unique_ptr<TDMReportCustomInvoiceRetail> retail;
    qsizetype dialogsBefore = 0;
};
