#include "DatabaseFixture.h"
#include "PrivatePostgres.h"
#include "support/WaitFor.h"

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
            s.SetDriverID(QStringLiteral("PG"));
            s.Server = QStringLiteral("127.0.0.1");
            s.Database = QStringLiteral("vendrel_private");
            s.User_Name = PrivatePostgres::user();
            s.Password = PrivatePostgres::password();
            s.ODBCAdvanced = QStringLiteral("port=%1;connect_timeout=5").arg(server.port());
            s.PingConnection = true;
            s.PingInterval = 100;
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

    int errorAlerts(const QString &text = {}) const
    {
        return int(alertTexts().filter(QStringLiteral("Error: ") + text).size());
    }

    PrivatePostgres server;
    MessageRecorder window;
};

TEST_F(DMDatabaseServerStopTest, AStoppedServerFailsThePingOnceAndThePingingStops)
{
    ASSERT_TRUE(module->TimerConnectionPing->isActive());
    EXPECT_EQ(module->TimerConnectionPing->interval(), 100);
    // A healthy server answers and the pinging goes on, silently.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 350);
    EXPECT_TRUE(module->TimerConnectionPing->isActive());
    EXPECT_EQ(errorAlerts(), 0);

    server.stop();
    ASSERT_TRUE(WaitFor([&] { return window.received.contains(WM_DB_PING_FAIL); }, 5000));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 500);
    EXPECT_EQ(window.received.count(WM_DB_PING_FAIL), 1);
    EXPECT_EQ(errorAlerts(QStringLiteral("Ping failed")), 1);
    EXPECT_FALSE(module->TimerConnectionPing->isActive());
}

TEST_F(DMDatabaseServerStopTest, ARecoveryThatFailsEndsAndLaterErrorsAreShown)
{
    module->TimerConnectionPing->stop();
    server.stop();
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

} // namespace
