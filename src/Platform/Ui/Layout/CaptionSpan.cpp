#include "Platform/Ui/Layout/CaptionSpan.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>

namespace Ui {

namespace {

// Where the style draws the title, as the group itself asks it to paint.
QRect GroupTitleSpan(const QGroupBox *group)
{
    if (group->title().isEmpty())
        return {};
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = Qt::Alignment(group->alignment());
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (group->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    option.features = group->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    const QStyle *style = group->style();
    // The whole of the room the style gives the title: styles draw it in their own weight and
    // place within that room, so its letters may start at its top.
    QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    if (group->isCheckable())
        title |= style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, group);
    return title;
}

QRect TabsSpan(const QTabBar *tabs)
{
    QRect span;
    for (int index = 0; index < tabs->count(); ++index)
        if (tabs->isTabVisible(index))
            span |= tabs->tabRect(index);
    return span & tabs->rect();
}

} // namespace

QRect CaptionSpan(const QWidget *widget)
{
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        return GroupTitleSpan(group);
    if (const auto *tabs = qobject_cast<const QTabBar *>(widget))
        return TabsSpan(tabs);
    if (const auto *header = qobject_cast<const QHeaderView *>(widget); header && header->orientation() == Qt::Horizontal && header->count() > 0)
        return header->rect();
    return {};
}

} // namespace Ui
