/*
 * Feeds change messages to the kiosk module's event window and checks what is read again, what is
 * logged, which alert shows and where the lists stand afterwards. The first suite hands the
 * messages over itself with post(), which returns after they are handled, so its checks follow at
 * once. The second suite writes rows and lets the database raise the events, so it has to wait for
 * the log. The log and the alerts build up during a test, which is why checks remember a size or
 * count first and compare what came after it.
 */
#include <QAction>
#include <QCoreApplication>

#include "Unattended/FuelDepotKiosk/FuelDepotFixture.h"
#include "Platform/Sys/Program/WindowMessages.h"

namespace {

// Counts the reads of six lists under their objectName, so the names in the tests' tables must
// match those object names exactly.
class FuelDepotChanges : public FuelDepotFixture {
protected:
    // The base SetUp has already opened the selection lists when the counters are connected, so
    // those first reads are not counted.
    void SetUp() override
    {
        FuelDepotFixture::SetUp();
        // A skip in the base SetUp returns from that function alone. Without this check the loop
        // would go through a kiosk that was never made.
        if (IsSkipped())
            return;
        for (Data::Query *list : {kiosk->QueryTruck, kiosk->QueryCustomer, kiosk->QueryOrder, kiosk->QueryOrderItem, kiosk->QueryStation,
                                  kiosk->QueryTicketInbound}) {
            // A list can be read again by opening it or by refreshing it. Both signals raise the
            // same count, so the tests hold whichever way the module takes.
            const auto count = [this, list](Data::Dataset *) { ++reads[list->objectName()]; };
            QObject::connect(list, &Data::Dataset::afterOpen, count);
            QObject::connect(list, &Data::Dataset::afterRefresh, count);
        }
    }

