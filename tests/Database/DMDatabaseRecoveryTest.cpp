#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTest>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include "Database/DMEventAlerter.h"
#include "DatabaseFixture.h"
#include "support/Fakes/LoopbackProxy.h"
#include "support/Operator/WindowAnswers.h"
#include "support/WaitFor.h"

namespace {

constexpr quint32 WM_ADD_TICKET = Sys::WM_APP + 720;

class DMDatabaseRecoveryTest : public DatabaseFixture {
protected:
    void TearDown() override
    {
        Ui::SetTerminating(false);
        DatabaseFixture::TearDown();
    }

    // Ends the program's session from another one, as a server restart or a network fault does.
    void killProgramSession()
    {
        const int pid = scalar(module->GetConnection(), QStringLiteral("SELECT pg_backend_pid()")).toInt();
        execElsewhere(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
        // The server needs a moment to end it.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    }

    // The data source on a fresh PostgreSQL database reached through a relay that the test cuts
    // and restores, as an outage of the server or of the network between.
    bool useRelayedServer()
    {
        if (!useServer(ScratchDatabase::Engine::PostgreSQL))
            return false;
        relay = std::make_unique<LoopbackProxy>(quint16(TestEnvironment::postgres()->port));
        if (relay->port() == 0)
            return false;
        editDataSource([&](TFDConnectionSettings &s) {
            s.Server = QStringLiteral("127.0.0.1");
            s.ODBCAdvanced = QStringLiteral("port=%1;connect_timeout=5").arg(relay->port());
        });
        return true;
    }

    // Connected through the relay; null, the failure recorded, when that cannot be.
    TDMDatabase *connectThroughRelay()
    {
        if (!useRelayedServer()) {
            ADD_FAILURE() << "no relay in front of the server";
            return nullptr;
        }
        TDMDatabase *db = connect();
        if (!db->IsConnected()) {
            ADD_FAILURE() << alertTexts().join('\n').toStdString();
            return nullptr;
        }
        return db;
    }

    // The user at an attended screen was told that the connection came back by itself.
    static bool toldRecovered()
    {
        return alertTexts().contains("Connection Recovered: The Data Source connection is back: the program reconnected by itself.");
    }

    // The recovery questions asked so far (a new database's first connect tells of its
    // measurement system too).
    qsizetype questionsAsked() const
    {
        return answerer->texts().filter(QRegularExpression(QStringLiteral("^The active Data Source connection has been lost\\."))).size();
    }

    // No recovery question is open any more (one that closed itself, or was never asked).
    static bool noQuestionOpen()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<Ui::MessageDialogForm *>(window) && window->isVisible())
                return false;
        return true;
    }

    std::unique_ptr<LoopbackProxy> relay;

