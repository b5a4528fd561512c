// A retail yard's sale on the built program: the ticket tile opens the retail sale screen; the
// customer's empty truck is weighed in, two materials are loaded one after the other and each
// line takes its weight from the scale, the customer and the order fill in the sale, and Print
// completes it: the camera's pictures are stored with the lines and the sale, the ticket goes to
// the printer queue and its PDF is written. And a truck weighed in at the counter of a notebook.
#include <QDir>
#include <QTest>

#include "RetailYard.h"

namespace {

class RetailSale : public RetailYard {
protected:
    // The yard's customer with its ship-to address, an order and two materials sold by the ton.
    void enterTheYardsMasterData() override
    {
        siteExec(QStringLiteral("INSERT INTO vndrel30_customer (customer_id, name, shipto_name, shipto_addr1, shipto_city, shipto_province, "
                                "shipto_postal_code, shipto_contact_email) VALUES ('C200', 'Harbour Landscaping', 'Harbour Yard', '12 Quay Road', "
                                "'Port Ellis', 'NS', 'B0J 1A0', 'yard@harbour.example')"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id, description, purchase_order) "
                                "SELECT row_id, customer_id, 'O200', 'Spring planting', 'PO-77' FROM vndrel30_customer WHERE customer_id = 'C200'"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_material (material_code, description, ticket_unit, invoice_unit, unit_price) VALUES "
                                "('TOPSOIL', 'Screened topsoil', 'lb', 'IT', 32.50), ('MULCH', 'Cedar mulch', 'lb', 'IT', 41.00)"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, description) VALUES ('T200', 'Harbour pickup')"));
    }
};

TEST_P(RetailSale, ASaleOfTwoLinesIsWeighedCompletedPrintedAndPictured)
{
    ASSERT_NO_FATAL_FAILURE(openTheYard());
    shot(QStringLiteral("01-screen"));
    int sale = 0;
    ASSERT_NO_FATAL_FAILURE(weighInTheEmptyTruck(sale));
    shot(QStringLiteral("02-new"));
    ASSERT_NO_FATAL_FAILURE(fillTheSale(QStringLiteral("T200"), QStringLiteral("C200"), QStringLiteral("O200"), QStringLiteral("Harbour Landscaping")));
    shot(QStringLiteral("03-customer"));
    // 20000 lb less the truck's 14000 is 3 tons of topsoil; the next 6000 lb are mulch.
    ASSERT_NO_FATAL_FAILURE(loadTheFirstLine(sale, QStringLiteral("TOPSOIL"), 20000));
    ASSERT_NO_FATAL_FAILURE(loadAnotherLine(sale, 1, QStringLiteral("MULCH"), 26000));
    const QString lines = saleLines(sale);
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
    // ticket goes to the queue and its PDF is written. The yard's first print makes this
    // computer's printer row, on the default printer and with the retail receipt.
    const QString pdf = printTheSaleOnTheProgramsRow(sale);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(siteCount(lines), 2);
    EXPECT_EQ(siteValue(QStringLiteral("SELECT customer_id FROM shipment_ticket WHERE serial_number = %1").arg(sale)).toString(), "C200");
    EXPECT_EQ(siteValue(QStringLiteral("SELECT contract_id FROM shipment_ticket WHERE serial_number = %1").arg(sale)).toString(), "O200");
    EXPECT_EQ(siteValue(QStringLiteral("SELECT shipto_addr1 FROM shipment_ticket WHERE serial_number = %1").arg(sale)).toString(), "12 Quay Road");
    EXPECT_EQ(siteCount(QStringLiteral("shipment_ticket_attachment WHERE serial_number = %1 AND mime_type = 'image/jpeg'").arg(sale)), 1)
        << "the camera's picture on the way out";
    EXPECT_GE(siteCount(QStringLiteral("shipment_ticket_item_attachment WHERE mime_type = 'image/jpeg'")), 1) << "the camera's picture on the way in";
    shot(QStringLiteral("07-printed"));
    if (!pdf.isEmpty()) {
        // The retail receipt: each line at its quantity, rate and amount, and the sale's sums.
        const QString text = layoutText(pdf);
        for (const char *figure : {"Harbour Landscaping", "Screened topsoil", "@ 32.50 $97.50", "Cedar mulch", "@ 41.00 $123.00", "Total $220.50"})
            EXPECT_TRUE(text.contains(QLatin1String(figure))) << figure << " is not on the ticket:\n" << text.toStdString();
        keepBesideTheScreenshots(pdf, QStringLiteral("ticket.pdf"));
    }

    // The complete list of today holds the sale with its two lines.
    press(QStringLiteral("cxButtonComplete"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto rows = gridRows(QStringLiteral("FFrameQGridTicketInbound"));
        return rows && rows->rows.size() == 1;
    }, 20000)) << "the complete list does not show the sale";
    shot(QStringLiteral("08-complete-list"));
}

