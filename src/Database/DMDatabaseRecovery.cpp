// A lost connection and its way back: the recovery question (which closes itself once the
// server answers), the reconnect that follows by itself with a back-off, the restore that
// listens again and reads every list anew, and the ping of a network server.
#include "Database/DMDatabase.h"

#include <QLocale>
#include <QPointer>
#include <QTimer>

#include "Database/DMDatabasePrivate.h"
#include "Database/DMEventAlerter.h"
#include "Database/EnginePreparation.h"
#include "Database/ServerAnswerWatch.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Store/FDConnectionSettings.h"

void TDMDatabase::AddUnattendedStation(QObject *station)
{
    if (station && !FUnattendedStations.contains(station))
        FUnattendedStations.append(station);
}

void TDMDatabase::RemoveUnattendedStation(QObject *station)
{
    FUnattendedStations.removeAll(station);
}

bool TDMDatabase::HasUnattendedStation() const
{
    for (const QPointer<QObject> &station : FUnattendedStations)
        if (station)
            return true;
    return false;
}

// What the lists say while they are read again after a reconnect comes as one notice (see
// Restored), not one per list and kind of change.
void TDMDatabase::beginFoldingNotices()
{
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->BeginFolding();
}

void TDMDatabase::FDConnection1Lost(Data::Connection *)
{
    // The platform gave the session up: a retry failed, or the recovery was declined or
    // abandoned. No recovery is under way any more, so errors are shown again.
    Recovering = false;
    FRecoveredBySelf = false;
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->EndFolding(QString());
    postToConnectionWindows(WM_DB_LOST);
    watchForServer();
}

// Whatever ended the session, a site expects the program back once the server is: nobody may be
// at a terminal to click, and a No at the office was an answer for that moment.
void TDMDatabase::watchForServer()
{
    if (Ui::IsTerminating() || !FDConnection1->isConnected() || !FDConnection1->autoReconnect())
        return;
    FServerWatch->start(FDConnection1->serverHost(), FDConnection1->serverPort());
}

void TDMDatabase::ServerAnswered()
{
    if (Ui::IsTerminating() || !FDConnection1->isConnected() || !FDConnection1->isSessionLost())
        return;
    // The open question closes itself on this answer (see askRecovery): the recovery is its Yes.
    if (FAskingRecovery)
        return;
    Recovering = true;
    FRecoveredBySelf = true;
    beginFoldingNotices();
    if (FDConnection1->reconnect())
        return;
    // The port answers before the server takes sessions (a server still starting up).
    Recovering = false;
    FRecoveredBySelf = false;
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->EndFolding(QString());
    FServerWatch->knockLater();
}

void TDMDatabase::FDConnection1Restored(Data::Connection *sender)
{
    if (sender != FDConnection1)
        return;
    FServerWatch->stop();
    // The new session is the program's as the lost one was, whoever asked for it.
    PrepareEngineSession(*this, *FDConnection1);
    // A restore nobody asked for tells nobody.
    if (!Recovering)
        return;
    armPingTimer();
    Recovering = false;
    // The listening stopped when the session was lost; the new session listens again. What
    // other computers changed meanwhile was not heard: every list that follows an event is read
    // again, as if each event had come.
    if (FEventAlerter)
        FEventAlerter->SetActive(true);
    bindListedEventAlerters();
    if (FEventAlerter)
        FEventAlerter->AnnounceAll();
    for (const QPointer<TDMEventAlerter> &alerter : std::as_const(FEventAlerters))
        if (alerter)
            alerter->AnnounceAll();
    postToConnectionWindows(WM_DB_RESTORED);
    // At an attended screen the user is told why the question went or the status came back; a
    // terminal's driver is not, its process log has the restore.
    const bool tellSelfRecovery = FRecoveredBySelf && !HasUnattendedStation();
    FRecoveredBySelf = false;
    if (!DMAlertWindowHelpers)
        return;
    // Queued behind the announcements: once every list has been read again, the notices they
    // gave (one per list and kind of change, eighteen on an office's screen) become one, or
    // none where the reconnect is told by itself or nobody watches the screen.
    const QString summary = tellSelfRecovery || HasUnattendedStation() ? QString() : QString::fromLatin1(ListsReadAgainMessage);
    QMetaObject::invokeMethod(
        DMAlertWindowHelpers, [summary] { DMAlertWindowHelpers->EndFolding(summary); }, Qt::QueuedConnection);
    if (tellSelfRecovery)
        DMAlertWindowHelpers->ShowAlert(QStringLiteral("Connection Recovered"),
                                        QStringLiteral("The Data Source connection is back: the program reconnected by itself."), 1, false);
}

