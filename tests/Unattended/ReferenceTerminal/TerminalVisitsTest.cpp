// One driver after another at the terminal and the second customer's kiosk: each visit starts
// from nothing, the zone the driver picks is on the ticket, a completion stores what it offers,
// a card completes only its own truck's weigh-in, a button that comes up under the finger takes
// no tap at once, noise on the card line costs no swipe, and each visit signs its weigher once
// and leaves the note to the office.
#include "Unattended/Common/Weigher.h"
#include "Unattended/ReferenceTerminal/TerminalWeighingFixture.h"

namespace {

class TerminalVisits : public TerminalWeighingFixture {
protected:
    // The frame with the reader on its simulator, waiting for a vehicle.
    void openWithReader()
    {
        useCardReader();
        open();
        pointTheReader();
        frame->TimerWaitForVehicle->setInterval(100);
        frame->TimerClearTicketPrinted->setInterval(600000);
    }
    // The completion message given its time: the terminal goes back to waiting for zero.
    void endTheVisit()
    {
        frame->TimerClearTicketPrinted->setInterval(10);
        frame->TimerClearTicketPrinted->start();
        ASSERT_TRUE(WaitFor([&] { return page() == Page::PageZero; }, 10000)) << printMessage().toStdString();
        frame->TimerClearTicketPrinted->setInterval(600000);
    }
    // From the operation's button to the Print page with Next alone: the driver picks nothing.
    void nextToPrint(QPushButton *operation, QStringList *ordersSeen = nullptr)
    {
        ASSERT_TRUE(operation->isEnabled());
        QTest::mouseClick(operation, Qt::LeftButton);
        for (int taps = 0; page() != Page::PagePrint && taps < 10; ++taps) {
            // The carousel brings the list's row to its front as the event loop comes round.
            QCoreApplication::processEvents();
            if (ordersSeen && page() == Page::PageOrder)
                *ordersSeen << current(frame->DataModule()->QueryOrder, "contract_id");
            press(Button::Next);
        }
        ASSERT_EQ(page(), Page::PagePrint);
    }
    QVariantMap lastRow() { return storedRow("tickets_a", frame->LastSerialNumber()); }
};

TEST_P(TerminalVisits, ATruckWithoutADefaultOrderTakesNothingFromTheVisitBefore)
{
    printerRow();
    db()->execSQL("UPDATE vndrel30_truck SET contract_id = 'O2' WHERE truck_id = 'T1'");
    db()->execSQL("UPDATE vndrel30_truck SET contract_id = NULL, contract_item = NULL WHERE truck_id = 'T2'");
    open();
    frame->TimerClearTicketPrinted->setInterval(600000);
    weigh(0);
    ASSERT_NO_FATAL_FAILURE(toOperationPage("T1"));
    QStringList orders;
    weigh(14000);
    ASSERT_NO_FATAL_FAILURE(nextToPrint(frame->cxButtonWeighIn, &orders));
    press(Button::Finish);
    ASSERT_GT(frame->LastSerialNumber(), 0) << frameLogText();
    EXPECT_EQ(lastRow().value("contract_id").toString(), "O2") << "T1's own order; seen " << orders.join(",").toStdString();
    ASSERT_NO_FATAL_FAILURE(endTheVisit());

    // Every list is back on its first row, and T2 names no order: the driver sees O1, not O2.
    for (Data::Query *list : {frame->DataModule()->QueryCustomer, frame->DataModule()->QueryOrder, frame->DataModule()->QueryOrderItem,
                              frame->DataModule()->QueryZone})
        EXPECT_EQ(list->recNo(), 1) << list->objectName().toStdString();
    weigh(0);
    ASSERT_NO_FATAL_FAILURE(toOperationPage("T2"));
    weigh(15000);
    ASSERT_NO_FATAL_FAILURE(nextToPrint(frame->cxButtonWeighIn, &orders));
    EXPECT_EQ(orders, QStringList({"O2", "O1"}));
    press(Button::Finish);
    const QVariantMap row = lastRow();
    EXPECT_EQ(row.value("truck_id").toString(), "T2");
    EXPECT_EQ(row.value("contract_id").toString(), "O1");
    EXPECT_EQ(row.value("item").toString(), "M1");
}

TEST_P(TerminalVisits, TheZoneTheDriverPicksIsOnTheWeighInItsCompletionAndAOnePassTicket)
{
    printerRow();
    open();
    frame->TimerClearTicketPrinted->setInterval(600000);
    // Weigh in with Z2.
    weigh(0);
    ASSERT_NO_FATAL_FAILURE(toOperationPage("T1"));
    QTest::mouseClick(frame->cxButtonWeighIn, Qt::LeftButton);
    for (const char *card : {"C1", "O1", "M1", "Z2"}) {
        tapCard(page(), QLatin1String(card));
        press(Button::Next);
    }
    ASSERT_EQ(page(), Page::PagePrint);
    EXPECT_EQ(frame->findChild<QLabel *>("cxDBLabelPrint7")->text(), "Z2");
    weigh(14000);
    press(Button::Finish);
    const int weighIn = frame->LastSerialNumber();
    ASSERT_GT(weighIn, 0) << frameLogText();
    EXPECT_EQ(storedRow("tickets_a", weighIn).value("zone").toString(), "Z2");
    ASSERT_NO_FATAL_FAILURE(endTheVisit());

    // Weigh Out of the weigh-in: the completion stores weights and zone only, so the pages of
    // customer, order and material are not offered; the Zone page starts on the weigh-in's zone.
    weigh(0);
    ASSERT_NO_FATAL_FAILURE(toOperationPage("T1"));
    QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
    ASSERT_EQ(page(), Page::PageZone);
    EXPECT_EQ(current(frame->DataModule()->QueryZone, "zone"), "Z2");
    tapCard(Page::PageZone, "Z1");
    press(Button::Next);
    ASSERT_EQ(page(), Page::PagePrint);
    EXPECT_EQ(frame->findChild<QLabel *>("cxDBLabelPrint4")->text(), "C1") << "the weigh-in's customer";
    EXPECT_EQ(frame->findChild<QLabel *>("cxDBLabelPrint7")->text(), "Z1");
    press(Button::Back);
    EXPECT_EQ(page(), Page::PageZone);
    press(Button::Back);
    EXPECT_EQ(page(), Page::PageOperation) << "the passed-over pages stay passed over";
    QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
    tapCard(Page::PageZone, "Z1");
    press(Button::Next);
    weigh(36000);
    press(Button::Finish);
    EXPECT_EQ(frame->LastSerialNumber(), weighIn);
    QVariantMap row = storedRow("tickets_a", weighIn);
    EXPECT_EQ(row.value("parent_serial_number").toInt(), -2);
    EXPECT_EQ(row.value("gross").toInt(), 36000);
    EXPECT_EQ(row.value("zone").toString(), "Z1") << "the zone picked at weigh-out";
    ASSERT_NO_FATAL_FAILURE(endTheVisit());

    // A one-pass ticket with Z2; the customer to material pages are offered again.
    weigh(0);
    ASSERT_NO_FATAL_FAILURE(toOperationPage("T2"));
    QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
    ASSERT_EQ(page(), Page::PageCustomer);
    for (const char *card : {"C1", "O1", "M1", "Z2"}) {
        tapCard(page(), QLatin1String(card));
        press(Button::Next);
    }
    weigh(30000);
    press(Button::Finish);
    row = lastRow();
    EXPECT_EQ(row.value("truck_id").toString(), "T2");
    EXPECT_EQ(row.value("parent_serial_number").toInt(), -2);
    EXPECT_EQ(row.value("zone").toString(), "Z2");
}

// With one material and no zone the pages after the order pass over, and Print comes up where
// Next was: the tap that follows at once prints nothing.
TEST_P(TerminalVisits, PrintComingUpWhereNextWasTakesNoTapAtOnce)
{
    printerRow();
    open();
    EXPECT_EQ(frame->dxWizardControl1->tapGuardMs(), 400);
    weigh(0);
    ASSERT_NO_FATAL_FAILURE(toOperationPage("T1"));
    QTest::mouseClick(frame->cxButtonWeighIn, Qt::LeftButton);
    tapCard(Page::PageCustomer, "C1");
    press(Button::Next);
    tapCard(Page::PageOrder, "O2");
    // The test holds the guard for as long as it looks, and then ends it as its timer does.
    frame->dxWizardControl1->setTapGuardMs(600000);
    weigh(14000);
    press(Button::Next);
    ASSERT_EQ(page(), Page::PagePrint);
    QPushButton *print = button(Button::Finish);
    EXPECT_TRUE(print->isVisible());
    EXPECT_FALSE(print->isEnabled());
    EXPECT_TRUE(frame->dxWizardControl1->isTapGuarded(Button::Finish));
    EXPECT_FALSE(frame->dxWizardControl1->isTapGuarded(Button::Back)) << "Back stood there before";
    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_EQ(ticketRows(), 0);
    frame->dxWizardControl1->endTapGuard();
    EXPECT_TRUE(print->isEnabled()) << "the state the page gave it";
    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_EQ(ticketRows(), 1) << frameLogText();

    // The guard's own timer ends it.
    frame->dxWizardControl1->setTapGuardMs(400);
    frame->TimerClearTicketPrinted->setInterval(10);
    frame->TimerClearTicketPrinted->start();
    ASSERT_TRUE(WaitFor([&] { return page() == Page::PageZero; }, 10000));
    weigh(0);
    ASSERT_NO_FATAL_FAILURE(toOperationPage("T2"));
    QTest::mouseClick(frame->cxButtonWeighIn, Qt::LeftButton);
    tapCard(Page::PageCustomer, "C1");
    press(Button::Next);
    tapCard(Page::PageOrder, "O2");
    QTest::mouseClick(button(Button::Next), Qt::LeftButton);
    ASSERT_EQ(page(), Page::PagePrint);
    EXPECT_TRUE(frame->dxWizardControl1->isTapGuarded(Button::Finish));
    EXPECT_TRUE(WaitFor([&] { return button(Button::Finish)->isEnabled(); }, 5000));
}

TEST_P(TerminalVisits, ThePrintPageNamesTheButtonThatPrints)
{
    open();
    weigh(0);
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T1", frame->cxButtonWeighIn));
    const auto instruction = [&] { return frame->findChild<Ui::MarkupLabel *>("dxLayoutLabeledItemPrintInstructions")->markup(); };
    EXPECT_EQ(button(Button::Finish)->text(), "Finish");
    EXPECT_TRUE(instruction().contains("tap the [B]Finish[/B] button")) << instruction().toStdString();
    EXPECT_FALSE(instruction().contains("[B]Print[/B]"));
    EXPECT_EQ(infoPanel(), "Tap the Finish button to print a ticket");
    for (int back = 0; back < 5 && page() != Page::PageOperation; ++back)
        press(Button::Back);
    ASSERT_EQ(page(), Page::PageOperation);
    QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
    while (page() != Page::PagePrint)
        press(Button::Next);
    EXPECT_TRUE(instruction().contains("tap the [B]Print[/B] button")) << instruction().toStdString();
    EXPECT_EQ(infoPanel(), "Tap the Print button to print a ticket");
    // The zone cards say "Zone: Z1", once.
    const QString zoneCard = frame->CardViewOfPage(Page::PageZone)->records()->card(0)->property("text").toString();
    EXPECT_TRUE(zoneCard.startsWith("Zone: Z")) << zoneCard.toStdString();
}

// A card read while the list shows another truck's weigh-in: that weigh-in stays as it was.
TEST_P(TerminalVisits, ACardCompletesOnlyItsOwnTrucksWeighIn)
{
    printerRow();
    db()->execSQL("UPDATE vndrel30_truck SET use_stored_tare = 2 WHERE truck_id IN ('T1', 'T2')");
    openWithReader();
    // T1 weighs in by touch and stays on the list of open weigh-ins.
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T1", frame->cxButtonWeighIn));
    weigh(14000);
    press(Button::Finish);
    const int t1 = frame->LastSerialNumber();
    ASSERT_GT(t1, 0) << frameLogText();
    ASSERT_NO_FATAL_FAILURE(endTheVisit());
    // The next driver stands on T1's Operation page, T1's weigh-in current, when T2's card comes.
    weigh(0);
    ASSERT_NO_FATAL_FAILURE(toOperationPage("T1"));
    ASSERT_EQ(current(frame->DataModule()->QueryTicketInbound, "serial_number").toInt(), t1);
    weigh(31000);
    holdCard("card-2");
    ASSERT_TRUE(WaitFor([&] { return !printMessage().isEmpty(); }, 20000)) << frameLogText();
    EXPECT_EQ(printMessage(), weighedInText()) << "T2 has no weigh-in of its own";
    const QVariantMap other = storedRow("tickets_a", t1);
    EXPECT_EQ(other.value("parent_serial_number").toInt(), -1);
    EXPECT_EQ(other.value("gross").toInt(), 0);
    EXPECT_EQ(other.value("tare").toInt(), 14000);
    const QVariantMap own = lastRow();
    EXPECT_EQ(own.value("truck_id").toString(), "T2");
    EXPECT_EQ(own.value("tare").toInt(), 31000);
    EXPECT_EQ(ticketRows(), 2);
}

TEST_P(TerminalVisits, NoiseOnTheCardLineCostsNoSwipe)
{
    db()->execSQL("UPDATE vndrel30_truck SET use_stored_tare = 0 WHERE truck_id = 'T2'");
    openWithReader();
    weigh(0);
    weigh(20000);
    ASSERT_TRUE(WaitFor([&] { return frame->CardReader()->IsPortOpen(); }, 10000));
    // A broken swipe: its start and some bytes, no end; then the real one.
    reader->writeLine("\\x02" "c#~\\x7f");
    holdCard("card-2");
    ASSERT_TRUE(WaitFor([&] { return page() == Page::PageOperation; }, 10000)) << frameLogText();
    EXPECT_EQ(current(frame->DataModule()->QueryTruck, "truck_id"), "T2");
    EXPECT_TRUE(frameLog("WMProcessCard()").contains("WMProcessCard()|Card Found|card-2|")) << frameLogText();
    EXPECT_TRUE(frameLog("WMProcessCard()").filter("Card Not Found").isEmpty()) << frameLogText();
}

INSTANTIATE_TEST_SUITE_P(Engines, TerminalVisits, EveryKiosk(), unattendedCaseName);

// The weigher's name on the engine's own terms: the database login on a server.
class TerminalWeigher : public TerminalVisits {};

// A visit stores the weigher once, in weighed_by, and writes nothing into the note: a weigh-in
// and a one-pass ticket carry none, a completion keeps what the office typed on the weigh-in,
// weigher and note alike.
TEST_P(TerminalWeigher, EachVisitSignsItsWeigherOnceAndTheNoteKeepsWhatTheOfficeTyped)
{
    printerRow();
    open();
    frame->TimerClearTicketPrinted->setInterval(600000);
    const QString here = WeigherOn(db());
    ASSERT_FALSE(here.isEmpty());
    struct Visit {
        const char *name;
        const char *truck;
        bool weighIn;
        int weight;
        // What the office typed on the truck's open weigh-in before the visit (null: nothing).
        const char *typedWeigher, *typedNote;
        // The stored row: its weigher (null: this computer's) and its note (null: none).
        const char *weigher, *note;
    };
    const Visit visits[] = {
        {"weigh-in", "T1", true, 14000, nullptr, nullptr, nullptr, nullptr},
        {"its weigh-out, a note typed meanwhile", "T1", false, 36000, nullptr, "tarp torn", nullptr, "tarp torn"},
        {"weigh-in again", "T1", true, 15000, nullptr, nullptr, nullptr, nullptr},
        {"its weigh-out, weigher and note typed meanwhile", "T1", false, 37000, "Ann", "weighed in by hand", "Ann", "weighed in by hand"},
        {"one pass", "T2", false, 30000, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Visit &visit : visits) {
        SCOPED_TRACE(visit.name);
        if (visit.typedWeigher || visit.typedNote) {
            const auto text = [](const char *typed) { return typed ? QVariant(QString::fromLatin1(typed)) : QVariant(); };
            db()->execSQL("UPDATE tickets_a SET weighed_by = COALESCE(:w, weighed_by), note = :n "
                          "WHERE truck_id = :t AND parent_serial_number = -1",
                          {text(visit.typedWeigher), text(visit.typedNote), QString::fromLatin1(visit.truck)});
        }
        weigh(0);
        ASSERT_NO_FATAL_FAILURE(toOperationPage(QString::fromLatin1(visit.truck)));
        ASSERT_NO_FATAL_FAILURE(nextToPrint(visit.weighIn ? frame->cxButtonWeighIn : frame->cxButtonWeighOut));
        weigh(visit.weight);
        press(Button::Finish);
        ASSERT_GT(frame->LastSerialNumber(), 0) << frameLogText();
        const QVariantMap row = lastRow();
        EXPECT_EQ(row.value("parent_serial_number").toInt(), visit.weighIn ? -1 : -2);
        EXPECT_EQ(row.value("weighed_by").toString(), visit.weigher ? QString::fromLatin1(visit.weigher) : here);
        if (visit.note)
            EXPECT_EQ(row.value("note").toString(), QString::fromLatin1(visit.note));
        else
            EXPECT_TRUE(row.value("note").isNull()) << row.value("note").toString().toStdString();
        ASSERT_NO_FATAL_FAILURE(endTheVisit());
    }
    EXPECT_EQ(ticketRows(), 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, TerminalWeigher,
                         testing::Values(UnattendedCase(TicketEngine::SQLite), UnattendedCase(TicketEngine::PostgreSQL),
                                         UnattendedCase(TicketEngine::SQLite, UnattendedModule::Halvenrow),
                                         UnattendedCase(TicketEngine::PostgreSQL, UnattendedModule::Halvenrow)),
                         unattendedCaseName);

} // namespace
