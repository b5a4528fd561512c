#include "Database/ChangesBeside.h"

#include <QAction>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Helpers/LockWait.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"

namespace ChangesBeside {

namespace {

// What the apply left says how it ended: stored, cancelled, held past the lock wait (both with
// nothing left pending) or refused otherwise (the changes pending).
Result ended(const std::vector<Data::Query *> &queries, Result result, bool cancelled, const std::function<void()> &beforeRefusal)
{
    if (result.applied == 0 || result.applied == ApplyNotCached)
        return result;
    if (beforeRefusal && !cancelled)
        beforeRefusal();
    const Data::Connection *connection = queries.front()->connection();
    const bool inUse = !cancelled && connection && TLockWait::IsLockTimeout(Data::DbError(result.message, result.code), connection->rdbmsKind());
    if (cancelled || inUse) {
        for (Data::Query *query : queries)
            if (query->isActive())
                query->cancelUpdates();
        result.outcome = cancelled ? Outcome::Cancelled : Outcome::InUse;
        return result;
    }
    result.outcome = Outcome::Refused;
    return result;
}

} // namespace

Result Apply(Data::Query &query, const QString &text, const std::function<void(TSideWork &)> &alongside,
             const std::function<void()> &beforeRefusal, const QString &title)
{
    return Apply(std::vector<Data::Query *>{&query}, text, alongside, beforeRefusal, title);
}

Result Apply(const std::vector<Data::Query *> &queries, const QString &text, const std::function<void(TSideWork &)> &alongside,
             const std::function<void()> &beforeRefusal, const QString &title)
{
    Result result;
    bool cancelled = false;
    {
        const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
        result.applied = ApplyAndCommitBeside(queries, title, text, cancelled, &result.message, &result.code, alongside);
    }
    return ended(queries, result, cancelled, beforeRefusal);
}

Result ApplyThrough(Data::Query &query, const QString &title, const QString &text, const std::function<int()> &apply,
                    const std::function<void(TSideWork &)> &alongside)
{
    Result result;
    bool cancelled = false;
    {
        const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
        const TApplyBeside beside(query, title, text, alongside);
        // What the module reads around its apply may meet the same hold as the store. Read before
        // the store (a question it asks first), the change went nowhere, as a store held past the
        // lock wait, and is told and kept as that one is. Read after it (the rows read again), the
        // change is stored: only the list is behind, and it is told as that.
        QString heldMessage;
        QString heldCode;
        const bool pendingBefore = query.updatesPending();
        try {
            result.applied = apply();
        } catch (const Data::DbError &error) {
            if (!query.connection() || !TLockWait::IsLockTimeout(error, query.connection()->rdbmsKind()))
                throw;
            if (pendingBefore && !query.updatesPending()) {
                result.readAfterHeld = true;
                return result;
            }
            result.applied = ApplyFailed;
            heldMessage = error.message();
            heldCode = error.nativeCode();
        }
        cancelled = beside.Cancelled();
        result.message = !heldMessage.isEmpty() ? heldMessage : beside.FailedMessage().isEmpty() ? beside.RaisedMessage() : beside.FailedMessage();
        result.code = !heldMessage.isEmpty() ? heldCode : beside.FailedCode();
    }
    return ended({&query}, result, cancelled, {});
}

} // namespace ChangesBeside
