/*
 * Plays a driver's visits to the kiosk with a simulated indicator, card reader and lamp module,
 * then checks pages, buttons, timers, log entries and stored tickets. The frame is built by open()
 * from the argument list and the saved settings, so settings(), useModule() and useCardReader()
 * come before it, and pointTheReader() after it because it reaches through the frame. A visit
 * begins when weigh(0) ends the wait on the Zero page. Outcomes are read straight from the
 * database, from the labels or from the frame's log. Two suites are instantiated at the end, one
 * on SQLite and one on PostgreSQL.
 */
#include <QElapsedTimer>
#include <QMenu>
#include <QToolButton>
#include <QUuid>

#include "Unattended/Common/TodaysLog.h"
#include "FuelDepotKioskFixture.h"
#include "Platform/Ui/Controls/ActivityIndicator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Controls/ImageSlider.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Controls/TouchKeyboard.h"
#include "support/Operator/LayoutRebuilds.h"
#include "Unattended/Common/TouchScreenFit.h"

namespace {

// The driver's path through the depot kiosk's pages, its buttons and timers, the card reader
// and the lamps.
class FuelDepotKioskFlow : public FuelDepotKioskFixture {
protected:
    void SetUp() override
    {
        FuelDepotKioskFixture::SetUp();
        // The driver's dialogs are answered by each test itself.
        answerer.reset();
    }
    // Open at the scale: the wait for zero is over and the Operation page shows.
    void openAtOperation()
    {
        // The kiosk starts on the Zero page. weigh(0) returns after the frame has taken the zero,
        // and the wizard must then have moved to the Operation page with no tap.
        open();
        weigh(0);
        ASSERT_EQ(page(), Page::PageOperation);
    }
    // Open with the reader on its simulator, the vehicle timer ticking every 100 ms and the
    // printed message held; the wait for zero is over.
    void openWithTheReader()
    {
        // The reader's name has to be in the arguments before open() hands them over. The macro is
        // needed because a fatal assertion inside useCardReader() returns from that method alone.
        ASSERT_NO_FATAL_FAILURE(useCardReader());
        open();
        pointTheReader();
        // The reader's port is opened from this timer's tick once a vehicle stands on the scale,
        // so a short interval lets holdCard() find it open well inside its ten seconds.
        frame->TimerWaitForVehicle->setInterval(100);
        // 600000 ms is ten minutes, longer than a test runs, so the message after Print stays
        // readable until the test itself starts the next visit.
        frame->TimerClearTicketPrinted->setInterval(600000);
        weigh(0);
    }
    // isVisibleTo() asks whether the widget would show if the frame did, so a hidden parent
    // between the two counts but the state of the window itself does not.
    bool visible(QWidget *widget) const { return widget->isVisibleTo(frame.get()); }
    // Waits, because a card arrives through the pseudo-terminal and the event loop. The entry is
    // compared whole: frameLog() joins the type and three messages with bars, so an empty third
    // message leaves a bar at the end, as in "WMProcessCard()|Card Found|T9|".
    bool logged(const QString &entry) { return WaitFor([&] { return frameLog("WMProcessCard()").contains(entry); }, 10000); }
    // The module's outputs after each of the next ticks of the timer.
    QList<quint8> coilsAfterTicks(QTimer *timer, int ticks)
    {
        QList<quint8> seen;
        // Qt calls slots in the order they were connected, so on a timer whose handler is already
        // connected this one runs second and sees the coils that handler has just written.
        const auto connection = QObject::connect(timer, &QTimer::timeout, [&] { seen << module->coils(); });
        WaitFor([&] { return seen.size() >= ticks; }, 10000);
        // The lambda writes into a local list by reference, so it has to be gone before this
        // method returns. If ten seconds pass first, the list is shorter than asked and the
        // caller's comparison fails.
        QObject::disconnect(connection);
        return seen;
    }
    // A second owner BETA with truck T9 and trailer TR9, and T9's open weigh-in for Dune's O-18,
    // GAS, load G1.
    int betaWeighIn()
    {
        // The tare of 9000 stored for both vehicles differs from the 13000 of the weigh-in below,
        // so a test can tell from the number shown which of the two was used.
        const char *truck = "INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES (:a, :b, 'BETA', 9000)";
        db()->execSQL(truck, {"T9", "TANDEM"});
        db()->execSQL(truck, {"TR9", "TRAILER"});
        // The load G1 is tied to its order by the order's row id as well as by its contract_id, so
        // O-18 must already exist in the depot.
        db()->execSQL("INSERT INTO vndrel30_station (contract_row_id, contract_id, item, description) VALUES (:a, 'O-18', 'GAS', 'G1')",
                      {rowId("vndrel30_contract", "contract_id", "O-18")});
        // parent_serial_number -1 marks a weigh-in still open; the tests here expect -2 once it is
        // completed. An open weigh-in keeps its weight in the tare column.
        db()->execSQL("INSERT INTO shipment_ticket (truck_id, carrier_id, trailer_1, customer_id, contract_id, item, station, tare, "
                      "parent_serial_number, ticket_date, time_in, ml_uuid) VALUES ('T9', 'BETA', 'TR9', 'C2', 'O-18', 'GAS', 'G1', 13000, -1, :d, :d, :u)",
                      {QDateTime::currentDateTime(), QUuid::createUuid().toString(QUuid::WithoutBraces)});
        // The insert returns no key, so the highest serial number is taken as that of the new row.
        // It has to be read before another ticket is added.
        return count("SELECT MAX(serial_number) FROM shipment_ticket");
    }
    // count() serves as a reader of a single integer here: -1 while the ticket is an open
    // weigh-in, -2 once it is completed.
    int parentOf(int serial) { return count("SELECT parent_serial_number FROM shipment_ticket WHERE serial_number = :s", {serial}); }
};

// Shows the pages one after another by index and compares the buttons with a table, then checks
// how the Operation page follows the number of ticket tables and of open weigh-ins.
TEST_P(FuelDepotKioskFlow, EachPageEnablesTheButtonsOfItsStep)
{
    useModule();
    openAtOperation();
    // A row holds a page and the enabled state of Cancel, Back, Next, Finish, Refresh and the
    // custom buttons 0 and 2. Finish is on for the Print page alone; the Trailer page keeps custom
    // button 2 but loses Refresh and custom button 0.
    const struct {
        int page;
        bool cancel, back, next, finish, refresh, custom0, custom2;
    } cases[] = {
        {Page::PageZero, false, false, false, false, false, false, false},      {Page::PageOperation, true, false, false, false, true, true, true},
        {Page::PageCategory, true, true, true, false, true, true, true},         {Page::PageCustomer, true, true, true, false, true, true, true},
        {Page::PageOrder, true, true, true, false, true, true, true},            {Page::PageOrderItem, true, true, true, false, true, true, true},
        {Page::PageStation, true, true, true, false, true, true, true},          {Page::PageOwner, true, true, true, false, true, true, true},
        {Page::PageTruck, true, true, true, false, true, true, true},            {Page::PageTrailer1, true, true, true, false, false, false, true},
        {Page::PagePrint, true, true, true, true, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        frame->dxWizardControl1->setActivePageIndex(c.page);
        ASSERT_EQ(page(), c.page) << "no page is passed over when the program shows it";
        // The state the page gives its buttons, once the short guard of a button that has just
        // come up is over.
        frame->dxWizardControl1->endTapGuard();
        // Cancel stays in view on all these pages, even on the Zero page where it is disabled, so
        // its visibility is checked apart from its state.
        EXPECT_TRUE(visible(button(Button::Cancel)));
        EXPECT_EQ(button(Button::Cancel)->isEnabled(), c.cancel);
        EXPECT_EQ(button(Button::Back)->isEnabled(), c.back);
        EXPECT_EQ(button(Button::Next)->isEnabled(), c.next);
        EXPECT_EQ(button(Button::Finish)->isEnabled(), c.finish);
        EXPECT_EQ(frame->ActionRefresh->isEnabled(), c.refresh);
        EXPECT_EQ(frame->dxWizardControl1->customButton(0)->isEnabled(), c.custom0);
        EXPECT_EQ(frame->dxWizardControl1->customButton(2)->isEnabled(), c.custom2);
        if (c.page == Page::PageCustomer) {
            EXPECT_EQ(module->coils(), 0x01) << "the customer page shows red";
        }
    }
    // Checked after the loop, so it speaks for the Print page, the last row of the table.
    EXPECT_FALSE(frame->dxWizardControl1->customButton(1)->isEnabled());
    // No operation chosen: the page says what Print does for the truck the Truck page stands on,
    // which has no stored tare and no weigh-in of its own here.
    EXPECT_EQ(frame->cxLabelTruckID->text().toStdString(), "T2");
    EXPECT_EQ(frame->dxWizardControl1->findChild<QLabel *>(QStringLiteral("WizardTitle"))->text().toStdString(), "Create an Inbound Ticket");

    // Two register rows show the ticket-table list; one hides it. Without weigh-ins there is
    // nothing to weigh out.
    frame->dxWizardControl1->setActivePageIndex(Page::PageOperation);
    EXPECT_TRUE(visible(frame->cxGridTicketNumberDBTableView1));
    EXPECT_TRUE(frame->cxButtonWeighOut->isEnabled());
    // Leaves one register row, and the next statement turns all tickets into completed ones, so
    // neither the table list nor Weigh Out has anything to offer.
    db()->execSQL("DELETE FROM vndrel30_ticket_number WHERE table_name <> 'shipment_ticket'");
    db()->execSQL("UPDATE shipment_ticket SET parent_serial_number = -2");
    // The rows were changed behind the frame's open queries, so both are read again before the
    // Operation page is set once more.
    frame->DataModule()->FDQueryTicketNumber->refresh();
    frame->DataModule()->QueryTicketInbound->refresh();
    frame->dxWizardControl1->setActivePageIndex(Page::PageOperation);
    EXPECT_FALSE(visible(frame->cxGridTicketNumberDBTableView1));
    EXPECT_FALSE(frame->ActionWeighOut->isEnabled());
    EXPECT_FALSE(frame->cxButtonWeighOut->isEnabled());
}

// Weigh Out as the driver finds it on the Operation page: greyed while the depot has no weigh-in
// open, a tap on it then doing nothing, and so after every build of the kiosk's layout; once a
// weigh-in is open (another computer's, seen when the driver comes back to the page) it is on and
// takes the driver to the Print page of that weigh-in.
TEST_P(FuelDepotKioskFlow, WeighOutIsGreyedAndDoesNothingUntilAWeighInIsOpen)
{
    // Done before the kiosk opens, so its first list of weigh-ins is already empty.
    db()->execSQL("UPDATE shipment_ticket SET parent_serial_number = -2");
    const int tickets = count("SELECT COUNT(*) FROM shipment_ticket");
    openAtOperation();
    QPushButton *weighOut = frame->cxButtonWeighOut;
    // mid(1) leaves out the first entry of the list; the others are run one by one against the
    // button.
    const QList<LayoutRebuild> rebuilds = DialogLayoutRebuilds(frame->dxLayoutControl1).mid(1);
    const auto expectTheButton = [&](bool on, const char *when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(visible(weighOut));
        EXPECT_EQ(weighOut->text().toStdString(), "Weigh Out");
        EXPECT_EQ(weighOut->isEnabled(), on);
        // The state is checked again after each rebuild, and the rebuild's name goes into the
        // message, so a layout step that switches the button back on can be told from the rest.
        for (const LayoutRebuild &rebuild : rebuilds) {
            rebuild.run(nullptr, weighOut);
            EXPECT_EQ(weighOut->isEnabled(), on) << "after the layout's " << rebuild.name.toStdString();
        }
    };
    ASSERT_NO_FATAL_FAILURE(expectTheButton(false, "no weigh-in open"));
    TouchScreenFit::Shoot(frame.get(), QStringLiteral("fuel-depot"), QStringLiteral("operation-weigh-out-off"));
    QTest::mouseClick(weighOut, Qt::LeftButton);
    // Lets queued events run, so a page change set off by the tap would have happened before the
    // checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(page(), Page::PageOperation) << "a tap on the greyed button took the driver on";
    // 0 means no operation is chosen. Elsewhere in these tests 1 is a weigh-in, 2 a weigh-out and
    // 4 a tare update.
    EXPECT_EQ(frame->CurrentOperation(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket"), tickets);

    const int inbound = betaWeighIn();
    // The weigh-in was inserted behind the frame's query, which has to be read again before the
    // list can offer it.
    frame->DataModule()->QueryTicketInbound->refresh();
    {
        // The answerer must exist before the tap, since the question is answered while press() is
        // still running. Its braces end it with this one question.
        DialogAnswerer yes(Ui::mbYes);
        press(Button::Cancel);
    }
    ASSERT_EQ(page(), Page::PageZero);
    // Cancel put the kiosk back on the Zero page although the scale was empty all along, so a zero
    // has to be taken again to start the next visit.
    weigh(0);
    ASSERT_EQ(page(), Page::PageOperation);
    ASSERT_NO_FATAL_FAILURE(expectTheButton(true, "T9's weigh-in open"));
    TouchScreenFit::Shoot(frame.get(), QStringLiteral("fuel-depot"), QStringLiteral("operation-weigh-out-on"));
    // Weigh Out completes the weigh-in whose card is the current one, so T9's card is tapped
    // first.
    ASSERT_NO_FATAL_FAILURE(tapCard(Page::PageOperation, "T9"));
    QTest::mouseClick(weighOut, Qt::LeftButton);
    ASSERT_EQ(page(), Page::PagePrint);
    EXPECT_EQ(frame->CurrentOperation(), 2);
    EXPECT_EQ(button(Button::Finish)->text(), "Print");
    EXPECT_EQ(parentOf(inbound), -1) << "nothing is written before Print";
}

// The Zero page holds two labels of which one shows at a time: the first when the kiosk opens and
// after a Cancel, the second when a visit ended without one. The test ends one visit each way and
// compares them.
TEST_P(FuelDepotKioskFlow, TheZeroPageThanksTheDriverAfterAnOperationAndAsksToWaitAfterACancel)
{
    open();
    EXPECT_TRUE(visible(frame->dxFormattedLabelPageZero1));
    EXPECT_FALSE(visible(frame->dxFormattedLabelPageZero2));
    // The kiosk opens on the Zero page: nothing to press until the scale is clear.
    for (Button kind : {Button::Next, Button::Cancel, Button::Finish})
        EXPECT_FALSE(button(kind)->isEnabled()) << int(kind);
    EXPECT_FALSE(frame->dxWizardControl1->customButton(0)->isEnabled());
    EXPECT_FALSE(frame->dxWizardControl1->customButton(2)->isEnabled());
    weigh(0);
    ASSERT_EQ(page(), Page::PageOperation);
    // Sends the kiosk back to wait for zero without the Cancel button, as at the end of an
    // operation.
    frame->SetWaitForZero(true);
    EXPECT_FALSE(visible(frame->dxFormattedLabelPageZero1));
    EXPECT_TRUE(visible(frame->dxFormattedLabelPageZero2)) << "the Operation page was entered";
    // Ends that wait again, because Cancel is disabled on the Zero page and press() insists on an
    // enabled button.
    frame->SetWaitForZero(false);
    {
        DialogAnswerer yes(Ui::mbYes);
        press(Button::Cancel);
    }
    EXPECT_EQ(page(), Page::PageZero);
    EXPECT_TRUE(visible(frame->dxFormattedLabelPageZero1));
    EXPECT_FALSE(visible(frame->dxFormattedLabelPageZero2));
}

// Rests on the depot's data: C2 has the single order O-18, while C1 has more than one, O-17 and
// O-19 among them. The same Next on the Customer page therefore leads to different pages.
TEST_P(FuelDepotKioskFlow, TheOrderPageIsPassedOverForwardOnlyForACustomerWithOneOrder)
{
    openAtOperation();
    QTest::mouseClick(frame->cxButtonWeighIn, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(tapCard(Page::PageCategory, "Bulk"));
    press(Button::Next);
    ASSERT_EQ(page(), Page::PageCustomer);
    ASSERT_NO_FATAL_FAILURE(tapCard(Page::PageCustomer, "C2"));
    press(Button::Next);
    EXPECT_EQ(page(), Page::PageOrderItem) << "Dune has one order";
    press(Button::Back);
    EXPECT_EQ(page(), Page::PageOrder) << "Back never passes a page over";
    // Skipping the page must still choose the order: the query has to stand on O-18 although the
    // driver never saw the list.
    EXPECT_EQ(current(frame->DataModule()->QueryOrder, "contract_id"), "O-18");
    press(Button::Back);
    ASSERT_NO_FATAL_FAILURE(tapCard(Page::PageCustomer, "C1"));
    press(Button::Next);
    EXPECT_EQ(page(), Page::PageOrder) << "Cole has two orders";
}

// Runs a weigh-in up to the Print page, cancels it, and then weighs out another owner's truck on
// the same frame, so choices left over from the first visit would show up in the second.
TEST_P(FuelDepotKioskFlow, WeighInShowsThePickBoxesAndWeighOutTheChosenWeighInWhichPrintCompletes)
{
    printerRow();
    // Inserted before the kiosk opens, so the list of open weigh-ins has it from the start.
    const int beta = betaWeighIn();
    open();
    ASSERT_NO_FATAL_FAILURE(weighInToPrintPage());
    EXPECT_EQ(frame->CurrentOperation(), 1);
    EXPECT_EQ(button(Button::Finish)->text(), "Finish");
    EXPECT_EQ(frame->dxWizardControl1->findChild<QLabel *>(QStringLiteral("WizardTitle"))->text(), "Create an Inbound Ticket");
    EXPECT_EQ(frame->dxLayoutLabeledItem2->markup(),
              "To create an Inbound Ticket, tap the [B]Finish[/B] button.\n\nTo make corrections, tap the [B]Back[/B] button.");
    // The labels repeat the cards tapped on the way. Time in and ticket number are empty because
    // no row is stored until Finish is pressed.
    const struct {
        QLabel *label;
        const char *text;
    } weighIn[] = {{frame->cxLabelOwner, "ACME"},         {frame->cxLabelTruckID, "T1"},  {frame->cxLabelTrailer1, "TR1"},
                   {frame->cxDBLabelCustomerID, "C1"},    {frame->cxDBLabelOrderID, "O-17"}, {frame->cxDBLabelItem, "DIESEL"},
                   {frame->cxDBLabelStation, "L1"},       {frame->cxDBLabelTimeIn, ""},   {frame->cxDBLabelTicketNumber, ""}};
    for (const auto &l : weighIn)
        EXPECT_EQ(l.label->text(), l.text) << l.label->objectName().toStdString();
    EXPECT_FALSE(visible(frame->cxDBLabelTare)) << "a new weigh-in has no inbound weight";

    // Cancelled, and out with BETA's weigh-in.
    {
        DialogAnswerer yes(Ui::mbYes);
        press(Button::Cancel);
    }
    ASSERT_EQ(page(), Page::PageZero);
    weigh(0);
    ASSERT_EQ(page(), Page::PageOperation);
    ASSERT_NO_FATAL_FAILURE(tapCard(Page::PageOperation, "T9"));
    QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
    ASSERT_EQ(page(), Page::PagePrint);
    EXPECT_EQ(frame->CurrentOperation(), 2);
    EXPECT_EQ(button(Button::Finish)->text(), "Print");
    EXPECT_EQ(frame->dxWizardControl1->findChild<QLabel *>(QStringLiteral("WizardTitle"))->text(), "Complete the Ticket");
    EXPECT_TRUE(frame->dxLayoutLabeledItem2->markup().startsWith("To complete the Ticket, tap the [B]Print[/B] button.\n\n"));
    TDMUnattendedQOV *data = frame->DataModule();
    // The cancelled visit left these lists on ACME's truck and Cole's order, so choosing the
    // weigh-in must move all seven. The truck and the trailer are both looked up by truck_id, in
    // tables of their own.
    const struct {
        Data::Dataset *list;
        const char *column;
        const char *value;
    } positioned[] = {{data->QueryCustomer, "customer_id", "C2"}, {data->QueryOrder, "contract_id", "O-18"},  {data->QueryOrderItem, "item", "GAS"},
                      {data->QueryStation, "description", "G1"}, {data->QueryOwner, "owner", "BETA"},        {data->FDMemTableTruck, "truck_id", "T9"},
                      {data->FDMemTableTrailer1, "truck_id", "TR9"}};
    for (const auto &p : positioned)
        EXPECT_EQ(current(p.list, p.column), p.value) << p.list->objectName().toStdString();
    EXPECT_EQ(frame->cxLabelOwner->text(), "BETA");
    EXPECT_EQ(frame->cxLabelTruckID->text(), "T9");
    EXPECT_EQ(frame->cxLabelTrailer1->text(), "TR9");
    EXPECT_EQ(frame->cxDBLabelStation->text(), "G1");
    // 13000 is the weight of the weigh-in; T9's stored tare of 9000 must not appear here.
    EXPECT_EQ(frame->cxDBLabelTare->text(), "13000");
    // The loaded weight arrives while the Print page is already showing. Print stores what the
    // scale shows when it is pressed, so gross becomes 36000.
    weigh(36000);
    press(Button::Finish);
    // Completion changes the weigh-in's own row, from -1 to -2, and writes the gross into the same
    // row.
    EXPECT_EQ(parentOf(beta), -2);
    EXPECT_EQ(count("SELECT gross FROM shipment_ticket WHERE serial_number = :s", {beta}), 36000);
    EXPECT_EQ(printMessage(), "Your Ticket has been printed.\r\n\r\nPlease move off the scale.");
}

// Print comes up where Next was as the last page passes: the tap that follows at once stores
// nothing.
TEST_P(FuelDepotKioskFlow, PrintComingUpWhereNextWasTakesNoTapAtOnce)
{
    printerRow();
    open();
    EXPECT_EQ(frame->dxWizardControl1->tapGuardMs(), 400);
    ASSERT_NO_FATAL_FAILURE(weighInToPrintPage());
    weigh(14000);
    // Goes back one page, so that Next can be tapped again under a guard time the test controls.
    press(Button::Back);
    ASSERT_EQ(page(), Page::PageTrailer1);
    const int tickets = count("SELECT COUNT(*) FROM shipment_ticket");
    // The test holds the guard for as long as it looks, and then ends it as its timer does.
    frame->dxWizardControl1->endTapGuard();
    // Set after the running guard was ended, so Next is free at once and the guard that starts
    // with the page change lasts ten minutes.
    frame->dxWizardControl1->setTapGuardMs(600000);
    QTest::mouseClick(button(Button::Next), Qt::LeftButton);
    ASSERT_EQ(page(), Page::PagePrint);
    // The rest uses plain clicks on this button: press() would first wait for the guard to run out
    // and so hide what is being tested.
    QPushButton *print = button(Button::Finish);
    EXPECT_TRUE(print->isVisible());
    EXPECT_FALSE(print->isEnabled());
    EXPECT_TRUE(frame->dxWizardControl1->isTapGuarded(Button::Finish));
    EXPECT_FALSE(frame->dxWizardControl1->isTapGuarded(Button::Back)) << "Back stood there before";
    QTest::mouseClick(print, Qt::LeftButton);
    // The tap landed on a guarded button, so the number of tickets must be the one counted before.
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket"), tickets);
    frame->dxWizardControl1->endTapGuard();
    EXPECT_TRUE(print->isEnabled()) << "the state the page gave it";

    // The guard's own timer ends it.
    frame->dxWizardControl1->setTapGuardMs(400);
    // Repeats the way with the usual 400 ms, this time leaving the end of the guard to its timer.
    press(Button::Back);
    frame->dxWizardControl1->endTapGuard();
    QTest::mouseClick(button(Button::Next), Qt::LeftButton);
    ASSERT_EQ(page(), Page::PagePrint);
    EXPECT_TRUE(frame->dxWizardControl1->isTapGuarded(Button::Finish));
    EXPECT_TRUE(WaitFor([&] { return button(Button::Finish)->isEnabled(); }, 5000));
    QTest::mouseClick(button(Button::Finish), Qt::LeftButton);
    // Exactly one more ticket: the guarded tap earlier stored none, and the tap after the guard
    // stored one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket"), tickets + 1);
}

// First sets up leftovers that Next must clear, then compares how Next, Back, Cancel and Finish
// treat the running time-out.
TEST_P(FuelDepotKioskFlow, BackAndNextRestartTheTimeOutCancelLeavesItAndFinishStopsIt)
{
    useModule();
    openAtOperation();
    // Ten minutes, so the time-out cannot fire during the test and its remaining time tells how
    // recently it was started.
    frame->TimerOperationTimeout->setInterval(600000);
    QTest::mouseClick(frame->cxButtonWeighIn, Qt::LeftButton);
    ASSERT_EQ(page(), Page::PageCategory);
    // The pending action, the coil 0x04 and the open keyboard are put in place on purpose, so that
    // the checks after Next can see them cleared.
    frame->DataModule()->TicketAddedAction = frame->ActionTicketAdded;
    module->setCoils(0x04);
    frame->dxLayoutGroupKeyboard->setVisible(true);
    frame->dxLayoutGroupKeyboard->setExpanded(true);
    press(Button::Next);
    EXPECT_TRUE(frame->TimerOperationTimeout->isActive());
    // More than 590000 of 600000 ms left means the countdown began less than ten seconds ago.
    EXPECT_GT(frame->TimerOperationTimeout->remainingTime(), 590000);
    EXPECT_EQ(frame->DataModule()->TicketAddedAction, nullptr);
    EXPECT_FALSE(frame->TimerWaitForVehicle->isActive());
    EXPECT_EQ(module->coils(), 0x01);
    EXPECT_FALSE(frame->dxLayoutGroupKeyboard->isExpanded());
    EXPECT_EQ(frame->CancelPrompt(), "Are you sure you want to cancel this operation?\n\n");
    EXPECT_TRUE(frame->dxActivityIndicator1->isActive());

    // The question answered No: the button itself leaves the time-out to the question.
    frame->TimerOperationTimeout->setInterval(300000);
    // With the interval now at 300000 ms, more than 290000 left shows a countdown that began
    // within the last ten seconds.
    press(Button::Back);
    EXPECT_GT(frame->TimerOperationTimeout->remainingTime(), 290000);
    {
        // After No, the time-out and the activity indicator go on running and the page stays where
        // it was.
        DialogAnswerer no(Ui::mbNo);
        press(Button::Cancel);
    }
    EXPECT_TRUE(frame->TimerOperationTimeout->isActive());
    EXPECT_TRUE(frame->dxActivityIndicator1->isActive());
    EXPECT_EQ(page(), Page::PageCategory);

    ASSERT_NO_FATAL_FAILURE(tapCard(Page::PageCategory, "Joe's Fuels"));
    // The loop allows one tap per page, but the Order page may be passed over. The inner test
    // stops the tapping once the Print page shows, where one more Next would go too far.
    for (int p = Page::PageCategory; p < Page::PagePrint; ++p)
        if (page() < Page::PagePrint)
            press(Button::Next);
    ASSERT_EQ(page(), Page::PagePrint);
    press(Button::Finish);
    EXPECT_FALSE(frame->TimerOperationTimeout->isActive());
    EXPECT_FALSE(frame->dxActivityIndicator1->isActive());
}

// Declines the tare once, then accepts it twice in quick succession. Both weights are stored in
// turn, but the kiosk goes back to the Zero page a single time.
TEST_P(FuelDepotKioskFlow, UpdateTareStoresTheScaleWeightOnTheTruckAndReturnsToZeroOnce)
{
    openAtOperation();
    // Long enough for the second update to fall inside the first one's message time: weigh() alone
    // takes at least 250 ms.
    frame->TimerClearTareUpdated->setInterval(1500);
    // The first owner is "(Other)", whose truck is T2.
    ASSERT_EQ(current(frame->DataModule()->FDMemTableTruck, "truck_id"), "T2");
    weigh(14520);
    {
        DialogAnswerer no(Ui::mbNo);
        QTest::mouseClick(frame->cxButtonTare, Qt::LeftButton);
        ASSERT_EQ(no.texts().size(), 1);
        EXPECT_EQ(no.texts().at(0), "Are you sure you want to update the Tare weight of Truck [B]T2[/B]?");
    }
    // 12000 is the tare the depot gave T2, so No has stored nothing.
    EXPECT_EQ(count("SELECT tare FROM vndrel30_truck WHERE truck_id = 'T2'"), 12000);
    EXPECT_FALSE(frame->TimerClearTareUpdated->isActive());
    EXPECT_EQ(frame->CurrentOperation(), 0);

    QElapsedTimer since;
    int returns = 0;
    // Counts how often the timer fires, because a second return to zero would not show in the page
    // index.
    QObject::connect(frame->TimerClearTareUpdated, &QTimer::timeout, [&] { ++returns; });
    {
        DialogAnswerer yes(Ui::mbYes);
        since.start();
        QTest::mouseClick(frame->cxButtonTare, Qt::LeftButton);
        weigh(14600);
        QTest::mouseClick(frame->cxButtonTare, Qt::LeftButton);
    }
    EXPECT_EQ(count("SELECT tare FROM vndrel30_truck WHERE truck_id = 'T2'"), 14600) << "the second update";
    EXPECT_EQ(count("SELECT manual_tare FROM vndrel30_truck WHERE truck_id = 'T2'"), 0);
    // count() gives an integer, so the date is read through a query of its own. It has to lie
    // within 30 seconds of now.
    Data::Query truck;
    truck.setConnection(db());
    truck.setSql(QStringLiteral("SELECT tare_date FROM vndrel30_truck WHERE truck_id = 'T2'"));
    truck.open();
    const QDateTime dated = truck.fieldByName("tare_date")->asDateTime();
    EXPECT_LT(qAbs(dated.secsTo(QDateTime::currentDateTime())), 30);
    EXPECT_EQ(frame->CurrentOperation(), 4);
    EXPECT_EQ(page(), Page::PageOperation) << "the tare's message time keeps the Operation page";
    ASSERT_TRUE(WaitFor([&] { return page() == Page::PageZero; }, 20000));
    // The clock started before the first tap, and 1400 leaves 100 ms of tolerance below the 1500
    // ms interval.
    EXPECT_GE(since.elapsed(), 1400);
    // Waits longer than another 1500 ms interval, so a second timeout would be counted before the
    // check.
    WaitFor([] { return false; }, 2000);
    EXPECT_EQ(returns, 1);
}

// Sends cards that find a truck in different ways and checks that the truck's own customer, order
// and item are chosen and the kiosk stops on the Owner page.
TEST_P(FuelDepotKioskFlow, ACardFindsItsTruckByCardNumberOrTruckIdAndPreselectsTheOwnersPages)
{
    // Cole's order in the first category, "Bulk".
    db()->execSQL("UPDATE vndrel30_truck SET use_stored_tare = 0, customer_id = 'C1', contract_id = 'O-19', contract_item = 'ASPHALT'");
    // payroll_code is the column a card number is matched against. Where no row matches, the card
    // is compared with the truck ID.
    db()->execSQL("UPDATE vndrel30_truck SET payroll_code = 'card-1' WHERE truck_id = 'T1'");
    // Twenty digits fill the column. The third card below sends the same digits followed by EXTRA,
    // 25 characters, and must match after the cut to 20.
    db()->execSQL("UPDATE vndrel30_truck SET payroll_code = '12345678901234567890' WHERE truck_id = 'T2'");
    useCardReader();
    open();
    pointTheReader();
    frame->TimerWaitForVehicle->setInterval(100);
    weigh(0);
    // A truck without a stored tare weighs twice: its card completes its own open weigh-in (T1
    // has one), else weighs it in.
    const struct {
        // The card as sent and the number as logged are kept apart, since they differ when a card
        // is cut.
        const char *card;
        const char *logged;
        const char *truck;
        const char *owner;
        int operation;
    } cases[] = {
        {"card-1", "card-1", "T1", "ACME", 2},                                     // by card number
        {"t2", "t2", "T2", "(Other)", 1},                                          // by truck ID, letter case aside
        {"12345678901234567890EXTRA", "12345678901234567890", "T2", "(Other)", 1}, // cut to the column's size
    };
    TDMUnattendedQOV *data = frame->DataModule();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.card);
        // Each card at a visit of its own: a card read on a later page is dropped.
        frame->SetWaitForZero(true);
        weigh(0);
        ASSERT_EQ(page(), Page::PageOperation);
        holdCard(c.card);
        // The log entry is waited for first, as it shows that the card has been handled; the page
        // and the lists are read after that.
        ASSERT_TRUE(logged(QStringLiteral("WMProcessCard()|Card Found|%1|").arg(QString::fromLatin1(c.logged)))) << frameLogText();
        EXPECT_EQ(page(), Page::PageOwner);
        EXPECT_EQ(frame->CurrentOperation(), c.operation);
        EXPECT_EQ(current(data->QueryTruck, "truck_id"), c.truck);
        EXPECT_EQ(current(data->QueryOwner, "owner"), c.owner);
        EXPECT_EQ(current(data->QueryCustomer, "customer_id"), "C1");
        EXPECT_EQ(current(data->QueryOrder, "contract_id"), "O-19");
        EXPECT_EQ(current(data->QueryOrderItem, "item"), "ASPHALT");
        EXPECT_EQ(data->QueryTruck->masterSource(), nullptr) << "the truck query has no master link to give back";
    }
    // Unknown cards, with new cards refused: nothing but the log.
    frame->SetWaitForZero(true);
    weigh(0);
    holdCard("nobody");
    ASSERT_TRUE(logged("WMProcessCard()|Card Not Found|nobody|")) << frameLogText();
    EXPECT_EQ(page(), Page::PageOperation);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = 'nobody'"), 0);
    // Taken after the unknown card was logged, so any further entry would come from the empty
    // read.
    const int entries = frameLog("WMProcessCard()").size();
    holdCard("");
    // Nothing is expected to happen, so there is no condition to wait for, and a fixed second is
    // given instead.
    WaitFor([] { return false; }, 1000);
    EXPECT_EQ(frameLog("WMProcessCard()").size(), entries) << "an empty read is no card";
}

// With stored tares on, a card finishes the job with no tap on the pages. Three visits cover a
// truck with an open weigh-in, one without, and a card the depot does not know.
TEST_P(FuelDepotKioskFlow, AStoredTareCardCompletesItsOwnWeighInOrWeighsItsOwnTruckIn)
{
    // Saved before the kiosk opens. It matters in the last visit, where an unknown card is to
    // become a truck instead of being logged as not found.
    settings([](TWeighOutSettings &s) { s.ProcessNewCard = true; });
    printerRow();
    // Closes the depot's own tickets first, so the two weigh-ins made next, T9's and T1's, are the
    // open ones.
    db()->execSQL("UPDATE shipment_ticket SET parent_serial_number = -2");
    const int beta = betaWeighIn();
    db()->execSQL("UPDATE vndrel30_truck SET use_stored_tare = 1");
    const int t1 = weighIn("shipment_ticket", "T1", -1);
    useCardReader();
    useModule();
    open();
    pointTheReader();
    // A minute keeps the timer from ticking by itself; the test calls its handler whenever a
    // vehicle is to be noticed.
    frame->TimerWaitForVehicle->setInterval(60000);
    weigh(0);
    weigh(30000);
    frame->TimerWaitForVehicleTimer();
    // Started so that the later check that the timer is stopped can tell something: the card must
    // have stopped it.
    frame->TimerWaitForVehicle->start();
    // T9's weigh-in is not the list's current row.
    ASSERT_TRUE(frame->DataModule()->QueryTicketInbound->locate("serial_number", t1));
    holdCard("T9");
    ASSERT_TRUE(logged("WMProcessCard()|Card Found|T9|")) << frameLogText();
    ASSERT_TRUE(WaitFor([&] { return parentOf(beta) == -2; }, 10000)) << "T9's own weigh-in is completed\n" << frameLogText();
    EXPECT_EQ(parentOf(t1), -1);
    EXPECT_EQ(frame->CurrentOperation(), 2);
    EXPECT_FALSE(frame->TimerWaitForVehicle->isActive());
    EXPECT_EQ(module->coils(), 0x01);
    EXPECT_EQ(printMessage(), "Your Ticket has been printed.\r\n\r\nPlease move off the scale.");

    // A truck without an open weigh-in is weighed in as itself, with its own trailer.
    frame->SetWaitForZero(true);
    weigh(0);
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare, use_stored_tare, trailer_1) VALUES ('T3', 'TANDEM', 'ACME', 1, 1, 'TR1')");
    // T3 was inserted after the kiosk opened, so the truck query is closed and opened to read it.
    frame->DataModule()->QueryTruck->close();
    frame->DataModule()->QueryTruck->open();
    weigh(20000);
    // The wait for zero began a new visit, so the handler is run again to open the reader before
    // the card is held.
    frame->TimerWaitForVehicleTimer();
    holdCard("T3");
    ASSERT_TRUE(logged("WMProcessCard()|Card Found|T3|")) << frameLogText();
    ASSERT_TRUE(WaitFor([&] { return count("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'T3'") == 1; }, 10000));
    // The row must be an open weigh-in carrying the trailer and the owner from T3's own record,
    // although T3 has a stored tare.
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'T3' AND parent_serial_number = -1 AND trailer_1 = 'TR1' AND carrier_id = 'ACME'"), 1);
    EXPECT_EQ(printMessage(), "Your Truck has been Weighed In.\r\n\r\nPlease move off the scale.");

    // A new card becomes a stored-tare truck of its own and is weighed in.
    frame->SetWaitForZero(true);
    weigh(0);
    weigh(21000);
    frame->TimerWaitForVehicleTimer();
    holdCard("0012345678");
    ASSERT_TRUE(logged("WMProcessCard()|New Card|0012345678|")) << frameLogText();
    ASSERT_TRUE(WaitFor([&] { return count("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = '0012345678'") == 1; }, 10000)) << frameLogText();
    // The new truck takes the whole card number as its truck_id, leading zeros included.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = '0012345678' AND vehicle_type = 'NS' AND use_stored_tare = 1"), 1);
}

// A trailer's card leaves the truck to the driver: T3, whose stored tare is off and which has no
// weigh-in, picked on the Truck page is weighed in at 27,000, as its own card would weigh it; not
// a one-pass ticket on its and TR1's stored tares (11,000 + 6,000). The Print page says so.
TEST_P(FuelDepotKioskFlow, ATruckWithoutItsStoredTarePickedAfterATrailersCardWeighsIn)
{
    printerRow();
    // The card number belongs to the trailer, so the card read below names TR1 and no truck.
    db()->execSQL("UPDATE vndrel30_truck SET use_stored_tare = 1, payroll_code = 'card-tr1' WHERE truck_id = 'TR1'");
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare, use_stored_tare) VALUES ('T3', 'TANDEM', 'ACME', 11000, 0)");
    ASSERT_NO_FATAL_FAILURE(openWithTheReader());
    weigh(27000);
    holdCard("card-tr1");
    ASSERT_TRUE(WaitFor([&] { return page() == Page::PageOwner; }, 10000)) << frameLogText();
    // A trailer's card leaves the operation open at 0; it is settled by the truck the driver picks
    // afterwards.
    ASSERT_EQ(frame->CurrentOperation(), 0);
    ASSERT_NO_FATAL_FAILURE(press(Button::Next));
    ASSERT_NO_FATAL_FAILURE(tapCard(Page::PageTruck, "T3"));
    // At most three taps, since it is not fixed how many pages follow the truck. The limit ends
    // the loop if the Print page does not come, and the assertion after it reports that.
    for (int taps = 0; page() != Page::PagePrint && taps < 3; ++taps)
        ASSERT_NO_FATAL_FAILURE(press(Button::Next));
    ASSERT_EQ(page(), Page::PagePrint);
    EXPECT_EQ(frame->dxWizardControl1->findChild<QLabel *>(QStringLiteral("WizardTitle"))->text(), "Create an Inbound Ticket");
    EXPECT_EQ(button(Button::Finish)->text(), "Finish");
    press(Button::Finish);
    // Waits for either kind of message, so a failed save is reported by the checks that follow
    // instead of running out the time.
    ASSERT_TRUE(WaitFor([&] { return !printMessage().isEmpty(); }, 10000)) << frameLogText();
    ASSERT_EQ(count("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'T3'"), 1) << frameLogText();
    const QVariantMap row = storedRow("shipment_ticket", count("SELECT serial_number FROM shipment_ticket WHERE truck_id = 'T3'"));
    EXPECT_EQ(row.value("parent_serial_number").toInt(), -1);
    // An open weigh-in keeps its weight in tare: 27000 from the scale, not T3's stored 11000.
    EXPECT_EQ(row.value("tare").toInt(), 27000);
    EXPECT_EQ(printMessage(), "Your Truck has been Weighed In.\r\n\r\nPlease move off the scale.");
}

// A card of a truck without a stored tare, read while another truck's weigh-in (14,000) is the
// list's current row: the truck weighs twice, and the other ticket is left as it was. Its first
// card weighs it in at 31,000 (no net yet; no customer, order, product or load number the truck
// does not name); its next card, the other weigh-in again the list's current row, completes its
// own: the page shows its weigh-in's 31,000 and the net it stores, 45,000 - 31,000 = 14,000 (not
// 45,000 - 14,000 against the other weigh-in, nor 45,000 - 11,000 - 6,000 on the stored tares).
TEST_P(FuelDepotKioskFlow, ACardNeverCompletesAnotherTrucksWeighIn)
{
    printerRow();
    db()->execSQL("UPDATE shipment_ticket SET parent_serial_number = -2");
    db()->execSQL("UPDATE vndrel30_truck SET use_stored_tare = 0");
    const int other = weighIn("shipment_ticket", "T1", -1);
    // A copy of T1's row from before T3's cards, compared column by column once T3 has weighed in.
    const QVariantMap before = storedRow("shipment_ticket", other);
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare, use_stored_tare) VALUES ('T3', 'TANDEM', 'ACME', 11000, 0)");
    ASSERT_NO_FATAL_FAILURE(openWithTheReader());
    frame->DataModule()->QueryTruck->close();
    frame->DataModule()->QueryTruck->open();
    // Used for both visits: it puts the other truck's weigh-in under the list's cursor, holds T3's
    // card and taps Next until the Print page, at most six times.
    const auto cardToPrint = [&] {
        ASSERT_TRUE(frame->DataModule()->QueryTicketInbound->locate("serial_number", other));
        holdCard("T3");
        ASSERT_TRUE(WaitFor([&] { return page() == Page::PageOwner; }, 10000)) << frameLogText();
        for (int taps = 0; page() != Page::PagePrint && taps < 6; ++taps) {
            QCoreApplication::processEvents();
            press(Button::Next);
        }
        ASSERT_EQ(page(), Page::PagePrint);
    };
    // Cuts the number out of the label's markup: the piece after the second closing bracket, up to
    // the next opening one. A label without a net gives an empty string.
    const auto net = [&] { return frame->dxFormattedLabelNet->markup().section(']', 2, 2).section('[', 0, 0); };
    weigh(31000);
    ASSERT_NO_FATAL_FAILURE(cardToPrint());
    // 0 means no weigh-in is chosen, even though the list's cursor stands on T1's.
    EXPECT_EQ(frame->ChosenInboundSerial(), 0) << "T3 has no weigh-in of its own";
    EXPECT_EQ(frame->CurrentOperation(), 1) << "T3 weighs in";
    EXPECT_EQ(frame->cxLabelTruckID->text(), "T3");
    EXPECT_EQ(net(), "");
    for (QLabel *shown : {frame->cxDBLabelCustomerID, frame->cxDBLabelOrderID, frame->cxDBLabelItem, frame->cxDBLabelStation})
        EXPECT_EQ(shown->text(), "") << shown->objectName().toStdString();
    press(Button::Finish);
    ASSERT_TRUE(WaitFor([&] { return !printMessage().isEmpty(); }, 10000)) << frameLogText();
    const QVariantMap after = storedRow("shipment_ticket", other);
    for (const char *column : {"truck_id", "gross", "tare", "net", "parent_serial_number"})
        EXPECT_EQ(after.value(column), before.value(column)) << column;
    ASSERT_EQ(count("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'T3'"), 1) << frameLogText();
    const int own = count("SELECT serial_number FROM shipment_ticket WHERE truck_id = 'T3'");
    const QVariantMap weighedIn = storedRow("shipment_ticket", own);
    EXPECT_EQ(weighedIn.value("parent_serial_number").toInt(), -1);
    EXPECT_EQ(weighedIn.value("tare").toInt(), 31000);
    // These stay empty because T3's record names no customer or order. Values here would have come
    // from the rows the lists happened to stand on.
    for (const char *column : {"customer_id", "contract_id", "item", "material_code", "station"})
        EXPECT_EQ(weighedIn.value(column).toString(), "") << column;

