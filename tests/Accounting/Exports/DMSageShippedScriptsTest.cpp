#include <QUuid>

#include "Accounting/Exports/DMSage.h"
#include "Accounting/Exports/SageExportFixture.h"
#include "Platform/Sys/Program/VdError.h"

namespace {

// Posted tickets with levies, fees, hauls and a payment at the scale, written by the shipped
// scripts on every engine.
class DMSageShippedScriptsTest : public SageExportFixture {
protected:
    void SetUp() override
    {
        SageExportFixture::SetUp();
        if (IsSkipped())
            return;
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('ACME', 'Acme Ltd')");
        db()->execSQL("INSERT INTO vndrel30_material (material_code, taxes_payable) VALUES ('SAND', '4:LEVY;3:ENV'), ('GRAVEL', NULL)");
        db()->execSQL("INSERT INTO vndrel30_tax_rate (tax_id, description, rate, type) VALUES ('LEVY', 'Aggregate levy', 0.5, 1), "
                      "('ENV', 'Environmental fee', 2, 2), ('GST', 'Sales tax', 0.05, 0)");
        // The order C1 lists both materials with the materials' taxes: its tickets are priced from it.
        db()->execSQL("INSERT INTO vndrel30_contract_item (contract_id, item, material_code, taxes_payable) "
                      "VALUES ('C1', 'SAND', 'SAND', '4:LEVY;3:ENV'), ('C1', 'GRAVEL', 'GRAVEL', NULL)");
        db()->execSQL("INSERT INTO vndrel30_haul_rate (contract_id, zone, vehicle_type, description, charge_rate) "
                      "VALUES ('C1', 'Z1', 'TRUCK', 'Haul Z1', 3)");
        for (int number : {1001, 1002})
            addInvoice("shipment_ticket", number, QDate(2025, 3, 7));
        // Weighed in kilograms and sold by the tonne, as the weighing screen leaves a ticket (item
        // quantity 0); the cash sale of 1002 is sold by the load, three loads weighing 18 t.
        setUnit("MT", 1);
        setUnit("LOAD", 2);
        addTicket(1001, "SAND", 12500, "C1");
        addTicket(1001, "GRAVEL", 8000, "C1");
        addTicket(1002, "SAND", 18000, {}, "CASH", 50.25, "LOAD", 3);
        addTicket({}, "SAND", 99000, "C1"); // not posted
    }

    // The wizard's inputs for invoices first to last of the posted tickets.
    void giveInputs(TDMSage &sage, int first, int last)
    {
        sage.TableName = QStringLiteral("shipment_ticket");
        sage.InvoiceNumberFirst = first;
        sage.InvoiceNumberLast = last;
        sage.InvoiceDate = QStringLiteral("3/7/25");
        sage.FolderName = out.path();
    }

    void addTicket(const QVariant &invoice, const QString &material, int kilograms, const QVariant &contract,
                   const QVariant &paymentMethod = QVariant(QMetaType(QMetaType::QString)), const QVariant &total = QVariant(QMetaType(QMetaType::Double)),
                   const QString &sellUnit = "MT", double itemQty = 0)
    {
        db()->execSQL("INSERT INTO shipment_ticket (ml_uuid, ticket_date, ticket_date_date, parent_serial_number, invoice_number, "
                      "customer_id, contract_id, material_code, source, purchase_order, zone, vehicle_type, gross, tare, net, "
                      "conversion_factor_2, item_uom, item_qty, payment_method, item_total) "
                      "VALUES (:u, :d, :dd, -2, :i, 'ACME', :c, :m, 'YARD', 'PO-7', 'Z1', 'TRUCK', :g, 0, :n, 0.001, :uom, :q, :p, :t)",
                      {QUuid::createUuid().toString(), QDateTime(QDate(2025, 3, 6), QTime(9, 0)), QDate(2025, 3, 6),
                       invoice.isValid() ? invoice : QVariant(QMetaType(QMetaType::Int)),
                       contract.isValid() ? contract : QVariant(QMetaType(QMetaType::QString)), material, kilograms, kilograms, sellUnit,
                       itemQty, paymentMethod, total});
    }
};

QString line(QStringList values, int columns)
{
    while (values.size() < columns)
        values << QString();
    return QLatin1Char('"') + values.join(QStringLiteral("\",\"")) + QLatin1Char('"');
}

} // namespace