    // Runs a statement on a session of the test's own.
    void execElsewhere(const QString &sql)
    {
        {
            QSqlDatabase other = scratchConnection(QStringLiteral("elsewhere"));
            QSqlQuery query(other);
            EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("elsewhere"));
    }
};

// The recovery question and what each answer does, on a module whose connection is open.
TEST_F(DMDatabaseRecoveryTest, TheQuestionAndItsAnswers)
{
    useFreshSqliteFile();
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected());
    MessageRecorder window;
    db->AddConnectionWindow(&window);
    struct Case {
        const char *name;
        bool terminating;
        bool recovering;
        Ui::MsgDlgBtn answer;
        Data::RecoverAction expectedAction;
        bool expectedRecovering;
        bool asked;
    };
    const QList<Case> cases{
        {"Yes retries", false, false, Ui::mbYes, Data::RecoverAction::Retry, true, true},
        {"No stays offline", false, false, Ui::mbNo, Data::RecoverAction::OfflineAbort, false, true},
        {"no answer fails the statement", false, false, DialogAnswerer::NoAnswer, Data::RecoverAction::Fail, false, true},
        {"a pending recovery asks nothing", false, true, Ui::mbYes, Data::RecoverAction::Default, true, false},
        {"a terminating program gives up", true, false, Ui::mbYes, Data::RecoverAction::OfflineAbort, false, false},
    };
    const qsizetype firstQuestion = answerer->texts().size();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window.received.clear();
        db->Recovering = c.recovering;
        Ui::SetTerminating(c.terminating);
        answerer->setButton(c.answer);
        const qsizetype askedBefore = answerer->texts().size();
        Data::RecoverAction action = Data::RecoverAction::Default;
        db->FDConnection1Recover(*db->GetConnection(), nullptr, Data::DbError(QStringLiteral("gone")), action);
        Ui::SetTerminating(false);
        EXPECT_EQ(action, c.expectedAction);
        EXPECT_EQ(db->Recovering, c.expectedRecovering);
        EXPECT_EQ(answerer->texts().size() > askedBefore, c.asked);
        EXPECT_EQ(window.received.contains(WM_DB_RECOVER), c.answer == Ui::mbYes && c.asked) << "sent before the retry";
    }
    const QString question = answerer->texts().at(firstQuestion);
    EXPECT_TRUE(question.startsWith("The active Data Source connection has been lost. Would you like to recover the connection?\n\n"));
    EXPECT_TRUE(question.contains("\n\nStarted: " + db->GetConnectTimeText())) << question.toStdString();

    db->ConnectTime = QDateTime();
    answerer->setButton(Ui::mbNo);
    Data::RecoverAction action = Data::RecoverAction::Default;
    db->FDConnection1Recover(*db->GetConnection(), nullptr, Data::DbError(QStringLiteral("gone")), action);
    EXPECT_TRUE(answerer->texts().back().endsWith("\n\nStarted: ")) << "no connect time, no start";
}

// The connection can go while a window that closes itself is the active one: the question goes
// with that window. The statement then fails as when nobody answers, the program goes on, and
// the next loss asks again.
TEST_F(DMDatabaseRecoveryTest, AWindowThatClosesWhileTheQuestionIsOpenTakesOnlyTheQuestion)
{
    useFreshSqliteFile();
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected());
    QPointer<QWidget> window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Truck"));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == window; })) << "the window is active";

    answerer->setBeforeAnswer([&] {
        if (window)
            window->close();
        WaitFor([&] { return window.isNull(); });
    });
    answerer->setButton(Ui::mbYes);
    Data::RecoverAction action = Data::RecoverAction::Default;
    db->FDConnection1Recover(*db->GetConnection(), nullptr, Data::DbError(QStringLiteral("gone")), action);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(action, Data::RecoverAction::Fail);
    EXPECT_FALSE(db->Recovering);

    answerer->setBeforeAnswer({});
    answerer->setButton(Ui::mbNo);
    const qsizetype asked = answerer->texts().size();
    db->FDConnection1Recover(*db->GetConnection(), nullptr, Data::DbError(QStringLiteral("gone")), action);
    EXPECT_EQ(answerer->texts().size(), asked + 1);
    EXPECT_EQ(action, Data::RecoverAction::OfflineAbort);
}

TEST_F(DMDatabaseRecoveryTest, AChosenRecoveryRestoresTheSessionAndItsEvents)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    MessageRecorder window, ownEvents, unitEvents;
    db->AddConnectionWindow(&window);
    db->RegisterEventNames(&ownEvents, {{"AddTicket", WM_ADD_TICKET}});
    db->ActivateEventAlerter(true);
    TDMEventAlerter unitAlerter;
    unitAlerter.RegisterNames(&unitEvents, {{"AddTicket", WM_ADD_TICKET}});
    ASSERT_TRUE(db->AddEventAlerter(&unitAlerter));
    unitAlerter.SetConnection(db->GetConnection());
    unitAlerter.SetEnabled(true);
    unitAlerter.SetActive(true);

    killProgramSession();
    answerer->setButton(Ui::mbYes);
    const qsizetype dialogsBefore = answerer->texts().size();
    EXPECT_EQ(scalar(db->GetConnection(), QStringLiteral("SELECT 41 + 1")).toInt(), 42) << "the statement runs on the new session";
    EXPECT_EQ(answerer->texts().size(), dialogsBefore + 1);
    EXPECT_FALSE(db->Recovering);
    EXPECT_TRUE(db->IsEventAlerterActive());
    ASSERT_TRUE(WaitFor([&] { return window.received.contains(WM_DB_RESTORED); }, 1000));
    EXPECT_EQ(window.received, (QList<quint32>{WM_DB_RECOVER, WM_DB_RESTORED}));

    execElsewhere(QStringLiteral("SELECT pg_notify('AddTicket', '')"));
    EXPECT_TRUE(WaitFor([&] { return !ownEvents.received.isEmpty() && !unitEvents.received.isEmpty(); }, 1000))
        << "own " << ownEvents.received.size() << ", unit " << unitEvents.received.size();
    EXPECT_TRUE(alertTexts().filter(QStringLiteral("Error")).isEmpty()) << alertTexts().join('\n').toStdString();
}

