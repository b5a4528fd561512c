/*
 * Drives the unattended terminal through its wizard by simulated weights, taps on cards and taps
 * on buttons, and checks which page, list record and enabled buttons result. A test changes
 * settings, database rows and command-line arguments first and calls open() afterwards, so that
 * the kiosk starts with them. Most visits then begin with weigh(0), which ends the wait for zero
 * and brings up the first page that offers a choice. Next passes over lists holding a single
 * record or none, while Back stops at them, and the tests compare the page with the current record
 * of the data module's queries to see both.
 */
#include "TerminalFixture.h"
#include "Shell/TileScreens.h"

namespace {

using Button = Ui::WizardControl::Button;
using Page = TFrameUnattendedTouch2::Page;

class TerminalPageFlow : public TerminalFixture {};

// The zero range counts in both directions and includes its limits: with 100 set, 100 and -100 end
// the wait, while 101 and -101 keep the terminal on the Zero page.
TEST_P(TerminalPageFlow, TheWaitForZeroEndsAtTheFirstWeightWithinTheZeroRange)
{
    settings([](TWeighOutSettings &s) { s.ZeroRange = 100; });
    const struct {
        int weight;
        bool keepsWaiting;
    } cases[] = {{150, true}, {120, true}, {101, true}, {-101, true}, {100, false}, {-100, false}};
    for (const auto &c : cases) {
        // Played before open() so that the terminal's first reading is a loaded scale; a near-zero
        // first reading would end the wait before the check that it is still waiting.
        indicator.playWeight(5000);
        open();
        weigh(5000);
        ASSERT_TRUE(frame->WaitingForZero());
        for (QPushButton *idle : {button(Button::Next), button(Button::Cancel), frame->dxWizardControl1->customButton(0), frame->dxWizardControl1->customButton(2)})
            EXPECT_FALSE(idle->isEnabled()) << idle->objectName().toStdString() << " on the Zero page";
        weigh(c.weight);
        EXPECT_EQ(frame->WaitingForZero(), c.keepsWaiting) << c.weight;
        EXPECT_EQ(page() == Page::PageZero, c.keepsWaiting) << c.weight;
        // The two timers take turns: the one for zero runs exactly as long as the wait lasts, and
        // the one for a vehicle takes over when it ends.
        EXPECT_EQ(frame->TimerWaitForZero->isActive(), c.keepsWaiting) << c.weight;
        EXPECT_EQ(frame->TimerWaitForVehicle->isActive(), !c.keepsWaiting) << c.weight;
        // The indicator goes on sending while no terminal reads it, and the pseudo-terminal keeps
        // what it sent for the next terminal to read first: the weight a truck on the scale
        // shows, not this case's near-zero one.
        weigh(5000);
        frame.reset();
    }
}

// The minimum itself is enough: 1999 leaves the port closed and 2000 opens it. Dropping to 1500
// closes it again but leaves the driver's page where it was.
TEST_P(TerminalPageFlow, TheCardReaderOpensOnlyWhileAVehicleOfTheMinimumWeightStandsOnTheScale)
{
    settings([](TWeighOutSettings &s) { s.MinimumWeight = 2000; });
    // This and useCardReader() add to the arguments that open() hands to the program, so both come
    // before it; pointTheReader() edits the settings of the opened frame's reader, so it comes
    // after.
    useModule();
    useCardReader();
    open();
    pointTheReader();
    // With a 100 ms interval, the 400 ms pause at 1999 spans several ticks, so a port still closed
    // then was refused and not merely unchecked.
    frame->TimerWaitForVehicle->setInterval(100);
    weigh(0);
    ASSERT_EQ(page(), Page::PageVehicleType);
    weigh(1999);
    WaitFor([&] { return false; }, 400);
    EXPECT_FALSE(frame->CardReader()->IsPortOpen());
    EXPECT_EQ(frame->cxLabelProcessState->text(), "Waiting for vehicle...");
    EXPECT_EQ(infoPanel(), "Waiting for vehicle...");
    weigh(2000);
    ASSERT_TRUE(WaitFor([&] { return frame->CardReader()->IsPortOpen(); }));
    EXPECT_EQ(frame->CardReader()->GetSettings()->GetPortName(), readerDevice);
    EXPECT_EQ(frame->cxLabelProcessState->text(), "Waiting for user...");
    EXPECT_EQ(frame->dxLayoutItemCardReader->caption(), "Ready");
    // The truck drives off while the driver is still on a selection page.
    weigh(1500);
    ASSERT_TRUE(WaitFor([&] { return !frame->CardReader()->IsPortOpen(); }));
    EXPECT_EQ(frame->dxLayoutItemCardReader->caption(), "Waiting");
    EXPECT_EQ(page(), Page::PageVehicleType);
}

// The cases share one database and run in order, so the second starts from the yard the first one
// left. In the first, type and owner have one record each and the three trucks are the first real
// choice; in the second, the only truck is passed over too and the operation comes first.
TEST_P(TerminalPageFlow, TheFirstPageIsTheFirstListWithAChoiceAndSingleListsArePassedOver)
{
    const struct {
        const char *yard;
        std::function<void()> change;
        int firstPage;
    } cases[] = {
        {"one type, one owner, three trucks",
         [&] {
             db()->execSQL("DELETE FROM vndrel30_truck WHERE truck_id = 'T4'");
             db()->execSQL("DELETE FROM vndrel30_vehicle_type WHERE type = 'QD'");
             db()->execSQL("UPDATE vndrel30_truck SET owner = 'ACME' WHERE truck_id = 'T3'");
         },
         Page::PageTruck},
        {"one truck in all",
         [&] {
             db()->execSQL("DELETE FROM vndrel30_truck WHERE truck_id <> 'T1'");
             db()->execSQL("DELETE FROM vndrel30_vehicle_type WHERE type = 'QD'");
         },
         Page::PageOperation},
    };
    for (const auto &c : cases) {
        c.change();
        open();
        // Ends the wait for zero without any reading from the scale, so no weight has to be played
        // here.
        frame->ActionClearWaitForZero->trigger();
        EXPECT_EQ(page(), c.firstPage) << c.yard;
        frame.reset();
    }
}

// A customer with no orders leaves nothing to pick on the order, material and zone pages, so Next
// goes from the customer straight to Print, with the label after the customer's left empty.
TEST_P(TerminalPageFlow, ACustomerWithoutOrdersGoesOnToThePrintPage)
{
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C3', 'Evans')");
    open();
    weigh(0);
    ASSERT_EQ(page(), Page::PageVehicleType);
    tapCard(Page::PageVehicleType, "QD");
    press(Button::Next);
    // BOLT is the only owner of QD and T4 its only truck.
    ASSERT_EQ(page(), Page::PageOperation);
    EXPECT_EQ(current(frame->DataModule()->QueryTruck, "truck_id"), "T4");
    QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
    ASSERT_EQ(page(), Page::PageCustomer);
    tapCard(Page::PageCustomer, "C3");
    press(Button::Next);
    EXPECT_EQ(page(), Page::PagePrint);
    EXPECT_EQ(frame->FPrintLabels.at(4)->text(), "C3");
    EXPECT_EQ(frame->FPrintLabels.at(5)->text(), "");
}

TEST_P(TerminalPageFlow, BackNeverPassesOverAPage)
{
    // O1 keeps a single material and two zones.
    db()->execSQL("DELETE FROM vndrel30_contract_item WHERE item = 'M2'");
    // Without this the weigh-in button, which the test taps below, is not certain to be offered.
    settings([](TWeighOutSettings &s) { s.SetAllowInOut(true); });
    open();
    weigh(0);
    tapCard(Page::PageVehicleType, "TT");
    press(Button::Next);
    ASSERT_EQ(page(), Page::PageOwner);
    tapCard(Page::PageOwner, "ACME");
    press(Button::Next);
    ASSERT_EQ(page(), Page::PageTruck);
    tapCard(Page::PageTruck, "T2");
    press(Button::Next);
    ASSERT_EQ(page(), Page::PageOperation);
    ASSERT_TRUE(frame->cxButtonWeighIn->isVisible());
    QTest::mouseClick(frame->cxButtonWeighIn, Qt::LeftButton);
    ASSERT_EQ(page(), Page::PageCustomer);
    EXPECT_EQ(button(Button::Finish)->text(), "Finish");
    press(Button::Back);
    EXPECT_EQ(page(), Page::PageOperation) << "the tare page is out of the sequence";
    QTest::mouseClick(frame->cxButtonWeighIn, Qt::LeftButton);
    tapCard(Page::PageCustomer, "C1");
    press(Button::Next);
    ASSERT_EQ(page(), Page::PageOrder);
    tapCard(Page::PageOrder, "O1");
    press(Button::Next);
    ASSERT_EQ(page(), Page::PageZone) << "the single material is passed over";
    press(Button::Back);
    EXPECT_EQ(page(), Page::PageOrderItem);
    // Passing over the page still selected its one record, so the material is already current when
    // the driver comes back to it.
    EXPECT_EQ(current(frame->DataModule()->QueryOrderItem, "item"), "M1");
}

TEST_P(TerminalPageFlow, ATruckWithAnOpenWeighInCannotWeighInAgain)
{
    {
        // Stores an open weigh-in of 31,000 for T1 through a separate data module, gone before the
        // terminal opens. The type, owner and truck are located in the order the driver's pages
        // choose them.
        std::unique_ptr<TDMUnattended> other(Ui::Create<TDMUnattended>(nullptr));
        for (Data::Query *list : {other->QueryVehicleType, other->QueryOwner, other->QueryTruck, other->QueryCustomer, other->QueryOrder,
                                  other->QueryOrderItem, other->QueryZone, other->QueryCompanyInfo})
            list->open();
        ASSERT_TRUE(other->QueryVehicleType->locate("type", "TT"));
        ASSERT_TRUE(other->QueryOwner->locate("owner", "ACME"));
        ASSERT_TRUE(other->QueryTruck->locate("truck_id", "T1"));
        QString table;
        ASSERT_GT(other->AddInboundTicket(table, 31000, false, false), 0) << other->LastWriteError().toStdString();
    }
    settings([](TWeighOutSettings &s) { s.SetAllowInOut(true); });
    open();
    weigh(0);
    // T2 follows T1 in the same session, which shows that weigh-in is decided afresh for each
    // truck and does not stay disabled. Weighing out remains possible for both.
    for (const auto &[truck, weighIn] : {std::pair{"T1", false}, std::pair{"T2", true}}) {
        tapCard(Page::PageVehicleType, "TT");
        press(Button::Next);
        tapCard(Page::PageOwner, "ACME");
        press(Button::Next);
        tapCard(Page::PageTruck, truck);
        press(Button::Next);
        ASSERT_EQ(page(), Page::PageOperation);
        EXPECT_EQ(frame->ActionWeighIn->isEnabled(), weighIn) << truck;
        EXPECT_EQ(frame->cxButtonWeighIn->isEnabled(), weighIn) << truck;
        EXPECT_TRUE(frame->cxButtonWeighOut->isEnabled());
        // Three steps back, over truck and owner to the vehicle type, put the next truck at the
        // same starting page.
        press(Button::Back);
        press(Button::Back);
        press(Button::Back);
        ASSERT_EQ(page(), Page::PageVehicleType);
    }
}

TEST_P(TerminalPageFlow, TheCardSpunToTheFrontOfTheCarouselIsTheOneChosen)
{
    // Leaves ACME as the only owner for type TT, so its page is passed over and the carousel has
    // several trucks to spin.
    db()->execSQL("UPDATE vndrel30_truck SET owner = 'ACME' WHERE truck_id = 'T3'");
    open();
    weigh(0);
    tapCard(Page::PageVehicleType, "TT");
    press(Button::Next);
    ASSERT_EQ(page(), Page::PageTruck) << "one owner is passed over";
    Ui::GridLayoutView *cards = frame->CardViewOfPage(Page::PageTruck);
    ASSERT_EQ(cards->viewMode(), Ui::GridLayoutView::ViewMode::Carousel);
    const int front = cards->topRecordIndex();
    QTest::mouseClick(cards->records()->findChild<QToolButton *>(QStringLiteral("CarouselSpinOn")), Qt::LeftButton);
    const int spun = cards->topRecordIndex();
    // If the spin moved nothing, the comparison at the end would pass without testing it. No card
    // is tapped here: being in front is what selects the truck.
    ASSERT_NE(spun, front);
    const QString inFront = cards->records()->card(spun)->property("text").toString();
    press(Button::Next);
    ASSERT_EQ(page(), Page::PageOperation);
    EXPECT_TRUE(inFront.contains("Truck ID: " + current(frame->DataModule()->QueryTruck, "truck_id"))) << inFront.toStdString();
}

TEST_P(TerminalPageFlow, ACarouselPaintsOnceForEachChangeThatReadsItsListAgain)
{
    open();
    weigh(0);
    Ui::GridRecordCards *cards = frame->CardViewOfPage(Page::PageVehicleType)->records();
    ASSERT_TRUE(WaitFor([&] { return cards->paintCount() > 0; }));
    // Lets the paints of opening finish before the count is taken as the baseline.
    WaitFor([] { return false; }, 200);
    const int before = cards->paintCount();
    // The change event comes from the database, as another computer's insert would bring it.
    db()->execSQL("INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('LW', 'x')");
    ASSERT_TRUE(WaitFor([&] { return cards->recordCount() == 3; }, 8000));
    // The new row makes three types; the extra pause gives a surplus second paint time to happen
    // and be counted.
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(cards->paintCount() - before, 1);
}

// Leaving the terminal's tile asks while a driver's operation is under way: No, the default,
// keeps the terminal on the driver's page with the operation; Yes lets it go. Before a driver
// has started one, leaving asks nothing.
TEST_P(TerminalPageFlow, LeavingTheTileWithAnOperationUnderWayAsksAndNoKeepsTheOperation)
{
    // Find() looks the screen up by the kiosk's class name, so the matching one is registered
    // first.
    if (halvenrow())
        RegisterHalvenrowKioskScreen();
    else
        RegisterUnattendedTerminalScreen();
    const TTileScreen *screen = TileScreens::Find(kioskName());
    ASSERT_TRUE(screen && screen->beforeLeave);
    TTileScreenContext context;
    const QString question = QStringLiteral("A driver has an operation under way at this terminal. Leave the terminal and cancel it?");
    open();
    weigh(0);
    ASSERT_EQ(page(), Page::PageVehicleType);
    {
        // The answer would be No, so a result of true together with an empty list of texts proves
        // that no question was asked.
        DialogAnswerer answers(Ui::mbNo);
        EXPECT_TRUE(screen->beforeLeave(frame.get(), context)) << "nothing under way";
        EXPECT_EQ(answers.texts(), QStringList());
    }
    tapCard(Page::PageVehicleType, "QD");
    press(Button::Next);
    ASSERT_EQ(page(), Page::PageOperation);
    ASSERT_TRUE(frame->OperationStarted());

    DialogAnswerer answers(Ui::mbNo);
    EXPECT_FALSE(screen->beforeLeave(frame.get(), context)) << "No stays";
    EXPECT_EQ(answers.texts(), QStringList{question});
    EXPECT_EQ(page(), Page::PageOperation) << "the driver's page";
    EXPECT_TRUE(frame->OperationStarted()) << "the operation";
    EXPECT_EQ(current(frame->DataModule()->QueryTruck, "truck_id"), "T4") << "the driver's choice";

    answers.setButton(Ui::mbYes);
    EXPECT_TRUE(screen->beforeLeave(frame.get(), context)) << "Yes leaves";
    // The same answerer collects the texts of both attempts, hence the question twice.
    EXPECT_EQ(answers.texts(), (QStringList{question, question}));
}

// Runs each test once per kiosk, both on SQLite.
INSTANTIATE_TEST_SUITE_P(Engines, TerminalPageFlow, EveryKiosk(), unattendedCaseName);

} // namespace
