// The Generic industry's terminal: its wait cycle, page flow, time-out, lamps and actions.
#include "GenericKioskFixture.h"

#include <QDateTime>

#include "Database/DMDatabase.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Unattended/Common/DatabaseOutages.h"
#include "support/Operator/Dialogs.h"
#include "support/Operator/ErrorRanOut.h"

// Shares the road to the customer page. It leaves the scale at zero, since toOperationPage plays 0
// and nothing is weighed after it.
class GenericKiosk : public GenericKioskFixture {
protected:
    // Opens the terminal and goes on to the customer page as the driver of truck T1 does.
    void openOnTheCustomerPage()
    {
        open();
        ASSERT_NO_FATAL_FAILURE(toOperationPage("T1"));
        QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
        ASSERT_EQ(page(), Kiosk::PageCustomer);
    }
};

// Fixes two edges of the zero band: 101 keeps the terminal waiting, -100 ends the wait. Test mode
// is then shown to start on the vehicle-type page with a loaded scale.
TEST_P(GenericKiosk, TheWaitForZeroEndsWithinTheZeroBandAndTestModeNeverWaits)
{
    // Played before the terminal opens, so that its first reading is already outside the band and
    // the Zero page stays up to be looked at.
    ASSERT_TRUE(indicator.playWeight(5000));
    open();
    EXPECT_EQ(page(), Kiosk::PageZero);
    EXPECT_TRUE(frame->TimerWaitForZero->isActive());
    for (QPushButton *zero : {frame->cxButtonZeroScale, frame->cxButtonZeroScale2})
        EXPECT_TRUE(zero->isVisible()) << zero->objectName().toStdString();
    weigh(101);
    EXPECT_EQ(page(), Kiosk::PageZero);
    EXPECT_EQ(frame->cxLabelProcessState->text(), "Waiting for scale to return to zero...");
    weigh(-100);
    EXPECT_EQ(page(), Kiosk::PageVehicleType);
    EXPECT_FALSE(frame->TimerWaitForZero->isActive());
    EXPECT_TRUE(frame->TimerWaitForVehicle->isActive());
    EXPECT_EQ(frame->cxLabelProcessState->text(), "Waiting for vehicle...");
    // Cancel in normal mode waits for zero again.
    press(Button::Cancel);
    // The scale still reads -100, inside the band, so the page is checked straight after the
    // click, before another reading can end the new wait.
    EXPECT_EQ(page(), Kiosk::PageZero);
    EXPECT_TRUE(frame->WaitingForZero());
    frame.reset();

    settings([](TWeighOutSettings &s) { s.UnattendedTestMode = 1; });
    // 5000 would hold a normal terminal on the Zero page, so reaching the vehicle-type page shows
    // that the wait was left out.
    ASSERT_TRUE(indicator.playWeight(5000));
    open();
    EXPECT_EQ(page(), Kiosk::PageVehicleType);
    tapCard(Kiosk::PageVehicleType, "TT");
    press(Button::Next);
    ASSERT_EQ(page(), Kiosk::PageOwner);
    press(Button::Cancel);
    EXPECT_EQ(page(), Kiosk::PageVehicleType);
    EXPECT_FALSE(frame->TimerWaitForZero->isActive());
}

