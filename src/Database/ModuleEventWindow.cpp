#include "Database/ModuleEventWindow.h"

#include <QAction>
#include <exception>

#include "Database/DMDatabase.h"
#include "Platform/Sys/Program/WindowMessages.h"

TModuleEventWindow::TModuleEventWindow(QObject &module, const QString &name, const TEventNameList &names, Handler handler)
    : m_window(new QObject(&module))
{
    m_window->setObjectName(name);
    Sys::InstallMessageMap(m_window, [handler = std::move(handler)](Sys::WindowMessage &message) {
        try {
            handler(message);
        } catch (const std::exception &) {
            // Read again at the next event, and when a lost connection is recovered.
        }
    });
    if (!DMDatabase)
        return;
    if (DMDatabase->RegisterEventNames(m_window, names) > 0 || !DMDatabase->IsEventAlerterActive()) {
        DMDatabase->ActivateEventAlerter(false);
        DMDatabase->ActivateEventAlerter(true);
    }
}

TModuleEventWindow::~TModuleEventWindow()
{
    if (!m_window)
        return;
    if (DMDatabase)
        DMDatabase->UnregisterEventWindow(m_window);
    delete m_window.data();
}
