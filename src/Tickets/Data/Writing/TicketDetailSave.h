#pragma once

#include <QString>

namespace Data {
class Dataset;
struct TypedRow;
}

// Storing the changed detail rows of a ticket (its attachments, its containers) from the
// windows that edit them: the rows go in beside the window in one transaction, "Saving the
// attachments of ticket 302..." with Cancel. Cancel stores nothing and the rows show what is
// stored, as the operator chose; a row another computer held past the lock wait opens again with
// what was typed, for the next Post, and is told in the operator's words (KeptInUseMessage, or
// InUseMessage where there is nothing to open again: a deletion); any other refusal is told with
// the engine's text and the rows stay as typed. Returns whether the rows are stored.
namespace TicketDetailSave {

inline constexpr const char *InUseMessage =
    "The %1 of ticket %2 could not be saved: another computer is using the ticket (a ticket being changed, or a report that is "
    "still running). Nothing was saved. Try again once it is done.";
// The same where the row is open again with what was typed.
inline constexpr const char *KeptInUseMessage =
    "The %1 of ticket %2 could not be saved: another computer is using the ticket (a ticket being changed, or a report that is "
    "still running). Nothing was saved; the %1 keep what was typed. Save again once it is done.";

// `what` names the rows as the operator knows them ("attachments", "containers"); the ticket's
// number is the one the operator sees. `typed` is the row as its post took it (empty for a
// deletion).
bool Apply(Data::Dataset *dataset, const QString &what, const QString &ticketNumber, const Data::TypedRow &typed);

} // namespace TicketDetailSave
