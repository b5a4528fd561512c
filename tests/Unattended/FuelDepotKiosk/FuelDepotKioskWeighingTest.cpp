#include <QGuiApplication>
#include <QScreen>
#include <functional>

#include "FuelDepotKioskFixture.h"
#include "Printers/PrintServerStates.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Unattended/Common/Weigher.h"

namespace {

class FuelDepotKioskWeighing : public FuelDepotKioskFixture {
protected:
    // T1's card, of a truck without a stored tare and with no weigh-in open, and the driver's
    // taps on its owner ACME, T1 and TR1 up to the Print page of its weigh-in.
    void cardWeighInToThePrintPage()
    {
        holdCard("T1");
        ASSERT_TRUE(WaitFor([&] { return page() == Page::PageOwner; }, 10000)) << frameLogText();
        ASSERT_EQ(frame->CurrentOperation(), 1) << "a truck without a stored tare weighs in";
        for (const auto &[onPage, card] : {std::pair{int(Page::PageOwner), "ACME"}, std::pair{int(Page::PageTruck), "T1"}, std::pair{int(Page::PageTrailer1), "TR1"}}) {
            ASSERT_EQ(page(), onPage);
            ASSERT_NO_FATAL_FAILURE(tapCard(onPage, QString::fromLatin1(card)));
            ASSERT_NO_FATAL_FAILURE(press(Button::Next));
        }
        ASSERT_EQ(page(), Page::PagePrint);
    }
};

TEST_P(FuelDepotKioskWeighing, AWeighInStoresOneRowOfThePickBoxesAndTheChosenLoad)
{
    printerRow();
    open();
    const int before = ticketRows();
    ASSERT_NO_FATAL_FAILURE(weighInToPrintPage());
    EXPECT_EQ(frame->cxLookupComboBoxOwner->currentText(), "ACME");
    EXPECT_EQ(frame->cxLookupComboBoxTruckID->currentText(), "T1");
    EXPECT_EQ(frame->cxLookupComboBoxTrailer1->currentText(), "TR1");
    weigh(14000);
    press(Button::Finish);

    ASSERT_EQ(ticketRows(), before + 1);
    const int serial = count("SELECT MAX(serial_number) FROM shipment_ticket");
    const QVariantMap row = storedRow("shipment_ticket", serial);
    EXPECT_EQ(row.value("ticket_date").toDateTime(), row.value("time_in").toDateTime());
    const QVariantMap texts{{"carrier_id", "ACME"}, {"truck_id", "T1"}, {"trailer_1", "TR1"}, {"customer_id", "C1"}, {"contract_id", "O-17"},
                            {"item", "DIESEL"},    {"company_id", "1"}, {"weighed_by", WeigherOn(db())}, {"station", "L1"}};
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        EXPECT_EQ(row.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    EXPECT_TRUE(row.value("note").isNull()) << row.value("note").toString().toStdString();
    const QVariantMap numbers{{"gross", 0},        {"tare", 14000},      {"trailer_1_tare", 0},         {"trailer_2_tare", 0},
                              {"manual_gross", 0}, {"manual_tare", 0}, {"parent_serial_number", -1}};
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
        EXPECT_EQ(row.value(it.key()).toInt(), it.value().toInt()) << it.key().toStdString();
    EXPECT_GT(stationDate("L1"), lastYear);
    EXPECT_EQ(stationDate("L2"), lastYear);

    EXPECT_EQ(printMessage(), "Your Truck has been Weighed In.\r\n\r\nPlease move off the scale.");
    EXPECT_TRUE(frame->TimerClearTicketPrinted->isActive());
    EXPECT_TRUE(frame->ActionReprint->isEnabled());
    EXPECT_EQ(frame->DataModule()->TicketAddedAction, frame->ActionTicketAdded);
    EXPECT_EQ(frame->LastSerialNumber(), serial);
    EXPECT_TRUE(jobsSettleAt(1));
    // The wizard waits for the message time; no second weighing comes of it.
    EXPECT_FALSE(button(Button::Finish)->isEnabled());
}

// A reading in motion is waited out with the driver told; the settled reading is the weigh-in.
TEST_P(FuelDepotKioskWeighing, AMovingReadingIsWaitedOutAndTheSettledOneIsStored)
{
    printerRow();
    open();
    const int before = ticketRows();
    ASSERT_NO_FATAL_FAILURE(weighInToPrintPage());
    weigh(14020, true);
    press(Button::Finish);
    EXPECT_EQ(ticketRows(), before) << "nothing is stored from a reading in motion";
    EXPECT_EQ(printMessage(), "Waiting for the scale to settle");
    ASSERT_TRUE(indicator.playWeight(14040));
    ASSERT_TRUE(WaitFor([&] { return ticketRows() == before + 1; }, 10000));
    const int serial = count("SELECT MAX(serial_number) FROM shipment_ticket");
    EXPECT_EQ(storedRow("shipment_ticket", serial).value("tare").toInt(), 14040) << "the settled reading";
    EXPECT_EQ(printMessage(), "Your Truck has been Weighed In.\r\n\r\nPlease move off the scale.");
}

// A frame damaged on the line is no weight: nothing is stored, and the driver reads that the
// scale sends none (not that the ticket failed); the whole frame after it is stored.
TEST_P(FuelDepotKioskWeighing, ADamagedFrameIsNoWeightToStore)
{
    printerRow();
    open();
    const int before = ticketRows();
    ASSERT_NO_FATAL_FAILURE(weighInToPrintPage());
    weigh(14000);
    // A letter where a digit should be: read as the digits after it, this was a weight of 0.
    ASSERT_TRUE(indicator.playText(QStringLiteral("\\x02   14O00lbG\\r")));
    ASSERT_TRUE(WaitFor([&] { return frame->ScaleModule()->LastFrameDamaged; }, 10000));
    press(Button::Finish);
    EXPECT_EQ(ticketRows(), before) << "nothing is stored";
    EXPECT_EQ(printMessage(), "The scale is not sending a weight.\r\n\r\nPlease see the scale office.");
    EXPECT_TRUE(button(Button::Finish)->isEnabled());

    ASSERT_TRUE(indicator.playWeight(14000));
    ASSERT_TRUE(WaitFor([&] { return frame->ScaleModule()->HasWeight(); }, 10000));
    press(Button::Finish);
    ASSERT_EQ(ticketRows(), before + 1);
    const int serial = count("SELECT MAX(serial_number) FROM shipment_ticket");
    EXPECT_EQ(storedRow("shipment_ticket", serial).value("tare").toInt(), 14000);
}

// A card's truck that keeps no stored tare weighs twice: with no weigh-in open, its card weighs
// it in at the scale's 20,000 lb, its stored tares (T1 15,000 + TR1 6,000 = 21,000) unused: no
// one-pass ticket, and no refusal of a gross below them.
TEST_P(FuelDepotKioskWeighing, ACardTruckWithoutAStoredTareWeighsInAtTheScalesWeight)
{
    db()->execSQL("UPDATE shipment_ticket SET parent_serial_number = -2");
    db()->execSQL("UPDATE vndrel30_truck SET use_stored_tare = 0, customer_id = 'C1', contract_id = 'O-17', contract_item = 'DIESEL'");
    printerRow();
    useCardReader();
    open();
    pointTheReader();
    frame->TimerWaitForVehicle->setInterval(100);
    weigh(0);
    ASSERT_EQ(page(), Page::PageOperation);
    ASSERT_NO_FATAL_FAILURE(cardWeighInToThePrintPage());
    const int before = ticketRows();
    weigh(20000);
    press(Button::Finish);
    ASSERT_EQ(ticketRows(), before + 1) << frameLogText();
    EXPECT_EQ(printMessage(), "Your Truck has been Weighed In.\r\n\r\nPlease move off the scale.");
    const QVariantMap row = storedRow("shipment_ticket", count("SELECT MAX(serial_number) FROM shipment_ticket"));
    EXPECT_EQ(row.value("truck_id").toString(), "T1");
    EXPECT_EQ(row.value("gross").toInt(), 0);
    EXPECT_EQ(row.value("tare").toInt(), 20000);
    EXPECT_EQ(row.value("trailer_1_tare").toInt(), 0);
    EXPECT_EQ(row.value("parent_serial_number").toInt(), -1);
}

// A card's truck without a stored tare skips the category and product pages on its way to its
// weigh-in, so the category list stands where the zero return ("Bulk", its first row) or the
// driver ("Joe's Fuels") left it. The truck's customer, order and product are shown and stored
// all the same: Cole's DIESEL
// is a "Joe's Fuels" product of a customer listed under both categories; Dune buys only "Bulk".
TEST_P(FuelDepotKioskWeighing, ACardWeighInStoresTheTrucksProductWhateverCategoryTheListStandsOn)
{
    db()->execSQL("UPDATE shipment_ticket SET parent_serial_number = -2");
    db()->execSQL("UPDATE vndrel30_contract_item SET material_code = 'M-' || item");
    printerRow();
    useCardReader();
    open();
    pointTheReader();
    frame->TimerWaitForVehicle->setInterval(100);
    frame->TimerClearTicketPrinted->setInterval(600000);
    const struct {
        const char *categoryTapped; // none: the list's first row
        const char *customer;
        const char *order;
        const char *product;
    } cases[] = {{nullptr, "C1", "O-17", "DIESEL"}, {"Joe's Fuels", "C2", "O-18", "GAS"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.product);
        // No weigh-in open: the card weighs the truck in.
        db()->execSQL("UPDATE shipment_ticket SET parent_serial_number = -2");
        db()->execSQL("UPDATE vndrel30_truck SET use_stored_tare = 0, customer_id = :c, contract_id = :o, contract_item = :i",
                      {QString::fromLatin1(c.customer), QString::fromLatin1(c.order), QString::fromLatin1(c.product)});
        frame->DataModule()->QueryTruck->close();
        frame->DataModule()->QueryTruck->open();
        frame->SetWaitForZero(true);
        weigh(0);
        ASSERT_EQ(page(), Page::PageOperation);
        if (c.categoryTapped) {
            QTest::mouseClick(frame->cxButtonWeighIn, Qt::LeftButton);
            ASSERT_NO_FATAL_FAILURE(tapCard(Page::PageCategory, QString::fromUtf8(c.categoryTapped)));
        }
        ASSERT_NO_FATAL_FAILURE(cardWeighInToThePrintPage());
        EXPECT_EQ(frame->cxDBLabelCustomerID->text(), QString::fromLatin1(c.customer));
        EXPECT_EQ(frame->cxDBLabelOrderID->text(), QString::fromLatin1(c.order));
        EXPECT_EQ(frame->cxDBLabelItem->text(), QString::fromLatin1(c.product)) << "the Print page's Product";
        EXPECT_EQ(frame->cxDBLabelStation->text(), "") << "the truck names no load number (it showed the product's first)";
        // With VENDREL_SCREENSHOT_DIR set, the whole screen as the driver sees the Print page.
        if (const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !shots.isEmpty() && QDir().mkpath(shots)) {
            QTest::qWait(1500); // the page's slide in, for the picture only
            QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(shots).filePath(QStringLiteral("card-weigh-in-%1.png").arg(QString::fromLatin1(c.product))));
        }
        const int before = ticketRows();
        weigh(30000);
        press(Button::Finish);
        ASSERT_EQ(ticketRows(), before + 1) << frameLogText();
        const QVariantMap row = storedRow("shipment_ticket", count("SELECT MAX(serial_number) FROM shipment_ticket"));
        EXPECT_EQ(row.value("customer_id").toString(), QString::fromLatin1(c.customer));
        EXPECT_EQ(row.value("contract_id").toString(), QString::fromLatin1(c.order));
        EXPECT_EQ(row.value("item").toString(), QString::fromLatin1(c.product));
        EXPECT_EQ(row.value("material_code").toString(), QStringLiteral("M-") + QString::fromLatin1(c.product));
        EXPECT_EQ(row.value("ticket_unit").toString(), QStringLiteral("tn"));
        EXPECT_EQ(row.value("tare").toInt(), 30000) << "the weigh-in's weight, not T1's and TR1's stored tares";
        EXPECT_EQ(row.value("parent_serial_number").toInt(), -1);
    }
}

TEST_P(FuelDepotKioskWeighing, WeighOutCompletesTheChosenWeighInAndPrintsIt)
{
    printerRow({{"ticket_operation", 2}});
    open();
    weigh(0);
    ASSERT_EQ(page(), Page::PageOperation);
    Data::Query *inbound = frame->DataModule()->QueryTicketInbound;
    ASSERT_EQ(inbound->recordCount(), 2);
    inbound->last();
    const int chosen = inbound->fieldByName("serial_number")->asInteger();
    QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
    ASSERT_EQ(page(), Page::PagePrint);
    weigh(36000);
    press(Button::Finish);
    const QVariantMap row = storedRow("shipment_ticket", chosen);
    EXPECT_EQ(row.value("parent_serial_number").toInt(), -2);
    EXPECT_EQ(row.value("gross").toInt(), 36000);
    EXPECT_EQ(row.value("tare").toInt(), 14000);
    EXPECT_EQ(printMessage(), "Your Ticket has been printed.\r\n\r\nPlease move off the scale.");
    EXPECT_TRUE(jobsSettleAt(1));
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket WHERE parent_serial_number = -1"), 1);
}

// The driver's Weigh Out while the print server is not there to print on: told at once where none
// is set up or it refuses the connection, after the question's wait where it says nothing; the
// ticket is stored each time and the words say why nothing printed.
TEST_P(FuelDepotKioskWeighing, TheDriverReadsWhyThePrintServerPrintedNothingAndWaitsOnlyOnASilentOne)
{
    printerRow({{"ticket_operation", 2}});
    // A weigh-in of T1 open for each state.
    for (int more = 0; more < 2; ++more)
        weighIn("shipment_ticket", "T1", -1);
    for (const PrintServerState state : PrintServerStates) {
        SCOPED_TRACE(PrintServerStateName(state));
        ASSERT_NO_FATAL_FAILURE(StartSchedulerAfresh(scheduler, Queue));
        const PrintServerAs server(*scheduler, state);
        open();
        weigh(0);
        ASSERT_EQ(page(), Page::PageOperation);
        Data::Query *inbound = frame->DataModule()->QueryTicketInbound;
        inbound->last();
        const int chosen = inbound->fieldByName("serial_number")->asInteger();
        QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
        ASSERT_EQ(page(), Page::PagePrint);
        weigh(36000);
        QElapsedTimer tap;
        tap.start();
        press(Button::Finish);
        ExpectToldInTime(state, tap.elapsed());
        EXPECT_EQ(storedRow("shipment_ticket", chosen).value("parent_serial_number").toInt(), -2) << "the ticket is stored";
        EXPECT_EQ(printMessage(), QStringLiteral("Your Ticket was not printed: %1, the ticket is stored.\r\n\r\nPlease move off the scale.")
                                      .arg(server.reason()));
        frame.reset();
    }
}

TEST_P(FuelDepotKioskWeighing, AWeighInCompletedByAnotherKioskIsRefusedAndLeftAsItWasStored)
{
    printerRow();
    open();
    weigh(0);
    Data::Query *inbound = frame->DataModule()->QueryTicketInbound;
    const int chosen = inbound->fieldByName("serial_number")->asInteger();
    QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
    // The kiosk at the other end of the scale completes it first.
    db()->execSQL("UPDATE shipment_ticket SET parent_serial_number = -2, gross = 41000, tare = 14000 WHERE serial_number = :s", {chosen});
    weigh(36000);
    press(Button::Finish);
    const QVariantMap row = storedRow("shipment_ticket", chosen);
    EXPECT_EQ(row.value("gross").toInt(), 41000);
    EXPECT_EQ(printMessage(), "This Ticket has already been completed.\r\n\r\nPlease see the scale office.");
    EXPECT_TRUE(button(Button::Finish)->isEnabled());
    EXPECT_TRUE(jobsSettleAt(0));
    EXPECT_THAT(frameLogText("SaveCompletedInboundTicket()"), testing::HasSubstr("already been completed"));
}

TEST_P(FuelDepotKioskWeighing, ARefusedWeighInPrintsNothingAndGivesTheDriverTheButtonsBack)
{
    printerRow({{"pdf_write", 1}});
    open();
    refuseInserts();
    const int before = ticketRows();
    ASSERT_NO_FATAL_FAILURE(weighInToPrintPage());
    weigh(14000);
    press(Button::Finish);
    EXPECT_EQ(ticketRows(), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket_attachment"), 0);
    EXPECT_TRUE(jobsSettleAt(0));
    EXPECT_TRUE(pdfs().isEmpty());
    EXPECT_EQ(printMessage(), "Your Ticket could not be saved.\r\n\r\nPlease see the scale office.");
    EXPECT_EQ(frame->LastSerialNumber(), 0);
    EXPECT_EQ(frame->DataModule()->TicketAddedAction, nullptr);
    for (Button kind : {Button::Cancel, Button::Back, Button::Finish})
        EXPECT_TRUE(button(kind)->isEnabled()) << int(kind);
    const QStringList failures = frameLog("SaveInboundTicket()");
    ASSERT_EQ(failures.size(), 1) << frameLogText();
    EXPECT_THAT(failures.at(0).toStdString(), testing::StartsWith("SaveInboundTicket()|The ticket was not stored.|"));
    EXPECT_THAT(failures.at(0).toStdString(), testing::HasSubstr("depot closed"));
}

TEST_P(FuelDepotKioskWeighing, PrintAgainAfterAPrinterFailureKeepsOneRowAndPrintsIt)
{
    // A caption no file may be named after fails the PDF once the row is stored.
    db()->execSQL("UPDATE vndrel30_ticket_number SET label = 'Tkt/No' WHERE table_name = 'shipment_ticket'");
    DMLookupTables->LoadTicketTables();
    printerRow({{"pdf_write", 1}});
    open();
    const int before = ticketRows();
    ASSERT_NO_FATAL_FAILURE(weighInToPrintPage());
    weigh(14000);
    press(Button::Finish);
    const int stored = frame->LastSerialNumber();
    ASSERT_GT(stored, 0);
    EXPECT_EQ(printMessage(), "Your Ticket was saved but could not be printed.\r\n\r\nPlease see the scale office.");
    EXPECT_TRUE(frame->ActionReprint->isEnabled());

    db()->execSQL("UPDATE vndrel30_ticket_number SET label = 'Ticket #' WHERE table_name = 'shipment_ticket'");
    DMLookupTables->LoadTicketTables();
    press(Button::Finish);
    EXPECT_EQ(frame->LastSerialNumber(), stored);
    EXPECT_EQ(ticketRows(), before + 1) << "the weigh-in is not written a second time";
    EXPECT_TRUE(jobsSettleAt(1));
    EXPECT_EQ(pdfs().size(), 1);
    EXPECT_EQ(printMessage(), "Your Truck has been Weighed In.\r\n\r\nPlease move off the scale.");
}

TEST_P(FuelDepotKioskWeighing, ReprintPrintsTheStoredTicketWhileTheRegisterShowsAnotherTable)
{
    printerRow();
    open();
    ASSERT_NO_FATAL_FAILURE(weighInToPrintPage());
    weigh(14000);
    press(Button::Finish);
    ASSERT_TRUE(jobsSettleAt(1));
    ASSERT_EQ(frame->LastTicketTable(), "shipment_ticket");
    ASSERT_TRUE(frame->DataModule()->FDQueryTicketNumber->locate("table_name", "aggregate_ticket"));
    QPushButton *reprint = frame->dxWizardControl1->customButton(1);
    ASSERT_TRUE(reprint->isEnabled());
    QTest::mouseClick(reprint, Qt::LeftButton);
    EXPECT_TRUE(jobsSettleAt(2)) << frameLogText();
    EXPECT_TRUE(reprint->isEnabled());
}

// A product whose ticket table is not the one the Operation page shows: the weigh-in goes to
// the product's table, and the same card, back on the scale, weighs that weigh-in out.
TEST_P(FuelDepotKioskWeighing, ACardWeighsOutTheWeighInStoredInItsProductsTicketTable)
{
    printerRow({{"table_name", "aggregate_ticket"}});
    db()->execSQL("UPDATE shipment_ticket SET parent_serial_number = -2");
    db()->execSQL("UPDATE vndrel30_contract_item SET ticket_table = 'aggregate_ticket' WHERE item = 'ASPHALT'");
    db()->execSQL("UPDATE vndrel30_truck SET use_stored_tare = 1, customer_id = 'C1', contract_id = 'O-19', contract_item = 'ASPHALT', "
                  "trailer_1 = 'TR1' WHERE truck_id = 'T1'");
    useCardReader();
    open();
    pointTheReader();
    frame->TimerWaitForVehicle->setInterval(60000);
    const auto cardRead = [&](int times) {
        return WaitFor([&] { return frameLog("WMProcessCard()").count("WMProcessCard()|Card Found|T1|") == times; }, 10000);
    };
    const char *openOfT1 = "SELECT COUNT(*) FROM aggregate_ticket WHERE truck_id = 'T1' AND parent_serial_number = -1";
    weigh(0);
    weigh(14000);
    frame->TimerWaitForVehicleTimer();
    holdCard("T1");
    ASSERT_TRUE(cardRead(1)) << frameLogText();
    ASSERT_TRUE(WaitFor([&] { return count(openOfT1) == 1; }, 10000)) << frameLogText();
    const int weighedIn = count("SELECT serial_number FROM aggregate_ticket WHERE truck_id = 'T1'");
    EXPECT_EQ(storedRow("aggregate_ticket", weighedIn).value("item").toString(), "ASPHALT");

    frame->SetWaitForZero(true);
    weigh(0);
    weigh(36000);
    frame->TimerWaitForVehicleTimer();
    holdCard("T1");
    ASSERT_TRUE(cardRead(2)) << frameLogText();
    ASSERT_TRUE(WaitFor([&] { return count(openOfT1) == 0; }, 10000)) << "the driver could not weigh out\n" << frameLogText();
    EXPECT_EQ(count("SELECT COUNT(*) FROM aggregate_ticket WHERE truck_id = 'T1'"), 1) << "no second weigh-in";
    const QVariantMap row = storedRow("aggregate_ticket", weighedIn);
    EXPECT_EQ(row.value("parent_serial_number").toInt(), -2);
    EXPECT_EQ(row.value("gross").toInt(), 36000);
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'T1'"), 3) << "nothing went to the default table";
    EXPECT_EQ(printMessage(), "Your Ticket has been printed.\r\n\r\nPlease move off the scale.");
}

TEST_P(FuelDepotKioskWeighing, TheMailHasTheDepotsLinesAndOnlyThePdfsWritten)
{
    db()->execSQL("UPDATE vndrel30_customer SET contact_email = 'a@x.test; b@y.test' WHERE customer_id = 'C1'");
    db()->execSQL("UPDATE vndrel30_truck SET contact_email = 'fleet@acme.test' WHERE truck_id = 'T1'");
    // Two rows write PDFs; the second folder cannot be made (a file stands in its way).
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    printerRow({{"enabled", 0}, {"pdf_write", 1}, {"pdf_email", 1}});
    printerRow({{"enabled", 0}, {"pdf_write", 1}, {"pdf_email", 1}, {"pdf_folder", dir.filePath("blocked/pdf")}});
    mailToSink();
    ASSERT_EQ(DMLookupTables->FDMemTableTicketPrinter->recordCount(), 2);
    open();
    ASSERT_NO_FATAL_FAILURE(weighInToPrintPage());
    weigh(14000);
    press(Button::Finish);
    const int serial = frame->LastSerialNumber();
    ASSERT_GT(serial, 0);
    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 1; }, 10000));
    for (const char *to : {"RCPT TO:<a@x.test>", "RCPT TO:<b@y.test>", "RCPT TO:<fleet@acme.test>"})
        EXPECT_TRUE(sink.sawCommand(QString::fromLatin1(to))) << to;
    EXPECT_EQ(sink.messages().at(0).count("Content-Disposition: attachment"), 1);
    // The first row's mail may leave before the second row has tried its folder.
    const std::string missingFolder = "The PDF folder could not be made.";
    EXPECT_TRUE(WaitFor([&] { return frameLogText("PrintTicket()").find(missingFolder) != std::string::npos; }, 10000))
        << frameLogText("PrintTicket()");

    // The completed ticket's summary, line by line.
    frame->TimerClearTicketPrinted->setInterval(50);
    frame->TimerClearTicketPrinted->start();
    ASSERT_TRUE(WaitFor([&] { return page() == Page::PageZero; }, 20000));
    weigh(0);
    ASSERT_EQ(page(), Page::PageOperation);
    ASSERT_TRUE(frame->DataModule()->QueryTicketInbound->locate("serial_number", serial));
    QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
    weigh(36000);
    press(Button::Finish);
    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 2; }, 10000));
    const QStringList body = SmtpSink::plainBody(sink.messages().at(1)).remove('\r').split('\n');
    ASSERT_GE(body.size(), 13) << body.join('\n').toStdString();
    EXPECT_TRUE(body.at(0).startsWith("Ticket #")) << body.at(0).toStdString();
    EXPECT_TRUE(body.at(1).startsWith("Date: ")) << body.at(1).toStdString();
    // The weights in the product's unit "tn" of factor 0.5 that the lines name: 36,000 x 0.5 =
    // 18,000, 14,000 x 0.5 = 7,000, net 11,000 (the stored weights stood there as "36000 tn").
    EXPECT_EQ(body.mid(2, 11), QStringList({"Load # L1", "", "Customer: C1", "Product: DIESEL", "Carrier: ACME", "Truck: T1", "Trailer: TR1", "",
                                            "Gross: 18000 tn", "Tare: 7000 tn", "Net: 11000 tn"}))
        << body.join('\n').toStdString();

    // A serial number that names no ticket: number 0 and the subject alone.
    frame->PrintTicket("shipment_ticket", 999999, 2);
    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 3; }, 10000));
    EXPECT_EQ(SmtpSink::plainBody(sink.messages().at(2)).trimmed().count('\n'), 0);
    EXPECT_TRUE(sink.messages().at(2).contains("Subject: Ticket # 0") || sink.messages().at(2).contains("Subject: Ticket #0"));
}