    // Its next card completes its own weigh-in.
    frame->SetWaitForZero(true);
    // A zero has to be taken before the 45000, otherwise the kiosk would still be on the Zero page
    // and the second card would not begin a visit.
    weigh(0);
    weigh(45000);
    ASSERT_NO_FATAL_FAILURE(cardToPrint());
    EXPECT_EQ(frame->ChosenInboundSerial(), own);
    EXPECT_EQ(net(), "14000");
    EXPECT_EQ(frame->cxDBLabelTare->text(), "31000");
    press(Button::Finish);
    ASSERT_TRUE(WaitFor([&] { return storedRow("shipment_ticket", own).value("parent_serial_number").toInt() == -2; }, 10000)) << frameLogText();
    const QVariantMap done = storedRow("shipment_ticket", own);
    EXPECT_EQ(done.value("gross").toInt(), 45000);
    EXPECT_EQ(done.value("tare").toInt(), 31000);
    EXPECT_EQ(done.value("net").toInt(), 14000);
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'T3'"), 1);
    // T1's weigh-in is still open after both of T3's tickets steps, so neither card touched it.
    EXPECT_EQ(storedRow("shipment_ticket", other).value("parent_serial_number").toInt(), -1);
}

// Watches the module's coils through a visit: flashing while the scale is to be cleared, then
// steady green with the reader open once the weight reaches the minimum, and last the signal
// worked by hand.
TEST_P(FuelDepotKioskFlow, TheGreenLampFlashesForZeroAndHoldsForAVehicleThatOpensTheReader)
{
    settings([](TWeighOutSettings &s) { s.MinimumWeight = 2000; });
    useModule();
    useCardReader();
    // The red coil is set before the kiosk opens, so the first tick has something to switch off.
    module->setCoils(0x01);
    // Played directly because weigh() reads the frame, which does not exist yet. A weight other
    // than zero keeps the kiosk waiting on the Zero page while the ticks are counted.
    ASSERT_TRUE(indicator.playWeight(5000));
    open();
    pointTheReader();
    // Without an open connection to the module the coil checks below would say nothing about the
    // kiosk.
    ASSERT_TRUE(SeaMAXIsDeviceOpen());
    frame->TimerWaitForZero->setInterval(150);
    frame->TimerWaitForZero->start();
    // The first tick clears the 0x01 left on, the next lights green as 0x04, and the two after
    // that go off and on again.
    EXPECT_EQ(coilsAfterTicks(frame->TimerWaitForZero, 4), QList<quint8>({0x00, 0x04, 0x00, 0x04})) << "the red lamp left on goes off at the first tick";
    frame->TimerWaitForVehicle->stop();
    weigh(0);
    ASSERT_EQ(page(), Page::PageOperation);
    // Stopped once more now that the Operation page has been reached, so the reader and the lamp
    // change at the direct calls below and not at a tick between them.
    frame->TimerWaitForVehicle->stop();
    // One below the minimum of 2000 is no vehicle. The next weight, 2000 itself, is one, so the
    // limit is included.
    weigh(1999);
    frame->TimerWaitForVehicleTimer();
    EXPECT_FALSE(frame->CardReader()->IsPortOpen());
    EXPECT_EQ(frame->cxLabelProcessState->text(), "Waiting for vehicle...");
    weigh(2000);
    frame->TimerWaitForVehicleTimer();
    EXPECT_TRUE(frame->CardReader()->IsPortOpen());
    EXPECT_EQ(frame->dxLayoutItemCardReader->caption(), "Ready");
    EXPECT_EQ(frame->cxLabelProcessState->text(), "Waiting for user...");
    EXPECT_EQ(module->coils(), 0x04);
    // A vehicle that leaves, or drops below the minimum, closes the reader again.
    weigh(1999);
    frame->TimerWaitForVehicleTimer();
    EXPECT_FALSE(frame->CardReader()->IsPortOpen());
    EXPECT_EQ(frame->dxLayoutItemCardReader->caption(), "Waiting");

    // On a 300-pixel signal, a press picks the lamp of its third.
    Ui::ImageSlider *signal = frame->dxImageSliderTrafficSignal;
    // At 300 pixels a third is 100 high: y 99 is the last row of the first lamp, 100 the first of
    // the second and 200 the first of the third.
    signal->setFixedSize(48, 300);
    const struct {
        int y;
        quint8 coils;
    } presses[] = {{99, 0x01}, {100, 0x02}, {200, 0x04}};
    for (const auto &p : presses) {
        QTest::mousePress(signal, Qt::LeftButton, {}, QPoint(24, p.y));
        EXPECT_EQ(module->coils(), p.coils) << p.y;
    }
}

