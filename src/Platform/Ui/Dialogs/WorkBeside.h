#pragma once

#include <QString>
#include <atomic>
#include <functional>

namespace Ui {

// Work that waits on the network or a server (sending a mail, asking whether a server answers)
// runs on a thread of its own while the window's thread goes on answering: the program paints,
// its timers run, and a progress window over the active window (the text, a running bar and
// Cancel) says what is waited for. The work reads the flag and stops soon after it is set.
//
// Work that most often ends at once (a question to a server on this computer) can keep the
// progress window back for showAfterMs: work that ends within a quarter of a second is simply
// waited for; after that the program paints and runs its timers, and the user's clicks and keys
// wait until the work is over or the progress window shows.
//
// Returns true when the work ran to its end, false when it was cancelled; an exception the work
// raised is raised again here, in the caller's thread. Nothing the work touches may be a widget.
bool RunBeside(const QString &title, const QString &text, const std::function<void(const std::atomic_bool &cancelled)> &work,
               int showAfterMs = 0);

} // namespace Ui
