#pragma once

#include <QString>
#include <atomic>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "Platform/Data/Sql/Query.h"

class QObject;

namespace Data {
class Connection;
} // namespace Data

// What work on the database that may wait on rows another computer holds is given: the session
// it runs over, the Cancel flag it reads before each statement, and whether it runs beside the
// window (what it tells the window then goes by queued calls) or, where no session of its own
// can serve, on the program's connection in the window's thread.
struct TSideWork {
    Data::Connection &Connection;
    const std::atomic_bool &Cancelled;
    bool Beside;
};

// Runs the work over a session of its own beside the window: the window goes on answering while
// the work waits, a progress window with the title and text shows after showAfterMs, and its
// Cancel asks the server to give up the statement under way (again a few times: a request that
// came between two statements stops nothing; the work refuses the next statement itself). Where
// no such session can serve (a database only the program's session reaches, or its open
// transaction) the work runs on the program's connection, with the wait cursor. Where the server
// refuses that session (its limit of sessions for the site's login, or for all, reached) the
// work runs over the program's own session as RunOverTheProgramsSession runs it.
// Returns false once Cancel was pressed (what the work raised then is dropped: it was told to
// stop), true otherwise; an exception the work raised is raised again here. Work whose end can
// come with a late Cancel (a commit) records its end itself. The work holds its changes in one
// transaction of its own.
bool RunOnSideSession(Data::Connection &program, const QString &title, const QString &text, const std::function<void(TSideWork &)> &work,
                      int showAfterMs = 500);

// Whether work over a session beside the window never began because the server refused that
// session: anything but a lock that could not be had in time (a SQLite file another program
// holds, which the program's session would wait on the same).
bool SessionBesideRefused(const std::exception &error, bool begun, const Data::Connection &program);
// Work whose session beside the window was refused, made over the program's own session on the
// window's thread instead, with the wait cursor: a row or table another computer holds is waited
// for a moment at most (RefusedSessionLockWaitMs; none on an engine that counts its wait in whole
// seconds, whose least wait would hold the window a second), the window held no longer, then
// the work fails as a lock time-out does (a save is told as one held by another computer, the
// lists keep their rows and say they could not be read).
void RunOverTheProgramsSession(Data::Connection &program, const std::function<void(TSideWork &)> &work);
inline constexpr int RefusedSessionLockWaitMs = 500;

// The work's changes in one transaction of its session, each row waited for at most the lock
// wait (TLockWait): committed once the body has run unless Cancel was pressed meanwhile
// (AbortError then), rolled back when anything failed (a session gone with the failure has
// nothing left to undo), and the failure raised again.
void InOneTransaction(TSideWork &work, const std::function<void()> &body);

// The connection the work under way goes over: inside RunOnSideSession's work, that work's
// session (on its thread beside the window the program's own connection may not be used);
// elsewhere the program's connection, none without the database module. Queries made for the
// work (an export module's) take it.
Data::Connection *WorkConnection();
// Whether Cancel was pressed for the side work running on this thread (none: false). A failure
// that the Cancel caused (its statement stopped) is not told as one: the caller says it was
// cancelled.
bool SideWorkCancelled();
// Whether work runs beside the window just now. Its thread reads the program's lookup lists (an
// export module's tax rates), so what would replace them waits until it is over.
bool SideWorkUnderWay();
// Calls the call on the window's thread once no work runs beside the window, at once when none
// does; not at all once the context is gone.
void WhenSideWorkEnds(QObject *context, std::function<void()> call);

// Applies the query's cached changes as ApplyAndCommitUpdates does (and returns what it returns),
// their statements sent over a session beside the window (RunOnSideSession: the progress window
// with the title and text, and Cancel) in one transaction with `alongside`, the work's further
// statements once every row went in. Cancel stores nothing and leaves every change pending, and
// sets `cancelled`; a change another computer held past the lock wait fails its row with the
// engine's lock time-out (TLockWait::IsLockTimeout of the message and code).
// While it lives, every apply of the query's cached changes (wherever it is started: the query's
// own after-post handler) is sent as ApplyAndCommitBeside sends it, with `alongside`. One apply
// is sent: once it was cancelled or a row failed, a further apply stores nothing (it would wait
// again, or ask again) and fails with Data::AbortError; once the work raised, with the same error.
// One made while another lives for the same query (a data module's save inside a screen's) sends
// nothing itself: the living one sends, with its `alongside`, and this one tells what it told.
// `showAfterMs` as RunOnSideSession takes it; NoProgressWindow for a station, which has nobody to
// press Cancel: its wait ends with the lock wait.
class TApplyBeside {
public:
    static constexpr int NoProgressWindow = std::numeric_limits<int>::max();

    TApplyBeside(Data::Query &query, QString title, QString text, std::function<void(TSideWork &)> alongside = {}, int showAfterMs = 500);
    ~TApplyBeside();
    TApplyBeside(const TApplyBeside &) = delete;
    TApplyBeside &operator=(const TApplyBeside &) = delete;

    // Adds a step to the work of the apply beside the window that is to send the query's changes
    // (the one living for it, not sent yet): run in its transaction after `alongside`, once every
    // row went in, so that what a save reads again of its lists goes in the same trip to the
    // session as the save. A step that raises fails the apply as `alongside` does. False where no
    // such apply lives: the caller does its step itself, after the apply.
    static bool AlsoInTheWork(const Data::Query &query, std::function<void(TSideWork &)> step);

    bool Cancelled() const;
    // The first failed row's engine text and code of the apply sent (or of a lock time-out that
    // `alongside` raised), empty when none failed.
    const QString &FailedMessage() const;
    const QString &FailedCode() const;
    // Whether a row failed with the engine's lock time-out (TLockWait::IsLockTimeout).
    bool LockTimedOut() const;
    // The words of what the apply sent raised (the session lost, the file given up), which the
    // apply that started it may have kept to itself; empty when it raised nothing.
    const QString &RaisedMessage() const;

private:
    int send(const std::function<int()> &changes);

    Data::Query &m_query;
    // The apply of the same query made before this one and still living, which sends for both.
    TApplyBeside *m_outer = nullptr;
    std::unique_ptr<Data::Dataset::ApplySentBy> m_sender;
    QString m_title;
    QString m_text;
    std::function<void(TSideWork &)> m_alongside;
    std::vector<std::function<void(TSideWork &)>> m_alsoInTheWork;
    int m_showAfterMs;
    bool m_sent = false;
    bool m_cancelled = false;
    std::exception_ptr m_raised;
    QString m_message;
    QString m_code;
    QString m_raisedMessage;
};

int ApplyAndCommitBeside(Data::Query &query, const QString &title, const QString &text, bool &cancelled, QString *errorMessage = nullptr,
                         QString *errorCode = nullptr, const std::function<void(TSideWork &)> &alongside = {});

// The same for the cached changes of several queries of one database (a ticket and the rows
// priced on it): one session, every query's changes in their order, then `alongside`, one
// commit; stored all together or none. A refused row leaves every query's changes pending
// (each query's reconcile handlers hear of its failed rows); Cancel leaves them all pending and
// sets `cancelled`. Returns as ApplyAndCommitUpdates does; ApplyNotCached when a query keeps no
// cached changes.
int ApplyAndCommitBeside(const std::vector<Data::Query *> &queries, const QString &title, const QString &text, bool &cancelled,
                         QString *errorMessage = nullptr, QString *errorCode = nullptr, const std::function<void(TSideWork &)> &alongside = {});
