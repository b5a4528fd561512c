#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "Database/Log/DMLog.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "DatabaseFixture.h"
#include "support/Fakes/SilentServer.h"
#include "support/Operator/WindowAnswers.h"

namespace {

// A database server that takes the connection and then says nothing (a server stopped in the
// middle of its work, a machine that hangs): the connect waits for it beside the window, which
// goes on answering, says what it waits for with a Cancel, and ends at the time-out that every
// server engine has, the same on each, in the site's words.
enum class Engine { PostgreSQL, MariaDB };

class DMDatabaseConnectWaitTest : public DatabaseFixture, public testing::WithParamInterface<Engine> {
protected:
    bool pg() const { return GetParam() == Engine::PostgreSQL; }

    // The engine's data source as a site sets it up (its defaults kept), on the silent server.
    void pointAtSilentServer()
    {
        ASSERT_TRUE(silent.isListening());
        editDataSource([&](TFDConnectionSettings &s) {
            s.SetDriverID(pg() ? QStringLiteral("PG") : QStringLiteral("MySQL"));
            s.Server = QStringLiteral("127.0.0.1");
            s.Database = QStringLiteral("vendrel");
            s.User_Name = QStringLiteral("scale");
            s.Password = QStringLiteral("scale-house");
            s.ODBCAdvanced = pg() ? QStringLiteral("port=%1;").arg(silent.port()) + s.ODBCAdvanced : QStringLiteral("Port=%1").arg(silent.port());
        });
    }

    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(silent.port()); }


    SilentServer silent;
};

TEST_P(DMDatabaseConnectWaitTest, AServerThatDoesNotAnswerIsToldAtTheTimeOutWhileTheWindowAnswers)
{
    pointAtSilentServer();
    TDMLog log;
    DMLog = &log;
    ShownProgress shown;
    QTimer::singleShot(2000, [&] { shown = progressShown(); });
    // The program's own measure of its window's answers, over a window shown meanwhile.
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    QWidget window;
    window.show();
    WindowAnswers::longestStallMs();
    QElapsedTimer connecting;
    connecting.start();
    connect();
    const qint64 took = connecting.elapsed();
    DMLog = nullptr;

    EXPECT_FALSE(module->IsConnected());
    EXPECT_GE(took, 9500) << "the connect gave up before its time-out";
    // The preparation before the open (the server's database made) and the open itself would
    // each wait the time-out through.
    EXPECT_LT(took, 16000) << "the connect waited more than once for the server";
    EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window's thread waited on the server";
    EXPECT_EQ(shown.title, "Database");
    EXPECT_EQ(shown.text, QStringLiteral("Connecting to the database server %1...").arg(server()));
    EXPECT_TRUE(shown.canCancel);
    const QStringList told = alertTexts().filter(QStringLiteral("did not answer"));
    ASSERT_EQ(told.size(), 1) << alertTexts().join('\n').toStdString();
    EXPECT_TRUE(told.front().contains(QStringLiteral("The database server %1 did not answer within 10 seconds.\n\n").arg(server())))
        << told.front().toStdString();
    ASSERT_EQ(log.FDMemTableLog->recordCount(), 1);
    EXPECT_EQ(log.FDMemTableLog->valueAt(0, log.FDMemTableLog->fieldByName("Message2")).toString(), server());
    EXPECT_TRUE(QTest::qWaitFor([] { return shownProgress() == nullptr; }, 2000)) << "the progress window stays after the connect";
}

// Cancel gives the connect up at once and says nothing more; a connect to a server that answers
// works as before, and the connect given up on ends later by itself, unseen.
TEST_P(DMDatabaseConnectWaitTest, CancelGivesTheConnectUpAtOnceAndTheNextConnectWorks)
{
    pointAtSilentServer();
    // The QtSql connections made since, among them that of the connect given up on.
    const QStringList namesBefore = QSqlDatabase::connectionNames();
    QStringList leftNames;
    QTimer::singleShot(1500, [&] {
        for (const QString &name : QSqlDatabase::connectionNames())
            if (!namesBefore.contains(name))
                leftNames << name;
        clickProgressCancel();
    });
    QElapsedTimer connecting;
    connecting.start();
    connect();
    const qint64 took = connecting.elapsed();
    EXPECT_FALSE(module->IsConnected());
    EXPECT_LT(took, 5000) << "Cancel did not end the wait";
    EXPECT_TRUE(alertTexts().filter(QStringLiteral("did not answer")).isEmpty()) << alertTexts().join('\n').toStdString();
    EXPECT_TRUE(module->ActionDatabaseConnect->isEnabled());

    // The data source mended (a second start of the program reads it anew).
    ASSERT_TRUE(useServer(pg() ? ScratchDatabase::Engine::PostgreSQL : ScratchDatabase::Engine::MariaDB));
    makeModule();
    connect();
    ASSERT_TRUE(module->IsConnected()) << alertTexts().join('\n').toStdString();
    // Past the time-out of the connect given up on: it has let its connection go, and the
    // module's session is untouched.
    QTest::qWait(int(std::max<qint64>(0, 11000 - connecting.elapsed())));
    ASSERT_FALSE(leftNames.isEmpty());
    EXPECT_FALSE(leftNames.contains(module->GetConnection()->database().connectionName()));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList now = QSqlDatabase::connectionNames();
            return std::none_of(leftNames.cbegin(), leftNames.cend(), [&](const QString &name) { return now.contains(name); });
        },
        5000))
        << leftNames.join(", ").toStdString();
    EXPECT_GT(scalar(module->GetConnection(), QStringLiteral("SELECT COUNT(*) FROM vndrel30_systab")).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Servers, DMDatabaseConnectWaitTest, testing::Values(Engine::PostgreSQL, Engine::MariaDB),
                         [](const testing::TestParamInfo<Engine> &info) { return info.param == Engine::PostgreSQL ? "PostgreSQL" : "MariaDB"; });

} // namespace