    QHash<QString, int> reads;
};

// Each message re-reads the list of its kind, or none; the log names the list and the event.
TEST_P(FuelDepotChanges, EachOfTheTwentySevenMessagesReadsItsListAgainOrNothing)
{
    DMDatabase->EventAlerterNotificationEnabled = false;
    // Offset is added to WM_APP by post(). A null List marks a message that must read nothing and
    // log nothing.
    struct Case {
        int Offset;
        const char *List;
        const char *Event;
    };
    // The numbers do not follow one pattern: trucks, trailers and carriers run add, delete, update
    // (724, 725, 726), the other kinds add, update, delete (700, 701, 702). Tickets have two
    // triples, 718 to 720 for the current date and 721 to 723 without it, and both read the same
    // list.
    const Case cases[] = {
        {700, "QueryCustomer", "addcustomer"},   {701, "QueryCustomer", "updatecustomer"},   {702, "QueryCustomer", "deletecustomer"},
        {754, "QueryOrder", "addorder"},         {755, "QueryOrder", "updateorder"},         {756, "QueryOrder", "deleteorder"},
        {757, "QueryOrderItem", "additem"},      {758, "QueryOrderItem", "updateitem"},      {759, "QueryOrderItem", "deleteitem"},
        {766, "QueryStation", "addlocation2"},   {767, "QueryStation", "updatelocation2"},   {768, "QueryStation", "deletelocation2"},
        {724, "QueryTruck", "addtruck"},         {725, "QueryTruck", "deletetruck"},         {726, "QueryTruck", "updatetruck"},
        {727, nullptr, "addtrailer"},            {728, nullptr, "deletetrailer"},            {729, nullptr, "updatetrailer"},
        {730, nullptr, "addcarrier"},            {731, nullptr, "deletecarrier"},            {732, nullptr, "updatecarrier"},
        {718, "QueryTicketInbound", "addticketcurrentdate"}, {719, "QueryTicketInbound", "updateticketcurrentdate"},
        {720, "QueryTicketInbound", "deleteticketcurrentdate"}, {721, "QueryTicketInbound", "addticket"},
        {722, "QueryTicketInbound", "updateticket"}, {723, "QueryTicketInbound", "deleteticket"}};
    for (const Case &c : cases) {
        // Each case is measured against the counts just before it, since several messages raise
        // the same counter: after 700 and 701 QueryCustomer stands at 2, and 702 must bring it to
        // 3.
        const QHash<QString, int> before = reads;
        const int logged = logEntries().size();
        post(c.Offset);
        const QStringList entries = logEntries().mid(logged);
        if (!c.List) {
            EXPECT_EQ(entries, QStringList()) << c.Event;
            EXPECT_EQ(reads, before) << c.Event;
            continue;
        }
        EXPECT_EQ(entries, QStringList({QStringLiteral("FDEventAlerterOnAlert()|%1|%2|").arg(c.List, c.Event)})) << c.Offset;
        // value() gives 0 for a list not read so far, so the first read must give 1. The counts of
        // the other lists are not compared here.
        EXPECT_EQ(reads.value(c.List), before.value(c.List) + 1) << c.Event;
    }
    EXPECT_EQ(alertsShown().filter("record was"), QStringList());
    // A number the module did not register is no change of its.
    const int logged = logEntries().size();
    // 703 comes right after the customer messages 700 to 702, so a range taken one too wide would
    // show here as a log entry.
    post(703);
    EXPECT_EQ(logEntries().size(), logged);
}

// The alert stood over the driver's Next and Finish at every visit on a server (the kiosk's own
// weigh-in and load number raise changes): it shows only when the kiosk asks for it.
TEST_P(FuelDepotChanges, TheAlertShowsWhenTheKioskAndTheDataSourceAskForItAndTodaysTicketRunsTheArmedAction)
{
    DMDatabase->EventAlerterNotificationEnabled = true;
    int logged = logEntries().size();
    // The data source allows alerts but the kiosk has not asked for them: the change is logged and
    // no alert appears.
    post(767);
    EXPECT_EQ(alertsShown().filter("record was"), QStringList());
    EXPECT_EQ(logEntries().mid(logged), QStringList({"FDEventAlerterOnAlert()|QueryStation|updatelocation2|"}));

    kiosk->ShowEventAlerts = true;
    post(701);
    // The last part is the image index. In this test 5 goes with an added record, 6 with an
    // updated one and 7 with a deleted one.
    EXPECT_EQ(alertsShown().filter("record was"), QStringList({"Database|A Customer record was updated|6"}));
    DMDatabase->EventAlerterNotificationEnabled = false;
    post(701);
    // The earlier alert is still listed, so a count of 1 means that the second 701 added none once
    // the data source had withdrawn its consent.
    EXPECT_EQ(alertsShown().filter("record was").size(), 1);

    DMDatabase->EventAlerterNotificationEnabled = true;
    QAction action;
    int runs = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++runs; });
    kiosk->TicketAddedAction = &action;
    const int inboundReads = reads.value("QueryTicketInbound");
    logged = logEntries().size();
    post(718);
    EXPECT_EQ(reads.value("QueryTicketInbound"), inboundReads + 1);
    EXPECT_EQ(alertsShown().filter("record was").last(), "Database|A Ticket record was added|5");
    EXPECT_EQ(logEntries().mid(logged), QStringList({"FDEventAlerterOnAlert()|QueryTicketInbound|addticketcurrentdate|"}));
    EXPECT_EQ(runs, 1);
    // Deleting a ticket of the current date shows its alert but leaves runs at 1: the action
    // belongs to the added ticket of 718.
    post(720);
    EXPECT_EQ(alertsShown().filter("record was").last(), "Database|A Ticket record was deleted|7");
    EXPECT_EQ(runs, 1);
    // The action is a local of this test while the kiosk lives on until TearDown, so the pointer
    // must not outlast it.
    kiosk->TicketAddedAction = nullptr;
}

TEST_P(FuelDepotChanges, AListThatIsClosedOrBeingEditedIsLeftAloneAndTheLogSaysItsState)
{
    kiosk->QueryStation->close();
    int logged = logEntries().size();
    post(767);
    // The last part is the dataset's state as a number, 0 for a closed list and 2 below for one
    // being edited.
    EXPECT_EQ(logEntries().mid(logged), QStringList({"FDEventAlerterOnAlert()|QueryStation|State != dsBrowse|0"}));
    EXPECT_FALSE(kiosk->QueryStation->isActive());

    kiosk->QueryTicketInbound->edit();
    // A value typed but not posted shows whether the list was left alone: a fresh read would put
    // the stored gross back in place of 31000.
    kiosk->QueryTicketInbound->fieldByName("gross")->setAsInteger(31000);
    logged = logEntries().size();
    post(722);
    EXPECT_EQ(logEntries().mid(logged), QStringList({"FDEventAlerterOnAlert()|QueryTicketInbound|State != dsBrowse|2"}));
    EXPECT_EQ(kiosk->QueryTicketInbound->state(), Data::DatasetState::Edit);
    EXPECT_EQ(kiosk->QueryTicketInbound->fieldByName("gross")->asInteger(), 31000);
    // Drops the unsaved 31000 and takes the list out of editing before TearDown destroys the
    // module.
    kiosk->QueryTicketInbound->cancel();
}