// Cuts each list down to one row and records which pages are entered. The vehicle-type, customer
// and order pages move on by themselves; the owner and lot pages wait for Next even with a single
// row.
TEST_P(GenericKiosk, OnlyTheVehicleTypeCustomerAndOrderPagesPassOverAListOfOneRow)
{
    // One vehicle type, one owner, one customer with one order of one lot.
    db()->execSQL("DELETE FROM vndrel30_truck WHERE vehicle_type = 'QD' OR owner IS NULL");
    db()->execSQL("DELETE FROM vndrel30_vehicle_type WHERE type = 'QD'");
    // Children are deleted before their parents: lots, then orders, then customers.
    db()->execSQL("DELETE FROM vndrel30_contract_item WHERE item = 'M2' OR contract_id = 'O2'");
    db()->execSQL("DELETE FROM vndrel30_contract WHERE contract_id <> 'O1'");
    db()->execSQL("DELETE FROM vndrel30_customer WHERE customer_id <> 'C1'");
    open();
    // Page changes are recorded because a page that is passed over is already gone when page() is
    // asked.
    QList<int> entered;
    QObject::connect(frame->dxWizardControl1, &Ui::WizardControl::pageChanging, frame.get(), [&](int index) { entered << index; });
    weigh(0);
    ASSERT_TRUE(WaitFor([&] { return page() == Kiosk::PageOwner; }, 5000));
    EXPECT_EQ(entered, (QList<int>{Kiosk::PageVehicleType, Kiosk::PageOwner}));
    entered.clear();
    // Back does enter the vehicle-type page, but its single row sends the driver forward again, so
    // he ends up on the owner page he came from.
    press(Button::Back);
    EXPECT_EQ(entered, (QList<int>{Kiosk::PageVehicleType, Kiosk::PageOwner}));
    EXPECT_EQ(page(), Kiosk::PageOwner) << "a single owner waits for Next";
    press(Button::Next);
    EXPECT_EQ(page(), Kiosk::PageTruck);
    tapCard(Kiosk::PageTruck, "T2");
    press(Button::Next);
    QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
    EXPECT_EQ(page(), Kiosk::PageOrderItem) << "the single customer and order are passed over";
    // Passing over the customer and order pages must not move the truck list off the tapped row.
    EXPECT_EQ(current(frame->DataModule()->QueryTruck, "truck_id"), "T2");
    // No card is tapped: the only lot is already the current row, and label 4 of the preview below
    // shows that it was taken.
    press(Button::Next);
    EXPECT_EQ(page(), Kiosk::PagePrint);
    EXPECT_TRUE(frame->cxGroupBoxTicketPreview->isVisible());
    EXPECT_EQ(frame->FPreviewLabels.at(2)->text(), "T2");
    EXPECT_EQ(frame->FPreviewLabels.at(4)->text(), "M1");
    // Back on the lot page shows the order page, which moves on again.
    press(Button::Back);
    // Cleared after the first Back, so that only the pages entered by the second one are compared.
    entered.clear();
    press(Button::Back);
    EXPECT_EQ(entered, (QList<int>{Kiosk::PageOrder, Kiosk::PageOrderItem}));
}

// Follows the time-out timer from page to page, lets it run out once, and then turns it off by a
// setting of 0.
TEST_P(GenericKiosk, TheTimeOutCancelsOnThePagesOfAChoiceAndStartsAnewWithEveryPage)
{
    open();
    // Shortened to 6 seconds while the timer is not yet running, so the first page that starts it
    // already uses this interval.
    frame->TimerOperationTimeout->setInterval(6000);
    weigh(0);
    ASSERT_TRUE(WaitFor([&] { return page() == Kiosk::PageVehicleType; }, 5000));
    EXPECT_FALSE(frame->TimerOperationTimeout->isActive()) << "the vehicle-type page never times out";
    tapCard(Kiosk::PageVehicleType, "TT");
    press(Button::Next);
    ASSERT_TRUE(frame->TimerOperationTimeout->isActive());
    // Uses up 3500 of the 6000 ms, leaving about 2500. More than 4000 remaining after the next
    // page change is therefore possible only if the timer was started anew.
    WaitFor([] { return false; }, 3500);
    press(Button::Next);
    ASSERT_EQ(page(), Kiosk::PageTruck);
    EXPECT_GT(frame->TimerOperationTimeout->remainingTime(), 4000) << "the page change starts the full time";
    // Nobody taps: the terminal starts over without a question.
    weigh(3000);
    ASSERT_TRUE(WaitFor([&] { return page() == Kiosk::PageZero; }, 30000));
    EXPECT_TRUE(frame->WaitingForZero());
    EXPECT_FALSE(frame->TimerOperationTimeout->isActive());
    frame.reset();

    settings([](TWeighOutSettings &s) { s.OperationTimeout = 0; });
    // The indicator still shows 3000 from the first half, which would keep the new terminal on the
    // Zero page.
    ASSERT_TRUE(indicator.playWeight(0));
    open();
    ASSERT_TRUE(WaitFor([&] { return page() == Kiosk::PageVehicleType; }, 5000));
    tapCard(Kiosk::PageVehicleType, "TT");
    press(Button::Next);
    // The first Next leaves the vehicle-type page, this one the owner page, with the row its list
    // already stands on.
    press(Button::Next);
    EXPECT_EQ(page(), Kiosk::PageTruck);
    EXPECT_FALSE(frame->TimerOperationTimeout->isActive());
}

