#pragma once

#include <QString>

// The desktop's event sounds, by the names the program uses for them ("SystemAsterisk",
// "MessageNudge" ...), taken from the freedesktop sound theme.
namespace Sys {

// Starts the sound and returns at once; false when the system has no such sound. Asked while the
// media support makes its first start, the sound plays once the start is over.
bool PlaySystemSound(const QString &alias);

} // namespace Sys
