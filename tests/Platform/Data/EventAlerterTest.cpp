/*
 * Checks which database events an EventAlerter reports through its alert signal, and when it stops
 * listening. An alerter is given a connection and names and is then switched on with
 * setActive(true). Events come from the engine itself, through pg_notify, or from a table that is
 * polled for new rows. Arrivals collects what is signalled, and the tests wait for it before they
 * compare, since an alert need not come at once.
 */
#include "EngineFixture.h"
#include "Platform/Data/Sql/EventAlerter.h"
#include "support/WaitFor.h"

using Data::EventAlerter;

namespace {

// Keeps the events an alerter reports, as "name:argument".
struct Arrivals {
    // The lambda keeps this object's address, so an Arrivals must not be copied or moved, and must
    // live as long as alerts can come.
    explicit Arrivals(EventAlerter &alerter)
    {
        QObject::connect(&alerter, &EventAlerter::alert,
                         [this](EventAlerter *, const QString &name, const QVariant &argument) { texts << name + ":" + argument.toString(); });
    }
    QStringList texts;
};

class EventAlerterTest : public EngineTest {
protected:
    void raise(Data::Connection &on, const QString &name, const QString &argument)
    {
        // PostgreSQL's NOTIFY statement takes no parameters, but its pg_notify function does. The
        // other branch needs the table that eventRaiser creates, so that must be called first.
        if (GetParam() == TestEngine::PostgreSQL)
            on.execSQL(QStringLiteral("SELECT pg_notify(:name, :argument)"), {name, argument});
        else
            on.execSQL(QStringLiteral("INSERT INTO raised (name, argument) VALUES (:name, :argument)"), {name, argument});
    }

    // The connection that raises the events: on PostgreSQL another session; on SQLite the
    // listening connection itself, through a trigger.
    Data::Connection &eventRaiser()
    {
        // Call it once in a test, before the first raise: on SQLite a second call would fail on
        // the existing table. The fixture keeps ownership of the connection returned.
        if (GetParam() != TestEngine::SQLite) {
            m_raiser = secondConnection();
            return *m_raiser;
        }
        connection->execSQL(QStringLiteral("CREATE TABLE raised (name VARCHAR(40), argument VARCHAR(40))"));
        // SQLite has no pg_notify built in, so the trigger relies on the connection that runs the
        // INSERT to supply a function of that name.
        connection->execSQL(QStringLiteral("CREATE TRIGGER raised_add AFTER INSERT ON raised BEGIN SELECT pg_notify(NEW.name, NEW.argument); END"));
        return *connection;
    }

    void TearDown() override
    {
        // This is a second session on the scratch database, so it must end before the base class
        // lets the database go.
        m_raiser.reset();
        EngineTest::TearDown();
    }

