#pragma once

#include <QStringList>
#include <QTimer>
#include <functional>

namespace Report {
class LayoutDesigner;
}

// Works the layout designer windows that open while it lives: keeps the file each one opened,
// runs the given action on it (what the operator does there) and closes it.
class DesignerCloser {
public:
    explicit DesignerCloser(std::function<void(Report::LayoutDesigner &)> action = {});
    const QStringList &opened() const { return m_opened; }
    void clear() { m_opened.clear(); }
    void setAction(std::function<void(Report::LayoutDesigner &)> action) { m_action = std::move(action); }

private:
    void check();

    std::function<void(Report::LayoutDesigner &)> m_action;
    QTimer m_timer;
    QStringList m_opened;
};
