#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <functional>

// Any progress window of the program while it shows (work beside or a step of the database's
// preparation); null otherwise.
inline QProgressDialog *ShownProgressWindow()
{
    for (QWidget *shown : QApplication::topLevelWidgets())
        if (auto *progress = qobject_cast<QProgressDialog *>(shown); progress && progress->isVisible())
            return progress;
    return nullptr;
}

// A screen with one button on it, shown: what a press taken as work begins lands on.
class ScreenWithAButton {
public:
    explicit ScreenWithAButton(const QString &caption)
    {
        m_screen.setWindowTitle(QStringLiteral("Print Tickets - Vendrel"));
        m_screen.resize(400, 200);
        m_button = new QPushButton(caption, &m_screen);
        m_button->setGeometry(20, 20, 120, 30);
        m_screen.show();
    }
    QWidget *screen() { return &m_screen; }
    QPushButton *button() { return m_button; }

private:
    QWidget m_screen;
    QPushButton *m_button;
};

// The texts of every progress window that showed while it watched (none at a driver's station,
// where nobody presses Cancel).
class ProgressWindowsSeen {
public:
    ProgressWindowsSeen()
    {
        QObject::connect(&m_watch, &QTimer::timeout, [this] {
            if (const QProgressDialog *shown = ShownProgressWindow(); shown && !m_texts.contains(shown->labelText()))
                m_texts << shown->labelText();
        });
        m_watch.start(20);
    }
    const QStringList &texts() const { return m_texts; }

private:
    QTimer m_watch;
    QStringList m_texts;
};

// An object that lives on a thread of its own, as the program's workers do, for steps run on
// it beside the window; the thread ends with the object's scope.
class WorkerOnThread {
public:
    WorkerOnThread()
    {
        m_worker.moveToThread(&m_thread);
        m_thread.start();
    }
    ~WorkerOnThread()
    {
        m_thread.quit();
        m_thread.wait();
    }
    WorkerOnThread(const WorkerOnThread &) = delete;
    WorkerOnThread &operator=(const WorkerOnThread &) = delete;
    QObject *worker() { return &m_worker; }

private:
    QThread m_thread;
    QObject m_worker;
};

// The progress window of work that runs beside the window, while it shows; null otherwise.
inline QProgressDialog *ShownProgressBeside()
{
    for (QWidget *shown : QApplication::topLevelWidgets())
        if (auto *progress = qobject_cast<QProgressDialog *>(shown);
            progress && progress->isVisible() && progress->objectName() == QLatin1String("ProgressWorkBeside"))
            return progress;
    return nullptr;
}

// The user who waits a moment at the progress window of work beside the window and then presses
// its Cancel: while it runs, the texts the progress window showed, how often the window's timers
// ran while it showed, and the time since Cancel. firstShown runs once, when the window first
// shows (what the user sees then).
class CancelProgressBesideAfter {
public:
    explicit CancelProgressBesideAfter(int waitMs, std::function<void()> firstShown = {}) : m_waitMs(waitMs), m_firstShown(std::move(firstShown))
    {
        QObject::connect(&m_watch, &QTimer::timeout, [this] { look(); });
        m_watch.start(50);
    }
    void stop() { m_watch.stop(); }
    const QStringList &texts() const { return m_texts; }
    int ticksWhileShown() const { return m_ticks; }
    bool cancelled() const { return m_sinceCancel.isValid(); }
    qint64 sinceCancelMs() const { return m_sinceCancel.elapsed(); }

private:
    void look()
    {
        QProgressDialog *progress = ShownProgressBeside();
        if (!progress)
            return;
        ++m_ticks;
        if (!m_texts.contains(progress->labelText()))
            m_texts << progress->labelText();
        if (!m_shownFor.isValid()) {
            m_shownFor.start();
            if (m_firstShown)
                m_firstShown();
        }
        if (m_shownFor.elapsed() > m_waitMs && !m_sinceCancel.isValid())
            if (auto *cancel = progress->findChild<QPushButton *>()) {
                m_sinceCancel.start();
                cancel->click();
            }
    }

    int m_waitMs;
    std::function<void()> m_firstShown;
    QTimer m_watch;
    QStringList m_texts;
    int m_ticks = 0;
    QElapsedTimer m_shownFor, m_sinceCancel;
};
