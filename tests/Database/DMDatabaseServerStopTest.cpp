#include "DatabaseFixture.h"
#include "PrivatePostgres.h"
#include "support/WaitFor.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

// A PostgreSQL server of the test's own that the test stops under the program's connection.
class DMDatabaseServerStopTest : public DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        if (!PrivatePostgres::available()) {
            if (TestEnvironment::serversRequired())
                FAIL() << "VENDREL_TEST_PG_BIN names no PostgreSQL bin folder";
            GTEST_SKIP() << "no PostgreSQL binaries (VENDREL_TEST_PG_BIN)";
        }
        ASSERT_TRUE(server.start()) << server.error.toStdString();
        editDataSource([this](TFDConnectionSettings &s) {
            server.describeDataSource(s);
            pingSettings(s);
        });
        connect();
        ASSERT_TRUE(module->IsConnected()) << alertTexts().join('\n').toStdString();
        module->AddConnectionWindow(&window);
    }

    void TearDown() override
    {
        module.reset();
        DatabaseFixture::TearDown();
    }

    // A ping every 100 ms, so that the tests find the loss at once.
    virtual void pingSettings(TFDConnectionSettings &s)
    {
        s.PingConnection = true;
        s.PingInterval = 100;
    }

    // What the windows were told and the alerts shown, for a failure's message.
    std::string receivedAndAlerts() const
    {
        QStringList messages;
        for (quint32 message : window.received)
            messages.append(QString::number(message - Sys::WM_APP));
        return QStringLiteral("messages (WM_APP +): %1\nalerts:\n%2").arg(messages.join(QLatin1Char(' ')), alertTexts().join(QLatin1Char('\n'))).toStdString();
    }

    int errorAlerts(const QString &text = {}) const
    {
        return int(alertTexts().filter(QStringLiteral("Error: ") + text).size());
    }

    // Runs a statement on a session of the test's own.
    void execElsewhere(const QString &sql)
    {
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("elsewhere"));
            other.setHostName(QStringLiteral("127.0.0.1"));
            other.setPort(server.port());
            other.setDatabaseName(QStringLiteral("vendrel_private"));
            other.setUserName(PrivatePostgres::user());
            other.setPassword(PrivatePostgres::password());
            ASSERT_TRUE(other.open()) << other.lastError().text().toStdString();
            QSqlQuery query(other);
            EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("elsewhere"));
    }

    // While the program idles, the ping finds the session lost, the user answers Yes and the
    // session comes back: the windows are told, the pinging goes on and events flow again.
    void expectRestoredByThePing()
    {
        ASSERT_TRUE(WaitFor([&] { return window.received.contains(WM_DB_RESTORED) || window.received.contains(WM_DB_PING_FAIL); }, 60000));
        EXPECT_EQ(window.received, (QList<quint32>{WM_DB_RECOVER, WM_DB_RESTORED}));
        EXPECT_FALSE(module->Recovering);
        EXPECT_TRUE(module->IsConnected());
        EXPECT_TRUE(module->TimerConnectionPing->isActive()) << "pinging again";
        EXPECT_EQ(errorAlerts(), 0) << alertTexts().join('\n').toStdString();

        execElsewhere(QStringLiteral("SELECT pg_notify('AddTicket', '')"));
        EXPECT_TRUE(WaitFor([&] { return !events.received.isEmpty(); }, 2000)) << "events flow on the new session";
    }

    void listenForTickets()
    {
        module->RegisterEventNames(&events, {{"AddTicket", Sys::WM_APP + 720}});
        module->ActivateEventAlerter(true);
    }

    PrivatePostgres server;
    MessageRecorder window;
    MessageRecorder events;
};

TEST_F(DMDatabaseServerStopTest, ATerminatedSessionIsFoundByThePingAndRecovered)
{
    listenForTickets();
    answerer->setButton(Ui::mbYes);
    const int pid = scalar(module->GetConnection(), QStringLiteral("SELECT pg_backend_pid()")).toInt();
    execElsewhere(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
    expectRestoredByThePing();
    EXPECT_NE(scalar(module->GetConnection(), QStringLiteral("SELECT pg_backend_pid()")).toInt(), pid);
}

TEST_F(DMDatabaseServerStopTest, AServerRestartedWhileTheQuestionIsOpenIsRecovered)
{
    listenForTickets();
    answerer->setButton(Ui::mbYes);
    // The user reads the question while the server is down for 20 s; it is back when they answer.
    answerer->setBeforeAnswer([this] {
        QThread::sleep(20);
        ASSERT_TRUE(server.restart()) << server.error.toStdString();
    });
    ASSERT_TRUE(server.stop()) << server.error.toStdString();
    expectRestoredByThePing();
}

TEST_F(DMDatabaseServerStopTest, AStoppedServerFailsThePingOnceAndThePingingStops)
{
    ASSERT_TRUE(module->TimerConnectionPing->isActive());
    EXPECT_EQ(module->TimerConnectionPing->interval(), 100);
    // A healthy server answers and the pinging goes on, silently.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 350);
    EXPECT_TRUE(module->TimerConnectionPing->isActive());
    EXPECT_EQ(errorAlerts(), 0);

    ASSERT_TRUE(server.stop()) << server.error.toStdString();
    // A generous bound: on a loaded machine the ping after the stop may come late.
    ASSERT_TRUE(WaitFor([&] { return window.received.contains(WM_DB_PING_FAIL); }, 60000))
        << receivedAndAlerts();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 500);
    EXPECT_EQ(window.received.count(WM_DB_PING_FAIL), 1) << receivedAndAlerts();
    EXPECT_EQ(errorAlerts(QStringLiteral("Ping failed")), 1) << receivedAndAlerts();
    EXPECT_FALSE(module->TimerConnectionPing->isActive());
}