QString TDMDatabase::recoveryQuestion() const
{
    const QLocale locale;
    const QString format = locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + locale.timeFormat(QLocale::LongFormat);
    const QString started = ConnectTime.isValid() ? locale.toString(ConnectTime, format) : QString();
    return QStringLiteral("The active Data Source connection has been lost. Would you like to recover the connection?\n\n%1\n\nStarted: %2")
        .arg(locale.toString(QDateTime::currentDateTime(), format), started);
}

// The question, answered Yes by the program itself when the server takes a connection again
// while it is open. It listens to the module's one watch: a second one would knock at the same
// server on a beat of its own, and the two could disagree about whether it is back.
int TDMDatabase::askRecovery()
{
    QPointer<Ui::MessageDialogForm> dialog =
        Ui::CreateMessageDialog(recoveryQuestion(), Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo, Ui::mbNo);
    bool serverBack = false;
    const QMetaObject::Connection pressYes = connect(FServerWatch, &ServerAnswerWatch::answered, dialog, [&serverBack, dialog] {
        serverBack = true;
        if (dialog)
            dialog->press(Ui::mbYes);
    });
    // Knocking starts afresh with the question. Without a server's address every knock counts as
    // an answer: the user answers the question then.
    FServerWatch->stop();
    const QString host = FDConnection1->serverHost();
    if (!host.isEmpty())
        FServerWatch->start(host, FDConnection1->serverPort());
    FAskingRecovery = true;
    const int answer = Ui::ExecMessageDialog(dialog);
    FAskingRecovery = false;
    disconnect(pressYes);
    // A Yes retries at once, and a failed retry ends the session, whose loss starts the watch
    // again (FDConnection1Lost), as a No does. A question gone unanswered leaves it knocking.
    if (answer == Ui::mrYes)
        FServerWatch->stop();
    FRecoveredBySelf = serverBack && answer == Ui::mrYes;
    return answer;
}

void TDMDatabase::FDConnection1Recover(Data::Connection &sender, QObject *, const Data::DbError &, Data::RecoverAction &action)
{
    if (&sender != FDConnection1 || action == Data::RecoverAction::Retry || Recovering)
        return;
    TimerConnectionPing->setInterval(ConnectionSettings->PingInterval);
    TimerConnectionPing->stop();
    if (FEventAlerter)
        FEventAlerter->SetActive(false);
    emit SessionLost();
    if (Ui::IsTerminating()) {
        Recovering = false;
        action = Data::RecoverAction::OfflineAbort;
        return;
    }
    // Nobody is at a terminal or kiosk to answer: it tries at once, and by itself later.
    if (HasUnattendedStation()) {
        beginFoldingNotices();
        postToConnectionWindows(WM_DB_RECOVER);
        Recovering = true;
        action = Data::RecoverAction::Retry;
        return;
    }
    // The connection can go while any window is active, one that closes itself too.
    const int answer = askRecovery();
    if (answer == Ui::mrYes) {
        beginFoldingNotices();
        postToConnectionWindows(WM_DB_RECOVER);
        Recovering = true;
        action = Data::RecoverAction::Retry;
    } else if (answer == Ui::mrNo) {
        Recovering = false;
        action = Data::RecoverAction::OfflineAbort;
    } else {
        action = Data::RecoverAction::Fail;
    }
}

void TDMDatabase::TimerConnectionPingTimer()
{
    TimerConnectionPing->stop();
    bool answered = false;
    try {
        answered = FDConnection1->ping();
    } catch (const std::exception &) {
        emit SessionLost();
        postToConnectionWindows(WM_DB_PING_FAIL);
        return;
    }
    if (answered) {
        TimerConnectionPing->start();
        return;
    }
    // Reported once: the timer stays off until the next connect or restore.
    emit SessionLost();
    postToConnectionWindows(WM_DB_PING_FAIL);
    // A terminal's driver is told by the terminal, not by an alert over its buttons.
    if (DMAlertWindowHelpers && !HasUnattendedStation())
        DMAlertWindowHelpers->ShowError(QString(), QStringLiteral("Ping failed"), false);
}
