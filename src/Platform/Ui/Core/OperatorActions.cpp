#include "Platform/Ui/Core/OperatorActions.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>

namespace Ui {

namespace {

class ActionCounter : public QObject {
public:
    using QObject::QObject;
    quint64 count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only the presses the window system delivers. One press may count more than once (it
        // passes from the window to the widget, and on to its parents): what is asked is only
        // whether the count moved.
        if (event->spontaneous() && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress
                                     || event->type() == QEvent::TouchBegin))
            ++count;
        return false;
    }
};

} // namespace

quint64 OperatorActionCount()
{
    if (!qApp)
        return 0;
    // Held here, not looked up among the application's children: a class without a meta-object
    // cannot be found by its type (any first child would be taken for it). It goes with the
    // application, and the next one gets a counter of its own.
    static QPointer<ActionCounter> counter;
    if (!counter) {
        counter = new ActionCounter(qApp);
        qApp->installEventFilter(counter);
    }
    return counter->count;
}

} // namespace Ui
