#include "Platform/Ui/Dialogs/WorkBeside.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/Data/Sql/ConnectWait.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/WindowManagerFrame.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace Ui {

namespace {
// Well below the second after which a window counts as not answering.
constexpr int QuietWaitMs = 250;
// A connect to a server that answers is over long before: no window flashes for it.
constexpr int ConnectShowAfterMs = 500;

// Work that a Cancel left to go on: ended before the application object goes, for what the work
// lets go of at its end (a connection it was opening) belongs to libraries that end with it.
std::mutex leftWorkMutex;
std::vector<std::thread> &leftWork()
{
    struct Threads {
        std::vector<std::thread> threads;
        // The program ends without its application object: nothing is waited for then.
        ~Threads()
        {
            for (std::thread &thread : threads)
                if (thread.joinable())
                    thread.detach();
        }
    };
    static Threads left;
    return left.threads;
}

void waitForLeftWork()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(leftWorkMutex);
        threads.swap(leftWork());
    }
    for (std::thread &thread : threads)
        thread.join();
}

void leaveWork(std::thread thread)
{
    static const bool waitAtEnd = [] {
        qAddPostRoutine(waitForLeftWork);
        return true;
    }();
    (void)waitAtEnd;
    std::lock_guard lock(leftWorkMutex);
    leftWork().push_back(std::move(thread));
}

// A progress window waits at most this long for a mouse button held down to be let go (a button
// held down that long is no click, and the work's Cancel is wanted by then).
constexpr int HeldButtonLimitMs = 2000;

// How many NoProgressWindows live (on the window's thread).
int progressWindowsOff = 0;

// The delay before a work's progress window shows, none where no progress window may show.
int showAfter(int showAfterMs)
{
    return progressWindowsOff > 0 ? std::numeric_limits<int>::max() : showAfterMs;
}

// Waits of RunBeside and RunBesideUntilCancelled under way on the window's thread: they count as
// steps under way (StepsBesideUnderWay), and what waits for the steps' end waits for them too.
int besideWaits = 0;
void releaseAfterSteps();

// The progress window of work beside, with its Cancel: application-modal, so that nothing else is
// begun meanwhile, and kept until the work is over.
void prepareProgress(QProgressDialog &progress, const QString &title)
{
    progress.setObjectName(QStringLiteral("ProgressWorkBeside"));
    progress.setWindowTitle(title);
    // A window manager cuts a title that does not fit ("Movin... ickets").
    Ui::KeepTitleWhole(&progress);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
}

// The end of work beside the window, told from the work's thread: the window's thread waits on
// it, and a queued call ends the event loop the window's thread runs meanwhile.
struct BesideRun {
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    // The one who waited has gone on (a Cancel left the work to go on by itself).
    bool left = false;
    std::exception_ptr failure;
    QEventLoop *loop = nullptr; // the window's thread alone touches it

    bool isFinished()
    {
        std::lock_guard lock(mutex);
        return finished;
    }
    void waitFor(int ms)
    {
        std::unique_lock lock(mutex);
        ended.wait_for(lock, std::chrono::milliseconds(ms), [this] { return finished; });
    }
    void waitForEnd()
    {
        std::unique_lock lock(mutex);
        ended.wait(lock, [this] { return finished; });
    }

