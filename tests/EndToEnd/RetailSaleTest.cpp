// A retail yard's sale on the built program: the ticket tile opens the retail sale screen; the
// customer's empty truck is weighed in, two materials are loaded one after the other and each
// line takes its weight from the scale, the customer and the order fill in the sale, and Print
// completes it: the camera's pictures are stored with the lines and the sale, the ticket goes to
// the printer queue and its PDF is written.
#include <QDir>
#include <QTest>
#include <iostream>

#include "RetailYard.h"

namespace {

class RetailSale : public RetailYard {
protected:
    // The yard's customer with its ship-to address, an order and two materials sold by the ton.
    void enterTheYardsMasterData()
    {
        siteExec(QStringLiteral("INSERT INTO vndrel30_customer (customer_id, name, shipto_name, shipto_addr1, shipto_city, shipto_province, "
                                "shipto_postal_code, shipto_contact_email) VALUES ('C200', 'Harbour Landscaping', 'Harbour Yard', '12 Quay Road', "
                                "'Port Ellis', 'NS', 'B0J 1A0', 'yard@harbour.example')"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id, description, purchase_order) "
                                "SELECT row_id, customer_id, 'O200', 'Spring planting', 'PO-77' FROM vndrel30_customer WHERE customer_id = 'C200'"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_material (material_code, description, ticket_unit, invoice_unit, unit_price) VALUES "
                                "('TOPSOIL', 'Screened topsoil', 'lb', 'IT', 32.50), ('MULCH', 'Cedar mulch', 'lb', 'IT', 41.00)"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, description) VALUES ('T200', 'Harbour pickup')"));
        addTheTicketPrinter(QStringLiteral("Counter"));
    }
};

TEST_P(RetailSale, ASaleOfTwoLinesIsWeighedCompletedPrintedAndPictured)
{
    ASSERT_NO_FATAL_FAILURE(startTheProgram());
    // The screen's first opening makes the site's order tables; the office then enters the
    // yard's customer, order, materials, truck and ticket printer, which the program reads as
    // it starts.
    ASSERT_NO_FATAL_FAILURE(openTheRetailScreen());
    computer->stop();
    enterTheYardsMasterData();
    ASSERT_NO_FATAL_FAILURE(restartTheProgram());
    ASSERT_NO_FATAL_FAILURE(openTheRetailScreen());
    ASSERT_TRUE(scaleShows(14000)) << "the scale connects two seconds after the screen shows; " << screen().shownWindows().toStdString();
    shot(QStringLiteral("01-screen"));

    // The empty truck is weighed in: the yard loads it, so the weight is its tare.
    press(QStringLiteral("dxToggleSwitchOperation"));
    const bool loading = screen().waitFor(Look::showing(QStringLiteral("Loading"), mainWindow()).ofClass(QStringLiteral("QLabel"))).has_value();
    shot(QStringLiteral("01-loading"));
    ASSERT_TRUE(loading) << fails();
    press(QStringLiteral("cxButton4")); // New
    ASSERT_TRUE(QTest::qWaitFor([&] { return siteCount(QStringLiteral("shipment_ticket WHERE parent_serial_number = -1")) == 1; }, 20000))
        << "no open sale after New; " << screen().shownWindows().toStdString();
    const int sale = siteValue(QStringLiteral("SELECT serial_number FROM shipment_ticket WHERE parent_serial_number = -1")).toInt();
    EXPECT_EQ(siteValue(QStringLiteral("SELECT tare FROM shipment_ticket WHERE serial_number = %1").arg(sale)).toInt(), 14000);
    shot(QStringLiteral("02-new"));

    // Who buys and for which order: the ship-to address comes from the customer.
    fill(QStringLiteral("cxDBLookupComboBoxTruckID"), QStringLiteral("T200"));
    fill(QStringLiteral("cxDBLookupComboBoxCustomerID"), QStringLiteral("C200"));
    fill(QStringLiteral("cxDBLookupComboBoxContractID"), QStringLiteral("O200"));
    ASSERT_TRUE(screen().waitFor(Look::showing(QStringLiteral("Harbour Landscaping"), mainWindow()).ofClass(QStringLiteral("QLabel")))) << fails();
    shot(QStringLiteral("03-customer"));

    // The first material, loaded and weighed: 20000 lb less the truck's 14000 is 3 tons.
    ASSERT_NO_FATAL_FAILURE(typeIntoLineCell(0, QStringLiteral("Material ID"), QStringLiteral("TOPSOIL")));
    ASSERT_NO_FATAL_FAILURE(weigh(20000));
    press(QStringLiteral("cxButtonUpdateItemGross2"));
    const QString lines = QStringLiteral("shipment_ticket_item WHERE parent_serial_number = %1").arg(sale);
    ASSERT_TRUE(QTest::qWaitFor([&] { return siteCount(lines + QStringLiteral(" AND material_code = 'TOPSOIL' AND gross = 20000")) == 1; }, 20000))
        << "the first line is not stored with its weight; " << screen().shownWindows().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return siteValue(QStringLiteral("SELECT gross FROM shipment_ticket WHERE serial_number = %1").arg(sale)).toInt() == 20000; }, 20000))
        << "the sale's only line gives the sale its gross";
    shot(QStringLiteral("04-first-line"));

    // The second line starts where the first ended: its tare is the first line's gross.
    pressOnNavigator(QStringLiteral("cxDBNavigatorTicketItem"), QStringLiteral("ButtonAppend"));
    const QString copyValues = QStringLiteral("^Copy Values$");
    ASSERT_TRUE(screen().waitForWindow(copyValues, 20000)) << fails();
    shot(QStringLiteral("05-copy-values"));
    ASSERT_TRUE(screen().click(Look::showing(QStringLiteral("Gross/Quantity -> Tare"), copyValues))) << fails();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QList<ShownThing> choice = screen().probe().find(Look::showing(QStringLiteral("Gross/Quantity -> Tare"), copyValues));
        return !choice.isEmpty() && choice.first().checked;
    }, 5000));
    shot(QStringLiteral("05-copy-values-chosen"));
    ASSERT_TRUE(screen().click(Look::named(QStringLiteral("cxButton1"), copyValues))) << fails(); // OK
    ASSERT_TRUE(screen().waitUntilGone(copyValues)) << fails();
    ASSERT_NO_FATAL_FAILURE(typeIntoLineCell(1, QStringLiteral("Material ID"), QStringLiteral("MULCH")));
    ASSERT_NO_FATAL_FAILURE(weigh(26000));
    shot(QStringLiteral("06-second-material"));
    press(QStringLiteral("cxButtonUpdateItemGross2"));
    // With two lines the operator is asked whether the sale's gross follows.
    const std::optional<QString> question = screen().answerBox(QStringLiteral("^Confirm"), QStringLiteral("Yes"), 20000);
    ASSERT_TRUE(question) << fails();
    EXPECT_TRUE(question->contains(QStringLiteral("update the Gross weight for the current Sale too"))) << question->toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return siteCount(lines + QStringLiteral(" AND material_code = 'MULCH' AND gross = 26000 AND tare = 20000")) == 1; }, 20000))
        << "the second line is not stored with its weights; " << screen().shownWindows().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return siteValue(QStringLiteral("SELECT gross FROM shipment_ticket WHERE serial_number = %1").arg(sale)).toInt() == 26000; }, 20000));
    // Each line is billed on its own load: 3 tons of topsoil at 32.50, 3 tons of mulch at 41.00.
    EXPECT_EQ(siteValue(QStringLiteral("SELECT item_net FROM %1 AND material_code = 'TOPSOIL'").arg(lines)).toDouble(), 3.0);
    EXPECT_EQ(siteValue(QStringLiteral("SELECT item_net FROM %1 AND material_code = 'MULCH'").arg(lines)).toDouble(), 3.0);
    EXPECT_TRUE(screen().waitFor(Look::showing(QStringLiteral("$220.50"), mainWindow()).ofClass(QStringLiteral("QLabel")), 20000))
        << "the sale's total is 97.50 + 123.00";
    screen().click(Look::showing(QStringLiteral("Ship to/Received from"), mainWindow()));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QList<ShownThing> street = screen().probe().find(Look::named(QStringLiteral("cxDBTextEditShipToAddr1"), mainWindow()));
        return !street.isEmpty() && street.first().text == QLatin1String("12 Quay Road");
    }, 10000)) << "the customer's ship-to address is the sale's";
    shot(QStringLiteral("06-two-lines"));

    // Print completes the sale: the camera's picture of the loaded truck goes with it, the
    // ticket goes to the queue and its PDF is written.
    const int jobsBefore = cups.completedJobs(queue);
    press(QStringLiteral("cxButtonPrint"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return siteValue(QStringLiteral("SELECT parent_serial_number FROM shipment_ticket WHERE serial_number = %1").arg(sale)).toInt() == -2; }, 30000))
        << "the sale is not completed; " << screen().shownWindows().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return cups.completedJobs(queue) > jobsBefore; }, 60000)) << "no job on the ticket queue";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pdfsUnder(pdfFolder).isEmpty(); }, 30000)) << "no PDF of the sale";
    EXPECT_EQ(siteCount(lines), 2);
    EXPECT_EQ(siteValue(QStringLiteral("SELECT customer_id FROM shipment_ticket WHERE serial_number = %1").arg(sale)).toString(), "C200");
    EXPECT_EQ(siteValue(QStringLiteral("SELECT contract_id FROM shipment_ticket WHERE serial_number = %1").arg(sale)).toString(), "O200");
    EXPECT_EQ(siteValue(QStringLiteral("SELECT shipto_addr1 FROM shipment_ticket WHERE serial_number = %1").arg(sale)).toString(), "12 Quay Road");
    EXPECT_EQ(siteCount(QStringLiteral("shipment_ticket_attachment WHERE serial_number = %1 AND mime_type = 'image/jpeg'").arg(sale)), 1)
        << "the camera's picture on the way out";
    EXPECT_GE(siteCount(QStringLiteral("shipment_ticket_item_attachment WHERE mime_type = 'image/jpeg'")), 1) << "the camera's picture on the way in";
    shot(QStringLiteral("07-printed"));
    if (const QStringList pdfs = pdfsUnder(pdfFolder); !pdfs.isEmpty()) {
        const QString text = pdfText(pdfs.last());
        EXPECT_TRUE(text.contains(QStringLiteral("Harbour"))) << text.toStdString();
        keepBesideTheScreenshots(pdfs.last(), QStringLiteral("ticket.pdf"));
    }

    // The complete list of today holds the sale with its two lines.
    press(QStringLiteral("cxButtonComplete"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto rows = gridRows(QStringLiteral("FFrameQGridTicketInbound"));
        return rows && rows->rows.size() == 1;
    }, 20000)) << "the complete list does not show the sale";
    shot(QStringLiteral("08-complete-list"));
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailSale, testing::Values(RetailEngine::SQLite, RetailEngine::PostgreSQL), RetailEngineName);

} // namespace