// The same yard's counter on a notebook of 1024 x 600: the scale's weight from the indicator and
// the sale's buttons stand in view as the screen opens, and New weighs the empty truck in and
// stores the sale, which Save then keeps with its truck. The screen's arrangement is the same
// on every engine: the road runs on the embedded one.
class RetailSaleOnANotebook : public RetailSale {};

TEST_P(RetailSaleOnANotebook, ATruckIsWeighedIn)
{
    ASSERT_NO_FATAL_FAILURE(openTheYard());
    computer->stop();
    computer.reset();
    computer = std::make_unique<OfficeComputer>(QStringLiteral("retail"), home.path(), QSize(1024, 600));
    ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
    ASSERT_NO_FATAL_FAILURE(restartTheProgram());
    ASSERT_TRUE(screen().click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), mainWindow()), 30000)) << fails();
    ASSERT_TRUE(screen().waitFor(Look::named(QStringLiteral("cxButton4"), mainWindow()), 60000)) << fails();
    // The Cameras window goes to the room right of the truck and the scale.
    ASSERT_NO_FATAL_FAILURE(putTheCameraWindowAside(QPoint(884, 330), false));
    ASSERT_TRUE(scaleShows(14000)) << "the indicator's weight is not on the counter; " << screen().shownWindows().toStdString();
    // The sale's fields (the customer's pages, the truck) scroll in a box of their own on this
    // page, the live weight and the Loading/Unloading switch below it whole at its top; the lists
    // below them stand in view.
    for (const char *name : {"dxGaugeControl1", "dxToggleSwitchOperation", "cxButton4", "cxButton5", "cxButtonPrint", "cxButtonIncomplete",
                             "cxButtonComplete"}) {
        const std::optional<ShownThing> part = screen().waitFor(Look::named(QLatin1String(name), mainWindow()));
        ASSERT_TRUE(part) << name << ": " << fails();
        EXPECT_TRUE(part->whole && QRect(0, 0, 1024, 600).contains(part->rect)) << name << " is not wholly in view";
    }
    shot(QStringLiteral("01-screen"));
    int sale = 0;
    ASSERT_NO_FATAL_FAILURE(weighInTheEmptyTruck(sale));
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("cxDBLookupComboBoxTruckID"), QStringLiteral("T200")));
    press(QStringLiteral("cxButton5")); // Save
    EXPECT_TRUE(QTest::qWaitFor([&] { return saleValue(sale, QStringLiteral("truck_id")).toString() == QLatin1String("T200"); }, 20000))
        << "the sale is not stored with its truck; " << screen().shownWindows().toStdString();
    EXPECT_EQ(saleValue(sale, QStringLiteral("tare")).toInt(), 14000) << "the empty truck's weight from the scale";
    shot(QStringLiteral("02-weighed-in"));
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailSale, testing::Values(RetailEngine::SQLite, RetailEngine::PostgreSQL), RetailEngineName);
INSTANTIATE_TEST_SUITE_P(Engines, RetailSaleOnANotebook, testing::Values(RetailEngine::SQLite), RetailEngineName);

} // namespace
