#pragma once

#include <QString>
#include <exception>

#include "Platform/Sys/Program/VdError.h"

namespace Data {
class Connection;
}

// The words for a ticket that was not saved. A refusal the operator can act on says what to
// do: a database server that is gone (the program is reconnecting), a full disk. Any other
// failure gives the engine's own text.
namespace TicketSaveFailure {

// A save that failed, with the words for the operator already made.
class NotSavedError : public VdError {
public:
    using VdError::VdError;
};

QString NotSavedText(const std::exception &error, const Data::Connection *connection);

// The same for a failed apply, which hands on the engine's text and code.
QString NotSavedText(const QString &message, const QString &nativeCode, const Data::Connection *connection);

// Whether the save failed because the database connection was lost (or is not there).
bool IsConnectionLost(const std::exception &error, const Data::Connection *connection);

// The weighing as the words about it begin: "The weigh-in of truck T100", "The weigh-in" without
// a truck, "The ticket" for a save that is no weighing of its own.
QString WeighingOf(const QString &weighing, const QString &truck);

// A weighing of a truck that a lost connection refused, with what to do: "The weigh-in of truck
// T100 was not saved: the database connection was lost. ..."
QString ConnectionLostText(const QString &weighing, const QString &truck);

// The same weighing that another computer held past the lock wait: "The weigh-in of truck T100
// could not be saved: another computer is using the ticket ...".
QString InUseText(const QString &weighing, const QString &truck);

} // namespace TicketSaveFailure
