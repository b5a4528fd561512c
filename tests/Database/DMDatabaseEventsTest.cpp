/*
 * Follows a database event from the statement that raises it to the window message of whoever
 * registered its name. A window registers a name with a message number, either on the module's own
 * alerter or on a unit's alerter that the module lists. The event is then raised by pg_notify,
 * from a second session on PostgreSQL or from a trigger on SQLite, and a MessageRecorder keeps the
 * numbers that arrive. The tests also cover which alerters listen after a connect, with the option
 * off, and after a change of database.
 */
#include "Database/DMEventAlerter.h"
#include "DatabaseFixture.h"
#include "support/WaitFor.h"

namespace {

constexpr quint32 WM_ADD_TICKET = Sys::WM_APP + 720;

// The database module's own event alerter and the alerters of other units that it lists, as
// the connection comes and goes.
class DMDatabaseEventsTest : public DatabaseFixture {
protected:
    // Route A: the names on the module's own alerter, restarted so that the server learns them.
    void registerOnOwnAlerter(TDMDatabase *db, QObject *window)
    {
        // Registering comes first, so the restart already carries the new names. Either a result
        // above zero or an inactive alerter is enough to cause it.
        if (db->RegisterEventNames(window, {{"AddTicket", WM_ADD_TICKET}}) > 0 || !db->IsEventAlerterActive()) {
            db->ActivateEventAlerter(false);
            db->ActivateEventAlerter(true);
        }
    }

    // Route B: the names on a unit's alerter, which the module lists and binds.
    void registerOnUnitAlerter(TDMDatabase *db, TDMEventAlerter &alerter, QObject *window)
    {
        alerter.RegisterNames(window, {{"AddTicket", WM_ADD_TICKET}});
        // True the first time an alerter is listed and false after that, so a repeated call does
        // not bind or start it again.
        if (db->AddEventAlerter(&alerter)) {
            alerter.SetConnection(db->GetConnection());
            alerter.SetEnabled(true);
            alerter.SetActive(true);
        }
    }

    // A trigger of the SQLite database raises AddTicket on the program's connection.
    static void raiseOnSqlite(Data::Connection *connection)
    {
        // SQLite has no pg_notify of its own: the insert works on a connection that provides the
        // function, which is why the module's connection is passed in. The IF NOT EXISTS clauses
        // let the helper run again on the same file; each run inserts a row and so raises one more
        // event.
        connection->execSQL(QStringLiteral("CREATE TABLE IF NOT EXISTS raised (v INTEGER)"));
        connection->execSQL(QStringLiteral("CREATE TRIGGER IF NOT EXISTS raised_add AFTER INSERT ON raised BEGIN SELECT pg_notify('AddTicket', ''); END"));
        connection->execSQL(QStringLiteral("INSERT INTO raised VALUES (1)"));
    }

    static bool receivedWithin(const MessageRecorder &window, quint32 message, int milliseconds)
    {
        return WaitFor([&] { return window.received.contains(message); }, milliseconds);
    }
};

TEST_F(DMDatabaseEventsTest, AnEventRaisedByAnotherSessionReachesTheWindowThatRegisteredItWithinASecond)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    EXPECT_TRUE(db->IsEventAlerterActive()) << "bound and activated by the PostgreSQL preparation";
    MessageRecorder receiver, bystander;
    registerOnOwnAlerter(db, &receiver);
    ASSERT_TRUE(db->IsEventAlerterActive());
    // A different name with its own number (WM_APP + 721), to show that a window is not sent
    // events it did not register.
    db->RegisterEventNames(&bystander, {{"UpdateTicket", WM_ADD_TICKET + 1}});
    db->ActivateEventAlerter(true);

    QSqlDatabase other = scratchConnection(QStringLiteral("raiser"));
    // Run outside a transaction, so it commits at once; PostgreSQL delivers a notification at
    // commit.
    ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("SELECT pg_notify('AddTicket', '42')")));
    EXPECT_TRUE(receivedWithin(receiver, WM_ADD_TICKET, 1000));
    // The whole list is compared, so a second delivery of the same event would fail here.
    EXPECT_EQ(receiver.received, QList<quint32>{WM_ADD_TICKET});
    EXPECT_TRUE(bystander.received.isEmpty());
    other.close();
}

TEST_F(DMDatabaseEventsTest, TheOptionOffLeavesTheOwnAlerterSilentUntilAModuleRestartsIt)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    // Set before the connect, which is when the option decides whether the own alerter starts.
    editDataSource([](TFDConnectionSettings &s) { s.EventAlerterEnabled = false; });
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected());
    EXPECT_FALSE(db->IsEventAlerterActive());
    db->SetEventAlerterEnabled(true);
    EXPECT_FALSE(db->IsEventAlerterActive()) << "the option neither starts nor ends the listening";
    MessageRecorder receiver;
    // The alerter is inactive here, so the helper restarts it whatever number the registration
    // returns.
    registerOnOwnAlerter(db, &receiver);
    EXPECT_TRUE(db->IsEventAlerterActive());
}

TEST_F(DMDatabaseEventsTest, OnSqliteOnlyTheListedAlertersListen)
{
    useFreshSqliteFile();
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected());
    // Declared before the alerter and so destroyed after it: the alerter does not outlive the
    // window it sends to.
    MessageRecorder own, unit;
    registerOnOwnAlerter(db, &own);
    EXPECT_FALSE(db->IsEventAlerterActive()) << "the own alerter is bound on PostgreSQL only";
    TDMEventAlerter alerter;
    registerOnUnitAlerter(db, alerter, &unit);
    EXPECT_FALSE(db->AddEventAlerter(&alerter)) << "listed once";
    raiseOnSqlite(db->GetConnection());
    EXPECT_TRUE(receivedWithin(unit, WM_ADD_TICKET, 1000));
    // Checked once the unit's message has arrived, so the event is known to have been raised by
    // then.
    EXPECT_TRUE(own.received.isEmpty());
}

TEST_F(DMDatabaseEventsTest, ListedAlertersListenAgainAfterEveryConnectAlsoToAnotherDatabase)
{
    useFreshSqliteFile();
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected());
    MessageRecorder unit;
    TDMEventAlerter alerter;
    registerOnUnitAlerter(db, alerter, &unit);
    ASSERT_TRUE(alerter.GetActive());

    db->ActionDatabaseDisconnectExecute();
    EXPECT_FALSE(alerter.GetActive());
    // Another database for the same data source, as the settings page switches it.
    db->GetConnectionSettings()->DatabaseFile = scratchFolder.filePath(QStringLiteral("second.sqlite"));
    // The same module connects again and nothing is registered anew: the listed alerter has to
    // keep its names and be bound by the connect itself.
    db->ActionDatabaseConnectExecute();
    ASSERT_TRUE(db->IsConnected());
    ASSERT_TRUE(QFile::exists(scratchFolder.filePath(QStringLiteral("second.sqlite"))));
    EXPECT_TRUE(alerter.GetActive()) << "bound again on the new session";
    // The table and trigger are made here in the second file, so the message can come from the new
    // session alone.
    raiseOnSqlite(db->GetConnection());
    EXPECT_TRUE(receivedWithin(unit, WM_ADD_TICKET, 1000));
}

} // namespace
