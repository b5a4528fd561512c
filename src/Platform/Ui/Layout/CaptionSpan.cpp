#include "Platform/Ui/Layout/CaptionSpan.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QtMath>
#include <algorithm>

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
    QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    // The letters start below the room the font keeps above its capitals.
    const QFontMetrics metrics = group->fontMetrics();
    const int aboveCapitals = std::clamp(metrics.ascent() - qCeil(metrics.capHeight()), 0, title.height());
    const int lettersTop = title.top() + std::max(0, (title.height() - metrics.height()) / 2) + aboveCapitals;
    title.setTop(std::min(lettersTop, title.bottom()));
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
