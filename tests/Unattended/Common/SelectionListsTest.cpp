/*
 * Drives the terminal's linked lists by moving their cursors, as a driver's choices do, and checks
 * which rows the dependent lists then hold and where they stand. Most tests write to the database
 * directly and then call the terminal's alert handler by hand, so that a change and its notice
 * come in a known order. Signal spies count how often a list is opened or a grid reset, and the
 * log shows which list an alert reached. The last test leaves the notice to the database itself
 * and waits for it to arrive.
 */
#include <QAction>
#include <QSignalSpy>

#include "Platform/Data/Dataset/DatasetModel.h"
#include "Unattended/Common/UnattendedFixture.h"

namespace {

// Reads one field from every row by walking the list's own cursor. The lists that depend on this
// one follow that cursor, so it is put back on its bookmark afterwards; otherwise the walk itself
// would change the choice under test. An empty list gives an empty result.
QStringList column(Data::Query *list, const char *name)
{
    QStringList values;
    const Data::Bookmark at = list->bookmark();
    for (list->first(); !list->eof(); list->next())
        values << list->fieldByName(QString::fromLatin1(name))->asString();
    if (list->bookmarkValid(at))
        list->gotoBookmark(at);
    return values;
}

class SelectionLists : public UnattendedModulesFixture {
protected:
    // Calls the handler directly with no sender and an empty argument, so only the event's name
    // decides what happens and no database notice is needed.
    void event(const char *name) { terminal->FDEventAlerterOnAlert(nullptr, QString::fromLatin1(name), QVariant()); }
    // Reads the row the list stands on without moving it, unlike column(), so it can show whether
    // a choice survived.
    QString current(Data::Query *list, const char *name) { return list->fieldByName(QString::fromLatin1(name))->asString(); }
};

TEST_P(SelectionLists, EachChoiceNarrowsTheNextList)
{
    ASSERT_TRUE(terminal->QueryVehicleType->locate("type", "TT"));
    EXPECT_EQ(column(terminal->QueryOwner, "owner"), QStringList({"(Other)", "ACME"}));
    ASSERT_TRUE(terminal->QueryOwner->locate("owner", "ACME"));
    EXPECT_EQ(column(terminal->QueryTruck, "truck_id"), QStringList({"T1", "T2"}));
    ASSERT_TRUE(terminal->QueryOwner->locate("owner", "(Other)"));
    EXPECT_EQ(column(terminal->QueryTruck, "truck_id"), QStringList({"T3"}));
    // Only the vehicle type is moved here. The owners narrow to BOLT and the trucks to T4 without
    // a locate on either, so the change has to run down the whole chain.
    ASSERT_TRUE(terminal->QueryVehicleType->locate("type", "QD"));
    EXPECT_EQ(column(terminal->QueryOwner, "owner"), QStringList({"BOLT"}));
    EXPECT_EQ(column(terminal->QueryTruck, "truck_id"), QStringList({"T4"}));

    ASSERT_TRUE(terminal->QueryCustomer->locate("customer_id", "C1"));
    EXPECT_EQ(column(terminal->QueryOrder, "contract_id"), QStringList({"O1", "O2"}));
    ASSERT_TRUE(terminal->QueryOrder->locate("contract_id", "O1"));
    EXPECT_EQ(column(terminal->QueryOrderItem, "item"), QStringList({"M1", "M2"}));
    EXPECT_EQ(column(terminal->QueryZone, "zone"), QStringList({"Z1", "Z2"}));
    EXPECT_EQ(column(terminal->QueryCompanyInfo, "company_id"), QStringList({"7"}));
    EXPECT_EQ(column(terminal->QueryCategory, "category"), QStringList({"Stone"}));
    ASSERT_TRUE(terminal->QueryCustomer->locate("customer_id", "C2"));
    EXPECT_EQ(column(terminal->QueryOrder, "contract_id"), QStringList({"O3"}));
    // The new customer's order O3 has no zones: the list must come out empty rather than keep Z1
    // and Z2 of the order before.
    EXPECT_EQ(column(terminal->QueryZone, "zone"), QStringList());
}

TEST_P(SelectionLists, TheInboundListFollowsTheTicketTableOfTheChosenItem)
{
    choose("TT", "ACME", "T1", "C1", "O1", "M1");
    EXPECT_EQ(terminal->QueryTicketInbound->macroByName("table_name").value(), "tickets_a");
    // Set up after the first choice, so it counts only later openings. M1 and M2 share tickets_a,
    // which gives 0; the whole way to M3, through a new customer and order, then gives 1 for the
    // change to shipment_ticket.
    QSignalSpy opened(terminal->QueryTicketInbound, &Data::Dataset::afterOpen);
    ASSERT_TRUE(terminal->QueryOrderItem->locate("item", "M2"));
    EXPECT_EQ(opened.count(), 0) << "the same table is not opened again";
    choose("TT", "ACME", "T1", "C2", "O3", "M3");
    EXPECT_EQ(terminal->QueryTicketInbound->macroByName("table_name").value(), "shipment_ticket");
    EXPECT_EQ(opened.count(), 1);
    EXPECT_TRUE(terminal->QueryTicketInbound->isActive());
}

TEST_P(SelectionLists, AnUpdatedTruckIsReadOnceAndTheDriversChoicesStay)
{
    // T2 is the second of ACME's trucks, so a list that merely fell back to its first row after
    // the event would show T1 and fail.
    choose("TT", "ACME", "T2", "C2", "O3", "M3");
    QSignalSpy opened(terminal->QueryTruck, &Data::Dataset::beforeOpen);
    QSignalSpy refreshed(terminal->QueryTruck, &Data::Dataset::beforeRefresh);
    Data::DatasetModel grid(terminal->QueryTruck);
    QSignalSpy resets(&grid, &QAbstractItemModel::modelReset);
    db()->execSQL("UPDATE vndrel30_truck SET description = 'new box' WHERE truck_id = 'T2'");
    event("UpdateTruck");
    // Either way of reading again will do, a fresh opening or a refresh, but the two together may
    // happen only once for one event.
    EXPECT_EQ(opened.count() + refreshed.count(), 1);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(current(terminal->QueryVehicleType, "type"), "TT");
    EXPECT_EQ(current(terminal->QueryOwner, "owner"), "ACME");
    EXPECT_EQ(current(terminal->QueryTruck, "truck_id"), "T2");
    EXPECT_EQ(current(terminal->QueryTruck, "description"), "new box");
    EXPECT_EQ(current(terminal->QueryCustomer, "customer_id"), "C2");
    // A truck that is gone leaves the list on the owner's first truck.
    db()->execSQL("DELETE FROM vndrel30_truck WHERE truck_id = 'T2'");
    event("DeleteTruck");
    EXPECT_EQ(current(terminal->QueryTruck, "truck_id"), "T1");
    // Opening the trucks reads the vehicle types and owners again, once, and keeps the choice.
    QSignalSpy typesOpened(terminal->QueryVehicleType, &Data::Dataset::afterOpen);
    opened.clear();
    terminal->QueryTruck->close();
    terminal->QueryTruck->open();
    // Reading the types and owners again moves the lists the trucks depend on, yet that must not
    // open the trucks a second time.
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(typesOpened.count(), 1);
    EXPECT_EQ(current(terminal->QueryOwner, "owner"), "ACME");
}

TEST_P(SelectionLists, AChangeElsewhereKeepsTheDriversCustomerOrderAndItem)
{
    choose("TT", "ACME", "T1", "C2", "O3", "M3");
    Data::DatasetModel grid(terminal->QueryCustomer);
    QSignalSpy resets(&grid, &QAbstractItemModel::modelReset);
    // A new customer and a changed name can both shift C2's row, so the choice has to be found
    // again by its key and not by its position. Both writes are announced by one event, hence one
    // reset of the grid.
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('A0', 'First by name')");
    db()->execSQL("UPDATE vndrel30_customer SET name = 'Dune & Sons' WHERE customer_id = 'C2'");
    event("UpdateCustomer");
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(current(terminal->QueryCustomer, "customer_id"), "C2");
    EXPECT_EQ(current(terminal->QueryCustomer, "name"), "Dune & Sons");
    EXPECT_EQ(current(terminal->QueryOrder, "contract_id"), "O3");
    EXPECT_EQ(current(terminal->QueryOrderItem, "item"), "M3");

    choose("TT", "ACME", "T1", "C1", "O1", "M2");
    // Rates and items are tied to their order by its row_id, which is looked up here because the
    // database assigned it.
    const int o1 = count("SELECT row_id FROM vndrel30_contract WHERE contract_id = 'O1'");
    db()->execSQL("INSERT INTO vndrel30_haul_rate (contract_row_id, contract_id, zone) VALUES (:a, 'O1', 'Z0')", {o1});
    event("AddHaulRate");
    EXPECT_EQ(column(terminal->QueryZone, "zone"), QStringList({"Z0", "Z1", "Z2"}));
    db()->execSQL("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, parent_name) VALUES (:a, 'O1', 'M0', 'Asphalt')", {o1});
    event("AddItem");
    EXPECT_EQ(column(terminal->QueryOrderItem, "item"), QStringList({"M0", "M1", "M2"}));
    EXPECT_EQ(column(terminal->QueryCategory, "category"), QStringList({"Asphalt", "Stone"}));
    // M0 comes in ahead of the chosen item, which moves from second to third place; the list must
    // still stand on M2.
    EXPECT_EQ(current(terminal->QueryOrderItem, "item"), "M2");
    EXPECT_EQ(current(terminal->QueryOrder, "contract_id"), "O1");
    // The order is gone: its list stands on the first order.
    db()->execSQL("DELETE FROM vndrel30_contract WHERE contract_id = 'O1'");
    event("DeleteOrder");
    EXPECT_EQ(current(terminal->QueryOrder, "contract_id"), "O2");
}

TEST_P(SelectionLists, TicketEventsReReadTheInboundListAndTodaysAddsRunTheArmedAction)
{
    choose("TT", "ACME", "T1", "C1", "O1", "M1");
    QAction action;
    int runs = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++runs; });
    // Arms the terminal with a local action whose runs are counted. The pointer is cleared at the
    // end of the test, because the terminal outlives the action.
    terminal->TicketAddedAction = &action;
    db()->execSQL("INSERT INTO tickets_a (truck_id, tare, parent_serial_number, ml_uuid) VALUES ('T1', 12000, -1, :u)",
                  {QUuid::createUuid().toString(QUuid::WithoutBraces)});
    // Remembers how many alerts were logged so far, so that the count further down covers the five
    // events of the loop alone.
    const int before = logEntries("FDEventAlerterOnAlert()").size();
    struct Case {
        const char *Event;
        int Runs;
    };
    // The action runs for an add or an update of the current date, but not for a deletion or for
    // the events without a date. The inbound list is read again for all five, which is why five
    // log entries are expected.
    for (const Case &c : {Case{"AddTicketCurrentDate", 1}, Case{"UpdateTicketCurrentDate", 1}, Case{"DeleteTicketCurrentDate", 0},
                          Case{"AddTicket", 0}, Case{"DeleteTicket", 0}}) {
        runs = 0;
        event(c.Event);
        EXPECT_EQ(runs, c.Runs) << c.Event;
    }
    EXPECT_EQ(terminal->QueryTicketInbound->recordCount(), 1);
    EXPECT_EQ(logEntries("FDEventAlerterOnAlert()").mid(before).filter("|QueryTicketInbound|").size(), 5);
    // An event while the driver's weigh-out is being written leaves the row alone.
    terminal->QueryTicketInbound->edit();
    terminal->QueryTicketInbound->fieldByName("gross")->setAsInteger(31000);
    event("UpdateTicket");
    EXPECT_EQ(terminal->QueryTicketInbound->state(), Data::DatasetState::Edit);
    EXPECT_EQ(terminal->QueryTicketInbound->fieldByName("gross")->asInteger(), 31000);
    EXPECT_EQ(logEntries("FDEventAlerterOnAlert()").last(), "FDEventAlerterOnAlert()|QueryTicketInbound|State != dsBrowse|2");
    // Drops the edit, so the gross entered here is never stored.
    terminal->QueryTicketInbound->cancel();
    // Names of no kind, or of no list, are not heard.
    const int heard = logEntries().size();
    event("RenameTruck");
    event("AddWeather");
    EXPECT_EQ(logEntries().size(), heard);
    terminal->TicketAddedAction = nullptr;
}

