/*
 * Drives the event alerter from registration to delivery: windows register event names with
 * message numbers, an alert looks up its name, and the matching messages are posted and arrive
 * once the event queue runs. Most tests call OnAlert directly or raise events through an SQLite
 * trigger, then run the queue and compare what the recorders received. Listening needs a
 * connection, the enabled flag and then activation, in that order, and a newly registered name
 * ends it until the next activation. The parameterized suite at the end checks the change table
 * route, running the shipped SQL of two engines against an SQLite copy of their table.
 */
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>

#include "Database/DMEventAlerter.h"
#include "Database/Helpers/Dbhelpers.h"
#include "DatabaseFixture.h"
#include "Platform/Data/Sql/EventAlerter.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"
#include "support/WaitFor.h"

namespace {

constexpr quint32 WM_ADD_CUSTOMER = Sys::WM_APP + 700;
constexpr quint32 WM_UPDATE_CUSTOMER = Sys::WM_APP + 701;
constexpr quint32 WM_ADD_TICKET = Sys::WM_APP + 720;

// A module's event alerter over an SQLite file whose triggers raise the events of the table
// "raised" on the alerter's own connection.
class DMEventAlerterTest : public DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        connection.setDriverName(QStringLiteral("SQLite"));
        connection.params().setValue(QStringLiteral("Database"), scratchFolder.filePath(QStringLiteral("events.sqlite")));
        connection.open();
        connection.execSQL(QStringLiteral("CREATE TABLE raised (name VARCHAR(40))"));
        // SQLite has no pg_notify of its own, so the trigger depends on the connection to supply
        // that function; an insert from a session without it would fail instead of raising an
        // event.
        connection.execSQL(QStringLiteral("CREATE TRIGGER raised_add AFTER INSERT ON raised BEGIN SELECT pg_notify(NEW.name, ''); END"));
    }

    // The trigger passes on whatever name the row holds, so a test can also raise a name that
    // nobody registered.
    void raise(const QString &name) { connection.execSQL(QStringLiteral("INSERT INTO raised (name) VALUES (:name)"), {name}); }

    // Register names before calling this: a new name added afterwards stops the listening again.
    // SetActive looks at the connection and the flag at the moment it is called, so it has to come
    // last.
    void listen()
    {
        alerter.SetConnection(&connection);
        alerter.SetEnabled(true);
        alerter.SetActive(true);
        ASSERT_TRUE(alerter.GetActive());
    }

    // Delivers what the alerter posted so far.
    static void settle() { QCoreApplication::processEvents(QEventLoop::AllEvents, 100); }

    // Declared before the alerter and therefore destroyed after it, because the alerter is given a
    // pointer to this connection. The recorder below outlives the alerter for the same reason.
    Data::Connection connection;
    MessageRecorder window;
    TDMEventAlerter alerter;
};

TEST_F(DMEventAlerterTest, RegistrationsPostEachRegisteredNameOncePerRegistration)
{
    MessageRecorder first, second;
    const TEventNameList customers{{"AddCustomer", WM_ADD_CUSTOMER}, {"UpdateCustomer", WM_UPDATE_CUSTOMER}};
    // The result counts names that are new to the alerter as a whole, not to the window, which is
    // why repeating the call gives 0.
    EXPECT_EQ(alerter.RegisterNames(&first, customers), 2);
    EXPECT_EQ(alerter.RegisterNames(&first, customers), 0) << "the same registration again";
    EXPECT_EQ(alerter.RegisterNames(&first, {{"AddCustomer", WM_ADD_CUSTOMER}}), 0) << "a second list, no new name";
    // Names compare without regard to case: "addcustomer" is already known from the first window,
    // so only AddTicket counts and the result is 1. The list of names keeps the spelling that came
    // first.
    EXPECT_EQ(alerter.RegisterNames(&second, {{"addcustomer", WM_ADD_CUSTOMER}, {"AddTicket", WM_ADD_TICKET}}), 1);
    EXPECT_EQ(alerter.GetNames(), (QStringList{"AddCustomer", "UpdateCustomer", "AddTicket"}));

    // The first window named AddCustomer in two different lists and gets two messages; the
    // identical list registered twice counts as one registration. The second window named it once
    // and gets one.
    alerter.OnAlert(nullptr, QStringLiteral("ADDCUSTOMER"), {});
    settle();
    EXPECT_EQ(first.received, (QList<quint32>{WM_ADD_CUSTOMER, WM_ADD_CUSTOMER})) << "one per registration that names it";
    EXPECT_EQ(second.received, QList<quint32>{WM_ADD_CUSTOMER});

    alerter.UnregisterWindow(&first);
    alerter.OnAlert(nullptr, QStringLiteral("AddCustomer"), {});
    settle();
    EXPECT_EQ(first.received.size(), 2) << "an unregistered window hears nothing more";
    EXPECT_EQ(second.received.size(), 2);
    EXPECT_EQ(alerter.GetNames().size(), 3) << "the names are still listened for";
}

