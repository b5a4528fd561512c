#include "Database/SideSessionWork.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Helpers/LockWait.h"
#include "Database/KeptSideSession.h"
#include "Database/SideSession.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"

namespace {

// The session and the Cancel flag of the side work running on this thread.
thread_local Data::Connection *WorkSession = nullptr;
thread_local const std::atomic_bool *WorkCancelled = nullptr;

// The work's session and flag for the work's life on its thread.
class WorkSessionScope {
public:
    explicit WorkSessionScope(const TSideWork &work)
        : m_session(std::exchange(WorkSession, &work.Connection)), m_cancelled(std::exchange(WorkCancelled, &work.Cancelled))
    {
    }
    ~WorkSessionScope()
    {
        WorkSession = m_session;
        WorkCancelled = m_cancelled;
    }
    WorkSessionScope(const WorkSessionScope &) = delete;
    WorkSessionScope &operator=(const WorkSessionScope &) = delete;

private:
    Data::Connection *m_session;
    const std::atomic_bool *m_cancelled;
};

// How many works run beside the window (nested ones count each), and what waits for them to
// end; both kept on the window's thread.
int BesideRuns = 0;
std::vector<std::pair<QPointer<QObject>, std::function<void()>>> AfterBesideRuns;

// Counts one work beside the window for its life; the last to end lets what waited run, after
// its progress window is gone.
class BesideRunScope {
public:
    BesideRunScope() { ++BesideRuns; }
    ~BesideRunScope()
    {
        if (--BesideRuns > 0 || AfterBesideRuns.empty())
            return;
        QTimer::singleShot(0, qApp, [] {
            if (BesideRuns > 0)
                return;
            for (auto &[context, call] : std::exchange(AfterBesideRuns, {}))
                if (context)
                    call();
        });
    }
    BesideRunScope(const BesideRunScope &) = delete;
    BesideRunScope &operator=(const BesideRunScope &) = delete;
};

} // namespace

bool SideWorkUnderWay()
{
    return BesideRuns > 0;
}

void WhenSideWorkEnds(QObject *context, std::function<void()> call)
{
    if (BesideRuns == 0) {
        call();
        return;
    }
    AfterBesideRuns.emplace_back(context, std::move(call));
}

Data::Connection *WorkConnection()
{
    if (WorkSession)
        return WorkSession;
    return DMDatabase ? DMDatabase->GetConnection() : nullptr;
}

bool SideWorkCancelled()
{
    return WorkCancelled && *WorkCancelled;
}

namespace {

// The work over the session kept beside the window from one work to the next, on its thread.
bool runOnKeptSession(TKeptSideSession &kept, const QString &title, const QString &text, const std::function<void(TSideWork &)> &work,
                      int showAfterMs)
{
    // Written on the session's thread, read here once the work is over.
    bool keptOpen = false;
    bool ran = false;
    try {
        ran = Ui::RunBesideOn(
            kept.Worker(), title, text,
            [&](const std::atomic_bool &cancelled) {
                TSideWork beside{kept.OpenForWork(), cancelled, true};
                const WorkSessionScope session(beside);
                try {
                    work(beside);
                } catch (...) {
                    kept.EndWork(false);
                    throw;
                }
                keptOpen = kept.EndWork(!cancelled);
            },
            showAfterMs, [&kept] { kept.Side().Cancel(); });
    } catch (...) {
        TKeptSideSession::Give(kept, false);
        throw;
    }
    TKeptSideSession::Give(kept, ran && keptOpen);
    return ran;
}

} // namespace

namespace {

// The work over a session beside the window; what it raised is raised again, and `begun` says
// whether its session had opened by then.
bool runBeside(Data::Connection &program, const QString &title, const QString &text, const std::function<void(TSideWork &)> &work,
               int showAfterMs, bool &begun)
{
    const BesideRunScope besideRun;
    const auto started = [&](TSideWork &beside) {
        begun = true;
        work(beside);
    };
    if (TKeptSideSession *kept = TKeptSideSession::Take(program))
        return runOnKeptSession(*kept, title, text, started, showAfterMs);
    // Work run while another waits beside the window: a session of its own, for this work alone.
    TSideSession side(program);
    return Ui::RunBeside(
        title, text,
        [&](const std::atomic_bool &cancelled) {
            const struct Closer {
                TSideSession &side;
                ~Closer() { side.Close(); }
            } closer{side};
            TSideWork beside{side.Open(), cancelled, true};
            const WorkSessionScope session(beside);
            started(beside);
        },
        showAfterMs, [&] { side.Cancel(); });
}

// The work on the program's own connection, in the window's thread, with the wait cursor.
void runHere(Data::Connection &program, const std::function<void(TSideWork &)> &work)
{
    static const std::atomic_bool never{false};
    TSideWork here{program, never, false};
    const WorkSessionScope session(here);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    work(here);
}

} // namespace