// Calls both timer handlers on a kiosk that has no module to talk to. With an address given, each
// logs one entry naming it; without one, they stay silent.
TEST_P(FuelDepotKioskFlow, WithoutAModuleOnlyAnAddressIsLoggedAtEachTick)
{
    for (const bool address : {true, false}) {
        SCOPED_TRACE(address);
        if (address)
            arguments << QStringLiteral("--iodevice-address") << QStringLiteral("127.0.0.1:9");
        open();
        // Comes after open(), so entries written while opening do not mix with those of the two
        // handlers.
        ForgetTodaysLog();
        frame->TimerWaitForZeroTimer();
        frame->TimerWaitForVehicleTimer();
        const QStringList expected = address ? QStringList{"TimerWaitForZeroTimer()|Device not open|127.0.0.1:9|", "TimerWaitForVehicleTimer()|Device not open|127.0.0.1:9|"}
                                             : QStringList{};
        EXPECT_EQ(frameLog("TimerWaitForZeroTimer()") + frameLog("TimerWaitForVehicleTimer()"), expected);
        // The frame goes before the next turn builds another, and the arguments shrink to the
        // program's name so that the second turn has no address.
        frame.reset();
        arguments = {QStringLiteral("vendrel")};
    }
}

// Checks the wording of the question at the edge of the zero range, then lets it close unanswered,
// and last lets the operation time-out ask it.
TEST_P(FuelDepotKioskFlow, TheCancelQuestionSaysWhatItWaitsAndNobodysAnswerCancels)
{
    // With a zero range of 100, a weight of 101 brings the demand to move off the scale and 100
    // does not. In test mode even 101 leaves it out.
    const struct {
        bool testMode;
        int weight;
        bool moveOff;
    } cases[] = {{false, 101, true}, {false, 100, false}, {true, 101, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.weight);
        // The settings are saved before each opening, and the frame is dropped at the end of the
        // turn, so the next one is built on the new values.
        settings([&](TWeighOutSettings &s) {
            s.UnattendedTestMode = c.testMode ? 1 : 0;
            s.ZeroRange = 100;
        });
        openAtOperation();
        weigh(c.weight);
        DialogAnswerer no(Ui::mbNo);
        press(Button::Cancel);
        ASSERT_EQ(no.texts().size(), 1) << frameLogText();
        const QString question = no.texts().at(0);
        EXPECT_EQ(question.contains("[B]If you click Yes, you must move off the scale.[/B]\n\n"), c.moveOff);
        EXPECT_TRUE(question.endsWith("If you do not choose Yes or No, the operation will be canceled automatically in 1 minute.")) << question.toStdString();
        EXPECT_EQ(page(), Page::PageOperation);
        frame.reset();
    }

    openAtOperation();
    // Forgets what the opening logged, so the comparison below sees the entries of this one
    // question.
    ForgetTodaysLog();
    QTest::mouseClick(frame->cxButtonWeighIn, Qt::LeftButton);
    // No answerer is in scope here: the loop's own has ended, so the dialog is closed by this
    // timer after 300 ms, and that counts as Cancel.
    frame->TimerCloseCancelDialog->setInterval(300);
    press(Button::Cancel);
    EXPECT_FALSE(frame->CancelDialog->isVisible());
    EXPECT_EQ(page(), Page::PageZero);
    EXPECT_TRUE(visible(frame->dxFormattedLabelPageZero1));
    // One entry is written before the dialog and one after it; the second carries the result.
    EXPECT_EQ(frameLog("ActionCancelExecute()").join('\n').toStdString(), "ActionCancelExecute()|ShowModal()||\nActionCancelExecute()|ShowModal()|Cancel|2");

    // The time-out asks the question of its own.
    weigh(0);
    QTest::mouseClick(frame->cxButtonWeighIn, Qt::LeftButton);
    // Next restarts the time-out, so the question comes about 1.5 seconds after this tap.
    frame->TimerOperationTimeout->setInterval(1500);
    press(Button::Next);
    DialogAnswerer no(Ui::mbNo);
    ASSERT_TRUE(WaitFor([&] { return !no.texts().isEmpty(); }, 10000));
    EXPECT_TRUE(no.texts().at(0).startsWith("[B]The system has timed out waiting for user input.[/B]\n\nDo you want to cancel this operation?\n\n"))
        << no.texts().at(0).toStdString();
    ASSERT_TRUE(WaitFor([&] { return !frame->CancelDialog->isVisible(); }, 10000));
    EXPECT_TRUE(frame->TimerOperationTimeout->isActive()) << "No goes on with the started operation";
    // Stops the restarted time-out, which would otherwise ask again after another 1.5 seconds.
    frame->TimerOperationTimeout->stop();
}

