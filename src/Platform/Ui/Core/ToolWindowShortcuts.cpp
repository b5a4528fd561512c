#include "Platform/Ui/Core/ToolWindowShortcuts.h"

#include <QAction>
#include <QKeySequence>
#include <QSet>
#include <QWidget>

namespace Ui {
namespace {

// The shortcuts the window answers by itself: two actions on one key in one window would
// leave the key doing nothing.
QSet<QKeySequence> ownShortcutsOf(const QWidget *window)
{
    QSet<QKeySequence> taken;
    auto collect = [&taken](const QWidget *widget) {
        for (const QAction *action : widget->actions())
            for (const QKeySequence &key : action->shortcuts())
                taken.insert(key);
    };
    collect(window);
    for (const QWidget *child : window->findChildren<QWidget *>())
        collect(child);
    return taken;
}

} // namespace

void CarryShortcuts(const QWidget *owner, QWidget *toolWindow)
{
    if (!owner || !toolWindow)
        return;
    const QList<QAction *> carried = toolWindow->actions();
    const QSet<QKeySequence> own = ownShortcutsOf(toolWindow);
    for (QAction *action : owner->actions()) {
        if (action->shortcuts().isEmpty() || carried.contains(action))
            continue;
        bool free = true;
        for (const QKeySequence &key : action->shortcuts())
            free = free && !own.contains(key);
        if (free)
            toolWindow->addAction(action);
    }
}

} // namespace Ui
