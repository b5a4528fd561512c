#pragma once

#include <QAction>
#include <QMetaObject>
#include <QWidget>

#include "Platform/Ui/Navigation/NavBar.h"

// Small steps that the main window's source files share.
namespace FormMainParts {

// The status bar's panels, in their order on the bar.
enum StatusPanel { PanelKeyboard = 0, PanelAddress, PanelTotalMemory, PanelAvailableMemory, PanelMemoryLoad,
                   PanelConnection, PanelVersion, PanelFiller, PanelCameraNote, PanelResultNote };

// What an action does when executed: nothing while it is disabled.
inline void Execute(QAction *action)
{
    if (action && action->isEnabled())
        action->trigger();
}

inline void UnbindAndHide(Ui::NavBarItem *item)
{
    item->setAction(nullptr);
    item->setVisible(false);
}

// Whether the page is of that screen class or derives from it; the class is named without
// namespace, as the screens' subsystems name them.
inline bool IsPageOf(const QObject *page, const char *className)
{
    const QLatin1String wanted(className);
    for (const QMetaObject *meta = page ? page->metaObject() : nullptr; meta; meta = meta->superClass()) {
        QLatin1String name(meta->className());
        const qsizetype scope = QString(name).lastIndexOf(QLatin1String("::"));
        if (scope >= 0)
            name = name.sliced(scope + 2);
        if (name == wanted)
            return true;
    }
    return false;
}

// The page's action of that name; none when it has none.
inline QAction *PageAction(const QObject *page, const char *name)
{
    return page ? page->findChild<QAction *>(QLatin1String(name)) : nullptr;
}

} // namespace FormMainParts
