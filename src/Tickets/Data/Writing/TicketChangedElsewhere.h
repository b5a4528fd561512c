#pragma once

#include <QString>
#include <QVariant>
#include <optional>

#include "Tickets/Data/Writing/TicketSaveFailure.h"

namespace Data {
class Connection;
class DbError;
class Dataset;
}

// A ticket row that this computer read, found changed by another computer when it was to be
// completed, edited or deleted: the change is refused (the row is touched only while its state
// and edit count are still those read) and the operator is told what the other computer did.
namespace TicketChangedElsewhere {

// The fields whose values say which state and version of a ticket was read.
inline const QString VersionFields = QStringLiteral("parent_serial_number;edit_count");

// The ticket as this computer read it.
struct TicketRead {
    QString tableName;
    int serialNumber = 0;
    QVariant ticketNumber;
    int state = 0;
};

// The refusal, in words the operator acts on.
class ChangedElsewhereError : public TicketSaveFailure::NotSavedError {
public:
    ChangedElsewhereError(QString message, TicketRead read, std::optional<int> storedState)
        : NotSavedError(std::move(message)), Read(std::move(read)), StoredState(storedState)
    {
    }
    TicketRead Read;
    // The stored ticket's state; none when it was deleted.
    std::optional<int> StoredState;
};

// Whether a refused apply was refused because its row changed meanwhile.
bool IsRowChanged(const Data::DbError &error);
bool IsRowChanged(const QString &nativeCode);

// The ticket row of the dataset that is being reconciled (or the current one), as it was read.
TicketRead ReadOf(Data::Dataset &tickets);

// The ticket of the dataset's last apply when it was refused that way (kept by the reconcile
// handler in `refused`, which this empties), with the refused change dropped; none otherwise.
std::optional<TicketRead> TakeRefused(std::optional<TicketRead> &refused, Data::Dataset &dataset);

// Reads the stored ticket and raises ChangedElsewhereError with what happened to it:
// "Ticket 1 was completed on another computer at 10:42; the list has been refreshed."
[[noreturn]] void Raise(Data::Connection *connection, const TicketRead &read);

} // namespace TicketChangedElsewhere