bool RunOnSideSession(Data::Connection &program, const QString &title, const QString &text, const std::function<void(TSideWork &)> &work,
                      int showAfterMs)
{
    if (!TSideSession::CanServe(program)) {
        // A database only this session reaches (or its open transaction): the work waits here.
        runHere(program, work);
        return true;
    }
    bool begun = false;
    try {
        return runBeside(program, title, text, work, showAfterMs, begun);
    } catch (const std::exception &error) {
        if (!SessionBesideRefused(error, begun, program))
            throw;
    }
    // The server refuses the site's login a second session: the program's own one does the work
    // (a save is stored rather than refused in the server's words), waiting a moment at most for
    // what another computer holds, so that the window is held no longer than that.
    RunOverTheProgramsSession(program, work);
    return true;
}

bool SessionBesideRefused(const std::exception &error, bool begun, const Data::Connection &program)
{
    if (begun)
        return false;
    const auto *refusal = dynamic_cast<const Data::DbError *>(&error);
    return !refusal || !TLockWait::IsLockTimeout(*refusal, program.rdbmsKind());
}

void RunOverTheProgramsSession(Data::Connection &program, const std::function<void(TSideWork &)> &work)
{
    const TLockWait briefly(program, program.rdbmsKind(), RefusedSessionLockWaitMs);
    runHere(program, work);
}

void InOneTransaction(TSideWork &work, const std::function<void()> &body)
{
    Data::Connection &connection = work.Connection;
    // A session beside the window waits the lock wait at most already.
    std::optional<TLockWait> wait;
    if (!work.Beside)
        wait.emplace(connection, connection.rdbmsKind());
    connection.startTransaction();
    try {
        body();
        if (work.Cancelled)
            throw Data::AbortError();
        connection.commit();
    } catch (...) {
        try {
            if (connection.inTransaction())
                connection.rollback();
        } catch (const VdError &) {
            // Gone with its session: nothing is left to undo.
        }
        throw;
    }
}

namespace {

// The applies beside the window that live now (kept on the window's thread): one made while
// another lives for the same query (a module's own save inside a screen's) leaves the sending
// to that one, whose transaction holds what goes with it.
std::vector<TApplyBeside *> LiveApplies;

// A refused row rolls back what went in before it.
struct RowsRefused {};

// How a sending beside the window ended: the Cancel, the first refusal's engine text and code
// (a refused row, or a lock time-out the work raised).
struct SentBeside {
    bool Cancelled = false;
    QString Message;
    QString Code;
};

// Sends the queries' pending rows (`changes`) over a session beside the window in one
// transaction with `alongside`, run once every row went in; rolled back when a row was refused.
// Cancel raises Data::AbortError; what the work raised is raised again.
int sendBeside(const std::vector<Data::Query *> &queries, const std::function<int()> &changes, const QString &title, const QString &text,
               const std::function<void(TSideWork &)> &alongside, int showAfterMs, SentBeside &sent)
{
    Data::Connection &program = *queries.front()->connection();
    int failed = 0;
    bool ran = false;
    try {
        ran = RunOnSideSession(
            program, title, text,
            [&](TSideWork &work) {
                try {
                    InOneTransaction(work, [&] {
                        std::vector<std::unique_ptr<Data::Query::ApplyOver>> over;
                        for (Data::Query *query : queries)
                            over.push_back(std::make_unique<Data::Query::ApplyOver>(*query, work.Connection));
                        failed = changes();
                        if (failed > 0)
                            throw RowsRefused();
                        if (alongside)
                            alongside(work);
                    });
                } catch (const RowsRefused &) {
                    // Rolled back; the rows keep their errors.
                }
            },
            showAfterMs);
    } catch (const Data::DbError &error) {
        // A row the work writes itself, held past the lock wait, ends the save as a held row does.
        if (TLockWait::IsLockTimeout(error, program.rdbmsKind())) {
            sent.Message = error.message();
            sent.Code = error.nativeCode();
        }
        throw;
    }
    if (!ran) {
        sent.Cancelled = true;
        throw Data::AbortError();
    }
    for (const Data::Query *query : queries) {
        if (failed == 0)
            break;
        if (const QStringList errors = query->applyErrors(); !errors.isEmpty()) {
            sent.Message = errors.first();
            sent.Code = query->applyErrorCodes().value(0);
            return failed;
        }
    }
    if (failed > 0)
        sent.Message = QStringLiteral("The change was refused.");
    return failed;
}

void tell(QString *slot, const QString &value)
{
    if (slot)
        *slot = value;
}

} // namespace

TApplyBeside::TApplyBeside(Data::Query &query, QString title, QString text, std::function<void(TSideWork &)> alongside, int showAfterMs)
    : m_query(query), m_title(std::move(title)), m_text(std::move(text)), m_alongside(std::move(alongside)), m_showAfterMs(showAfterMs)
{
    for (TApplyBeside *live : LiveApplies)
        if (&live->m_query == &m_query)
            m_outer = live;
    if (!m_outer)
        m_sender = std::make_unique<Data::Dataset::ApplySentBy>(m_query, [this](const std::function<int()> &changes) { return send(changes); });
    LiveApplies.push_back(this);
}