    // On the work's thread: the work, then its end told to the window's thread.
    static void runAndTell(const std::shared_ptr<BesideRun> &run, QObject *home, const std::function<void()> &work)
    {
        try {
            work();
        } catch (...) {
            run->failure = std::current_exception();
        }
        std::lock_guard lock(run->mutex);
        run->finished = true;
        run->ended.notify_all();
        // Work left behind tells nobody: the one who waited has gone on.
        if (!run->left)
            QMetaObject::invokeMethod(
                home,
                [run] {
                    if (run->loop)
                        run->loop->quit();
                },
                Qt::QueuedConnection);
    }
};
// A press taken before the work's progress window and its release still to come: the window
// would take the focus from the widget pressed and block it, and the click is lost (the button
// pops up without a click). Letting the release through instead would run the click's action in
// the middle of the work. While a button is held the work is waited for without the window, the
// user's input left queued, up to the limit: the release reaches the widget once the work is over.
void waitWhileAButtonIsHeld(BesideRun &run, QEventLoop &loop)
{
    // What the program counts held changes only as it reads the user's input, which waits.
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        return;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(HeldButtonLimitMs);
    while (!run.isFinished() && limit.isActive())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

NoProgressWindows::NoProgressWindows()
{
    ++progressWindowsOff;
}

NoProgressWindows::~NoProgressWindows()
{
    --progressWindowsOff;
}

bool RunBesideUntilCancelled(const QString &title, const QString &text, const std::function<void()> &work, int showAfterMs)
{
    QObject *home = QCoreApplication::instance();
    if (!qobject_cast<QApplication *>(home) || QThread::currentThread() != home->thread()) {
        work();
        return true;
    }
    showAfterMs = showAfter(showAfterMs);
    const auto run = std::make_shared<BesideRun>();
    std::thread thread([run, work, home] { BesideRun::runAndTell(run, home, work); });
    const auto finished = [&run] { return run->isFinished(); };
    run->waitFor(std::min(std::max(0, showAfterMs), QuietWaitMs));
    QEventLoop loop;
    run->loop = &loop;
    ++besideWaits;
    const auto counted = qScopeGuard([] {
        if (--besideWaits == 0)
            releaseAfterSteps();
    });
    if (!finished() && showAfterMs > QuietWaitMs) {
        QTimer later;
        later.setSingleShot(true);
        QObject::connect(&later, &QTimer::timeout, &loop, &QEventLoop::quit);
        later.start(showAfterMs - QuietWaitMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!finished())
        waitWhileAButtonIsHeld(*run, loop);
    bool cancelled = false;
    if (!finished()) {
        QProgressDialog progress(text, QStringLiteral("Cancel"), 0, 0, DialogOwner());
        prepareProgress(progress, title);
        progress.setMinimumDuration(0);
        QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] {
            cancelled = true;
            loop.quit();
        });
        progress.show();
        while (!cancelled && !finished())
            loop.exec();
        QObject::disconnect(&progress, &QProgressDialog::canceled, nullptr, nullptr);
        progress.close();
    }
    run->loop = nullptr;
    if (cancelled) {
        std::unique_lock lock(run->mutex);
        if (!run->finished) {
            run->left = true;
            lock.unlock();
            leaveWork(std::move(thread));
            return false;
        }
    }
    thread.join();
    if (run->failure)
        std::rethrow_exception(run->failure);
    return true;
}

void InstallConnectWaitBeside()
{
    Data::SetConnectWaiter([](const QString &text, const std::function<void()> &work) {
        return RunBesideUntilCancelled(QStringLiteral("Database"), text, work, ConnectShowAfterMs);
    });
}

