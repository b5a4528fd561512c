#include "Platform/Ui/Core/FocusFollowsTheChosenTab.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

namespace Ui {

namespace {

// The tab widget whose row of tabs the bar is; a bar standing alone has no pages to hand to.
QTabWidget *tabWidgetOf(const QTabBar *bar)
{
    auto *tabs = qobject_cast<QTabWidget *>(bar->parentWidget());
    return tabs && tabs->tabBar() == bar ? tabs : nullptr;
}

bool takesTheFocus(const QWidget *field, const QWidget *page)
{
    return field && field != page && page->isAncestorOf(field) && field->isVisibleTo(page) && field->isEnabled()
           && (field->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !field->focusProxy();
}

} // namespace

void FocusFollowsTheChosenTab::install()
{
    if (!qApp || qApp->findChild<FocusFollowsTheChosenTab *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new FocusFollowsTheChosenTab(qApp));
}

QWidget *FocusFollowsTheChosenTab::FieldToFocusOn(QWidget *page)
{
    if (!page)
        return nullptr;
    // The page keeps the field it was left from.
    if (QWidget *last = page->focusWidget(); takesTheFocus(last, page))
        return last;
    for (QWidget *field = page->nextInFocusChain(); field && field != page; field = field->nextInFocusChain())
        if (takesTheFocus(field, page))
            return field;
    return nullptr;
}

void FocusFollowsTheChosenTab::focusThePageShown(QTabBar *bar)
{
    const QTabWidget *tabs = tabWidgetOf(bar);
    // Only a focus the click gave the row is handed on: a drag off the row, or keys, leave it.
    if (!tabs || !bar->hasFocus())
        return;
    if (QWidget *field = FieldToFocusOn(tabs->currentWidget()))
        field->setFocus(Qt::OtherFocusReason);
}

bool FocusFollowsTheChosenTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Polish && event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *bar = qobject_cast<QTabBar *>(watched);
    if (!bar || !tabWidgetOf(bar))
        return false;
    if (event->type() == QEvent::Polish) {
        // Taken by the row, the click gives the focus to nothing around the tabs.
        if (bar->focusPolicy() == Qt::TabFocus)
            bar->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return false;
    // Once the row has taken the release too: a style may change the tab only then.
    QMetaObject::invokeMethod(
        bar, [held = QPointer<QTabBar>(bar)] {
            if (held)
                focusThePageShown(held);
        },
        Qt::QueuedConnection);
    return false;
}

} // namespace Ui