TApplyBeside::~TApplyBeside()
{
    LiveApplies.erase(std::remove(LiveApplies.begin(), LiveApplies.end(), this), LiveApplies.end());
}

bool TApplyBeside::AlsoInTheWork(const Data::Query &query, std::function<void(TSideWork &)> step)
{
    for (TApplyBeside *live : LiveApplies)
        if (&live->m_query == &query && !live->m_outer) {
            if (live->m_sent)
                return false;
            live->m_alsoInTheWork.push_back(std::move(step));
            return true;
        }
    return false;
}

bool TApplyBeside::Cancelled() const
{
    return m_outer ? m_outer->Cancelled() : m_cancelled;
}

const QString &TApplyBeside::FailedMessage() const
{
    return m_outer ? m_outer->FailedMessage() : m_message;
}

const QString &TApplyBeside::FailedCode() const
{
    return m_outer ? m_outer->FailedCode() : m_code;
}

bool TApplyBeside::LockTimedOut() const
{
    const Data::Connection *program = m_query.connection();
    return !FailedMessage().isEmpty() && program && TLockWait::IsLockTimeout(Data::DbError(FailedMessage(), FailedCode()), program->rdbmsKind());
}

const QString &TApplyBeside::RaisedMessage() const
{
    return m_outer ? m_outer->RaisedMessage() : m_raisedMessage;
}

int TApplyBeside::send(const std::function<int()> &changes)
{
    if (std::exchange(m_sent, true)) {
        // What ended the one apply sent ends a further one too, without waiting again.
        if (m_raised)
            std::rethrow_exception(m_raised);
        if (m_cancelled || !m_message.isEmpty())
            throw Data::AbortError();
    }
    SentBeside sent;
    const std::vector<std::function<void(TSideWork &)>> also = std::exchange(m_alsoInTheWork, {});
    const std::function<void(TSideWork &)> alongside = also.empty() ? m_alongside : [&](TSideWork &work) {
        if (m_alongside)
            m_alongside(work);
        for (const auto &step : also)
            step(work);
    };
    try {
        const int failed = sendBeside({&m_query}, changes, m_title, m_text, alongside, m_showAfterMs, sent);
        m_message = sent.Message;
        m_code = sent.Code;
        return failed;
    } catch (...) {
        m_cancelled = sent.Cancelled;
        m_message = sent.Message;
        m_code = sent.Code;
        if (!m_cancelled) {
            m_raised = std::current_exception();
            try {
                throw;
            } catch (const VdError &error) {
                m_raisedMessage = error.message();
            } catch (...) {
            }
        }
        throw;
    }
}

int ApplyAndCommitBeside(Data::Query &query, const QString &title, const QString &text, bool &cancelled, QString *errorMessage,
                         QString *errorCode, const std::function<void(TSideWork &)> &alongside)
{
    cancelled = false;
    if (!query.connection() || !query.cachedUpdates())
        return ApplyAndCommitUpdates(&query, 0, errorMessage, errorCode);
    const TApplyBeside beside(query, title, text, alongside);
    const int applied = ApplyAndCommitUpdates(&query, 0, errorMessage, errorCode);
    cancelled = beside.Cancelled();
    return applied;
}

int ApplyAndCommitBeside(const std::vector<Data::Query *> &queries, const QString &title, const QString &text, bool &cancelled,
                         QString *errorMessage, QString *errorCode, const std::function<void(TSideWork &)> &alongside)
{
    cancelled = false;
    tell(errorMessage, QString());
    tell(errorCode, QString());
    if (queries.size() == 1)
        return ApplyAndCommitBeside(*queries.front(), title, text, cancelled, errorMessage, errorCode, alongside);
    for (const Data::Query *query : queries)
        if (!query->cachedUpdates() || !query->connection())
            return ApplyNotCached;
    std::vector<Data::Dataset *> datasets(queries.begin(), queries.end());
    SentBeside sent;
    const int failed = RunApply(
        [&] {
            return Data::Dataset::applyUpdatesTogether(datasets, [&](const std::function<int()> &changes) {
                return sendBeside(queries, changes, title, text, alongside, 500, sent);
            });
        },
        errorMessage, errorCode);
    cancelled = sent.Cancelled;
    if (failed == ApplyFailed)
        return ApplyFailed;
    if (failed > 0) {
        tell(errorMessage, sent.Message);
        tell(errorCode, sent.Code);
        for (Data::Dataset *dataset : datasets)
            dataset->reconcile();
        return failed;
    }
    for (Data::Dataset *dataset : datasets)
        dataset->commitUpdates();
    return 0;
}