// Changes or leaves a list's position and triggers Refresh, which must put the list on its first
// row. The Truck, Station and Print pages stand for the different cases.
TEST_P(FuelDepotKioskFlow, RefreshReadsThePagesListAgainFromItsFirstRow)
{
    openAtOperation();
    QTest::mouseClick(frame->cxButtonWeighIn, Qt::LeftButton);
    TDMUnattendedQOV *data = frame->DataModule();
    ASSERT_NO_FATAL_FAILURE(tapCard(Page::PageCategory, "Joe's Fuels"));
    // Presses once per page between the two, so it relies on no page being passed over; the
    // assertion after the loop checks that.
    for (int p = Page::PageCategory; p < Page::PageTruck; ++p)
        press(Button::Next);
    ASSERT_EQ(page(), Page::PageTruck);
    // The owner is "(Other)": a new truck without owner comes first in its list.
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type) VALUES ('A0', 'TANDEM')");
    // The page shows a memory table, so a row added to the database appears when the truck query
    // behind it is read again and the table filled from it.
    frame->ActionRefresh->trigger();
    EXPECT_EQ(current(data->FDMemTableTruck, "truck_id"), "A0") << "the truck list read again through the truck query";
    press(Button::Back);
    press(Button::Back);
    ASSERT_EQ(page(), Page::PageStation);
    Data::Dataset *loads = data->QueryStation;
    // With a single row, last() would already be the first row and the refresh would prove
    // nothing.
    ASSERT_GE(loads->recordCount(), 2);
    loads->last();
    frame->ActionRefresh->trigger();
    EXPECT_EQ(current(loads, "description"), loads->valueAt(0, loads->fieldByName("description")).toString());
    frame->dxWizardControl1->setActivePageIndex(Page::PagePrint);
    const QString before = current(data->QueryCustomer, "customer_id");
    // Refresh is disabled on the Print page and a disabled action ignores trigger(), so its
    // handler is called directly.
    frame->ActionRefreshExecute();
    EXPECT_EQ(current(data->QueryCustomer, "customer_id"), before) << "the Print page has no list";
}

