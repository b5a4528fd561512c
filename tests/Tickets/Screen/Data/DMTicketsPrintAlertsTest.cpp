/*
 * Checks how the print module reacts when another computer changes tickets: which of its two lists
 * it reloads and what it tells the operator. The SQLite tests open the lists, store tickets over a
 * second connection, and then send the window message by hand, so the outcome can be read at once.
 * The PostgreSQL test sends no message and waits for the server's notification to do the same
 * work. Alerts are counted from a mark taken just before the event, so earlier ones do not disturb
 * the result.
 */
#include <QSqlError>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <sqlite3.h>
#include <gtest/gtest.h>

#include "Platform/Data/Sql/SqliteFunctions.h"
#include "Tickets/Data/Reactions/TicketMessages.h"
#include "TicketsPrintFixture.h"
#include "support/WaitFor.h"

namespace {

// State a list is put in before the event: open and browsing, open with an unposted appended
// record, or never opened.
enum class ListState { Browse, Edit, Closed };

struct AlertCase {
    const char *name;
    quint32 message;
    ListState ticketList;
    ListState inboundList;
    bool ticketListRefreshed;
    bool inboundListRefreshed;
    // Compared with the end of the alert text only, so whatever stands before it is free to vary.
    const char *alert; // nullptr: none
};

// Makes googletest print the case name in failure messages instead of the raw bytes of the struct.
void PrintTo(const AlertCase &c, std::ostream *os) { *os << c.name; }

// Example: deleting a ticket of another day with both lists browsing leaves the ticket list at 0
// rows, brings the inbound list to 1 and gives one alert. The last case uses a message number next
// to a known one to show that it is ignored.
const AlertCase alertCases[] = {
    {"AddTodayRefreshesBothLists", TicketMessages::WM_ADD_TICKET_CURRENT_DATE, ListState::Browse, ListState::Browse, true, true,
     "A Ticket record was added"},
    {"DeleteTodayRefreshesBothLists", TicketMessages::WM_DELETE_TICKET_CURRENT_DATE, ListState::Browse, ListState::Browse, true, true,
     "A Ticket record was deleted"},
    {"DeleteOtherDayRefreshesTheInboundListOnly", TicketMessages::WM_DELETE_TICKET, ListState::Browse, ListState::Browse, false, true,
     "A Ticket record was deleted"},
    {"UpdateTodayWhileEditingChangesNothing", TicketMessages::WM_UPDATE_TICKET_CURRENT_DATE, ListState::Edit, ListState::Browse, false, false,
     nullptr},
    {"UpdateOtherDayWithTheInboundListClosedChangesNothing", TicketMessages::WM_UPDATE_TICKET, ListState::Browse, ListState::Closed, false, false,
     nullptr},
    {"AnotherMessageIsLeftAlone", TicketMessages::WM_DELETE_TICKET + 1, ListState::Browse, ListState::Browse, false, false, nullptr},
};

class TicketsPrintAlerts : public TicketsPrintFixture, public testing::WithParamInterface<AlertCase> {
protected:
    void SetUp() override
    {
        TicketsPrintFixture::SetUp();
        useEngine(TicketEngine::SQLite);
        connectWithTables({"yard_a"});
        // Switched on here because the cases expect alerts; the quiet test below switches it off
        // again after the module is made.
        module->EventAlerterNotificationEnabled = true;
        makePrintModule();
    }

    void open(Data::Query *list, ListState state)
    {
        list->macroByName("table_name").setAsIdentifier("yard_a");
        // Only the ticket query gets a where clause here. Left empty, it selects without a
        // restriction by date.
        if (list == print->QueryTicket)
            list->macroByName("where_clause").setAsRaw("");
        if (state == ListState::Closed)
            return;
        list->open();
        // The appended record is never posted; it only keeps the list in an editing state while
        // the message arrives.
        if (state == ListState::Edit)
            list->append();
    }

    // A complete and a weighed-in ticket written by another computer, unseen by the lists.
    void storeElsewhere()
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(sqliteFile);
        ASSERT_TRUE(other.open());
        // What the program gives every connection that the triggers call.
        sqlite3 *handle = *static_cast<sqlite3 *const *>(other.driver()->handle().constData());
        Data::RegisterSqliteNumericFunctions(handle);
        sqlite3_create_function_v2(
            handle, "pg_notify", 2, SQLITE_UTF8, nullptr, [](sqlite3_context *c, int, sqlite3_value **) { sqlite3_result_null(c); }, nullptr,
            nullptr, nullptr);
        // One row goes to each list: -2 is the complete ticket for QueryTicket, -1 the weighed-in
        // one for QueryTicketInbound. A reloaded list therefore shows exactly 1 row.
        for (int parent : {-2, -1}) {
            QSqlQuery insert(other);
            insert.prepare("INSERT INTO yard_a (ml_uuid, parent_serial_number) VALUES (?, ?)");
            insert.addBindValue(QUuid::createUuid().toString());
            insert.addBindValue(parent);
            ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
        }
        other.close();
        // Qt wants no QSqlDatabase object to refer to a connection when it is removed, so the
        // local handle is emptied first.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("other");
    }
};