TEST_P(DMSageShippedScriptsTest, OrdersAndReceiptsOfPostedTickets)
{
    TDMSage sage;
    giveInputs(sage, 1001, 1002);
    sage.CreateARImportFile = true;
    sage.CreateImportFile();

    EXPECT_EQ(sage.FileName, outPath("shipment_ticket Sage 300 Invoice 1001 to 1002.csv"));
    const QByteArray orders = readAll(sage.FileName);
    const QList<QByteArray> lines = orders.split('\n');
    ASSERT_EQ(lines.size(), 6 + 13 + 1) << orders.constData();
    QStringList data;
    for (int i = 6; i < 19; ++i)
        data << QString::fromLatin1(lines[i].chopped(1));
    EXPECT_EQ(data, (QStringList{
                        line({"1", "1001", "ACME", "Acme Ltd", "20250307", "YARD", "Invoice 1001", "0", "PO-7"}, 11),
                        line({"2", "1001", "1", "SAND", "12.5"}, 11),
                        line({"2", "1001", "2", "LEVY", "12.5"}, 11),
                        line({"2", "1001", "3", "ENV", "1"}, 11),
                        line({"2", "1001", "4", "GRAVEL", "8"}, 11),
                        line({"2", "1001", "5", "Z1", "12.5"}, 11), // a haul line per ticket, as the invoice bills it
                        line({"2", "1001", "6", "Z1", "8"}, 11),
                        line({"5", "1001", "7"}, 11),
                        line({"1", "1002", "ACME", "Acme Ltd", "20250307", "YARD", "Invoice 1002", "0", "PO-7"}, 11),
                        line({"2", "1002", "8", "SAND", "3"}, 11),
                        line({"2", "1002", "9", "LEVY", "18"}, 11), // a levy by weight: on the 18 t of the three loads
                        line({"2", "1002", "10", "ENV", "1"}, 11),
                        line({"5", "1002", "11"}, 11),
                    }));

    EXPECT_EQ(sage.FileNameAR, outPath("shipment_ticket Sage 300 Invoice 1001 to 1002-AR.csv"));
    const QList<QByteArray> receipts = readAll(sage.FileNameAR).split('\n');
    ASSERT_EQ(receipts.size(), 5 + 2 + 1);
    EXPECT_EQ(QString::fromLatin1(receipts[5].chopped(1)), line({"1", "CA", "1", "1", "ACME", "20250307", "50.25", "CASH", "1", "1"}, 13));
    EXPECT_EQ(QString::fromLatin1(receipts[6].chopped(1)),
              line({"4", "CASH", "1", "1", "1", "ACME", "1002", "11", "50.25", "", "1", "11", "1"}, 13));
}

// A charge that the invoice bills as a fixed sum cannot go into an order of quantities: each kind
// refuses the range, names the charge, and writes nothing.
TEST_P(DMSageShippedScriptsTest, ChargesBilledAsAFixedSumAreRefused)
{
    struct Case {
        const char *change;
        const char *undo;
        const char *charge;
        int tickets;
    };
    const Case cases[] = {
        // 8 t x 2 = 16.00 is billed 100.00.
        {"UPDATE vndrel30_contract_item SET unit_price = 2, minimum_charge = 100 WHERE item = 'GRAVEL'",
         "UPDATE vndrel30_contract_item SET unit_price = NULL, minimum_charge = 0", ": the minimum charge of 100.00 for GRAVEL", 1},
        // The cash sale of 1002 is priced from the material.
        {"UPDATE vndrel30_material SET additional_fee = 5 WHERE material_code = 'SAND'", "UPDATE vndrel30_material SET additional_fee = 0",
         ": the fee of 5.00 for SAND", 1},
        // 12.5 t x 3 = 37.50 stands; 8 t x 3 = 24.00 is billed 30.00.
        {"UPDATE vndrel30_haul_rate SET minimum_charge = 30", "UPDATE vndrel30_haul_rate SET minimum_charge = 0",
         ": the minimum haul charge of 30.00 to Z1", 1},
        {"UPDATE vndrel30_haul_rate SET charge_fee = 7.5", "UPDATE vndrel30_haul_rate SET charge_fee = 0", ": the haul fee of 7.50 to Z1", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        db()->execSQL(QString::fromLatin1(c.change));
        TDMSage sage;
        giveInputs(sage, 1001, 1002);
        try {
            sage.CreateImportFile();
            ADD_FAILURE() << "written: " << readAll(sage.FileName).constData();
        } catch (const VdError &refused) {
            const QStringList lines = refused.message().split(QLatin1Char('\n'));
            EXPECT_EQ(lines.size(), c.tickets + 2) << refused.message().toStdString();
            for (const QString &charge : lines.mid(1, c.tickets))
                EXPECT_TRUE(charge.startsWith(QLatin1String("Invoice 100")) && charge.endsWith(QLatin1String(c.charge))) << charge.toStdString();
        }
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList());
        db()->execSQL(QString::fromLatin1(c.undo));
    }
}

// Sage 300 prices the item itself: a ticket on a credit (its price below zero) goes as a quantity
// below zero, so that the order credits what the invoice credits.
TEST_P(DMSageShippedScriptsTest, ACreditIsAQuantityBelowZero)
{
    db()->execSQL("UPDATE vndrel30_contract_item SET unit_price = -12.5 WHERE item = 'GRAVEL'");
    TDMSage sage;
    giveInputs(sage, 1001, 1001);
    sage.CreateImportFile();
    QStringList items;
    for (const QByteArray &row : readAll(sage.FileName).split('\n'))
        if (row.startsWith("\"2\""))
            items << QString::fromLatin1(row.chopped(1)).split(QLatin1Char(',')).mid(3, 2).join(QLatin1Char(' ')).remove(QLatin1Char('"'));
    EXPECT_EQ(items, (QStringList{"SAND 12.5", "LEVY 12.5", "ENV 1", "GRAVEL -8", "Z1 12.5", "Z1 8"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, DMSageShippedScriptsTest, testing::Values("SQLite", "PG", "MariaDB"));
