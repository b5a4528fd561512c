#include "Platform/Ui/Core/MinimisedAlone.h"

#include <QCursor>
#include <QEvent>
#include <QScreen>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace Ui {

namespace {

// The program's window that last had the keyboard: the window manager takes it from the
// window it minimises before the program hears of the minimise.
QPointer<QWindow> &LastFocusWindow()
{
    static QPointer<QWindow> last;
    static const bool watched = [] {
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [](QWindow *window) {
            if (window)
                last = window;
        });
        return true;
    }();
    (void)watched;
    return last;
}

// The pointer on a panel (a taskbar), outside the work area of the screen it is on: the press
// that minimised was on a taskbar's button, the program's, not on this window's title bar.
bool PointerOnAPanel()
{
    const QPoint pointer = QCursor::pos();
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->geometry().contains(pointer))
            return !screen->availableGeometry().contains(pointer);
    return false;
}

} // namespace

MinimisedAlone::MinimisedAlone(QWidget *window, QWidget *owner, Afterwards afterwards)
    : QObject(window), m_window(window), m_owner(owner), m_afterwards(afterwards)
{
    setObjectName(QStringLiteral("MinimisedAlone"));
    LastFocusWindow();
    window->installEventFilter(this);
}

bool MinimisedAlone::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowStateChange) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        const bool minimisedNow = (m_window->windowState() & Qt::WindowMinimized) && !(change->oldState() & Qt::WindowMinimized);
        const bool backNow = !(m_window->windowState() & Qt::WindowMinimized) && (change->oldState() & Qt::WindowMinimized);
        if (minimisedNow && MinimisedByTheUser())
            // Once the window manager is done minimising the windows it takes together.
            QTimer::singleShot(0, this, &MinimisedAlone::BringTheOwnerBack);
        else if (backNow && m_puttingAway)
            QTimer::singleShot(0, this, m_afterwards == Afterwards::PutAway ? &MinimisedAlone::PutAway : &MinimisedAlone::ShowAgain);
    }
    return QObject::eventFilter(watched, event);
}

bool MinimisedAlone::MinimisedByTheUser() const
{
    // A taskbar minimises the program's window while the keyboard may stay in this one: the
    // window manager takes this one with it, as the user asked.
    return m_window->windowHandle() && LastFocusWindow() == m_window->windowHandle() && !PointerOnAPanel();
}

void MinimisedAlone::BringTheOwnerBack()
{
    QWidget *owner = m_owner ? m_owner->window() : nullptr;
    if (!owner || !(owner->windowState() & Qt::WindowMinimized)) {
        // The window manager minimised the window alone: out of reach without a taskbar all
        // the same.
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
        if (m_afterwards == Afterwards::PutAway)
            PutAway();
        else
            ShowAgain();
        return;
    }
    // The window manager brings the owner's windows back with it, this one too, which is put
    // away once it is back: put away while it still stood minimised, the window manager could
    // bring back its frame without it, an empty box.
    m_puttingAway = true;
    owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
    owner->show();
    owner->activateWindow();
}

void MinimisedAlone::PutAway()
{
    m_puttingAway = false;
    m_window->hide();
}

void MinimisedAlone::ShowAgain()
{
    m_puttingAway = false;
    if (m_window->windowState() & Qt::WindowMinimized)
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace Ui