// An indicator that shows no number (dashes while it settles or is overloaded) sends frames
// without a weight: the terminal keeps waiting for the scale to return to zero until a weight
// is read, for the truck may still stand on the scale.
TEST_P(GenericKiosk, AFrameWithoutAWeightDoesNotEndTheWaitForZero)
{
    // The doubled backslashes keep the two escapes as plain text in the string; six dashes stand
    // where the digits would be.
    const QString dashes = QStringLiteral("\\x02  ------lbG\\r");
    ASSERT_TRUE(indicator.playText(dashes));
    open();
    QList<int> pages;
    // Records each change, so even a short visit to another page would be noticed, not just the
    // page shown at the end.
    QObject::connect(frame->dxWizardControl1, &Ui::WizardControl::pageChanged, frame.get(), [&](int index) { pages << index; });
    ASSERT_EQ(page(), Kiosk::PageZero);
    // Without this wait the test could pass merely because nothing had been read from the line
    // yet.
    ASSERT_TRUE(WaitFor([&] { return frame->ScaleModule()->RawString.contains(QStringLiteral("------")); }, 10000))
        << "the dashes never reached the scale";
    // A weight after the dashes: the terminal has handled every frame before it.
    weigh(5000);
    EXPECT_EQ(pages, QList<int>()) << "the terminal left the Zero page";
    EXPECT_TRUE(frame->WaitingForZero());
    // The first real weight inside the band ends the wait, with exactly one page change in the
    // whole test.
    weigh(0);
    EXPECT_EQ(page(), Kiosk::PageVehicleType);
    EXPECT_EQ(pages, QList<int>{Kiosk::PageVehicleType});
}

// Compares the module's coils with the picture on the screen: 0x04 goes with green on the
// vehicle-type page, 0x01 with red once a vehicle type is chosen.
TEST_P(GenericKiosk, TheLampsFollowThePagesAndAreOffWhenTheTerminalGoes)
{
    // The module's address has to be in the settings before the terminal opens and looks for it.
    useModule();
    open();
    EXPECT_EQ(processLog(), QStringList({": TimerKeepAliveTimer: SeaMAX I/O: Device open at " + module->address()}));
    EXPECT_TRUE(frame->JvLEDSeaMAXStatus->isOn());
    weigh(0);
    ASSERT_TRUE(WaitFor([&] { return page() == Kiosk::PageVehicleType; }, 5000));
    EXPECT_EQ(module->coils(), 0x04);
    EXPECT_EQ(frame->dxImageSliderTrafficSignal->itemIndex(), Kiosk::SignalGreen);
    tapCard(Kiosk::PageVehicleType, "TT");
    press(Button::Next);
    EXPECT_EQ(module->coils(), 0x01);
    EXPECT_EQ(frame->dxImageSliderTrafficSignal->itemIndex(), Kiosk::SignalRed);
    // Stop sets 0x01 and Enter then 0x04. Reading 0x04 and not 0x05 shows that one signal replaces
    // the other.
    frame->ActionSignalStop->trigger();
    frame->ActionSignalEnter->trigger();
    EXPECT_EQ(module->coils(), 0x04);
    // The module belongs to the fixture and outlives the terminal, so its coils can still be read
    // afterwards.
    frame.reset();
    EXPECT_EQ(module->coils(), 0x00);
}

