/*
 * Polls every 5 ms for a visible modal designer, which also works while the window's own event
 * loop runs.
 */
#include "support/Operator/DesignerCloser.h"

#include <QApplication>

#include "Platform/Report/Designer/LayoutDesigner.h"

DesignerCloser::DesignerCloser(std::function<void(Report::LayoutDesigner &)> action) : m_action(std::move(action))
{
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { check(); });
    m_timer.start();
}

void DesignerCloser::check()
{
    auto *designer = qobject_cast<Report::LayoutDesigner *>(QApplication::activeModalWidget());
    if (!designer || !designer->isVisible())
        return;
    // An action that runs the event loop would otherwise bring check() back on the same window.
    m_timer.stop();
    m_opened << designer->fileName();
    if (m_action)
        m_action(*designer);
    designer->done(QDialog::Accepted);
    m_timer.start();
}
