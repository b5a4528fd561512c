#pragma once

#include <QPointer>
#include <QString>
#include <functional>

#include "Database/DMEventAlerter.h"

namespace Sys {
struct WindowMessage;
}

// The window through which a module hears the change events it listens for: made as a child of
// the module, its names registered with the database module (whose alerter is started again
// where they are new to it, or where it was not listening), each event arriving as its message.
// A message that raises is dropped: messages may arrive inside another dialog's loop (the
// question whether to recover a lost connection), and the list it would read is read again at
// the next event. Gone with the module, or before it: its registration goes with it.
class TModuleEventWindow {
public:
    using Handler = std::function<void(Sys::WindowMessage &)>;
    TModuleEventWindow(QObject &module, const QString &name, const TEventNameList &names, Handler handler);
    ~TModuleEventWindow();
    TModuleEventWindow(const TModuleEventWindow &) = delete;
    TModuleEventWindow &operator=(const TModuleEventWindow &) = delete;

    QObject *Window() const { return m_window; }

private:
    QPointer<QObject> m_window;
};