// Covers the ways the I/O module can fail, each with its own line in the process log, and then the
// log's bound and its shortcut.
TEST_P(GenericKiosk, TheKeepAliveAndTheLampsWriteWhatTheyMeetIntoTheProcessLog)
{
    // Found by the search, but the module refuses to be opened.
    module = std::make_unique<ModbusServerThread>();
    // The search makes the first connection and the opening the second, so refusing number 2 gives
    // a module that is found but cannot be opened.
    module->refuseConnection(2);
    settings([&](TWeighOutSettings &s) { s.IODeviceIPAddress = module->address(); });
    open();
    EXPECT_EQ(processLog(), QStringList({": TimerKeepAliveTimer: SeaMAX I/O: Device open failed at " + module->address()}));
    frame.reset();
    // The search is not part of the frame and does not end with it; it is ended here so that the
    // next terminal looks again with its new addresses.
    SeaMAXEndSearch();

    // Another module answers the search; the terminal's is not there.
    const QString dead = QStringLiteral("127.0.0.1:1");
    // The search is sent to a module that answers, while the terminal is set to another address,
    // so the result is "not found" although something was found.
    settings([&](TWeighOutSettings &s) {
        s.IODeviceIPAddress = dead;
        s.IODeviceSearchAddresses = module->address();
    });
    // Keeps the terminal on the Zero page, where the wait timer goes on writing the lines expected
    // below.
    ASSERT_TRUE(indicator.playWeight(5000));
    open();
    EXPECT_EQ(processLog(), QStringList({": TimerKeepAliveTimer: SeaMAX I/O: Device not found at " + dead}));
    const int picture = frame->dxImageSliderTrafficSignal->itemIndex();
    frame->ActionSignalStop->trigger();
    EXPECT_EQ(processLog().last(), ": ActionSignalStopExecute: SeaMAX I/O: Not open");
    // The picture must not show a signal that the module never received.
    EXPECT_EQ(frame->dxImageSliderTrafficSignal->itemIndex(), picture);
    // The wait timer writes its line every second; the log keeps each one, up to its bound.
    ASSERT_TRUE(WaitFor([&] { return processLog().contains(": TimerWaitForZeroTimer: SeaMAX I/O: Not open"); }, 10000));
    // Ten lines more than the bound overflow the log whatever it already holds. Counting starts at
    // 0, so the last line is number ProcessLogLines + 9, and it must survive while the oldest
    // lines drop out.
    for (int i = 0; i < Kiosk::ProcessLogLines + 10; ++i)
        frame->AddProcessLog(QStringLiteral(": line %1").arg(i));
    EXPECT_EQ(logLines().size(), Kiosk::ProcessLogLines);
    EXPECT_TRUE(logLines().last().endsWith(QStringLiteral(": line %1").arg(Kiosk::ProcessLogLines + 9)));
    // Ctrl+L shows the log and hides it again.
    frame->activateWindow();
    // Qt gives shortcuts only to the active window, which is why the frame is activated first.
    QTest::keyClick(frame.get(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(frame->dxLayoutItemProcessLog->isVisible());
    QTest::keyClick(frame.get(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(frame->dxLayoutItemProcessLog->isVisible());
}

// Stores a tare from the scale, checks that only the chosen truck changed, and then uses the same
// terminal for a weigh-out.
TEST_P(GenericKiosk, TareStoresTheScaleWeightForTheTruckAndStartsOver)
{
    open();
    // Shortened so that the Tare-updated page leaves by itself soon, yet stays long enough for the
    // checks in between.
    frame->TimerClearTareUpdated->setInterval(1500);
    ASSERT_NO_FATAL_FAILURE(toOperationPage("T2"));
    weigh(14520);
    // One second is taken off in case the stored time has lost its fraction: a click at
    // 10:00:05.700 stored as 10:00:05 still passes against 10:00:04.700.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QTest::mouseClick(frame->cxButtonTare, Qt::LeftButton);
    EXPECT_EQ(page(), Kiosk::PageTareUpdated);
    EXPECT_EQ(count("SELECT tare FROM vndrel30_truck WHERE truck_id = 'T2'"), 14520);
    EXPECT_EQ(count("SELECT manual_tare FROM vndrel30_truck WHERE truck_id = 'T2'"), 0);
    // The count helper gives back a number, so the date needs a query of its own.
    Data::Query stamp;
    stamp.setConnection(db());
    stamp.setSql("SELECT tare_date FROM vndrel30_truck WHERE truck_id = 'T2'");
    stamp.open();
    EXPECT_GE(stamp.fields().first()->asDateTime(), before);
    EXPECT_EQ(count("SELECT tare FROM vndrel30_truck WHERE truck_id = 'T1'"), 15000);
    // The scale still shows 14520, outside the zero band, so the terminal stays on the Zero page
    // until this wait sees it.
    ASSERT_TRUE(WaitFor([&] { return page() == Kiosk::PageZero; }, 30000));
    EXPECT_TRUE(frame->WaitingForZero());

    // Weigh Out hides the Tare-updated page again: Back from the customer page is the Operation page.
    ASSERT_NO_FATAL_FAILURE(toOperationPage("T2"));
    QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
    ASSERT_EQ(page(), Kiosk::PageCustomer);
    press(Button::Back);
    EXPECT_EQ(page(), Kiosk::PageOperation);
}

// Adds rows behind the terminal's back and expects Refresh to bring them into the list of the page
// shown, first for customers and then for lots.
TEST_P(GenericKiosk, RefreshReadsTheListOfItsPageAgainAndTheKeyboardFollowsTheFindPanel)
{
    ASSERT_NO_FATAL_FAILURE(openOnTheCustomerPage());
    Data::Query *customers = frame->DataModule()->QueryCustomer;
    const int before = customers->recordCount();
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C0', 'Aardvark')");
    QTest::mouseClick(frame->dxWizardControl1->customButton(Kiosk::ButtonRefresh), Qt::LeftButton);
    EXPECT_EQ(customers->recordCount(), before + 1);
    // Reading the list again puts the cursor on its first row.
    EXPECT_EQ(customers->recNo(), 1);

    // The keyboard opens the customer grid's find panel; Next puts both away.
    QTest::mouseClick(frame->dxWizardControl1->customButton(Kiosk::ButtonKeyboard), Qt::LeftButton);
    // One button opens both the keyboard and the find panel of the current page's grid, and
    // leaving the page has to close both.
    EXPECT_TRUE(frame->dxLayoutGroupKeyboard->isExpanded());
    EXPECT_TRUE(frame->CardViewOfPage(Kiosk::PageCustomer)->isFindPanelVisible());
    tapCard(Kiosk::PageCustomer, "C1");
    press(Button::Next);
    EXPECT_EQ(page(), Kiosk::PageOrder);
    EXPECT_FALSE(frame->dxLayoutGroupKeyboard->isExpanded());
    EXPECT_FALSE(frame->dxLayoutGroupKeyboard->isVisible());
    EXPECT_FALSE(frame->CardViewOfPage(Kiosk::PageCustomer)->isFindPanelVisible());

    // The lot page's list is read again too; the Operation page has none.
    tapCard(Kiosk::PageOrder, "O1");
    press(Button::Next);
    ASSERT_EQ(page(), Kiosk::PageOrderItem);
    Data::Query *lots = frame->DataModule()->QueryOrderItem;
    const int lotsBefore = lots->recordCount();
    // A lot refers to its order by row_id as well as by contract_id, so the key is looked up for
    // the insert.
    const int o1 = count("SELECT row_id FROM vndrel30_contract WHERE contract_id = 'O1'");
    db()->execSQL("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, ticket_unit, ticket_table) "
                  "VALUES (:a, 'O1', 'L9', 'SAND', 'TN', 'tickets_a')",
                  {o1});
    QTest::mouseClick(frame->dxWizardControl1->customButton(Kiosk::ButtonRefresh), Qt::LeftButton);
    EXPECT_EQ(lots->recordCount(), lotsBefore + 1);
    // Three steps back lead over the order and customer pages to the Operation page. Both lists
    // hold more than one row here, so neither page moves on by itself.
    press(Button::Back);
    press(Button::Back);
    press(Button::Back);
    ASSERT_EQ(page(), Kiosk::PageOperation);
    // With no list to read on this page, the action and the wizard's button must both be disabled.
    EXPECT_FALSE(frame->ActionRefresh->isEnabled());
    EXPECT_FALSE(frame->dxWizardControl1->customButton(Kiosk::ButtonRefresh)->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Engines, GenericKiosk, testing::Values(TicketEngine::SQLite), ticketEngineName);

// Refresh while the terminal's server is down: nobody at a terminal can answer a box, so none
// opens, and nothing runs out through the toolkit; the failure goes into the process log for the
// office, the page stays, and Refresh once the program has reconnected reads the list.
class GenericKioskRefreshOutage : public OnPrivatePostgres<GenericKiosk> {};

TEST_P(GenericKioskRefreshOutage, ARefreshThatCannotReadIsLoggedForTheOfficeAndTheNextOneReads)
{
    // The terminal reaches the customer page while the server still runs, so the refresh is what
    // meets the outage.
    ASSERT_NO_FATAL_FAILURE(openOnTheCustomerPage());
    Data::Query *customers = frame->DataModule()->QueryCustomer;
    const int before = customers->recordCount();
    DialogAnswerer answerer;
    // Should a box open after all, it is closed and its text kept, so the test fails on the text
    // and does not hang on the box.
    answerer.setClosesOtherDialogs(true);
    ASSERT_TRUE(server.stop()) << server.error.toStdString();
    // Counted just before the click; cutting the log at this length leaves only what the refresh
    // wrote.
    const qsizetype logged = logLines().size();
    QWidget *refresh = frame->dxWizardControl1->customButton(Kiosk::ButtonRefresh);
    EXPECT_FALSE(ErrorRanOut([&] { QTest::mouseClick(refresh, Qt::LeftButton); })) << "the error went up through the toolkit";
    EXPECT_EQ(answerer.texts(), QStringList{}) << "no box on a terminal";
    const QStringList told = processLog().mid(logged);
    ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString();
    EXPECT_TRUE(told.first().startsWith(QStringLiteral(": ActionRefresh: Failed "))) << told.first().toStdString();
    EXPECT_EQ(page(), Kiosk::PageCustomer);

    ASSERT_TRUE(server.restart()) << server.error.toStdString();
    // A running server is not enough: until the program has its session back, another refresh
    // would fail like the first.
    ASSERT_TRUE(WaitFor([] { return !DMDatabase->GetConnection()->isSessionLost(); }, 60000)) << "the program reconnects by itself";
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C0', 'Aardvark')");
    QTest::mouseClick(refresh, Qt::LeftButton);
    // A list merely kept from before the outage would still count the old number of rows; one more
    // shows that it was read again.
    EXPECT_EQ(customers->recordCount(), before + 1);
    EXPECT_EQ(answerer.texts(), QStringList{});
}

// Only PostgreSQL is used, because SQLite has no server that could be stopped.
INSTANTIATE_TEST_SUITE_P(Engines, GenericKioskRefreshOutage, testing::Values(TicketEngine::PostgreSQL), ticketEngineName);
