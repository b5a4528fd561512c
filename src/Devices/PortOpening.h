#pragma once

#include <functional>

class QObject;

namespace Ports {
class Port;
class PortError;
}

// Opens a device's port for its owner's connect and tells a failure once, in the same words
// whether the open failed at once or beside the window after a wait on a busy disk. The tries
// that follow (the line reopener's) stay silent either way. A failure that ends after the
// owner (context) is gone, or after the port was closed meanwhile, is not told.
void OpenTellingFailure(Ports::Port *port, QObject *context, const std::function<void(const Ports::PortError &)> &tell);

// Runs then once, when the open of the port now under way beside the window ends (opened: the
// line is there); nothing when no open is under way.
void WhenOpenEnds(Ports::Port *port, QObject *context, const std::function<void(bool opened)> &then);