    std::unique_ptr<Data::Connection> m_raiser;
};

// The engines that raise events themselves.
class EventAlerterEvents : public EventAlerterTest {};

TEST_P(EventAlerterTest, ListensWhereTheEngineHasEventsAndRefusesElsewhere)
{
    EventAlerter alerter;
    alerter.setNames({QStringLiteral("AddTicket")});
    EXPECT_THROW(alerter.setActive(true), Data::DbError) << "no connection";
    alerter.setConnection(connection.get());
    // DefaultKind is empty for this engine, as the last test shows, so without a kind set by hand
    // there is nothing to listen with.
    if (GetParam() == TestEngine::MariaDB) {
        EXPECT_THROW(alerter.setActive(true), Data::DbError);
        EXPECT_FALSE(alerter.isActive());
        return;
    }
    alerter.setActive(true);
    EXPECT_TRUE(alerter.isActive());
    connection->close();
    EXPECT_FALSE(alerter.isActive()) << "a closed connection ends the listening";
}

TEST_P(EventAlerterEvents, RaisedEventsOfTheNamesArriveAndOthersDoNot)
{
    Data::Connection &raiser = eventRaiser();

    EventAlerter alerter;
    Arrivals arrivals(alerter);
    alerter.setConnection(connection.get());
    alerter.setNames({QStringLiteral("AddTicket"), QStringLiteral("UPDATETICKET")});
    alerter.setActive(true);
    // The two events that must not arrive are raised between the two that must. Once AddTicket:10
    // is there, the others have had their turn, so the exact list shows that they were left out
    // and are not merely late.
    raise(raiser, QStringLiteral("AddTicket"), QStringLiteral("7"));
    raise(raiser, QStringLiteral("DeleteTicket"), QStringLiteral("8"));
    // Channel names are exact, as PostgreSQL's are: "UPDATETICKET" is not "UpdateTicket".
    raise(raiser, QStringLiteral("UpdateTicket"), QStringLiteral("9"));
    raise(raiser, QStringLiteral("AddTicket"), QStringLiteral("10"));
    ASSERT_TRUE(WaitFor([&] { return arrivals.texts.size() >= 2; }, 1000)) << arrivals.texts.join(' ').toStdString();
    EXPECT_EQ(arrivals.texts, (QStringList{"AddTicket:7", "AddTicket:10"}));

    alerter.setActive(false);
    raise(raiser, QStringLiteral("AddTicket"), QStringLiteral("11"));
    // No arrival can be waited for here, so pending events are handled, for up to 100 ms, to let a
    // stray alert show itself.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(arrivals.texts.size(), 2);
    EXPECT_TRUE(connection->subscriptions().isEmpty());
}

TEST_P(EventAlerterEvents, NewNamesEndTheListeningAndOneAlerterStoppingLeavesTheOthersListening)
{
    Data::Connection &raiser = eventRaiser();

    EventAlerter first, second;
    Arrivals firstArrivals(first), secondArrivals(second);
    for (EventAlerter *alerter : {&first, &second}) {
        alerter->setConnection(connection.get());
        alerter->setNames({QStringLiteral("AddTicket")});
        alerter->setActive(true);
    }
    // Setting names on an active alerter switches it off; it would need setActive(true) again to
    // hear either name.
    first.setNames({QStringLiteral("AddTicket"), QStringLiteral("AddCarrier")});
    EXPECT_FALSE(first.isActive());
    raise(raiser, QStringLiteral("AddTicket"), QStringLiteral("1"));
    // The arrival at the second alerter proves that the event was delivered, which gives the empty
    // list of the first its meaning.
    ASSERT_TRUE(WaitFor([&] { return !secondArrivals.texts.isEmpty(); }, 1000));
    EXPECT_TRUE(firstArrivals.texts.isEmpty());
    // Both alerters share the connection's one subscription to AddTicket. PostgreSQL's UNLISTEN
    // acts on the whole session, so dropping it when the first stops would silence the second.
    EXPECT_EQ(connection->subscriptions(), QStringList{"AddTicket"});
}

TEST_P(EventAlerterTest, ChangeTableIsReadFromTheNewestEventOnAndReadingFailuresEndTheListening)
{
    connection->execSQL(QStringLiteral("CREATE TABLE db_event (event_id %1, event_name VARCHAR(64), event_argument VARCHAR(40))")
                            .arg(serialKey()));
    auto other = secondConnection();
    auto add = [&](const QString &name) {
        other->execSQL(QStringLiteral("INSERT INTO db_event (event_name, event_argument) VALUES (:name, 'x')"), {name});
    };
    // This row gets id 1 and is there before the listening starts.
    add(QStringLiteral("AddTicket"));

    EventAlerter alerter;
    Arrivals arrivals(alerter);
    alerter.setConnection(connection.get());
    // Polling a table is not the default kind of any engine tested here, so it is asked for by
    // name.
    alerter.setKind(QStringLiteral("QueryNotifies"));
    alerter.setPollInterval(20);
    alerter.setNames({QStringLiteral("AddTicket"), QStringLiteral("UpdateTicket")});
    EXPECT_THROW(alerter.setActive(true), Data::DbError) << "no statements to read the table with";
    // In order: the purge, which fails here on purpose, the query for the newest id, and the one
    // for the rows after it. MAX gives 1 at the start, so reading begins with id 2.
    alerter.setChangeTableStatements({QStringLiteral("DELETE FROM no_such_table"), QStringLiteral("SELECT MAX(event_id) FROM db_event"),
                                      QStringLiteral("SELECT event_id, event_name, event_argument FROM db_event "
                                                     "WHERE event_id > :last_event_id ORDER BY event_id")});
    alerter.setActive(true);
    ASSERT_TRUE(alerter.isActive()) << "a failing purge does not keep it from listening";
    // These get the ids 2, 3 and 4. The row with id 3 has a name not asked for, and the one with
    // id 4 matches AddTicket although its case differs, unlike the exact channel names above.
    add(QStringLiteral("UpdateTicket"));
    add(QStringLiteral("DeleteTicket"));
    add(QStringLiteral("addticket"));
    ASSERT_TRUE(WaitFor([&] { return arrivals.texts.size() >= 2; }));
    EXPECT_EQ(arrivals.texts, (QStringList{"UpdateTicket:x", "addticket:x"})) << "the event before the start is not news";

    // With the table gone the next poll fails, and that has to switch the alerter off.
    connection->execSQL(QStringLiteral("DROP TABLE db_event"));
    EXPECT_TRUE(WaitFor([&] { return !alerter.isActive(); }));
}

VENDREL_ALL_ENGINES(EventAlerterTest);
// MariaDB is left out, as these tests have no way to raise an event there.
INSTANTIATE_TEST_SUITE_P(Engines, EventAlerterEvents, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

TEST(EventAlerterKinds, EachEngineHasItsKind)
{
    // An empty kind stands for an engine without events of its own.
    const QList<std::pair<Data::Engine, QString>> kinds{
        {Data::Engine::MSSQL, "QueryNotifies"}, {Data::Engine::ASA, "Message"}, {Data::Engine::SQLite, "Events"},
        {Data::Engine::PostgreSQL, "Notifies"}, {Data::Engine::MySQL, ""},        {Data::Engine::Other, ""}};
    for (const auto &[engine, kind] : kinds)
        EXPECT_EQ(EventAlerter::DefaultKind(engine), kind) << int(engine);
}

} // namespace