TEST_F(DMEventAlerterTest, AnAlertPostsWithoutHandlingOtherEventsOrShowingANotice)
{
    MessageRecorder receiver;
    auto *gone = new MessageRecorder;
    alerter.RegisterNames(gone, {{"AddTicket", WM_ADD_TICKET}});
    alerter.RegisterNames(&receiver, {{"AddTicket", WM_ADD_TICKET}});
    // Destroyed while still registered and without unregistering: the alert below must pass over
    // this window and still reach the other one.
    delete gone;

    // Work that is waiting in the event loop stays waiting while the alert is handled.
    QPointer<QObject> doomed = new QObject;
    doomed->deleteLater();
    // Posted ahead of the alert, so it shows two things: the receiver is still empty after
    // OnAlert, meaning the alert ran no events, and the final order has this message first.
    Sys::PostMessage(&receiver, WM_UPDATE_CUSTOMER);
    alerter.OnAlert(nullptr, QStringLiteral("AddTicket"), {});
    EXPECT_TRUE(receiver.received.isEmpty());
    EXPECT_FALSE(doomed.isNull());
    EXPECT_EQ(alertTexts(), QStringList()) << "the event's name is no news for the operator";

    settle();
    EXPECT_EQ(receiver.received, (QList<quint32>{WM_UPDATE_CUSTOMER, WM_ADD_TICKET}));
}