// After a server restart every list that follows an event is read again, and each list tells
// its change as the modules do ("A Price Rule record was added"): six lists of three kinds of
// change gave eighteen notices. They come as one notice, and each list is read once per kind of
// message it registered, never twice for names that share one.
TEST_F(DMDatabaseRecoveryTest, TheNoticesOfTheListsReadAgainAfterARecoveryComeAsOne)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    struct NoticeList : MessageRecorder {
        explicit NoticeList(int n)
        {
            Sys::InstallMessageMap(this, [this, n](Sys::WindowMessage &message) {
                received.append(message.msg);
                DMAlertWindowHelpers->ShowMessage(QString(), QStringLiteral("A List %1 record was changed").arg(n), 5, false);
            });
        }
    };
    std::vector<std::unique_ptr<NoticeList>> lists;
    for (int n = 0; n < 6; ++n) {
        lists.push_back(std::make_unique<NoticeList>(n));
        const quint32 first = WM_ADD_TICKET + 10 * quint32(n);
        // Two names share the delete message, as a list that refreshes alike for both.
        db->RegisterEventNames(lists.back().get(), {{QStringLiteral("AddList%1").arg(n), first},
                                                   {QStringLiteral("UpdateList%1").arg(n), first + 1},
                                                   {QStringLiteral("DeleteList%1").arg(n), first + 2},
                                                   {QStringLiteral("PurgeList%1").arg(n), first + 2}});
    }
    db->ActivateEventAlerter(true);
    const qsizetype alertsBefore = alertTexts().size();

    killProgramSession();
    answerer->setButton(Ui::mbYes);
    EXPECT_EQ(scalar(db->GetConnection(), QStringLiteral("SELECT 41 + 1")).toInt(), 42);
    ASSERT_TRUE(WaitFor([&] { return alertTexts().size() > alertsBefore; }, 5000));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(alertTexts().mid(alertsBefore), QStringList{QStringLiteral("Database: ") + TDMDatabase::ListsReadAgainMessage});
    for (int n = 0; n < 6; ++n) {
        const quint32 first = WM_ADD_TICKET + 10 * quint32(n);
        EXPECT_EQ(lists[size_t(n)]->received, (QList<quint32>{first, first + 1, first + 2})) << n;
    }
    // Afterwards a change is told as ever.
    lists[0]->received.clear();
    execElsewhere(QStringLiteral("SELECT pg_notify('AddList0', '')"));
    ASSERT_TRUE(WaitFor([&] { return !lists[0]->received.isEmpty(); }, 5000));
    EXPECT_EQ(alertTexts().mid(alertsBefore).last(), QStringLiteral("Database: A List 0 record was changed"));
}

TEST_F(DMDatabaseRecoveryTest, ARestoredSessionGetsTheSessionSettingsAgain)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    // Days first: not the server's own default.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected());
    ASSERT_EQ(scalar(db->GetConnection(), QStringLiteral("SHOW DateStyle")).toString(), "ISO, DMY");

    killProgramSession();
    answerer->setButton(Ui::mbYes);
    EXPECT_EQ(scalar(db->GetConnection(), QStringLiteral("SHOW DateStyle")).toString(), "ISO, DMY");
    EXPECT_FALSE(db->Recovering);
}