namespace {

// Sets the work going through `start` (on a thread beside the window's) and waits for its end as
// RunBeside says. The work ends before this returns, whatever happened.
bool waitBeside(const QString &title, const QString &text, const std::function<void(const std::atomic_bool &cancelled)> &work,
                int showAfterMs, const std::function<void()> &onCancel, const std::function<void(std::function<void()>)> &start)
{
    std::atomic_bool cancelled{false};
    showAfterMs = showAfter(showAfterMs);
    QObject *home = QCoreApplication::instance();
    const auto run = std::make_shared<BesideRun>();
    QEventLoop loop;
    run->loop = &loop;
    // The event queue runs in the middle of this work: what must come after it waits for it too.
    ++besideWaits;
    const auto counted = qScopeGuard([&run] {
        run->loop = nullptr;
        if (--besideWaits == 0)
            releaseAfterSteps();
    });

    start([run, &work, &cancelled, home] { BesideRun::runAndTell(run, home, [&] { work(cancelled); }); });
    // Work that ends at once is waited for without running any event: the caller goes on as
    // if it had done the work itself.
    QElapsedTimer since;
    since.start();
    if (showAfterMs > 0)
        run->waitFor(std::min(showAfterMs, QuietWaitMs));
    if (showAfterMs > 0 && !run->isFinished()) {
        QTimer later;
        later.setSingleShot(true);
        QObject::connect(&later, &QTimer::timeout, &loop, &QEventLoop::quit);
        later.start(int(std::max<qint64>(0, showAfterMs - since.elapsed())));
        if (!run->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!run->isFinished())
        waitWhileAButtonIsHeld(*run, loop);
    // Made only for work that goes on: most work is over long before it would show.
    std::unique_ptr<QProgressDialog> progress;
    if (!run->isFinished()) {
        // Application-modal: a second send, or closing the window under the work, waits for its end.
        progress = std::make_unique<QProgressDialog>(text, QStringLiteral("Cancel"), 0, 0, DialogOwner());
        prepareProgress(*progress, title);
        progress->setMinimumDuration(0);
        QProgressDialog *shown = progress.get();
        QObject::connect(shown, &QProgressDialog::canceled, shown, [&cancelled, &onCancel, shown] {
            const bool first = !cancelled.exchange(true);
            if (first && onCancel)
                onCancel();
            // Shown until the work has stopped: the connection it waits on is being given up.
            shown->setLabelText(QStringLiteral("Cancelling..."));
            shown->show();
        });
        shown->show();
        while (!run->isFinished())
            loop.exec();
    }
    run->waitForEnd();
    const bool wasCancelled = cancelled;
    if (progress) {
        // Closing the window says "cancel" too; the work is over by now.
        QObject::disconnect(progress.get(), &QProgressDialog::canceled, nullptr, nullptr);
        progress->close();
    }
    if (run->failure && !wasCancelled)
        std::rethrow_exception(run->failure);
    return !wasCancelled;
}

bool onWindowThread()
{
    QObject *home = QCoreApplication::instance();
    return qobject_cast<QApplication *>(home) && QThread::currentThread() == home->thread();
}

} // namespace

bool RunBeside(const QString &title, const QString &text, const std::function<void(const std::atomic_bool &cancelled)> &work,
               int showAfterMs, const std::function<void()> &onCancel)
{
    if (!onWindowThread()) {
        const std::atomic_bool cancelled{false};
        work(cancelled);
        return true;
    }
    std::unique_ptr<QThread> thread;
    // Joined before it goes, whatever the wait raised.
    const auto joined = qScopeGuard([&thread] {
        if (thread)
            thread->wait();
    });
    return waitBeside(title, text, work, showAfterMs, onCancel, [&thread](std::function<void()> body) {
        thread.reset(QThread::create(std::move(body)));
        thread->start();
    });
}

bool RunBesideOn(QObject *worker, const QString &title, const QString &text,
                 const std::function<void(const std::atomic_bool &cancelled)> &work, int showAfterMs, const std::function<void()> &onCancel)
{
    if (!onWindowThread() || worker->thread() == QThread::currentThread()) {
        const std::atomic_bool cancelled{false};
        work(cancelled);
        return true;
    }
    Q_ASSERT(worker->thread()->isRunning());
    return waitBeside(title, text, work, showAfterMs, onCancel,
                      [worker](std::function<void()> body) { QMetaObject::invokeMethod(worker, std::move(body), Qt::QueuedConnection); });
}

namespace {

// The one progress window of the steps under way, kept between steps on the window's thread.
struct StepWindow {
    QPointer<QProgressDialog> dialog;
    QString title;
    QString text;
    int running = 0;
    QElapsedTimer since; // since the first step of the run
    std::unique_ptr<QTimer> showTimer;
    // What waits for the steps' end, queued again once they have ended.
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> after;
};

StepWindow &stepWindow()
{
    static StepWindow window;
    return window;
}

// Steps of less than this are left without a window: it would only flash.
constexpr int StepWindowDelayMs = 300;
// While a mouse button is held the window waits this long at a time for its release.
constexpr int HeldButtonRecheckMs = 20;

// A press that came before the window and a release after it: the window under the pointer is
// blocked by then and drops the release, so the button pressed stays down and its click is lost.
// The window comes once the hand has let go.
bool waitsForTheRelease(StepWindow &window)
{
    static QElapsedTimer held;
    if (QGuiApplication::mouseButtons() == Qt::NoButton || !window.showTimer) {
        held.invalidate();
        return false;
    }
    if (!held.isValid())
        held.start();
    if (held.elapsed() >= HeldButtonLimitMs) {
        held.invalidate();
        return false;
    }
    window.showTimer->start(HeldButtonRecheckMs);
    return true;
}

void showStepWindow()
{
    StepWindow &window = stepWindow();
    // Nor the steps' window where no progress window may show: it would hold the driver's taps.
    if (window.running == 0 || progressWindowsOff > 0)
        return;
    if (!window.dialog && waitsForTheRelease(window))
        return;
    if (!window.dialog) {
        auto *dialog = new QProgressDialog(window.text, QString(), 0, 0, DialogOwner());
        dialog->setObjectName(QStringLiteral("ProgressStepsBeside"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // It is never the window a message or a question belongs to: it closes the moment the
        // steps end, and what it owned (the notice that follows the preparation) would go with
        // it unanswered.
        MarkPassingWindow(dialog);
        // It takes the keyboard while it shows, as any window that holds the others does, and
        // the window manager gives it back when it goes. Refusing it, it still became the
        // program's active window (the others are blocked), but the keyboard stayed with the
        // window under it as far as the window manager knew: once it closed no window of the
        // program was active, and the screen's keys did nothing until the user clicked it.
        dialog->setCancelButton(nullptr);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setMinimumDuration(0);
        // Escape or the window's close box would only hide it while the work goes on.
        QObject::connect(dialog, &QProgressDialog::canceled, dialog, [dialog] {
            if (stepWindow().running > 0)
                dialog->show();
        });
        window.dialog = dialog;
    }
    window.dialog->setWindowTitle(window.title);
    Ui::KeepTitleWhole(window.dialog);
    window.dialog->setLabelText(window.text);
    window.dialog->show();
}

void closeStepWindow()
{
    StepWindow &window = stepWindow();
    if (window.running > 0)
        return;
    if (window.dialog) {
        QObject::disconnect(window.dialog, &QProgressDialog::canceled, nullptr, nullptr);
        window.dialog->close();
    }
    window.dialog = nullptr;
    window.since.invalidate();
}

// Each runs from the queue, once what called the steps is over; a step under way by then (the
// queue ran inside a further step) puts it back.
void releaseAfterSteps()
{
    if (stepWindow().running > 0 || besideWaits > 0)
        return;
    for (auto &[context, work] : std::exchange(stepWindow().after, {})) {
        if (context)
            QMetaObject::invokeMethod(context, [context = context.data(), work = work] { AfterStepsBeside(context, work); },
                                      Qt::QueuedConnection);
    }
}

} // namespace

bool StepsBesideUnderWay()
{
    return stepWindow().running > 0 || besideWaits > 0;
}

void AfterStepsBeside(QObject *context, const std::function<void()> &work)
{
    if (!StepsBesideUnderWay()) {
        work();
        return;
    }
    stepWindow().after.push_back({context, work});
}

void RunStepBeside(QObject *worker, const QString &title, const QString &text, const std::function<void()> &step)
{
    struct State {
        QEventLoop *loop = nullptr;
        bool finished = false;
        std::exception_ptr failure;
    };
    const auto state = std::make_shared<State>();
    QEventLoop loop;
    state->loop = &loop;
    QObject *home = QCoreApplication::instance();
    const bool windowThread = qobject_cast<QApplication *>(home) && QThread::currentThread() == home->thread();
    StepWindow &window = stepWindow();
    if (windowThread) {
        if (!window.showTimer) {
            window.showTimer = std::make_unique<QTimer>();
            window.showTimer->setSingleShot(true);
            QObject::connect(window.showTimer.get(), &QTimer::timeout, [] { showStepWindow(); });
        }
        ++window.running;
        window.title = title;
        window.text = text;
        if (window.dialog)
            showStepWindow();
        else if (!window.since.isValid() || !window.showTimer->isActive()) {
            if (!window.since.isValid())
                window.since.start();
            window.showTimer->start(int(std::max<qint64>(0, StepWindowDelayMs - window.since.elapsed())));
        }
    }
    // The step tells its end on the thread that waits, through the application object that lives
    // there: the waiting side alone touches the loop.
    QObject *waiter = home && QThread::currentThread() == home->thread() ? home : nullptr;
    std::atomic_bool done{false};
    QMetaObject::invokeMethod(
        worker,
        [state, step, waiter, &done] {
            try {
                step();
            } catch (...) {
                state->failure = std::current_exception();
            }
            if (waiter) {
                QMetaObject::invokeMethod(
                    waiter,
                    [state] {
                        state->finished = true;
                        if (state->loop)
                            state->loop->quit();
                    },
                    Qt::QueuedConnection);
            } else {
                done = true;
            }
        },
        Qt::QueuedConnection);
    if (waiter) {
        while (!state->finished)
            loop.exec();
    } else {
        while (!done)
            QThread::msleep(5);
    }
    state->loop = nullptr;
    if (windowThread) {
        --window.running;
        if (window.running == 0) {
            // Closed at the next turn of the window's queue unless a further step has begun by
            // then: it does not flicker between steps, nor stay over what comes after them.
            QMetaObject::invokeMethod(home, [] { closeStepWindow(); }, Qt::QueuedConnection);
            releaseAfterSteps();
        }
    }
    if (state->failure)
        std::rethrow_exception(state->failure);
}

} // namespace Ui
