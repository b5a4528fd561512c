#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace Data {
class Dataset;
}

// Storing a posted ticket row of a ticket list with the driver's signature it shows: the row's
// cached change and a changed signature go into the database in one transaction, and the
// serial number the database gave is read back by the row's insert identifier. A refused save
// leaves nothing pending and raises TicketSaveFailure::NotSavedError in the operator's words;
// the row goes in beside the window, with a progress window and Cancel;
// `beforeRefusal` runs first (it may raise an error of its own). Returns the serial number.
namespace TicketRowSave {

// A ticket another computer held past the lock wait: "Ticket 302 could not be saved: ...".
inline constexpr const char *InUseMessage =
    "%1 could not be saved: another computer is using it (a ticket being changed, or a report that is still running). Nothing "
    "was saved. Try again once it is done.";

// Cancel of the save's progress window raises Data::AbortError, with the row as stored.
int Store(Data::Dataset *dataset, const QString &tableName, const std::function<void()> &beforeRefusal = {});

} // namespace TicketRowSave