TEST_P(FuelDepotKioskWeighing, ThePrintLoopTakesTheRowsOfTheTableAndOperationAndTheirPageSettings)
{
    open();
    frame->DataModule()->TruckText = "T1";
    QString table;
    const int serial = frame->DataModule()->AddInboundTicket(table, 14000, false);
    ASSERT_GT(serial, 0) << frame->DataModule()->LastWriteError().toStdString();
    ASSERT_EQ(table, "shipment_ticket");
    struct Case {
        const char *name;
        QList<QVariantMap> rows;
        int operation;
        int jobs;
        int pdfs;
    };
    const QList<Case> cases = {
        {"both operations serve a weigh-in", {{{"ticket_operation", 3}}}, 1, 1, 0},
        {"a weigh-in row is not used by an outbound print", {{{"ticket_operation", 1}}}, 2, 0, 0},
        {"another letter case is another table", {{{"table_name", "Shipment_Ticket"}}}, 2, 0, 0},
        {"a PDF without paper", {{{"enabled", 0}, {"pdf_write", 1}}}, 2, 0, 1},
        {"no pages print nothing", {{{"num_of_pages", 0}}}, 2, 0, 0},
        {"three pages are three jobs", {{{"num_of_pages", 3}}}, 2, 3, 0},
    };
    int sent = 0;
    for (const Case &c : cases) {
        db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
        QDir(pdfFolder()).removeRecursively();
        for (const QVariantMap &row : c.rows)
            printerRow(row);
        EXPECT_EQ(frame->PrintTicket("shipment_ticket", serial, c.operation), c.jobs > 0 || c.pdfs > 0) << c.name;
        sent += c.jobs;
        EXPECT_TRUE(jobsSettleAt(sent)) << c.name << ": " << jobs() << " jobs";
        EXPECT_EQ(pdfs().size(), c.pdfs) << c.name;
    }

    // Page settings only where the row allows them; a bin a row leaves unset keeps the last one.
    TDMReportCustomTicket &report = *frame->DataModule()->TicketReport;
    db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
    report.SetCopies(1);
    report.SetFirstPageBin("Default");
    printerRow({{"enable_page_modifications", 1}, {"bin1_enabled", 1}, {"bin1", "Upper"}, {"copies", 2}, {"enabled", 0}});
    printerRow({{"enable_page_modifications", 1}, {"bin1_enabled", 0}, {"bin1", "Lower"}, {"copies", 2}, {"enabled", 0}});
    printerRow({{"enable_page_modifications", 0}, {"bin1_enabled", 1}, {"bin1", "Manual"}, {"copies", 5}, {"enabled", 0}});
    frame->PrintTicket("shipment_ticket", serial, 2);
    EXPECT_EQ(report.FirstPageBin, "Upper");
    EXPECT_EQ(report.Copies, 2);
}

