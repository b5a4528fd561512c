#include "Platform/Ui/Core/FocusWatch.h"

#include <QApplication>
#include <QWidget>
#include <memory>

#include "Platform/Ui/Core/Application.h"

namespace Ui {

QMetaObject::Connection WatchFocusOf(QWidget *control, const std::function<void()> &entered, const std::function<void()> &left)
{
    // Whether the focus stood in the control when it was last in the control's window. The focus
    // that comes back to the control as a box closes (a progress window, the message that told
    // what the control's work raised), or as the program gets the focus back, is no entry: a read
    // the entry makes would run again after every box it leads to.
    const QWidget *focused = QApplication::focusWidget();
    const auto lastInTheControl = std::make_shared<bool>(focused && (focused == control || control->isAncestorOf(focused)));
    return QObject::connect(qApp, &QApplication::focusChanged, control, [control, entered, left, lastInTheControl](QWidget *old, QWidget *now) {
        const bool wasIn = old && (old == control || control->isAncestorOf(old));
        const bool isIn = now && (now == control || control->isAncestorOf(now));
        const bool inItsWindow = now && now->window() == control->window();
        const bool cameBack = isIn && *lastInTheControl;
        if (inItsWindow)
            *lastInTheControl = isIn;
        // Called from the toolkit's focus code: what the work raises (a save refused, a list that
        // cannot be read again) is shown here and goes no further.
        if (isIn && !wasIn && !cameBack && entered)
            RunShowingErrors(entered);
        else if (wasIn && !isIn && inItsWindow && left)
            RunShowingErrors(left);
    });
}

} // namespace Ui
