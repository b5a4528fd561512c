#pragma once

#include <QString>

// Who and where the program runs: the names that stamp log entries and identify this PC.
namespace Sys {

// The computer's network host name.
QString ComputerName();

// The login name of the user the program runs for; empty when the system cannot tell.
QString CurrentUserName();

} // namespace Sys