// Every ticket saved on the site raises a ticket event: the driver's weigh-in, customer, order,
// product and truck must stay chosen, or Print completes another truck's ticket.
TEST_P(FuelDepotChanges, AChangeElsewhereLeavesTheDriversChoicesWhereHeMadeThem)
{
    const int third = weighIn("shipment_ticket", "T2", -1);
    post(721);
    // The fixture stores two open weigh-ins and one complete ticket in this table. The new one
    // makes three, and the complete one stays out.
    ASSERT_EQ(kiosk->QueryTicketInbound->recordCount(), 3);
    // The second record is chosen on purpose, because a re-read that loses its place and lands on
    // the first one would go unnoticed there.
    kiosk->QueryTicketInbound->setRecNo(2);
    const QString chosen = current(kiosk->QueryTicketInbound, "serial_number");
    weighIn("shipment_ticket", "T1", -1);
    post(722);
    EXPECT_EQ(kiosk->QueryTicketInbound->recordCount(), 4);
    EXPECT_EQ(current(kiosk->QueryTicketInbound, "serial_number"), chosen);
    // A weigh-in that is gone leaves the first one.
    kiosk->QueryTicketInbound->locate("serial_number", third);
    // With -2 the ticket counts as complete and leaves the list, so the re-read cannot find the
    // serial number it stood on.
    db()->execSQL("UPDATE shipment_ticket SET parent_serial_number = -2 WHERE serial_number = :s", {third});
    post(722);
    EXPECT_EQ(kiosk->QueryTicketInbound->recNo(), 1);

    // The choices go from the outside in: category, then customer. Order and product are not
    // located but must follow from them, so the two checks after these prove the starting point.
    ASSERT_TRUE(kiosk->QueryCategory->locate("parent_name", "Bulk"));
    ASSERT_TRUE(kiosk->QueryCustomer->locate("customer_id", "C2"));
    ASSERT_EQ(current(kiosk->QueryOrder, "contract_id"), "O-18");
    ASSERT_EQ(current(kiosk->QueryOrderItem, "item"), "GAS");
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('A0', 'First by name')");
    post(700);
    post(701);
    // Order and product depend on the customer. Had the re-read moved to Cole, O-18 could not be
    // the current order, as his are O-17 and O-19.
    EXPECT_EQ(current(kiosk->QueryCustomer, "customer_id"), "C2");
    EXPECT_EQ(current(kiosk->QueryOrder, "contract_id"), "O-18");
    EXPECT_EQ(current(kiosk->QueryOrderItem, "item"), "GAS");
    // The products carry the category in parent_name, so a change to a product is checked against
    // the chosen category and customer too.
    post(758);
    EXPECT_EQ(current(kiosk->QueryCategory, "parent_name"), "Bulk");
    EXPECT_EQ(current(kiosk->QueryCustomer, "customer_id"), "C2");
    EXPECT_EQ(current(kiosk->QueryOrderItem, "item"), "GAS");

    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner) VALUES ('T0', 'TANDEM', 'ACME')");
    post(724);
    ASSERT_TRUE(kiosk->QueryOwner->locate("owner", "ACME"));
    ASSERT_TRUE(kiosk->FDMemTableTruck->locate("truck_id", "T1"));
    // T0 now stands before T1, so the chosen truck is the second record and a cursor thrown back
    // to the start would show.
    ASSERT_EQ(kiosk->FDMemTableTruck->recNo(), 2);
    // The message reads QueryTruck again; owner, truck and trailer are chosen in three other
    // datasets, which must all keep their record.
    post(726);
    EXPECT_EQ(current(kiosk->QueryOwner, "owner"), "ACME");
    EXPECT_EQ(current(kiosk->FDMemTableTruck, "truck_id"), "T1");
    EXPECT_EQ(current(kiosk->FDMemTableTrailer1, "truck_id"), "TR1");
}

