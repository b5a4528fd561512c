/*
 * Every change, whether from the window's own events or a direct call, restarts one single-shot
 * timer, and the store function runs when that timer runs out.
 */
#include "Platform/Ui/Core/StoredOnceSettled.h"

#include <QEvent>
#include <QWidget>

namespace Ui {

StoredOnceSettled::StoredOnceSettled(QWidget *window, std::function<void()> store, int quietMs)
    : QObject(window), m_window(window), m_store(std::move(store))
{
    setObjectName(QStringLiteral("StoredOnceSettled"));
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietMs);
    connect(&m_quiet, &QTimer::timeout, this, [this] {
        if (!m_stopped)
            m_store();
    });
    window->installEventFilter(this);
}

void StoredOnceSettled::Changed()
{
    // Starting a running timer begins its interval anew: with 1000 ms, changes at 0 and 600 ms
    // store once, at 1600.
    if (!m_stopped)
        m_quiet.start();
}

void StoredOnceSettled::Stop()
{
    // The flag keeps later moves and resizes from starting the timer again; a change still waiting
    // is dropped here, not stored.
    m_stopped = true;
    m_quiet.stop();
}

bool StoredOnceSettled::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            Changed();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Ui
