/*
 * Works on the items of a layout control: hides group borders, focuses the first control, empties
 * groups, enables controls and sets margins. Most functions walk the flat list of all items,
 * telling groups from control holders before casting. Changes to many items are bracketed by
 * beginUpdate and endUpdate, which must stay paired.
 */
#include "Helper/Ui/LayoutControlHelpers.h"

#include <QLayout>
#include <QStyle>
#include <QWidget>
#include <algorithm>

#include "Platform/Ui/Layout/LayoutControl.h"

void HideLayoutGroupBorders(Ui::LayoutControl *layoutControl)
{
    if (!layoutControl)
        return;
    layoutControl->beginUpdate();
    for (Ui::LayoutItemBase *item : layoutControl->absoluteItems()) {
        if (!item->isGroup() || !item->isCaptionVisible())
            continue;
        const QString caption = item->caption();
        // The first text must match whole and the second may stand anywhere; both are
        // case-sensitive, so "New Group 2" keeps its border.
        if (caption == QLatin1String("New Group") || caption.contains(QLatin1String("Remove")))
            static_cast<Ui::LayoutGroup *>(item)->setShowBorder(false);
    }
    layoutControl->endUpdate();
}

void FocusFirstLayoutControl(Ui::LayoutControl *layoutControl)
{
    if (!layoutControl || layoutControl->isHidden() || !layoutControl->isEnabled())
        return;
    // A rebuild still waiting is done first, so that the visibility and tab order read below
    // belong to the current layout.
    layoutControl->rebuildIfPending();
    for (Ui::LayoutItemBase *item : layoutControl->absoluteItems()) {
        if (item->isGroup() || !item->isEnabled() || !item->isVisible())
            continue;
        QWidget *control = static_cast<Ui::LayoutItem *>(item)->control();
        // A control that can take no focus at all stands for one without a window of its own.
        if (!control || control->focusPolicy() == Qt::NoFocus || !(control->focusPolicy() & Qt::TabFocus))
            continue;
        // Only position 0 qualifies; if that control fails an earlier test, nothing is focused,
        // rather than the next one in order.
        if (layoutControl->tabOrderOf(control) != 0)
            continue;
        layoutControl->makeVisible(item);
        control->setFocus(Qt::TabFocusReason);
        return;
    }
}

void ClearLayoutGroup(Ui::LayoutGroup *group)
{
    if (!group)
        return;
    Ui::LayoutControl *control = group->layoutControl();
    control->beginUpdate();
    // Runs backwards because each deletion shortens the list and would shift the items still to be
    // visited. Sub-groups are emptied but stay in place for now.
    for (int i = group->count() - 1; i >= 0; --i) {
        Ui::LayoutItemBase *item = group->items().at(i);
        if (item->isGroup())
            ClearLayoutGroup(static_cast<Ui::LayoutGroup *>(item));
        else if (static_cast<Ui::LayoutItem *>(item)->control())
            delete item;
    }
    // What remains are the emptied sub-groups and the items without a control. The loop ends only
    // because a deleted item leaves its group's list.
    while (group->count() > 0)
        delete group->items().constFirst();
    control->endUpdate();
}

// Both pointers must be non-null; neither is tested here.
void SetLayoutControlEnabled(Ui::LayoutControl *layoutControl, QWidget *control, bool enabled)
{
    for (Ui::LayoutItemBase *item : layoutControl->absoluteItems()) {
        auto *holder = qobject_cast<Ui::LayoutItem *>(item);
        if (holder && holder->control() == control) {
            holder->setEnabled(enabled);
            bool effective = enabled;
            // The item keeps the state asked for, but the control also needs every group above it
            // enabled: enabling it inside a disabled group leaves the control disabled.
            for (const Ui::LayoutGroup *group = holder->parentGroup(); group; group = group->parentGroup())
                effective = effective && group->isEnabled();
            control->setEnabled(effective);
            return;
        }
    }
    control->setEnabled(enabled);
}

void SetLayoutControlMargins(Ui::LayoutControl *layoutControl, int margin)
{
    // On the content's layout: the scroll area's own margins are its frame's, which the style
    // sets again when it polishes the area.
    QWidget *content = layoutControl ? layoutControl->widget() : nullptr;
    if (!content || !content->layout())
        return;
    // With a splitter width of 6, a margin of 0 gives 6 on the right, while a margin of 10 stays
    // 10.
    const int right = std::max(margin, layoutControl->style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, layoutControl));
    content->layout()->setContentsMargins(margin, margin, right, margin);
}
