#include "Platform/Ui/Core/FocusWatch.h"

#include <QApplication>
#include <QWidget>

#include "Platform/Ui/Core/Application.h"

namespace Ui {

QMetaObject::Connection WatchFocusOf(QWidget *control, const std::function<void()> &entered, const std::function<void()> &left)
{
    return QObject::connect(qApp, &QApplication::focusChanged, control, [control, entered, left](QWidget *old, QWidget *now) {
        const bool wasIn = old && (old == control || control->isAncestorOf(old));
        const bool isIn = now && (now == control || control->isAncestorOf(now));
        // Called from the toolkit's focus code: what the work raises (a save refused, a list that
        // cannot be read again) is shown here and goes no further.
        if (isIn && !wasIn && entered)
            RunShowingErrors(entered);
        else if (wasIn && !isIn && now && now->window() == control->window() && left)
            RunShowingErrors(left);
    });
}

} // namespace Ui
