#include "Platform/Ui/Dialogs/WorkBeside.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <memory>

namespace Ui {

namespace {
// Well below the second after which a window counts as not answering.
constexpr int QuietWaitMs = 250;
} // namespace

bool RunBeside(const QString &title, const QString &text, const std::function<void(const std::atomic_bool &cancelled)> &work,
               int showAfterMs)
{
    std::atomic_bool cancelled{false};
    std::exception_ptr failure;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work(cancelled);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);

    // Application-modal: a second send, or closing the window under the work, waits for its end.
    QProgressDialog progress(text, QStringLiteral("Cancel"), 0, 0, QApplication::activeWindow());
    progress.setObjectName(QStringLiteral("ProgressWorkBeside"));
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(std::max(0, showAfterMs));
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&] {
        cancelled = true;
        // Shown until the work has stopped: the connection it waits on is being given up.
        progress.setLabelText(QStringLiteral("Cancelling..."));
        progress.show();
    });
    thread->start();
    // Work that ends at once is waited for without running any event: the caller goes on as
    // if it had done the work itself.
    if (showAfterMs > 0)
        thread->wait(QDeadlineTimer(std::min(showAfterMs, QuietWaitMs)));
    if (showAfterMs > 0 && !thread->isFinished()) {
        QTimer later;
        later.setSingleShot(true);
        QObject::connect(&later, &QTimer::timeout, &loop, &QEventLoop::quit);
        later.start(showAfterMs);
        if (!thread->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!thread->isFinished()) {
        progress.show();
        loop.exec();
    }
    thread->wait();
    const bool wasCancelled = cancelled;
    // Closing the window says "cancel" too; the work is over by now.
    QObject::disconnect(&progress, &QProgressDialog::canceled, nullptr, nullptr);
    progress.close();
    if (failure && !wasCancelled)
        std::rethrow_exception(failure);
    return !wasCancelled;
}

} // namespace Ui
