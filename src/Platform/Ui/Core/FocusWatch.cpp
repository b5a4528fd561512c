#include "Platform/Ui/Core/FocusWatch.h"

#include <QApplication>
#include <QWidget>

namespace Ui {

QMetaObject::Connection WatchFocusOf(QWidget *control, const std::function<void()> &entered, const std::function<void()> &left)
{
    return QObject::connect(qApp, &QApplication::focusChanged, control, [control, entered, left](QWidget *old, QWidget *now) {
        const bool wasIn = old && (old == control || control->isAncestorOf(old));
        const bool isIn = now && (now == control || control->isAncestorOf(now));
        if (isIn && !wasIn && entered)
            entered();
        else if (wasIn && !isIn && now && now->window() == control->window() && left)
            left();
    });
}

} // namespace Ui