// Each kind of visit stores the weigher once, in weighed_by, and writes nothing into the note:
// a weigh-in by touch or by card carries none; a completion keeps what the office typed on the
// weigh-in, and a weigh-in that names no weigher takes this one.
TEST_P(FuelDepotKioskWeighing, EachVisitSignsItsWeigherOnceAndTheNoteKeepsWhatTheOfficeTyped)
{
    printerRow();
    const QString here = WeigherOn(db());
    ASSERT_FALSE(here.isEmpty());
    const int openWeighIn = count("SELECT MAX(serial_number) FROM shipment_ticket WHERE parent_serial_number = -1");
    ASSERT_GT(openWeighIn, 0);
    // The driver weighs out the open weigh-in by touch.
    const auto weighOut = [&](int weight) {
        weigh(0);
        ASSERT_EQ(page(), Page::PageOperation);
        ASSERT_TRUE(frame->DataModule()->QueryTicketInbound->locate("serial_number", openWeighIn));
        QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
        ASSERT_EQ(page(), Page::PagePrint);
        weigh(weight);
    };
    struct Visit {
        const char *name;
        // What the office typed on the open weigh-in before the visit (null: nothing).
        const char *typedWeigher, *typedNote;
        std::function<void()> drive;
        // The row the visit stores: a new one or the open weigh-in, its state, its weigher (null:
        // this computer's) and its note (null: none).
        bool newRow;
        int parent;
        const char *weigher, *note;
        // T1's card, the truck without a stored tare and with no weigh-in open.
        bool byCard = false;
    };
    const Visit visits[] = {
        {"weigh-in by touch", nullptr, nullptr,
         [&] {
             ASSERT_NO_FATAL_FAILURE(weighInToPrintPage());
             weigh(14000);
         },
         true, -1, nullptr, nullptr},
        {"weigh-out of a weigh-in that names no weigher", nullptr, nullptr, [&] { weighOut(36000); }, false, -2, nullptr, nullptr},
        {"weigh-out, weigher and note typed meanwhile", "Ann", "tarp torn", [&] { weighOut(37000); }, false, -2, "Ann", "tarp torn"},
        {"weigh-in by card", nullptr, nullptr,
         [&] {
             weigh(0);
             ASSERT_EQ(page(), Page::PageOperation);
             ASSERT_NO_FATAL_FAILURE(cardWeighInToThePrintPage());
             weigh(30000);
         },
         true, -1, nullptr, nullptr, true},
    };
    useCardReader();
    for (const Visit &visit : visits) {
        SCOPED_TRACE(visit.name);
        db()->execSQL("UPDATE shipment_ticket SET weighed_by = :w, note = :n WHERE serial_number = :s",
                      {visit.typedWeigher ? QVariant(QString::fromLatin1(visit.typedWeigher)) : QVariant(),
                       visit.typedNote ? QVariant(QString::fromLatin1(visit.typedNote)) : QVariant(), openWeighIn});
        db()->execSQL("UPDATE shipment_ticket SET parent_serial_number = -1 WHERE serial_number = :s", {openWeighIn});
        if (visit.byCard) {
            // T1's card weighs it in: the truck has no stored tare and no weigh-in open.
            db()->execSQL("UPDATE shipment_ticket SET parent_serial_number = -2");
            db()->execSQL("UPDATE vndrel30_truck SET use_stored_tare = 0");
        }
        frame.reset();
        open();
        pointTheReader();
        frame->TimerWaitForVehicle->setInterval(100);
        const int before = count("SELECT MAX(serial_number) FROM shipment_ticket");
        ASSERT_NO_FATAL_FAILURE(visit.drive());
        press(Button::Finish);
        ASSERT_TRUE(WaitFor([&] { return !printMessage().isEmpty(); }, 10000)) << frameLogText();
        const int serial = count("SELECT MAX(serial_number) FROM shipment_ticket");
        const QVariantMap row = storedRow("shipment_ticket", visit.newRow ? serial : openWeighIn);
        EXPECT_EQ(serial > before, visit.newRow);
        EXPECT_EQ(row.value("parent_serial_number").toInt(), visit.parent);
        EXPECT_EQ(row.value("weighed_by").toString(), visit.weigher ? QString::fromLatin1(visit.weigher) : here);
        if (visit.note)
            EXPECT_EQ(row.value("note").toString(), QString::fromLatin1(visit.note));
        else
            EXPECT_TRUE(row.value("note").isNull()) << row.value("note").toString().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, FuelDepotKioskWeighing, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
