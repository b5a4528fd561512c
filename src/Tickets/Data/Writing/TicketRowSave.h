#pragma once

#include <QString>
#include <QVariant>
#include <functional>

struct TSideWork;

namespace Data {
class Dataset;
struct TypedRow;
}

// Storing a posted ticket row of a ticket list with the driver's signature it shows: the row's
// cached change and a changed signature go into the database in one transaction, and the
// serial number the database gave is read back by the row's insert identifier. A refused save
// leaves nothing pending and raises TicketSaveFailure::NotSavedError in the operator's words;
// the row goes in beside the window, with a progress window and Cancel;
// `beforeRefusal` runs first (it may raise an error of its own). Returns the serial number.
// A ticket another computer held past the lock wait is open again as `typed` (taken as its post
// began), and VdErrorKeptAsTyped says so: the clerk saves again instead of typing it anew.
namespace TicketRowSave {

// A ticket another computer held past the lock wait: "Ticket 302 could not be saved: ...".
inline constexpr const char *InUseMessage =
    "%1 could not be saved: another computer is using it (a ticket being changed, or a report that is still running). Nothing "
    "was saved. Try again once it is done.";
// The same where the ticket is open again with what was typed.
inline constexpr const char *KeptInUseMessage =
    "%1 could not be saved: another computer is using it (a ticket being changed, or a report that is still running). Nothing "
    "was saved; the ticket keeps what was typed. Save again once it is done.";

// Cancel of the save's progress window raises Data::AbortError, with the row as stored.
int Store(Data::Dataset *dataset, const QString &tableName, const Data::TypedRow &typed, const std::function<void()> &beforeRefusal = {});

// A ticket another computer held past the lock wait while it was being deleted.
inline constexpr const char *InUseDeleteMessage =
    "%1 could not be deleted: another computer is using it (a ticket being changed, or a report that is still running). Nothing "
    "was deleted. Try again once it is done.";

// The ticket row a Delete takes off the list, as its list held it before the Delete.
struct Deleting {
    QString Number;
    QVariant SerialNumber;
};
Deleting BeingDeleted(const Data::Dataset &dataset);

// Sends the list's deleted row out beside the window, as Store sends a save ("Deleting ticket
// 302...", with Cancel). Cancel (Data::AbortError) and a ticket held past the lock wait put the
// row back in the list as stored, current, nothing pending; any other refusal too, raised in the
// engine's words once `beforeRefusal` ran (it may raise an error of its own). `alongside` runs
// in the deletion's work once the row is gone, before the commit (the lists read again).
void Remove(Data::Dataset *dataset, const Deleting &ticket, const std::function<void()> &beforeRefusal = {},
            const std::function<void(TSideWork &)> &alongside = {});

} // namespace TicketRowSave
