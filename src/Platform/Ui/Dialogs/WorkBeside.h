#pragma once

#include <QString>
#include <atomic>
#include <functional>

class QObject;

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
// Work that waits inside one call it cannot leave early (a statement on a row another computer
// holds) gives onCancel, run on the window's thread when Cancel is pressed: it asks whatever the
// work waits on to give up.
//
// Returns true when the work ran to its end, false when it was cancelled; an exception the work
// raised is raised again here, in the caller's thread. Nothing the work touches may be a widget.
// Away from the window's thread, or where the program shows no windows, the work simply runs in
// the caller's thread.
bool RunBeside(const QString &title, const QString &text, const std::function<void(const std::atomic_bool &cancelled)> &work,
               int showAfterMs = 0, const std::function<void()> &onCancel = {});

// The same, the work run on the thread of `worker` (a thread that runs an event loop and keeps
// what the works share between them: a connection to a database lives there) instead of a thread
// of its own. Works sent to one worker run one after the other.
bool RunBesideOn(QObject *worker, const QString &title, const QString &text,
                 const std::function<void(const std::atomic_bool &cancelled)> &work, int showAfterMs = 0,
                 const std::function<void()> &onCancel = {});

// Work that cannot stop once begun (a connect that waits on a server which does not answer, up to
// its time-out): the same wait, but Cancel gives up waiting for it at once. The work then goes on
// to its end on its own thread, unwatched, so it may hold nothing of the caller's but what it
// shares with it. Returns true when the work ended, false when it was cancelled; an exception the
// work raised is raised again here. Away from the window's thread, or where the program shows no
// windows, the work simply runs in the caller's thread.
bool RunBesideUntilCancelled(const QString &title, const QString &text, const std::function<void()> &work, int showAfterMs);

// For its life (on the window's thread), work beside the window shows no progress window, nor
// do steps beside it (RunStepBeside): at a driver's station nobody presses its Cancel, and a
// window that waits for a click would stand there until the work is over anyway. The work is waited for as long as it lasts (a read on a
// held table, the lock wait at most), the window answering meanwhile.
class NoProgressWindows {
public:
    NoProgressWindows();
    ~NoProgressWindows();
    NoProgressWindows(const NoProgressWindows &) = delete;
    NoProgressWindows &operator=(const NoProgressWindows &) = delete;
};

// Makes every database connect of the program wait as RunBesideUntilCancelled does.
void InstallConnectWaitBeside();

// One step of a longer piece of work that keeps what it uses on a thread of its own between steps
// (a connection to a database lives there): the step runs on the thread of `worker`, which runs
// an event loop, while the window's thread goes on answering. One progress window without
// Cancel tells the text of the step under way: it shows once steps have taken a moment, stays
// while they follow one another and closes once the window's thread is idle again. An exception
// the step raised is raised again here. Called away from the window's thread, or where the
// program shows no windows, the caller waits without a progress window.
void RunStepBeside(QObject *worker, const QString &title, const QString &text, const std::function<void()> &step);

// Whether the window's thread waits on such a step, or on work of RunBeside or
// RunBesideUntilCancelled: what its event queue runs meanwhile (a queued call, a timer) runs in
// the middle of the work that waits.
bool StepsBesideUnderWay();
// Runs the work now when no step is under way, otherwise once the steps have ended (while the
// context lives): what must come after the work that waits (the first start's wizard after the
// connect's preparation of the database) does not run inside it.
void AfterStepsBeside(QObject *context, const std::function<void()> &work);

} // namespace Ui
