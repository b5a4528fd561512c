#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/StatementCancel.h"

class QTimer;

// A session of its own to the database the program's connection is open to, for work that runs
// on a thread beside the window's and may wait there (on a row another computer holds, on a
// server that stopped answering) while the window goes on answering. Described on the window's
// thread; opened, used and closed on the work's thread only. Its session reads dates as the
// program's does, and on SQLite what its triggers raise reaches the program's own listeners once
// it closes, as a server tells every session's listeners.
class TSideSession {
public:
    explicit TSideSession(Data::Connection &connection);
    ~TSideSession();
    TSideSession(const TSideSession &) = delete;
    TSideSession &operator=(const TSideSession &) = delete;

    // Whether work can run over such a session: one that reaches the same database, while the
    // program's session holds no transaction whose locks the work would wait on.
    static bool CanServe(const Data::Connection &connection);

    // On the work's thread: the session, open (raises DbError when it cannot be had).
    Data::Connection &Open();
    // On the work's thread: the session left open by the work before, when it is still whole
    // (with `askServer`, when its server also still answers for it); otherwise opened again. A
    // session left open that the server ended meanwhile is opened again under the work's first
    // statement, when that one could have stored nothing (the work then goes on in the new
    // session unaware); a loss after that fails the work.
    Data::Connection &OpenKept(bool askServer);
    // On the work's thread: whether the open session can be kept for the next work: still
    // there, and holding no transaction (nor, with it, a lock another computer would wait on).
    bool Keepable() const;
    // On the work's thread, once a work is over and the session is kept: what its triggers
    // raised is passed on, as Close passes it.
    void WorkDone();
    // On the work's thread: what its triggers raised is passed on, and the session closes.
    void Close();
    // On the window's thread, after a work: Cancel's requests sent again are stopped, and the
    // next work starts uncancelled.
    void StopCancelling();
    // On the window's thread: whether the session was described from the program's session as it
    // is now (the same database, login, listened names and date style, the same opening of it).
    bool Describes(const Data::Connection &connection) const;
    // On the window's thread: asks the server to give up the statement the session is running,
    // and again every quarter second until the session closes (a request that came between two
    // statements stops nothing). PostgreSQL is sent its cancel request, SQLite is interrupted;
    // MySQL and MariaDB, whose session cannot be asked itself, have its statement stopped by the
    // session's number over the program's own session, idle on the window's thread meanwhile.
    void Cancel();

private:
    // What a session opened (or opened again under a statement) is given: the date style, its
    // number on the server and Cancel's way to it.
    void setUp(Data::Connection &session);
    void stopRenewing();
    bool cancelOnce();
    void openSqliteListening(Data::Connection &session);
    void passOnNotifications();

    QPointer<Data::Connection> FProgram;
    QString FDriverName;
    Data::ConnectionParams FParams;
    QStringList FSubscriptions;
    std::optional<QString> FDateStyle;
    // The program's opening of its session the description was made from.
    int FGeneration = 0;
    std::unique_ptr<Data::Connection> FSession;
    Data::StatementCancel FCancel;
    // The server's number of the open session, where the engine has one (0: none, or closed).
    std::atomic<qint64> FSessionId{0};
    std::atomic_bool FCancelled{false};
    // On the work's thread: the session was kept from the work before, and may still be opened
    // again once under this work's first statement.
    bool FRenewable = false;
    std::unique_ptr<QTimer> FCancelAgain;
};