// The database's own change events: from a second session on PostgreSQL; SQLite raises them on
// the program's own connection only; MariaDB has none.
class SelectionListsWithEvents : public SelectionLists {};

TEST_P(SelectionListsWithEvents, TheDatabasesChangeEventsReachTheLists)
{
    ASSERT_TRUE(terminal->EventsHeard());
    choose("TT", "ACME", "T1", "C2", "O3", "M3");
    std::unique_ptr<OtherComputer> other;
    // SQLite has to write through the program's own connection for the event to be raised;
    // PostgreSQL gets a second session instead, as another computer would have.
    Data::Connection *writer = db();
    if (GetParam() == TicketEngine::PostgreSQL) {
        other = std::make_unique<OtherComputer>(*db());
        writer = &other->connection();
    }
    writer->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('A0', 'First by name')");
    writer->execSQL("UPDATE vndrel30_customer SET name = 'Dune & Sons' WHERE customer_id = 'C2'");
    // The notice arrives in its own time, so the test waits up to five seconds. It waits for the
    // new name, the later of the two writes, before it checks that the choice held.
    ASSERT_TRUE(WaitFor([&] { return current(terminal->QueryCustomer, "name") == "Dune & Sons"; }, 5000));
    EXPECT_EQ(current(terminal->QueryCustomer, "customer_id"), "C2");
    EXPECT_EQ(current(terminal->QueryOrder, "contract_id"), "O3");
    // Shows that the list was read again through the alert handler and not by some other route.
    EXPECT_FALSE(logEntries("FDEventAlerterOnAlert()").filter("|QueryCustomer|").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, SelectionLists, EveryEngineAndModule(), unattendedCaseName);
// Limited to the engines that raise events, so the EventsHeard check at the start of the test can
// hold.
INSTANTIATE_TEST_SUITE_P(Engines, SelectionListsWithEvents,
                         EveryEngineAndModule({UnattendedModule::Reference, UnattendedModule::Halvenrow}, {TicketEngine::SQLite, TicketEngine::PostgreSQL}),
                         unattendedCaseName);

} // namespace
