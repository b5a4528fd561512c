#include "Database/SideSessionWork.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <utility>
#include <vector>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Helpers/LockWait.h"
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

bool RunOnSideSession(Data::Connection &program, const QString &title, const QString &text, const std::function<void(TSideWork &)> &work,
                      int showAfterMs)
{
    if (!TSideSession::CanServe(program)) {
        // A database only this session reaches (or its open transaction): the work waits here.
        static const std::atomic_bool never{false};
        TSideWork here{program, never, false};
        const WorkSessionScope session(here);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        work(here);
        return true;
    }
    TSideSession side(program);
    const BesideRunScope besideRun;
    return Ui::RunBeside(
        title, text,
        [&](const std::atomic_bool &cancelled) {
            const struct Closer {
                TSideSession &side;
                ~Closer() { side.Close(); }
            } closer{side};
            TSideWork beside{side.Open(), cancelled, true};
            const WorkSessionScope session(beside);
            work(beside);
        },
        showAfterMs, [&] { side.Cancel(); });
}

void InOneTransaction(TSideWork &work, const std::function<void()> &body)
{
    Data::Connection &connection = work.Connection;
    const TLockWait wait(connection, connection.rdbmsKind());
    connection.startTransaction();
    try {
        // PostgreSQL takes the wait within the transaction.
        if (const QString inTransaction = TLockWait::InTransaction(connection); !inTransaction.isEmpty())
            connection.execSQL(inTransaction);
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

TApplyBeside::TApplyBeside(Data::Query &query, QString title, QString text, std::function<void(TSideWork &)> alongside, int showAfterMs)
    : m_query(query), m_title(std::move(title)), m_text(std::move(text)), m_alongside(std::move(alongside)), m_showAfterMs(showAfterMs)
{
    m_sender = std::make_unique<Data::Dataset::ApplySentBy>(m_query, [this](const std::function<int()> &changes) { return send(changes); });
}

TApplyBeside::~TApplyBeside() = default;

bool TApplyBeside::LockTimedOut() const
{
    const Data::Connection *program = m_query.connection();
    return !m_message.isEmpty() && program && TLockWait::IsLockTimeout(Data::DbError(m_message, m_code), program->rdbmsKind());
}

int TApplyBeside::send(const std::function<int()> &changes)
{
    if (std::exchange(m_sent, true) && (m_cancelled || !m_message.isEmpty()))
        throw Data::AbortError();
    Data::Connection *program = m_query.connection();
    int failed = 0;
    bool ran = false;
    try {
        ran = RunOnSideSession(
            *program, m_title, m_text,
            [&](TSideWork &work) {
                InOneTransaction(work, [&] {
                    const Data::Query::ApplyOver over(m_query, work.Connection);
                    failed = changes();
                    if (failed == 0 && m_alongside)
                        m_alongside(work);
                });
            },
            m_showAfterMs);
    } catch (const Data::DbError &error) {
        // A lock not had in time before any row went (SQLite's write lock, which the transaction
        // takes as it starts; a row the work's further statements wait on) is the apply's
        // failure as a row's would be.
        if (TLockWait::IsLockTimeout(error, program->rdbmsKind())) {
            m_message = error.message();
            m_code = error.nativeCode();
        }
        throw;
    }
    if (!ran) {
        m_cancelled = true;
        throw Data::AbortError();
    }
    if (failed > 0) {
        const QStringList errors = m_query.applyErrors();
        const QStringList codes = m_query.applyErrorCodes();
        m_message = errors.isEmpty() ? QStringLiteral("The change was refused.") : errors.first();
        m_code = codes.value(0);
    }
    return failed;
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
