#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "Database/DMEventAlerter.h"

namespace Sys {
struct WindowMessage;
}

// The window through which a module hears the change events it listens for: made as a child of
// the module, its names registered with an alerter, each event arriving as its message. The
// alerter is the database module's (started again where the names are new to it, or where it
// was not listening), or one the module keeps (of its own, or shared by the modules of its
// kind), which the database module binds to every session it makes. A message that raises is
// dropped: messages may arrive inside another dialog's loop (the question whether to recover a
// lost connection), and the list it would read is read again at the next event. Gone with the
// module, or before it: its registration goes with it.
class TModuleEventWindow {
public:
    using Handler = std::function<void(Sys::WindowMessage &)>;
    // Through the database module's alerter.
    TModuleEventWindow(QObject &module, const QString &name, const TEventNameList &names, Handler handler);
    // Through the module's alerter, listed with the database module and started where it was
    // listed just now.
    TModuleEventWindow(QObject &module, const QString &name, const TEventNameList &names, Handler handler, TDMEventAlerter &alerter);
    ~TModuleEventWindow();
    TModuleEventWindow(const TModuleEventWindow &) = delete;
    TModuleEventWindow &operator=(const TModuleEventWindow &) = delete;

    // Where the database module's alerter cannot listen (its option off, an engine it does not
    // listen on), the events of the program's own session still reach the window: through an
    // alerter of the window's own on the database module's session, which it binds as it binds
    // the others.
    void AlsoHearTheProgramsOwnSession();
    // Whether the events reach the window now.
    bool Hears() const;

    QObject *Window() const { return m_window; }

private:
    void registerWith(TDMEventAlerter &alerter, const TEventNameList &names);

    QPointer<QObject> m_window;
    TEventNameList m_names;
    QPointer<TDMEventAlerter> m_alerter;
    std::unique_ptr<TDMEventAlerter> m_ownAlerter;
};