// No is an answer for that moment: the connection stays offline while the server is away and
// comes back by itself once it answers, the user told so.
TEST_F(DMDatabaseRecoveryTest, ADeclinedRecoveryIsOfflineUntilTheServerAnswersAgain)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    TDMDatabase *db = connectThroughRelay();
    ASSERT_NE(db, nullptr);
    MessageRecorder window;
    db->AddConnectionWindow(&window);
    relay->cut();
    answerer->setButton(Ui::mbNo);
    EXPECT_THROW(scalar(db->GetConnection(), QStringLiteral("SELECT 1")), Data::AbortError);
    EXPECT_FALSE(db->Recovering);
    ASSERT_TRUE(WaitFor([&] { return window.received.contains(WM_DB_LOST); }, 1000));
    // Longer than the first knocks: offline while the server is away.
    QTest::qWait(3500);
    EXPECT_FALSE(window.received.contains(WM_DB_RESTORED));

    ASSERT_TRUE(relay->restore());
    ASSERT_TRUE(WaitFor([&] { return window.received.contains(WM_DB_RESTORED); }, 30000));
    EXPECT_EQ(scalar(db->GetConnection(), QStringLiteral("SELECT 41 + 1")).toInt(), 42);
    EXPECT_EQ(questionsAsked(), 1) << "one question, no other: " << answerer->texts().join('|').toStdString();
    EXPECT_TRUE(toldRecovered()) << alertTexts().join('\n').toStdString();
}

// At an attended screen the question closes itself once the server answers again: the recovery
// goes on as if Yes was pressed, and the user is told.
TEST_F(DMDatabaseRecoveryTest, TheQuestionClosesItselfWhenTheServerAnswersAndSaysSo)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    TDMDatabase *db = connectThroughRelay();
    ASSERT_NE(db, nullptr);
    MessageRecorder window;
    db->AddConnectionWindow(&window);
    relay->cut();
    // Nobody answers: had the question stayed open, No would be pressed after the wait.
    answerer->setButton(Ui::mbNo);
    bool closedItself = false;
    answerer->setBeforeAnswer([&] {
        EXPECT_TRUE(relay->restore());
        closedItself = WaitFor(noQuestionOpen, 30000);
    });
    EXPECT_EQ(scalar(db->GetConnection(), QStringLiteral("SELECT 41 + 1")).toInt(), 42) << "the statement runs on the new session";
    EXPECT_TRUE(closedItself);
    EXPECT_EQ(questionsAsked(), 1) << answerer->texts().join('|').toStdString();
    EXPECT_FALSE(db->Recovering);
    ASSERT_TRUE(WaitFor([&] { return window.received.contains(WM_DB_RESTORED); }, 1000));
    EXPECT_EQ(window.received, (QList<quint32>{WM_DB_RECOVER, WM_DB_RESTORED}));
    EXPECT_TRUE(toldRecovered()) << alertTexts().join('\n').toStdString();
}

