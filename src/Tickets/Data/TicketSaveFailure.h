#pragma once

#include <QString>
#include <exception>

#include "Platform/Sys/VdError.h"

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

} // namespace TicketSaveFailure
