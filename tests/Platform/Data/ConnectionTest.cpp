/*
 * Exercises Data::Connection on live databases, and the text helpers OdbcConnectionString and
 * MaskedConnectionLine, which need none. The TEST cases that open a session do so on a SQLite file
 * in a temporary folder; the TEST_P cases build on EngineTest and run once for each engine their
 * suite is instantiated with. A test gives the driver and the parameters first, because open reads
 * them, then collects signals through lambdas and compares them with what the calls returned or
 * threw. The tests of a lost session take a second connection, through which the first one is
 * killed.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <barrier>
#include <set>
#include <thread>

#include "EngineFixture.h"
#include "support/WaitFor.h"
#include "Platform/Data/Sql/Query.h"

using Data::Connection;
using Data::DbError;

namespace {

// Waits for queued deliveries (notifications) up to the time given.

TEST(Connection, PrivateDefinitionGivesTheParametersAndOwnParametersWin)
{
    // Neither file exists until an open makes it, so the file that appears tells which Database
    // value was used.
    QTemporaryDir folder;
    const QString defFile = folder.filePath(QStringLiteral("def.sqlite"));
    const QString ownFile = folder.filePath(QStringLiteral("own.sqlite"));
    Data::ConnectionDefs::add(QStringLiteral("SQLite_TEST1"), QStringLiteral("SQLite"),
                              {QStringLiteral("Database=") + defFile, QStringLiteral("LockingMode=Normal")});
    Connection c;
    c.setConnectionDefName(QStringLiteral("SQLite_TEST1"));
    EXPECT_EQ(c.rdbmsKind(), Data::Engine::SQLite) << "the kind is known before the open, from the definition";
    c.open();
    EXPECT_TRUE(QFile::exists(defFile));
    c.close();

    // A parameter set on the connection goes before the definition's value of the same name. The
    // close comes first because the running session keeps the file it was opened with.
    c.params().setValue(QStringLiteral("Database"), ownFile);
    c.open();
    EXPECT_TRUE(QFile::exists(ownFile));
    c.close();
    EXPECT_TRUE(Data::ConnectionDefs::remove(QStringLiteral("SQLite_TEST1")));
    // The second remove returns false because the name is already gone. The open then throws
    // although the connection still has a Database of its own: the definition name is not skipped
    // when it is unknown.
    EXPECT_FALSE(Data::ConnectionDefs::remove(QStringLiteral("SQLite_TEST1")));
    EXPECT_THROW(c.open(), DbError) << "an unknown definition name does not open";
}

TEST(Connection, EventsRunInOrderAndBeforeConnectMaySetTheParameters)
{
    QTemporaryDir folder;
    Connection c;
    QStringList events;
    // The connection has neither driver nor database when open is called, so open has to emit
    // beforeConnect before it reads either. The handler works on the sender it is given.
    QObject::connect(&c, &Connection::beforeConnect, [&](Connection *sender) {
        events << "beforeConnect";
        sender->setDriverName(QStringLiteral("SQLite"));
        sender->params().setValue(QStringLiteral("Database"), folder.filePath(QStringLiteral("x.sqlite")));
    });
    QObject::connect(&c, &Connection::afterConnect, [&] { events << "afterConnect"; });
    QObject::connect(&c, &Connection::beforeDisconnect, [&] { events << "beforeDisconnect"; });
    QObject::connect(&c, &Connection::afterDisconnect, [&] { events << "afterDisconnect"; });
    c.open();
    EXPECT_TRUE(c.isConnected());
    c.close();
    EXPECT_FALSE(c.isConnected());
    // Closing a closed connection does nothing and emits nothing; a second pair of disconnect
    // events would make the list below six entries long.
    c.close();
    EXPECT_EQ(events, (QStringList{"beforeConnect", "afterConnect", "beforeDisconnect", "afterDisconnect"}));
}

TEST(Connection, UnsupportedDriverIsAnErrorAndOpensNothing)
{
    Connection c;
    c.setDriverName(QStringLiteral("Oracle"));
    // The failure is told twice over, once by the error signal and once by the exception, and the
    // signal comes a single time for one open.
    int errors = 0;
    QObject::connect(&c, &Connection::error, [&] { ++errors; });
    EXPECT_THROW(c.open(), DbError);
    EXPECT_FALSE(c.isConnected());
    EXPECT_EQ(errors, 1);
}

TEST(Connection, SqliteSettingsBecomePragmasButOnlyPlainWords)
{
    QTemporaryDir folder;
    Connection c;
    // The driver name is taken in any case: the other tests write it as SQLite.
    c.setDriverName(QStringLiteral("sqlite"));
    c.params().setValue(QStringLiteral("Database"), folder.filePath(QStringLiteral("p.sqlite")));
    c.params().setValue(QStringLiteral("Synchronous"), QStringLiteral("Normal"));
    c.params().setValue(QStringLiteral("SQLiteAdvanced"), QStringLiteral("legacy_alter_table=ON"));
    c.open();
    EXPECT_EQ(c.execSQLScalar(QStringLiteral("PRAGMA synchronous")).toInt(), 1);
    EXPECT_EQ(c.execSQLScalar(QStringLiteral("PRAGMA legacy_alter_table")).toInt(), 1);
    EXPECT_EQ(c.execSQLScalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    c.close();
    c.params().setValue(QStringLiteral("SQLiteAdvanced"), QStringLiteral("journal_mode=OFF DROP TABLE x"));
    EXPECT_THROW(c.open(), DbError);
    EXPECT_FALSE(c.isConnected());
}

TEST(Connection, NestedTransactionsUseSavepoints)
{
    QTemporaryDir folder;
    Connection c;
    c.setDriverName(QStringLiteral("SQLite"));
    c.params().setValue(QStringLiteral("Database"), folder.filePath(QStringLiteral("t.sqlite")));
    c.open();
    // Commits and rollbacks share one counter, so the two levels below must give two starts and
    // two ends, whichever way each level ended.
    int started = 0, ended = 0;
    QObject::connect(&c, &Connection::afterStartTransaction, [&] { ++started; });
    QObject::connect(&c, &Connection::afterCommit, [&] { ++ended; });
    QObject::connect(&c, &Connection::afterRollback, [&] { ++ended; });
    c.execSQL(QStringLiteral("CREATE TABLE t (v INTEGER)"));
    // The outer level holds row 1 and the inner one row 2. The rollback undoes the inner level
    // alone, back to its savepoint, and the commit then ends the outer one, so the table keeps
    // just the 1.
    c.startTransaction();
    c.execSQL(QStringLiteral("INSERT INTO t VALUES (1)"));
    c.startTransaction();
    EXPECT_EQ(c.transactionDepth(), 2);
    c.execSQL(QStringLiteral("INSERT INTO t VALUES (2)"));
    c.rollback();
    c.commit();
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(c.execSQLScalar(QStringLiteral("SELECT group_concat(v) FROM t")).toString(), QStringLiteral("1"));
    EXPECT_EQ(started, 2);
    EXPECT_EQ(ended, 2);
    // With no transaction open a commit is an error, not a call without effect.
    EXPECT_THROW(c.commit(), DbError);

    c.startTransaction();
    c.execSQL(QStringLiteral("INSERT INTO t VALUES (3)"));
    c.close(); // an open transaction is rolled back, not committed
    c.open();
    // Row 1 is left from the commit above; row 3 went with the close. The count is read in a new
    // session, so it shows what reached the file.
    EXPECT_EQ(c.execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1);
}

TEST(Connection, ClosingClosesItsQueriesAndCountsThem)
{
    QTemporaryDir folder;
    // Held by pointer so that the test can destroy the connection while the two queries still
    // exist.
    auto c = std::make_unique<Connection>();
    c->setDriverName(QStringLiteral("SQLite"));
    c->params().setValue(QStringLiteral("Database"), folder.filePath(QStringLiteral("c.sqlite")));
    c->open();
    Data::Query a, b;
    a.setConnection(c.get());
    b.setConnection(c.get());
    a.setSql(QStringLiteral("SELECT 1 AS x"));
    a.open();
    // A query counts as soon as it is attached, but as open only while it is active: b never
    // opens, hence 2 and 1.
    EXPECT_EQ(c->dataSetCount(), 2);
    EXPECT_EQ(c->openDataSetCount(), 1);
    c->close();
    EXPECT_FALSE(a.isActive());
    EXPECT_EQ(c->openDataSetCount(), 0);
    // Destroying the connection clears the pointer its queries hold. An open after that throws
    // DbError instead of reaching for a freed object.
    c.reset();
    EXPECT_EQ(a.connection(), nullptr) << "a query outlives its connection safely";
    EXPECT_THROW(a.open(), DbError);
}

TEST(Connection, SqliteTriggersNotifySubscribers)
{
    QTemporaryDir folder;
    Connection c;
    c.setDriverName(QStringLiteral("SQLite"));
    c.params().setValue(QStringLiteral("Database"), folder.filePath(QStringLiteral("n.sqlite")));
    c.open();
    c.execSQL(QStringLiteral("CREATE TABLE t (v INTEGER)"));
    // SQLite has no pg_notify of its own, so the connection supplies the function to its session,
    // and one trigger text can serve here as on PostgreSQL. The number NEW.v arrives as the text
    // 7.
    c.execSQL(QStringLiteral("CREATE TRIGGER t_add AFTER INSERT ON t BEGIN SELECT pg_notify('AddTicket', NEW.v); END"));
    EXPECT_TRUE(c.subscribe(QStringLiteral("AddTicket")));
    QStringList received;
    QObject::connect(&c, &Connection::notification, [&](const QString &name, const QString &payload) { received << name + ":" + payload; });
    c.execSQL(QStringLiteral("INSERT INTO t VALUES (7)"));
    EXPECT_TRUE(received.isEmpty()) << "delivered from the event loop, not inside the statement";
    ASSERT_TRUE(WaitFor([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QStringList{"AddTicket:7"});
    c.unsubscribe(QStringLiteral("AddTicket"));
    // The insert fires the trigger again, but nobody subscribes to the name now. Running the event
    // loop gives a delivery queued by mistake the chance to arrive before the size is checked.
    c.execSQL(QStringLiteral("INSERT INTO t VALUES (8)"));
    QCoreApplication::processEvents();
    EXPECT_EQ(received.size(), 1);
}

// The suite for behaviour that needs a server: logging in with a password and losing the session.
// It adds nothing to EngineTest; a type of its own lets it have its own list of engines, given
// further down.
class ServerConnection : public EngineTest {};

TEST_P(ServerConnection, LoginHandlerGivesTheCredentialsWhenPrompted)
{
    // A connection apart from the fixture's, because the test changes its credentials. The real
    // password is put aside and blanked, so an open can succeed only when the handler gives it
    // back; the server must refuse the empty one for the first check to hold.
    Connection c;
    c.setDriverName(connection->driverName());
    useServerParams(c);
    const QString password = c.params().value(QStringLiteral("Password"));
    c.params().setValue(QStringLiteral("Password"), QString());
    int asked = 0;
    c.setLoginHandler([&](Connection &, Data::ConnectionParams &params) {
        ++asked;
        params.setValue(QStringLiteral("Password"), password);
    });
    EXPECT_THROW(c.open(), DbError) << "without the prompt the handler is not asked";
    EXPECT_EQ(asked, 0);
    // The handler set above stays in place; the prompt alone decides whether open asks it. The
    // value it writes goes to the parameters of this open and not into the connection's own, so
    // the password does not stay there.
    c.setLoginPrompt(true);
    c.open();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(c.params().value(QStringLiteral("Password")).isEmpty()) << "the answer is for this open only";
    c.close();
    // Abort inside the handler leaves open as an AbortError, which lets a caller tell a cancelled
    // login from a refused one. The connection stays closed.
    c.setLoginHandler([](Connection &, Data::ConnectionParams &) { Data::Abort(); });
    EXPECT_THROW(c.open(), Data::AbortError);
    EXPECT_FALSE(c.isConnected());
}

// Runs on the engines named by the macro below the test, since the catalogue is read in a
// different way on each.
class Catalogue : public EngineTest {};

TEST_P(Catalogue, TellsKeysAndAssignedColumns)
{
    // serialKey gives the column type for a self-numbering key in the engine's own words, so that
    // one test can expect the same primary key and the same assigned column everywhere.
    connection->execSQL(QStringLiteral("CREATE TABLE vndrel30_cat (serial_number ") + serialKey() +
                        QStringLiteral(", ml_uuid VARCHAR(40), note VARCHAR(10))"));
    const Data::TableInfo info = connection->tableInfo(QStringLiteral("vndrel30_cat"));
    EXPECT_EQ(info.columns, (QStringList{"serial_number", "ml_uuid", "note"}));
    EXPECT_EQ(info.primaryKey, QStringList{"serial_number"});
    EXPECT_EQ(info.autoIncrement, QStringList{"serial_number"});
    // An unknown table is an answer, not an error: tableInfo returns an empty description whose
    // exists is false.
    EXPECT_FALSE(connection->tableInfo(QStringLiteral("no_such_table")).exists());
}

VENDREL_ALL_ENGINES(Catalogue);

TEST_P(ServerConnection, LostSessionWithoutReconnectFailsAndTellsLostOnce)
{
    // A session cannot go on working after its own end, so the kill is sent through another one.
    auto killer = secondConnection();
    int lost = 0;
    QObject::connect(connection.get(), &Connection::lost, [&] { ++lost; });
    KillSession(GetParam(), *connection, *killer);
    // The first attempt finds the loss, the second meets a session already known to be lost. Both
    // must throw with the kind ConnectionLost, while the lost signal comes for the first alone.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            connection->execSQL(QStringLiteral("SELECT 1"));
            ADD_FAILURE() << "the statement ran on a lost session";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::ConnectionLost) << "the caller can tell the server is gone";
        }
    }
    EXPECT_TRUE(connection->isSessionLost());
    EXPECT_EQ(lost, 1);
    // Without automatic reconnecting, ping reports the dead session as false and does not bring it
    // back.
    EXPECT_FALSE(connection->ping());
}

TEST_P(ServerConnection, StatementsOfTheLostSessionLeaveTheNewSessionAlone)
{
    auto killer = secondConnection();
    // Both parts are needed: reconnecting is switched on, and the handler answers Retry when a
    // loss is found.
    connection->setAutoReconnect(true);
    connection->setRecoverHandler([](Connection &, QObject *, const DbError &, Data::RecoverAction &action) {
        action = Data::RecoverAction::Retry;
    });
    connection->execSQL(QStringLiteral("CREATE TABLE kept (v INTEGER)"));
    // Statements prepared on the first session, as the modules keep them between saves.
    Data::Query reader;
    reader.setConnection(connection.get());
    reader.setSql(QStringLiteral("SELECT COUNT(*) FROM kept WHERE v > :v"));
    // With 0 as the limit the count takes in every row, since the values written are 1 and 2.
    reader.paramByName(QStringLiteral("v")).setValue(0);
    reader.open();
    reader.close();
    Data::Query writer;
    writer.setConnection(connection.get());
    writer.setSql(QStringLiteral("INSERT INTO kept (v) VALUES (:v)"));
    writer.paramByName(QStringLiteral("v")).setValue(1);
    writer.execute();

    KillSession(GetParam(), *connection, *killer);
    // The flag does not ask the server; it changes when a call fails on the lost session.
    EXPECT_FALSE(connection->isSessionLost()) << "nobody has noticed yet";
    // The first work after the loss is a transaction: it begins in a new session, and the
    // statements of the old one do not abort it.
    connection->startTransaction();
    EXPECT_FALSE(connection->isSessionLost());
    writer.paramByName(QStringLiteral("v")).setValue(2);
    writer.execute();
    reader.open();
    // The 2 is made of the row written before the kill, which was outside a transaction and so
    // already stored, and the row just written. The reader sees the second one before the commit
    // because both run in the same new session.
    EXPECT_EQ(reader.fields().at(0)->asInteger(), 2);
    reader.close();
    connection->commit();
    EXPECT_EQ(connection->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM kept")).toInt(), 2);
}

TEST_P(ServerConnection, RecoveredSessionRunsTheStatementAgain)
{
    auto killer = secondConnection();
    connection->setAutoReconnect(true);
    // Outside a transaction the loss stays hidden from the caller: the handler is asked once, the
    // session is restored once, and the statement runs again and gives its result.
    int asked = 0, restored = 0;
    connection->setRecoverHandler([&](Connection &, QObject *, const DbError &, Data::RecoverAction &action) {
        ++asked;
        action = Data::RecoverAction::Retry;
    });
    QObject::connect(connection.get(), &Connection::restored, [&] { ++restored; });
    KillSession(GetParam(), *connection, *killer);
    EXPECT_EQ(connection->execSQLScalar(QStringLiteral("SELECT 41 + 1")).toInt(), 42);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(restored, 1);

    // A transaction does not survive: the session comes back, the statement is not run again.
    connection->startTransaction();
    KillSession(GetParam(), *connection, *killer);
    // Repeating this one statement would lose whatever the transaction did before it, so the
    // caller gets the error even though the handler says Retry. The new session starts with no
    // transaction open.
    EXPECT_THROW(connection->execSQL(QStringLiteral("SELECT 1")), DbError);
    EXPECT_EQ(restored, 2);
    EXPECT_FALSE(connection->inTransaction());
    EXPECT_TRUE(connection->ping());

    // The new handler takes the place of the first. With Fail as its answer the error reaches the
    // caller although automatic reconnecting is still on.
    connection->setRecoverHandler([&](Connection &, QObject *, const DbError &, Data::RecoverAction &action) {
        action = Data::RecoverAction::Fail;
    });
    KillSession(GetParam(), *connection, *killer);
    EXPECT_THROW(connection->execSQL(QStringLiteral("SELECT 1")), DbError);
}

// A TEST_P added to ServerConnection runs on both of these engines.
INSTANTIATE_TEST_SUITE_P(Engines, ServerConnection, testing::Values(TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);

class PostgresConnection : public EngineTest {};

TEST_P(PostgresConnection, NotifyFromAnotherSessionArrives)
{
    // The notification has to come from a different session, which shows that the connection
    // listens to the server and does not just echo its own calls. The subscription comes first, as
    // PostgreSQL keeps nothing for later listeners.
    auto other = secondConnection();
    EXPECT_TRUE(connection->subscribe(QStringLiteral("UpdateTicket")));
    QStringList received;
    QObject::connect(connection.get(), &Connection::notification, [&](const QString &name, const QString &) { received << name; });
    other->execSQL(QStringLiteral("SELECT pg_notify('UpdateTicket', '12')"));
    EXPECT_TRUE(WaitFor([&] { return !received.isEmpty(); }, 1000));
    EXPECT_EQ(received, QStringList{"UpdateTicket"});
}

TEST_P(PostgresConnection, ApplicationNameReachesTheServer)
{
    Connection c;
    c.setDriverName(QStringLiteral("PG"));
    useServerParams(c);
    // The name holds a space and a quote. Unless both are escaped on the way into the connection
    // options, the quote would end the value early and the server would show another name.
    c.params().setValue(QStringLiteral("ApplicationName"), QStringLiteral("Vendrel 3.2-SCALE'HOUSE"));
    // These further options travel in the same connection text, parted by semicolons, and must not
    // disturb the name.
    c.params().setValue(QStringLiteral("PGAdvanced"), QStringLiteral("keepalives=1;keepalives_idle=300;connect_timeout=30"));
    c.open();
    EXPECT_EQ(c.execSQLScalar(QStringLiteral("SHOW application_name")).toString(), QStringLiteral("Vendrel 3.2-SCALE'HOUSE"));
}

INSTANTIATE_TEST_SUITE_P(Engines, PostgresConnection, testing::Values(TestEngine::PostgreSQL), EngineName);

class MariaDbConnection : public EngineTest {};

TEST_P(MariaDbConnection, SessionReadsDoubleQuotesAsNamesAndStaysStrict)
{
    // Setting sql_mode replaces the whole list, so asking for one mode can drop the other.
    // ANSI_QUOTES makes double quotes enclose names; STRICT_TRANS_TABLES makes a value that does
    // not fit an error.
    const QString mode = connection->execSQLScalar(QStringLiteral("SELECT @@SESSION.sql_mode")).toString();
    EXPECT_TRUE(mode.contains(QLatin1String("ANSI_QUOTES"))) << mode.toStdString();
    EXPECT_TRUE(mode.contains(QLatin1String("STRICT_TRANS_TABLES"))) << mode.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, MariaDbConnection, testing::Values(TestEngine::MariaDB), EngineName);

TEST(OdbcConnectionString, QuotesValuesThatWouldBreakIt)
{
    // The semicolon in scale;x would end the value, so it goes in braces; the backslash of the
    // server name needs none. ODBCAdvanced is added as it stands, being made of key=value parts
    // already, and a missing login leaves no UID or PWD.
    Data::ConnectionParams p;
    p.setValue(QStringLiteral("ODBCDriver"), QStringLiteral("ODBC Driver 18 for SQL Server"));
    p.setValue(QStringLiteral("Server"), QStringLiteral("srv1\\SQLEXPRESS"));
    p.setValue(QStringLiteral("Database"), QStringLiteral("scale;x"));
    p.setValue(QStringLiteral("ApplicationName"), QStringLiteral("Vendrel 3.2-PC"));
    p.setValue(QStringLiteral("ODBCAdvanced"), QStringLiteral("Trusted_Connection=Yes"));
    EXPECT_EQ(Data::OdbcConnectionString(Data::Engine::MSSQL, p),
              QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server};SERVER=srv1\\SQLEXPRESS;DATABASE={scale;x};"
                             "APP=Vendrel 3.2-PC;Trusted_Connection=Yes;"));
    // No driver is given here, so the engine's default one is named. The brackets and the inner
    // equals sign of CommLinks stay unbraced because they come through ODBCAdvanced.
    Data::ConnectionParams asa;
    asa.setValue(QStringLiteral("DatabaseFile"), QStringLiteral("C:\\Data\\scale.db"));
    asa.setValue(QStringLiteral("ODBCAdvanced"), QStringLiteral("CommLinks=tcpip(host=srv1)"));
    EXPECT_EQ(Data::OdbcConnectionString(Data::Engine::ASA, asa),
              QStringLiteral("DRIVER={SQL Anywhere 17};DatabaseFile=C:\\Data\\scale.db;CommLinks=tcpip(host=srv1);"));
}

// A login with the signs of the connection string goes in braces, "}" doubled, so it stays one value.
TEST(OdbcConnectionString, ALoginWithTheSignsOfTheStringIsBraced)
{
    // In the second case the password a;b}c=d has its brace doubled and is then enclosed, giving
    // {a;b}}c=d}. The value {x} becomes {{x}}}: an opening brace, the text with its closing brace
    // doubled, and the closing brace. An empty user and password leave both keys out.
    const struct {
        QString user, password, expected;
    } cases[] = {
        {"scale", "plain", "UID=scale;PWD=plain;"},
        {"scale", "a;b}c=d", "UID=scale;PWD={a;b}}c=d};"},
        {"o}dd;user", "{x}", "UID={o}}dd;user};PWD={{x}}};"},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        Data::ConnectionParams p;
        p.setValue(QStringLiteral("ODBCDriver"), QStringLiteral("PostgreSQL Unicode"));
        p.setValue(QStringLiteral("User_Name"), c.user);
        p.setValue(QStringLiteral("Password"), c.password);
        EXPECT_EQ(Data::OdbcConnectionString(Data::Engine::Other, p).toStdString(), ("DRIVER={PostgreSQL Unicode};" + c.expected).toStdString());
    }
}

TEST(MaskedConnectionLine, HidesEveryPasswordOfALine)
{
    // The key must be the whole word, in any case: passwordfile keeps its value, and so does pwd
    // inside a server name. A braced value runs to its single closing brace and a quoted one past
    // an escaped quote, so a semicolon or a quote inside does not end the mask too early. Spaces
    // around the equals sign go when the key is the line's own and stay inside an advanced value.
    const struct {
        QString line, shown;
    } cases[] = {
        {"Password=s3cret", "Password=*****"},
        {"password = s3cret", "password=*****"},
        {"ODBCAdvanced=Server=srv;PWD=s3cret;Port=1", "ODBCAdvanced=Server=srv;PWD=*****;Port=1"},
        {"ODBCAdvanced=PWD={a;b}}c=d};Port=1", "ODBCAdvanced=PWD=*****;Port=1"},
        {"ODBCAdvanced=pwd = s3cret", "ODBCAdvanced=pwd = *****"},
        {"PGAdvanced=keepalives=1;password=s3cret;connect_timeout=30", "PGAdvanced=keepalives=1;password=*****;connect_timeout=30"},
        {"PGAdvanced=password='a b\\'c';port=5", "PGAdvanced=password=*****;port=5"},
        {"PGAdvanced=passwordfile=/etc/x;port=5", "PGAdvanced=passwordfile=/etc/x;port=5"},
        {"Server=pwd-host", "Server=pwd-host"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Data::MaskedConnectionLine(c.line).toStdString(), c.shown.toStdString()) << c.line.toStdString();
}

// Sessions are made on the window's thread and beside it at once. Each takes a name of its own in
// the toolkit's list of connections: two of one name, and the second open removed the first one
// while it was in use.
TEST(Connection, SessionsMadeOnTwoThreadsAtOnceEachTakeANameOfTheirOwn)
{
    QTemporaryDir folder;
    constexpr int perThread = 3000;
    // Each thread waits here twice, and a std::barrier can be used again after it opens: first to
    // start both sides together, then to hold their sessions open.
    std::barrier together(2);
    std::vector<QString> names[2];
    // Builds, opens and destroys its sessions on the thread that calls it, because a Qt database
    // connection belongs to the thread that made it.
    const auto makeSessions = [&](int side) {
        std::vector<std::unique_ptr<Connection>> sessions;
        // Room is taken before the start, so that no reallocation falls into the loop where the
        // two threads race.
        sessions.reserve(perThread);
        together.arrive_and_wait();
        for (int i = 0; i < perThread; ++i)
            sessions.push_back(std::make_unique<Connection>());
        for (const std::unique_ptr<Connection> &session : sessions) {
            session->setDriverName(QStringLiteral("SQLite"));
            session->params().setValue(QStringLiteral("Database"), folder.filePath(QStringLiteral("side-%1.sqlite").arg(side)));
            session->open();
            // Each side writes its own list, so no lock is needed.
            names[side].push_back(session->database().connectionName());
        }
        // Each stays open until the other side has opened all of its own.
        together.arrive_and_wait();
    };
    std::thread beside([&] { makeSessions(1); });
    makeSessions(0);
    // After the join both lists are complete and can be read here.
    beside.join();
    // A set keeps one copy of equal names, so 6000 must remain; a single shared name would leave
    // 5999.
    std::set<QString> distinct(names[0].begin(), names[0].end());
    distinct.insert(names[1].begin(), names[1].end());
    EXPECT_EQ(distinct.size(), size_t(2 * perThread)) << "sessions shared a name";
}

} // namespace
