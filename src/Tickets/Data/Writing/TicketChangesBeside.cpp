#include "Tickets/Data/Writing/TicketChangesBeside.h"

#include <QAction>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Helpers/LockWait.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"

namespace TicketChangesBeside {

Result Apply(Data::Query &query, const QString &text, const std::function<void(TSideWork &)> &alongside,
             const std::function<void()> &beforeRefusal)
{
    Result result;
    bool cancelled = false;
    int applied = 0;
    {
        const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
        applied = ApplyAndCommitBeside(query, QStringLiteral("Saving"), text, cancelled, &result.message, &result.code, alongside);
    }
    if (applied == 0 || applied == ApplyNotCached)
        return result;
    if (beforeRefusal && !cancelled)
        beforeRefusal();
    if (cancelled) {
        query.cancelUpdates();
        result.outcome = Outcome::Cancelled;
        return result;
    }
    if (query.connection() && TLockWait::IsLockTimeout(Data::DbError(result.message, result.code), query.connection()->rdbmsKind())) {
        query.cancelUpdates();
        result.outcome = Outcome::InUse;
        return result;
    }
    result.outcome = Outcome::Refused;
    return result;
}

} // namespace TicketChangesBeside