// Switches the card lists through all six modes, then one list to its table and back, and ends in
// the carousel, the last mode of the loop, to see which card Next takes.
TEST_P(FuelDepotKioskFlow, TheListsShowAsCardsInEachModeOrAsATable)
{
    openAtOperation();
    const struct {
        QAction *action;
        Ui::GridLayoutView::ViewMode mode;
    } modes[] = {{frame->ActionlvvmSingleRecord, Ui::GridLayoutView::ViewMode::SingleRecord}, {frame->ActionlvvmSingleRow, Ui::GridLayoutView::ViewMode::SingleRow},
                 {frame->ActionlvvmMultiRow, Ui::GridLayoutView::ViewMode::MultiRow},         {frame->ActionlvvmSingleColumn, Ui::GridLayoutView::ViewMode::SingleColumn},
                 {frame->ActionlvvmMultiColumn, Ui::GridLayoutView::ViewMode::MultiColumn},   {frame->ActionlvvmCarousel, Ui::GridLayoutView::ViewMode::Carousel}};
    for (const auto &m : modes) {
        m.action->trigger();
        // A mode is set for all nine lists at once, not just for the page that shows.
        ASSERT_EQ(frame->CardViews().size(), 9);
        for (Ui::GridLayoutView *view : frame->CardViews())
            EXPECT_EQ(view->viewMode(), m.mode) << view->objectName().toStdString();
    }
    EXPECT_EQ(frame->dxBarPopupMenu1->actions().size(), 8) << "six modes and two separators";
    EXPECT_EQ(frame->dxLayoutControl1->contextMenuPolicy(), Qt::CustomContextMenu) << "a card list offers the modes";

    Ui::GridLayoutView *cards = frame->CardViewOfPage(Page::PageOperation);
    // The button has no accessor here, so it is found by its object name, the view's name with
    // TableButton added. Level 1 of the grid is the table and level 0 the cards.
    QTest::mouseClick(cards->findChild<QToolButton *>(cards->objectName() + QStringLiteral("TableButton")), Qt::LeftButton);
    EXPECT_EQ(frame->GridOfPage(Page::PageOperation)->activeLevel(), 1);
    // The menu of modes has no meaning for a table, so its context menu is taken away with the
    // cards.
    EXPECT_EQ(frame->dxLayoutControl1->contextMenuPolicy(), Qt::DefaultContextMenu);
    bool handled = false;
    // Navigator button 16 leads from the table back to the cards. The handler reports through the
    // flag that it has dealt with the click.
    frame->TableViewOfPage(Page::PageOperation)->onNavigatorButtonClick(16, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(frame->GridOfPage(Page::PageOperation)->activeLevel(), 0);

    // In the carousel the card spun to the front is the choice the next page takes.
    QTest::mouseClick(frame->cxButtonWeighIn, Qt::LeftButton);
    Ui::GridLayoutView *categories = frame->CardViewOfPage(Page::PageCategory);
    ASSERT_GE(categories->records()->recordCount(), 2);
    categories->records()->setTopRecordIndex(1);
    // The expected name is read from row 1, the second, before Next is tapped. That card was
    // brought to the front but never tapped.
    const QString front = frame->DataModule()->QueryCategory->valueAt(1, frame->DataModule()->QueryCategory->fieldByName("parent_name")).toString();
    press(Button::Next);
    EXPECT_EQ(current(frame->DataModule()->QueryCategory, "parent_name"), front);
}

// Opens and closes the find panel first without a touch device, at two heights, and then with one,
// checking the header and the keyboard each time.
TEST_P(FuelDepotKioskFlow, TheSearchFoldsTheHeaderOnALowFrameAndShowsTheKeyboardOnlyOnATouchMonitor)
{
    openAtOperation();
    QPushButton *search = frame->dxWizardControl1->customButton(2);
    Ui::GridLayoutView *cards = frame->CardViewOfPage(Page::PageOperation);
    // 768 is the lowest height that keeps the header open; one pixel less folds it.
    for (const int height : {768, 767}) {
        SCOPED_TRACE(height);
        frame->resize(1366, height);
        QTest::mouseClick(search, Qt::LeftButton);
        EXPECT_TRUE(cards->isFindPanelVisible());
        EXPECT_EQ(frame->dxLayoutGroupTop->isExpanded(), height >= 768);
        EXPECT_FALSE(visible(frame->TouchKeyboard1)) << "no touch monitor";
        // The same button closes the panel, so the next turn starts with it closed.
        QTest::mouseClick(search, Qt::LeftButton);
        EXPECT_FALSE(cards->isFindPanelVisible());
    }
    frame->ActionToggleTouchKeyboard->setChecked(true);
    // setChecked() does not send the triggered signal, so the handler is called by hand. Even when
    // asked for, the keyboard stays hidden without a touch monitor.
    frame->ActionToggleTouchKeyboardExecute();
    EXPECT_FALSE(frame->dxLayoutGroupKeyboard->isVisible());

    // A touch screen: the keyboard follows the find panel, and closing the panel folds it.
    QTest::createTouchDevice();
    // Begins from an open header. The frame is still 767 high from the loop, and closing the panel
    // is expected to leave the header open.
    frame->dxLayoutGroupTop->setExpanded(true);
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_TRUE(frame->dxLayoutGroupKeyboard->isVisible());
    EXPECT_TRUE(frame->dxLayoutGroupKeyboard->isExpanded());
    EXPECT_TRUE(frame->TouchKeyboard1->isEnabled());
    cards->hideFindPanel();
    EXPECT_FALSE(frame->dxLayoutGroupKeyboard->isExpanded());
    EXPECT_FALSE(frame->dxLayoutGroupKeyboard->isVisible());
    EXPECT_TRUE(frame->dxLayoutGroupTop->isExpanded());

    // The folded instructions keep a caption of one blank; Ctrl+Alt+L shows the process log.
    frame->dxLayoutGroupInstructions->setExpanded(false);
    EXPECT_EQ(frame->dxLayoutGroupInstructions->caption(), " ");
    frame->dxLayoutGroupInstructions->setExpanded(true);
    EXPECT_EQ(frame->dxLayoutGroupInstructions->caption(), "Instructions");
    // A shortcut is matched in the active window, so the frame is made active before the keys are
    // sent.
    QApplication::setActiveWindow(frame.get());
    QTest::keyClick(frame.get(), Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(frame->dxLayoutGroupLog->isVisible());
}

// Two kiosks at the ends of one scale: the other one's ticket of today ends this one's wait.
class FuelDepotKioskTwoWay : public FuelDepotKioskFlow {};

// Inserts a ticket through a second connection while this kiosk stands on the Operation page, and
// records the page changes that follow and when they came.
TEST_P(FuelDepotKioskTwoWay, ATicketOfTodayAddedElsewhereSendsTheWaitingKioskBackToZero)
{
    // One second, so the kiosk's wait before it returns to zero can be told from an immediate
    // return without slowing the test.
    settings([](TWeighOutSettings &s) { s.OperationCompleteMessageDuration = 1; });
    arguments << QStringLiteral("--bidirectional");
    open();
    weigh(0);
    ASSERT_EQ(page(), Page::PageOperation);
    // At zero the wait ends again at the next tick, so the Zero page may last a moment only: every
    // page the wizard shows is recorded instead of polled for.
    QList<int> shown;
    QElapsedTimer sinceTheTicket;
    qint64 zeroAfter = -1;
    QObject::connect(frame->dxWizardControl1, &Ui::WizardControl::pageChanged, frame.get(), [&](int index) {
        shown << index;
        // Keeps the time of the first return to the Zero page; later ones leave it as it is.
        if (index == Page::PageZero && zeroAfter < 0)
            zeroAfter = sinceTheTicket.elapsed();
    });
    OtherComputer other(*db());
    // Started before the insert, so the measured time covers the whole way from the ticket to the
    // Zero page.
    sinceTheTicket.start();
    other.connection().execSQL("INSERT INTO shipment_ticket (truck_id, tare, parent_serial_number, ml_uuid, ticket_date) "
                               "VALUES ('T9', 12000, -1, :u, CURRENT_TIMESTAMP)",
                               {QUuid::createUuid().toString(QUuid::WithoutBraces)});
    ASSERT_TRUE(WaitFor([&] { return shown.contains(Page::PageZero); }, 20000)) << "the kiosk never went back to zero";
    // 900 leaves 100 ms of tolerance below the one second set above.
    EXPECT_GE(zeroAfter, 900) << "the completion time passes first";
    EXPECT_EQ(shown.first(), Page::PageZero) << "no other page came before the Zero page";
}

INSTANTIATE_TEST_SUITE_P(Engines, FuelDepotKioskFlow, testing::Values(TicketEngine::SQLite), ticketEngineName);
// A test belongs to the suite it is named for, so deriving from the flow fixture brings its
// helpers but not its tests: the ones above run on SQLite, and this one on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, FuelDepotKioskTwoWay, testing::Values(TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
