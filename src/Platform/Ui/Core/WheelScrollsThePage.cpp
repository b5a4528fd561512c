#include "Platform/Ui/Core/WheelScrollsThePage.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>

namespace Ui {

namespace {

// The nearest area around the widget that the turn can scroll (a page higher or wider than its
// view), or none.
QAbstractScrollArea *scrollingAreaAround(const QWidget *widget, const QWheelEvent *wheel)
{
    const bool across = qAbs(wheel->angleDelta().x()) > qAbs(wheel->angleDelta().y());
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(up);
        if (!area)
            continue;
        const QScrollBar *bar = across ? area->horizontalScrollBar() : area->verticalScrollBar();
        if (bar->maximum() > bar->minimum())
            return area;
    }
    return nullptr;
}

} // namespace

void WheelScrollsThePage::install()
{
    if (!qApp || qApp->findChild<WheelScrollsThePage *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new WheelScrollsThePage(qApp));
}

bool WheelScrollsThePage::stepsWithTheWheel(const QWidget *widget)
{
    if (qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QTabBar *>(widget))
        return true;
    return qobject_cast<const QAbstractSlider *>(widget) && !qobject_cast<const QScrollBar *>(widget);
}

bool WheelScrollsThePage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Polish && event->type() != QEvent::Wheel)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !stepsWithTheWheel(widget))
        return false;
    if (event->type() == QEvent::Polish) {
        // The toolkit hands the focus to a control the wheel turns over; the control would then
        // count as chosen. A click or the Tab key still gives it the focus.
        if (widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (widget->hasFocus())
        return false;
    auto *wheel = static_cast<QWheelEvent *>(event);
    QAbstractScrollArea *area = scrollingAreaAround(widget, wheel);
    if (!area)
        return false;
    QWheelEvent turn(area->viewport()->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(), wheel->pixelDelta(),
                     wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
    QApplication::sendEvent(area->viewport(), &turn);
    return true;
}

} // namespace Ui