TEST_F(DMDatabaseServerStopTest, ARecoveryThatFailsEndsAndLaterErrorsAreShown)
{
    module->TimerConnectionPing->stop();
    ASSERT_TRUE(server.stop()) << server.error.toStdString();
    answerer->setButton(Ui::mbYes);
    const qsizetype dialogsBefore = answerer->texts().size();
    EXPECT_THROW(scalar(module->GetConnection(), QStringLiteral("SELECT 1")), Data::DbError);
    EXPECT_EQ(answerer->texts().size(), dialogsBefore + 1) << "asked once";
    EXPECT_FALSE(module->Recovering) << "the retry failed: nothing is under way";
    ASSERT_TRUE(WaitFor([&] { return window.received.contains(WM_DB_LOST); }, 1000));
    EXPECT_EQ(window.received.first(), WM_DB_RECOVER);
    EXPECT_FALSE(window.received.contains(WM_DB_RESTORED));
    EXPECT_GE(errorAlerts(), 1) << "the statement's error is shown";
}

// The data source as a new PostgreSQL data source starts: the settings' defaults for the engine.
class DMDatabaseServerStopWithDefaults : public DMDatabaseServerStopTest {
protected:
    void pingSettings(TFDConnectionSettings &) override {}
};

TEST_F(DMDatabaseServerStopWithDefaults, AServerDownForTenSecondsIsFoundWithinSecondsAndLiveUpdatesComeBack)
{
    // A shared server is pinged by default, every few seconds.
    ASSERT_TRUE(module->TimerConnectionPing->isActive());
    const int interval = module->TimerConnectionPing->interval();
    EXPECT_EQ(interval, TFDConnectionSettings::SharedServerPingInterval);
    listenForTickets();

    QElapsedTimer outage;
    qint64 lostAfter = -1, askedAfter = -1;
    QObject::connect(module.get(), &TDMDatabase::SessionLost, [&] {
        if (lostAfter < 0)
            lostAfter = outage.elapsed();
    });
    answerer->setButton(Ui::mbYes);
    // The question is read while the server is down; it is back, after 10 s, when it is answered.
    answerer->setBeforeAnswer([&] {
        askedAfter = outage.elapsed();
        QThread::msleep(quint64(qMax<qint64>(0, 10000 - outage.elapsed())));
        ASSERT_TRUE(server.restart()) << server.error.toStdString();
    });
    outage.start();
    ASSERT_TRUE(server.stop()) << server.error.toStdString();
    ASSERT_TRUE(WaitFor([&] { return window.received.contains(WM_DB_RESTORED) || window.received.contains(WM_DB_LOST); }, 90000));
    // Found by the ping without any statement of the user's, and told before the question.
    ASSERT_GE(lostAfter, 0);
    EXPECT_LE(lostAfter, interval + 10000) << "found within the ping interval and some slack for a loaded machine";
    EXPECT_LE(lostAfter, askedAfter);
    EXPECT_EQ(window.received, (QList<quint32>{WM_DB_RECOVER, WM_DB_RESTORED}));
    EXPECT_TRUE(module->IsConnected());
    EXPECT_TRUE(module->TimerConnectionPing->isActive()) << "pinging again";

    // What changed during the outage was heard by nobody: every listening list is read again.
    ASSERT_TRUE(WaitFor([&] { return events.received.contains(Sys::WM_APP + 720); }, 2000));
    events.received.clear();
    // The other computer's next save arrives live, without a click here.
    execElsewhere(QStringLiteral("SELECT pg_notify('AddTicket', '')"));
    EXPECT_TRUE(WaitFor([&] { return events.received.contains(Sys::WM_APP + 720); }, 5000)) << "events flow on the new session";
}

} // namespace