TEST_P(TicketsPrintAlerts, RefreshesTheListsTheEventConcerns)
{
    const AlertCase &c = GetParam();
    open(print->QueryTicket, c.ticketList);
    open(print->QueryTicketInbound, c.inboundList);
    // Runs after both lists are open, so they still hold 0 rows and only a reload can bring in the
    // new tickets.
    storeElsewhere();
    const int shown = alertTexts().size();
    Sys::SendMessage(print->WindowHandle, c.message);
    // A closed list gives -1, which keeps it apart from an open list with 0 rows.
    const auto rows = [](Data::Query *list) { return list->isActive() ? list->recordCount() : -1; };
    // A list in edit state is not counted, as its own pending record is no stored ticket.
    if (c.ticketList != ListState::Edit) {
        EXPECT_EQ(rows(print->QueryTicket), c.ticketListRefreshed ? 1 : 0);
    }
    if (c.inboundList != ListState::Closed) {
        EXPECT_EQ(rows(print->QueryTicketInbound), c.inboundListRefreshed ? 1 : 0);
    }
    const QStringList later = alertTexts().mid(shown);
    if (c.alert) {
        ASSERT_EQ(later.size(), 1);
        EXPECT_TRUE(later.front().endsWith(c.alert)) << later.front().toStdString();
    } else {
        EXPECT_TRUE(later.isEmpty()) << later.join('\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TicketsPrintAlerts, testing::ValuesIn(alertCases),
                         [](const testing::TestParamInfo<AlertCase> &info) { return std::string(info.param.name); });

using TicketsPrintQuietAlerts = TicketsPrintAlerts;

// Runs under the alias because googletest does not let TEST_F and TEST_P share one suite name. No
// parameter exists here, so neither the test nor SetUp() may call GetParam().
TEST_F(TicketsPrintQuietAlerts, WithNotificationsOffTheListsAreRefreshedSilently)
{
    module->EventAlerterNotificationEnabled = false;
    open(print->QueryTicket, ListState::Browse);
    open(print->QueryTicketInbound, ListState::Browse);
    storeElsewhere();
    const int shown = alertTexts().size();
    Sys::SendMessage(print->WindowHandle, TicketMessages::WM_ADD_TICKET_CURRENT_DATE);
    EXPECT_EQ(print->QueryTicket->recordCount(), 1);
    EXPECT_EQ(alertTexts().size(), shown);
}

// Another computer's change reaches a browsing list through the server's notification.
class TicketsPrintServerAlerts : public TicketsPrintFixture {
protected:
    void SetUp() override
    {
        TicketsPrintFixture::SetUp();
        if (!useEngine(TicketEngine::PostgreSQL))
            VENDREL_SERVER_NOT_AVAILABLE("");
        connectWithTables({"yard_a"});
        module->EventAlerterNotificationEnabled = true;
        makePrintModule();
    }
};

TEST_F(TicketsPrintServerAlerts, ANotifyWhileBrowsingRefreshesTheListAndTellsTheOperator)
{
    // Parent -2 and today's date make the row pass the where clause set below, so the list shows
    // it from the start.
    db()->execSQL("INSERT INTO yard_a (ml_uuid, parent_serial_number, ticket_date, ticket_date_date, truck_id) VALUES (:u, -2, :d, :dd, 'OLD')",
                  {QUuid::createUuid().toString(), QDateTime::currentDateTime(), QDate::currentDate()});
    print->QueryTicket->macroByName("table_name").setAsIdentifier("yard_a");
    print->QueryTicket->macroByName("where_clause").setAsRaw("WHERE t1.ticket_date_date = CURRENT_DATE");
    print->QueryTicket->open();
    ASSERT_TRUE(module->IsEventAlerterActive());
    // The condition is never true, so this waits the full 200 ms and the mark taken next lies
    // behind the alert for the insert.
    WaitFor([] { return false; }, 200); // the server's own notice of the insert above
    const int shown = alertTexts().size();
    {
        // The block ends the lives of the query and the connection handle before removeDatabase()
        // is called.
        QSqlDatabase other = scratchConnection("other");
        QSqlQuery update(other);
        ASSERT_TRUE(update.exec("UPDATE yard_a SET truck_id = 'NEW'")) << update.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("other");
    // Searches the alerts since the mark instead of expecting exactly one, since the server may
    // send more than one notice.
    const auto told = [&] { return !alertTexts().mid(shown).filter(QRegularExpression("A Ticket record was updated$")).isEmpty(); };
    EXPECT_TRUE(WaitFor(told, 5000)) << alertTexts().mid(shown).join('\n').toStdString();
    EXPECT_EQ(print->QueryTicket->fieldByName("truck_id")->asString(), "NEW");
}

} // namespace
