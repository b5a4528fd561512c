#include "Platform/Ui/Core/MinimisedAlone.h"

#include <QEvent>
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

} // namespace

MinimisedAlone::MinimisedAlone(QWidget *window, QWidget *owner) : QObject(window), m_window(window), m_owner(owner)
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
        if (minimisedNow && m_window->windowHandle() && LastFocusWindow() == m_window->windowHandle())
            // Once the window manager is done minimising the windows it takes together.
            QTimer::singleShot(0, this, &MinimisedAlone::BringTheOwnerBack);
        else if (backNow && m_puttingAway)
            QTimer::singleShot(0, this, &MinimisedAlone::PutAway);
    }
    return QObject::eventFilter(watched, event);
}

void MinimisedAlone::BringTheOwnerBack()
{
    QWidget *owner = m_owner ? m_owner->window() : nullptr;
    if (!owner || !(owner->windowState() & Qt::WindowMinimized)) {
        // The window manager minimised the window alone: out of reach without a taskbar all
        // the same.
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
        PutAway();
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

} // namespace Ui
