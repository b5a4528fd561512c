/*
 * Takes a fuel depot terminal through a weigh-in, a weigh-out and a weigh-out that another kiosk
 * has already completed, then compares the stored ticket, the driver's message and the number of
 * print jobs. The tests set up the printer row before they open the terminal, and only then feed
 * it weights and presses. The ticket's state lives in parent_serial_number: -1 is a weigh-in still
 * open, -2 a completed ticket. Each test runs on both SQLite and PostgreSQL.
 */
#include "FuelDepotKioskFixture.h"
#include "Platform/Sys/ComputerInfo.h"

namespace {

class FuelDepotKioskWeighing : public FuelDepotKioskFixture {};

TEST_P(FuelDepotKioskWeighing, AWeighInStoresOneRowOfThePickBoxesAndTheChosenLoad)
{
    printerRow();
    open();
    // Counted before the weigh-in, so rows already in the table do not matter: before + 1 means
    // exactly one insert.
    const int before = ticketRows();
    // A failed ASSERT inside a helper only leaves the helper; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(weighInToPrintPage());
    EXPECT_EQ(frame->cxLookupComboBoxOwner->currentText(), "ACME");
    EXPECT_EQ(frame->cxLookupComboBoxTruckID->currentText(), "T1");
    EXPECT_EQ(frame->cxLookupComboBoxTrailer1->currentText(), "TR1");
    weigh(14000);
    press(Button::Finish);

    ASSERT_EQ(ticketRows(), before + 1);
    // The highest serial number is taken for the new row, which relies on numbers that grow with
    // each insert.
    const int serial = count("SELECT MAX(serial_number) FROM shipment_ticket");
    const QVariantMap row = storedRow("shipment_ticket", serial);
    EXPECT_EQ(row.value("ticket_date").toDateTime(), row.value("time_in").toDateTime());
    const QVariantMap texts{{"carrier_id", "ACME"}, {"truck_id", "T1"}, {"trailer_1", "TR1"}, {"customer_id", "C1"}, {"contract_id", "O-17"},
                            {"item", "DIESEL"},    {"company_id", "1"}, {"weighed_by", "1"}, {"station", "L1"},      {"note", Sys::CurrentUserName()}};
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        EXPECT_EQ(row.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    // The first weight, 14000, is stored as the tare while the gross stays 0 until the weigh-out.
    // The -1 keeps the ticket open.
    const QVariantMap numbers{{"gross", 0},        {"tare", 14000},      {"trailer_1_tare", 0},         {"trailer_2_tare", 0},
                              {"manual_gross", 0}, {"manual_tare", 0}, {"parent_serial_number", -1}};
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
        EXPECT_EQ(row.value(it.key()).toInt(), it.value().toInt()) << it.key().toStdString();
    // Only the station that weighed, L1, gets a new date; L2 must keep the old one.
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

TEST_P(FuelDepotKioskWeighing, WeighOutCompletesTheChosenWeighInAndPrintsIt)
{
    printerRow({{"ticket_operation", 2}});
    open();
    weigh(0);
    ASSERT_EQ(page(), Page::PageOperation);
    Data::Query *inbound = frame->DataModule()->QueryTicketInbound;
    ASSERT_EQ(inbound->recordCount(), 2);
    // The cursor moves to the second of two open weigh-ins, so a weigh-out that simply took the
    // first row would fail here.
    inbound->last();
    const int chosen = inbound->fieldByName("serial_number")->asInteger();
    QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
    ASSERT_EQ(page(), Page::PagePrint);
    weigh(36000);
    press(Button::Finish);
    const QVariantMap row = storedRow("shipment_ticket", chosen);
    // The second weight completes the same row: gross 36000 beside the tare of 14000 from the
    // weigh-in, with -2 in place of -1.
    EXPECT_EQ(row.value("parent_serial_number").toInt(), -2);
    EXPECT_EQ(row.value("gross").toInt(), 36000);
    EXPECT_EQ(row.value("tare").toInt(), 14000);
    EXPECT_EQ(printMessage(), "Your Ticket has been printed.\r\n\r\nPlease move off the scale.");
    EXPECT_TRUE(jobsSettleAt(1));
    // Two weigh-ins were open and one was completed, so the other must still be there untouched.
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket WHERE parent_serial_number = -1"), 1);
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
    // The weight differs from the 41000 the other kiosk stored, so the gross read back tells whose
    // write the row kept.
    weigh(36000);
    press(Button::Finish);
    const QVariantMap row = storedRow("shipment_ticket", chosen);
    EXPECT_EQ(row.value("gross").toInt(), 41000);
    EXPECT_EQ(printMessage(), "This Ticket has already been completed.\r\n\r\nPlease see the scale office.");
    // After a refusal Finish stays enabled, whereas a stored weigh-in disables it.
    EXPECT_TRUE(button(Button::Finish)->isEnabled());
    EXPECT_TRUE(jobsSettleAt(0));
    EXPECT_THAT(frameLogText("SaveCompletedInboundTicket()"), testing::HasSubstr("already been completed"));
}

INSTANTIATE_TEST_SUITE_P(Engines, FuelDepotKioskWeighing, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
