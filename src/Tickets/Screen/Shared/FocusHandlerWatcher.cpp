/*
 * One event filter serves all watched controls: it looks the control up in a hash and runs the
 * handler stored for gaining or losing the focus. It returns false on every path, so the control
 * still receives its own focus event.
 */
#include "Tickets/Screen/Shared/FocusHandlerWatcher.h"

#include <QEvent>
#include <QFocusEvent>
#include <QScopedValueRollback>
#include <QWidget>

FocusHandlerWatcher::FocusHandlerWatcher(QObject *screen, std::function<bool()> screenAlive)
    : QObject(screen), m_screenAlive(std::move(screenAlive))
{
    setObjectName(QStringLiteral("FocusHandlerWatcher"));
}

void FocusHandlerWatcher::watch(QWidget *control, Handler enter, Handler exit)
{
    if (!control)
        return;
    // Watching a control again replaces both of its handlers, and Qt keeps a single installation
    // of the same filter.
    m_handlers.insert(control, {std::move(enter), std::move(exit)});
    control->installEventFilter(this);
}

bool FocusHandlerWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return false;
    if (m_running || static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason)
        return false;
    const auto found = m_handlers.constFind(watched);
    if (found == m_handlers.constEnd() || (m_screenAlive && !m_screenAlive()))
        return false;
    const Handler &handler = event->type() == QEvent::FocusIn ? found->first : found->second;
    if (!handler)
        return false;
    // A copy: the handler may watch more controls, which can move the hash's entries.
    const Handler run = handler;
    // Put back to false on leaving the scope, also when the handler throws; otherwise no handler
    // would run again.
    QScopedValueRollback<bool> running(m_running, true);
    run();
    return false;
}
