#include "Tickets/Data/Writing/TicketChangesBeside.h"

#include <QAction>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Helpers/LockWait.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Data/Writing/TicketInsert.h"
#include "Tickets/Data/Writing/TicketSaveFailure.h"

namespace TicketChangesBeside {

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
    int applied = 0;
    {
        const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
        applied = ApplyAndCommitBeside(queries, title, text, cancelled, &result.message, &result.code, alongside);
    }
    if (applied == 0 || applied == ApplyNotCached)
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

Outcome PostBeside(Data::Query &row, const QString &text, const std::function<void(TSideWork &)> &alongside, const std::function<void()> &post)
{
    const TApplyBeside beside(row, QStringLiteral("Saving"), text, alongside);
    const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
    try {
        if (post)
            post();
        else
            row.post();
        // A refused row is told with the engine's own words and code (a full disk), as an apply
        // here would tell it; the one apply beside is not sent again.
        if (row.updatesPending() && !beside.Cancelled() && !beside.LockTimedOut() && !beside.FailedMessage().isEmpty()) {
            row.cancelUpdates();
            throw TicketSaveFailure::NotSavedError(TicketSaveFailure::NotSavedText(beside.FailedMessage(), beside.FailedCode(), row.connection()));
        }
        TicketInsert::ApplyPosted(&row);
    } catch (const std::exception &) {
        if (!beside.Cancelled() && !beside.LockTimedOut())
            throw;
        if (row.state() == Data::DatasetState::Edit || row.state() == Data::DatasetState::Insert)
            row.cancel();
        if (row.updatesPending())
            row.cancelUpdates();
        return beside.Cancelled() ? Outcome::Cancelled : Outcome::InUse;
    }
    return Outcome::Stored;
}

} // namespace TicketChangesBeside
