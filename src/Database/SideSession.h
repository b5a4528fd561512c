#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/StatementCancel.h"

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
    // On the work's thread: what its triggers raised is passed on, and the session closes.
    void Close();
    // From any thread: asks the server to give up the statement the session is running.
    bool CancelStatement() { return FCancel.cancel(); }

private:
    QPointer<Data::Connection> FProgram;
    QString FDriverName;
    Data::ConnectionParams FParams;
    QStringList FSubscriptions;
    std::optional<QString> FDateStyle;
    std::unique_ptr<Data::Connection> FSession;
    Data::StatementCancel FCancel;
};
