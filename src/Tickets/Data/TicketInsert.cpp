/*
 * Posts and applies one ticket row through cached updates: the post only queues the change,
 * ApplyPosted sends it, and a refusal drops it and throws.
 */
#include "Tickets/Data/TicketInsert.h"

#include "Database/Helpers/Fdhelpers.h"
#include "Platform/Data/Query.h"
#include "Tickets/Data/TicketSaveFailure.h"

namespace TicketInsert {

void PostAndApply(Data::Query *row)
{
    row->post();
    ApplyPosted(row);
}

void ApplyPosted(Data::Query *row)
{
    QString message, code;
    if (TryApplyAndCommitUpdates(row, 0, &message, &code) != 0) {
        row->cancelUpdates();
        if (message.isEmpty())
            message = QStringLiteral("The ticket could not be stored.");
        throw TicketSaveFailure::NotSavedError(TicketSaveFailure::NotSavedText(message, code, row->connection()));
    }
}

void Abandon(Data::Query *row)
{
    // The open edit is cancelled before the cached changes, so no half-typed row is left when the
    // query closes.
    if (row->state() == Data::DatasetState::Insert || row->state() == Data::DatasetState::Edit)
        row->cancel();
    if (row->updatesPending())
        row->cancelUpdates();
    row->close();
}

} // namespace TicketInsert