// Work beside the window runs the window's event queue while it waits: a message that reads a
// list again would run under the work that still holds the list's rows. It waits for the work's
// end instead, and comes once however often its event came meanwhile.
TEST_F(DMEventAlerterTest, AMessageWaitsForTheWorkBesideTheWindowAndComesOnceAfterIt)
{
    MessageRecorder receiver;
    alerter.RegisterNames(&receiver, {{"AddTicket", WM_ADD_TICKET}, {"UpdateCustomer", WM_UPDATE_CUSTOMER}});

    // Atomic because the window's thread sets it while the work's own thread polls it.
    std::atomic_bool queueRan{false};
    QList<quint32> receivedDuringTheWork;
    const bool ended = Ui::RunBeside(QStringLiteral("Saving"), QStringLiteral("Saving the sale..."), [&](const std::atomic_bool &) {
        // Another computer's writes, heard by the window's thread while this work waits.
        QMetaObject::invokeMethod(
            &alerter,
            [&] {
                // Three alerts but two different messages: the repeated AddTicket must collapse
                // into one, which leaves two deliveries after the work.
                for (const char *name : {"AddTicket", "AddTicket", "UpdateCustomer"})
                    alerter.OnAlert(nullptr, QString::fromLatin1(name), {});
                // Runs after every delivery the alerts queued.
                QMetaObject::invokeMethod(
                    &alerter,
                    [&] {
                        // A second trip through the queue, so that anything the first round of
                        // deliveries posted in its turn has also run before the snapshot is taken.
                        QMetaObject::invokeMethod(
                            &alerter,
                            [&] {
                                receivedDuringTheWork = receiver.received;
                                // Set after the snapshot, since this flag lets the work end and
                                // the held messages go out.
                                queueRan = true;
                            },
                            Qt::QueuedConnection);
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        // Without a limit the work would wait forever if the window's thread never ran its queue;
        // after 30 s it ends and the check of queueRan reports the failure.
        QDeadlineTimer deadline(30000);
        while (!queueRan && !deadline.hasExpired())
            QThread::msleep(2);
    });
    ASSERT_TRUE(ended);
    ASSERT_TRUE(queueRan) << "the window's thread ran its queue while the work waited";
    EXPECT_EQ(receivedDuringTheWork, QList<quint32>()) << "nothing is read again under the work";

    EXPECT_TRUE(WaitFor([&] { return receiver.received.size() >= 2; }, 5000));
    // Runs the queue once more so that a surplus third message would show up in the exact
    // comparison.
    settle();
    EXPECT_EQ(receiver.received, (QList<quint32>{WM_ADD_TICKET, WM_UPDATE_CUSTOMER})) << "each message once, after the work";

    alerter.OnAlert(nullptr, QStringLiteral("AddTicket"), {});
    settle();
    EXPECT_EQ(receiver.received.size(), 3) << "with no work beside, a message comes at once";
}

TEST_F(DMEventAlerterTest, ListensOnlyWhenAskedBoundAndEnabled)
{
    alerter.RegisterNames(&window, {{"AddTicket", WM_ADD_TICKET}});
    alerter.SetActive(true);
    EXPECT_FALSE(alerter.GetActive()) << "no connection";
    alerter.SetConnection(&connection);
    EXPECT_EQ(alerter.GetAlerterKind(), QStringLiteral("Events"));
    alerter.SetActive(true);
    EXPECT_FALSE(alerter.GetActive()) << "not enabled";
    alerter.SetEnabled(true);
    alerter.SetActive(true);
    EXPECT_TRUE(alerter.GetActive());
    alerter.SetEnabled(false);
    EXPECT_TRUE(alerter.GetActive()) << "the flag alone changes nothing";
    // Activating while disabled does not merely do nothing, it turns off an alerter that was
    // listening.
    alerter.SetActive(true);
    EXPECT_FALSE(alerter.GetActive());

    alerter.SetEnabled(true);
    alerter.SetActive(true);
    EXPECT_EQ(alerter.RegisterNames(&window, {{"addticket", WM_ADD_TICKET}}), 0);
    EXPECT_TRUE(alerter.GetActive()) << "known names only";
    // A name not known before ends the listening, so callers that register late must activate
    // again; the known name above, even in other case, leaves it running.
    EXPECT_EQ(alerter.RegisterNames(&window, {{"AddCarrier", Sys::WM_APP + 724}}), 1);
    EXPECT_FALSE(alerter.GetActive()) << "until activated again";

    // The kind follows from the open connection, so closing it leaves the kind empty.
    connection.close();
    EXPECT_EQ(alerter.GetAlerterKind(), QString());
    alerter.SetConnection(nullptr);
    EXPECT_FALSE(alerter.GetActive());
}

TEST_F(DMEventAlerterTest, TriggerRaisedEventsReachTheWindowsThatRegisteredThem)
{
    MessageRecorder tickets, customers;
    alerter.RegisterNames(&tickets, {{"AddTicket", WM_ADD_TICKET}});
    alerter.RegisterNames(&customers, {{"AddCustomer", WM_ADD_CUSTOMER}});
    listen();
    raise(QStringLiteral("AddTicket"));
    // Nobody registered this name, so it must reach neither window. It is raised last, and the
    // queue runs again after the wait to give a stray message time to appear.
    raise(QStringLiteral("DeleteTicket"));
    ASSERT_TRUE(WaitFor([&] { return !tickets.received.isEmpty(); }, 1000));
    settle();
    EXPECT_EQ(tickets.received, QList<quint32>{WM_ADD_TICKET});
    EXPECT_TRUE(customers.received.isEmpty());
}

TEST_F(DMEventAlerterTest, AnEngineWithoutEventsLeavesTheAlerterInactiveQuietly)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::mariadb());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::MariaDB));
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected());
    alerter.RegisterNames(&window, {{"AddTicket", WM_ADD_TICKET}});
    // Binds the alerter to the module's MariaDB connection instead of the fixture's SQLite one.
    // The empty kind means there is no way to listen, so even enabled and activated it stays off,
    // and no error is shown.
    alerter.SetConnection(db->GetConnection());
    EXPECT_EQ(alerter.GetAlerterKind(), QString());
    alerter.SetEnabled(true);
    alerter.SetActive(true);
    EXPECT_FALSE(alerter.GetActive());
    EXPECT_TRUE(alertTexts().filter("Error").isEmpty());
}

