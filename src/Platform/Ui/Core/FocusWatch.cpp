#include "Platform/Ui/Core/FocusWatch.h"

#include <QApplication>
#include <QWidget>
#include <memory>
#include <utility>

#include "Platform/Ui/Core/Application.h"

namespace Ui {

QMetaObject::Connection WatchFocusOf(QWidget *control, const std::function<void()> &entered, const std::function<void()> &left)
{
    // Whether the focus stood in the control when it was last in the control's window. A box
    // between (a progress window, the message that told what the control's work raised) or
    // another program having the focus awhile changes nothing: the focus that comes back to the
    // control as the box closes is no entry, or a read the entry makes would run again after
    // every box it leads to.
    const QWidget *focused = QApplication::focusWidget();
    const auto lastInTheControl = std::make_shared<bool>(focused && (focused == control || control->isAncestorOf(focused)));
    return QObject::connect(qApp, &QApplication::focusChanged, control, [control, entered, left, lastInTheControl](QWidget *, QWidget *now) {
        if (!now || now->window() != control->window())
            return;
        const bool isIn = now == control || control->isAncestorOf(now);
        const bool wasIn = std::exchange(*lastInTheControl, isIn);
        // Called from the toolkit's focus code: what the work raises (a save refused, a list that
        // cannot be read again) is shown here and goes no further.
        if (isIn && !wasIn && entered)
            RunShowingErrors(entered);
        else if (wasIn && !isIn && left)
            RunShowingErrors(left);
    });
}

} // namespace Ui
