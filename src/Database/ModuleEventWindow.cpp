/*
 * Ties a hidden QObject, made as a child of the module, to the alerter that delivers its events,
 * and passes each message on to the module's handler. The alerter is the database module's, one
 * handed in by the module, or one made here later for the program's own session. The destructor
 * undoes the registration with whichever of these was used, before the window is deleted.
 */
#include "Database/ModuleEventWindow.h"

#include <QAction>
#include <exception>

#include "Database/DMDatabase.h"
#include "Platform/Sys/Program/WindowMessages.h"

namespace {

QObject *makeWindow(QObject &module, const QString &name, TModuleEventWindow::Handler handler)
{
    auto *window = new QObject(&module);
    window->setObjectName(name);
    // The handler moves into the message map, so it lives with the window and not with this
    // object.
    Sys::InstallMessageMap(window, [handler = std::move(handler)](Sys::WindowMessage &message) {
        try {
            handler(message);
        } catch (const std::exception &) {
            // Read again at the next event, and when a lost connection is recovered.
        }
    });
    return window;
}

} // namespace

TModuleEventWindow::TModuleEventWindow(QObject &module, const QString &name, const TEventNameList &names, Handler handler)
    : m_window(makeWindow(module, name, std::move(handler))), m_names(names)
{
    if (!DMDatabase)
        return;
    // Where no name was new and the alerter already listens, it is left running; otherwise it is
    // switched off and on again.
    if (DMDatabase->RegisterEventNames(m_window, names) > 0 || !DMDatabase->IsEventAlerterActive()) {
        DMDatabase->ActivateEventAlerter(false);
        DMDatabase->ActivateEventAlerter(true);
    }
}

TModuleEventWindow::TModuleEventWindow(QObject &module, const QString &name, const TEventNameList &names, Handler handler, TDMEventAlerter &alerter)
    : m_window(makeWindow(module, name, std::move(handler))), m_names(names), m_alerter(&alerter)
{
    registerWith(alerter, names);
}

TModuleEventWindow::~TModuleEventWindow()
{
    // The module deletes its children, so the window may be gone already; the guarded pointer is
    // then null and there is nothing left to unregister or delete.
    if (!m_window)
        return;
    if (m_alerter)
        m_alerter->UnregisterWindow(m_window);
    else if (DMDatabase)
        DMDatabase->UnregisterEventWindow(m_window);
    // The window is still alive here, as its registration is found by its pointer; the alerter
    // goes next and the window last.
    if (m_ownAlerter)
        m_ownAlerter->UnregisterWindow(m_window);
    m_ownAlerter.reset();
    delete m_window.data();
}

void TModuleEventWindow::registerWith(TDMEventAlerter &alerter, const TEventNameList &names)
{
    alerter.RegisterNames(m_window, names);
    // An alerter that was already listed gets the names and nothing more: it is neither bound nor
    // started again.
    if (DMDatabase && DMDatabase->AddEventAlerter(&alerter)) {
        alerter.SetConnection(DMDatabase->GetConnection());
        alerter.SetEnabled(true);
        alerter.SetActive(true);
    }
}

void TModuleEventWindow::AlsoHearTheProgramsOwnSession()
{
    // A second call changes nothing, as the alerter made by the first is still held.
    if (m_ownAlerter || m_alerter || !DMDatabase || DMDatabase->IsEventAlerterActive() || !DMDatabase->GetConnection())
        return;
    m_ownAlerter = std::make_unique<TDMEventAlerter>(nullptr);
    m_ownAlerter->setObjectName(m_window->objectName() + QStringLiteral("Alerter"));
    registerWith(*m_ownAlerter, m_names);
}

bool TModuleEventWindow::Hears() const
{
    if (m_alerter)
        return m_alerter->GetActive();
    return (DMDatabase && DMDatabase->IsEventAlerterActive()) || (m_ownAlerter && m_ownAlerter->GetActive());
}