// At a terminal or kiosk nobody is asked: the program tries at once, again with a back-off while
// the server is away, and once it answers listens again and reads every list anew.
TEST_F(DMDatabaseRecoveryTest, AnUnattendedStationRecoversWithoutAQuestionOnceTheServerAnswers)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    TDMDatabase *db = connectThroughRelay();
    ASSERT_NE(db, nullptr);
    MessageRecorder window, ownEvents, unitEvents;
    QObject station;
    db->AddUnattendedStation(&station);
    db->AddConnectionWindow(&window);
    db->RegisterEventNames(&ownEvents, {{"AddTicket", WM_ADD_TICKET}});
    db->ActivateEventAlerter(true);
    TDMEventAlerter unitAlerter;
    unitAlerter.RegisterNames(&unitEvents, {{"AddTicket", WM_ADD_TICKET}});
    ASSERT_TRUE(db->AddEventAlerter(&unitAlerter));
    unitAlerter.SetConnection(db->GetConnection());
    unitAlerter.SetEnabled(true);
    unitAlerter.SetActive(true);
    relay->cut();
    EXPECT_ANY_THROW(scalar(db->GetConnection(), QStringLiteral("SELECT 1")));
    ASSERT_TRUE(WaitFor([&] { return window.received.contains(WM_DB_LOST); }, 10000));
    EXPECT_ANY_THROW(scalar(db->GetConnection(), QStringLiteral("SELECT 1"))) << "still away";
    QTest::qWait(2000);
    ownEvents.received.clear();
    unitEvents.received.clear();

    ASSERT_TRUE(relay->restore());
    ASSERT_TRUE(WaitFor([&] { return window.received.contains(WM_DB_RESTORED); }, 30000));
    EXPECT_EQ(scalar(db->GetConnection(), QStringLiteral("SELECT 41 + 1")).toInt(), 42);
    EXPECT_EQ(questionsAsked(), 0) << answerer->texts().join('|').toStdString();
    // Every list that follows an event is read again: what changed meanwhile was not heard.
    ASSERT_TRUE(WaitFor([&] { return !ownEvents.received.isEmpty() && !unitEvents.received.isEmpty(); }, 1000));
    ownEvents.received.clear();
    unitEvents.received.clear();
    execElsewhere(QStringLiteral("SELECT pg_notify('AddTicket', '')"));
    EXPECT_TRUE(WaitFor([&] { return !ownEvents.received.isEmpty() && !unitEvents.received.isEmpty(); }, 5000))
        << "own " << ownEvents.received.size() << ", unit " << unitEvents.received.size();
    EXPECT_FALSE(toldRecovered()) << "nobody at a terminal to read it";
    db->RemoveUnattendedStation(&station);
}

// A server that hangs takes the reconnects and says nothing: each waits for it beside the window,
// which goes on answering, says what it waits for, and gives up at the connect's time-out; once
// the server answers again the session comes back by itself.
TEST_F(DMDatabaseRecoveryTest, ReconnectsToAServerThatDoesNotAnswerLeaveTheWindowAnswering)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    TDMDatabase *db = connectThroughRelay();
    ASSERT_NE(db, nullptr);
    MessageRecorder window;
    QObject station;
    db->AddUnattendedStation(&station);
    db->AddConnectionWindow(&window);

    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    QWidget shownWindow;
    shownWindow.show();
    WindowAnswers::longestStallMs();
    QStringList shown;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<QProgressDialog *>(top); progress && progress->isVisible() && !shown.contains(progress->labelText()))
                shown << progress->labelText();
    });
    ticks.start(20);
    relay->silence();
    QElapsedTimer retrying;
    retrying.start();
    EXPECT_ANY_THROW(scalar(db->GetConnection(), QStringLiteral("SELECT 1")));
    const qint64 retryTook = retrying.elapsed();
    ASSERT_TRUE(WaitFor([&] { return window.received.contains(WM_DB_LOST); }, 10000));
    // The watch finds the port open and tries again, and again waits in vain.
    QTest::qWait(8000);
    EXPECT_FALSE(window.received.contains(WM_DB_RESTORED));
    ASSERT_TRUE(relay->restore());
    ASSERT_TRUE(WaitFor([&] { return window.received.contains(WM_DB_RESTORED); }, 40000));
    ticks.stop();
    const qint64 longestStall = WindowAnswers::longestStallMs();

    EXPECT_GE(retryTook, 4500) << "the retry did not wait for the server";
    EXPECT_LT(retryTook, 9000) << "the retry waited past the connect's time-out";
    EXPECT_LT(longestStall, 1000) << "the window's thread waited on the server";
    EXPECT_EQ(shown, QStringList{QStringLiteral("Connecting to the database server 127.0.0.1:%1...").arg(relay->port())});
    EXPECT_EQ(scalar(db->GetConnection(), QStringLiteral("SELECT 41 + 1")).toInt(), 42);
    db->RemoveUnattendedStation(&station);
}

} // namespace