// SQL Server and SQL Anywhere report events through the change table that their triggers fill.
// Their shipped statements are read here as the alerter reads them and run over an SQLite table
// of the same shape, in an attached schema named as theirs.
class ChangeTableScripts : public DMEventAlerterTest, public testing::WithParamInterface<QString> {};

TEST_P(ChangeTableScripts, ReadTheEventsAfterTheNewestOne)
{
    const QString engineFolder = QDir(TestEnvironment::sourceDataFolder()).filePath(GetParam());
    QFile create(QDir(engineFolder).filePath(QStringLiteral("DMDb/vndrel30_db_event_Create.sql")));
    ASSERT_TRUE(create.open(QIODevice::ReadOnly));
    const QString createText = QString::fromUtf8(create.readAll());
    // Ties the SQLite copy built further down to the shipped script: a column renamed there fails
    // here, before the copy can hide the difference.
    for (const char *column : {"event_id", "event_name", "event_argument", "event_time"})
        EXPECT_TRUE(createText.contains(QLatin1String(column))) << column;

    const QString oldFolder = CurrentSQLFolder();
    // The folder is shared state outside this test, so it is put back as soon as the statements
    // are read and before any later check can leave the test early.
    SetCurrentSQLFolder(engineFolder);
    // The object name selects the statement within the DMEventAlerter group, so it has to be set
    // before loading.
    auto statement = [](const char *name) {
        Data::Query query;
        query.setObjectName(QLatin1String(name));
        LoadQuerySQL(QStringLiteral("DMEventAlerter"), &query);
        return query.sql();
    };
    // Filled by position: purge, start, poll. All are plain text, so a swapped pair would still
    // compile.
    const Data::EventAlerter::ChangeTableStatements statements{statement("QueryEventPurge"), statement("QueryEventStart"),
                                                               statement("QueryEventPoll")};
    SetCurrentSQLFolder(oldFolder);
    EXPECT_TRUE(statements.purge.contains(QLatin1String("DELETE FROM \"dba\".vndrel30_db_event")));

    // The shipped statements address the table through the schema "dba"; attaching a database
    // under that name lets SQLite run them unchanged.
    connection.execSQL(QStringLiteral("ATTACH DATABASE ':memory:' AS dba"));
    connection.execSQL(QStringLiteral("CREATE TABLE dba.vndrel30_db_event (event_id INTEGER PRIMARY KEY, event_name VARCHAR(64), "
                                      "event_argument VARCHAR(255), event_time TIMESTAMP DEFAULT CURRENT_TIMESTAMP)"));
    auto add = [&](const QString &name) {
        connection.execSQL(QStringLiteral("INSERT INTO dba.vndrel30_db_event (event_name, event_argument) VALUES (:n, '5')"), {name});
    };
    // This row gets event_id 1 before the alerter starts and must not be reported. The one added
    // after activation gets 2, so exactly one "AddTicket:5" arrives.
    add(QStringLiteral("AddTicket"));
    Data::EventAlerter platform;
    QStringList arrived;
    QObject::connect(&platform, &Data::EventAlerter::alert,
                     [&](Data::EventAlerter *, const QString &name, const QVariant &argument) { arrived << name + ":" + argument.toString(); });
    platform.setConnection(&connection);
    // The kind is chosen from the engine under test, because the connection itself is SQLite.
    platform.setKind(Data::EventAlerter::DefaultKind(GetParam() == "MSSQL" ? Data::Engine::MSSQL : Data::Engine::ASA));
    platform.setNames({QStringLiteral("AddTicket")});
    platform.setChangeTableStatements(statements);
    // Polls every 20 ms to keep the wait for the second row short.
    platform.setPollInterval(20);
    platform.setActive(true);
    add(QStringLiteral("AddTicket"));
    ASSERT_TRUE(WaitFor([&] { return !arrived.isEmpty(); }));
    EXPECT_EQ(arrived, QStringList{"AddTicket:5"});
}

// Each value serves twice, as the folder that holds the engine's scripts and as the choice of
// engine, where anything other than "MSSQL" is taken as ASA. A further engine needs that choice
// extended too.
INSTANTIATE_TEST_SUITE_P(Engines, ChangeTableScripts, testing::Values(QStringLiteral("MSSQL"), QStringLiteral("ASA")));

} // namespace