// The alert lets other work run: a second change that arrives while it shows is handled inside
// the first, and the list's controls end released.
TEST_P(FuelDepotChanges, ASecondChangeWhileTheAlertShowsEndsWithTheListReleased)
{
    DMDatabase->EventAlerterNotificationEnabled = true;
    kiosk->ShowEventAlerts = true;
    // No alert is open yet: the first change opens the window.
    FreeDMAlertWindowHelpers();
    // The ten-minute display time was set on the freed helpers and does not carry over to these.
    DMAlertWindowHelpers = new TDMAlertWindowHelpers;
    // Watches the whole application for the alert window's Show event and sends the second change
    // from inside it, which puts that change in the middle of the first.
    struct SecondChange : QObject {
        TDMUnattendedQOV *Kiosk = nullptr;
        bool Sent = false;
        bool HeldInside = false;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (!Sent && event->type() == QEvent::Show && qobject_cast<Ui::AlertWindow *>(watched)) {
                // Set before the message goes out, because handling it may bring further Show
                // events back into this filter.
                Sent = true;
                HeldInside = Kiosk->QueryCustomer->controlsDisabled();
                // Sent rather than posted: the call returns after 701 is handled, while 700 is
                // still waiting on its alert.
                Sys::SendMessage(Kiosk->EventWindow, Sys::WM_APP + 701);
            }
            return false;
        }
    } second;
    second.Kiosk = kiosk.get();
    qApp->installEventFilter(&second);
    const int logged = logEntries().size();
    post(700);
    qApp->removeEventFilter(&second);
    ASSERT_TRUE(second.Sent);
    // Proves that the controls were held when the second change came in; without it the check for
    // their release would mean little.
    EXPECT_TRUE(second.HeldInside);
    EXPECT_FALSE(kiosk->QueryCustomer->controlsDisabled());
    // The inner change is logged first, so the entries stand in the reverse of the order in which
    // the changes began.
    EXPECT_EQ(logEntries().mid(logged), QStringList({"FDEventAlerterOnAlert()|QueryCustomer|updatecustomer|",
                                                     "FDEventAlerterOnAlert()|QueryCustomer|addcustomer|"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, FuelDepotChanges, testing::Values(TicketEngine::SQLite), ticketEngineName);

// The database's own change events: from a second session on PostgreSQL; SQLite raises them on
// the program's own connection only; MariaDB has none.
class FuelDepotDatabaseEvents : public FuelDepotFixture {};

TEST_P(FuelDepotDatabaseEvents, ACustomerAddedElsewhereReadsTheCustomersOnce)
{
    ASSERT_TRUE(kiosk->EventsHeard());
    std::unique_ptr<OtherComputer> other;
    Data::Connection *writer = db();
    if (GetParam() == TicketEngine::PostgreSQL) {
        // On PostgreSQL the rows come from another session; on SQLite the writer stays the
        // program's own connection, the one whose changes it reports.
        other = std::make_unique<OtherComputer>(*db());
        writer = &other->connection();
    }
    // The events arrive in the order of the changes: once a load number added after them is
    // heard, every change before it has been heard.
    int marks = 0;
    // Adds a load number as a mark and waits up to 20 seconds for one more entry of its kind.
    // False means that the mark was not heard in time.
    const auto heardAll = [&] {
        writer->execSQL("INSERT INTO vndrel30_station (contract_id, description) VALUES ('O-17', :d)", {QStringLiteral("M%1").arg(++marks)});
        const QString mark = QStringLiteral("FDEventAlerterOnAlert()|QueryStation|addlocation2|");
        const int before = logEntries().filter(mark).size();
        return WaitFor([&] { return logEntries().filter(mark).size() > before; }, 20000);
    };
    // Drains whatever earlier changes are still on their way, so that they are not taken for the
    // customer added below.
    ASSERT_TRUE(heardAll());
    int reads = 0;
    QObject::connect(kiosk->QueryCustomer, &Data::Dataset::afterRefresh, [&] { ++reads; });
    const int logged = logEntries().size();
    writer->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C3', 'Elm')");
    // The second mark follows the customer's insert, so a duplicate customer event sent ahead of
    // it would already be in the log when the count is checked.
    ASSERT_TRUE(heardAll());
    EXPECT_EQ(logEntries().mid(logged).filter("QueryCustomer"), QStringList({"FDEventAlerterOnAlert()|QueryCustomer|addcustomer|"}));
    EXPECT_EQ(reads, 1);
    // C3 has no orders, so the list's filter might hide it. Lifting the filter looks at the rows
    // that were read.
    kiosk->QueryCustomer->setFiltered(false);
    EXPECT_TRUE(kiosk->QueryCustomer->locate("customer_id", "C3"));
}

INSTANTIATE_TEST_SUITE_P(Engines, FuelDepotDatabaseEvents, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL),
                         ticketEngineName);

} // namespace
