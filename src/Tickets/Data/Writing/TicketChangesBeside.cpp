/*
 * Posts one ticket row while its changes are sent beside the window, then sorts the result by the
 * flags of the TApplyBeside object: stored, cancelled, in use, or an exception for the caller.
 */
#include "Tickets/Data/Writing/TicketChangesBeside.h"

#include <QAction>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Data/Writing/TicketInsert.h"
#include "Tickets/Data/Writing/TicketSaveFailure.h"

namespace TicketChangesBeside {

ChangesBeside::Outcome PostBeside(Data::Query &row, const QString &text, const std::function<void(TSideWork &)> &alongside, const std::function<void()> &post)
{
    // Declared outside the try, since the catch block still asks it how the apply ended.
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
        // The flags decide here, not the exception's type: a cancel or lock time-out becomes an
        // outcome, and anything else is thrown on.
        if (!beside.Cancelled() && !beside.LockTimedOut())
            throw;
        // An edit still open goes first, then the cached change, so that a later apply cannot send
        // the row.
        if (row.state() == Data::DatasetState::Edit || row.state() == Data::DatasetState::Insert)
            row.cancel();
        if (row.updatesPending())
            row.cancelUpdates();
        return beside.Cancelled() ? ChangesBeside::Outcome::Cancelled : ChangesBeside::Outcome::InUse;
    }
    return ChangesBeside::Outcome::Stored;
}

} // namespace TicketChangesBeside
