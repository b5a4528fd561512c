#include "Platform/Ui/Controls/MenuArrowRoom.h"

#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace Ui {

namespace {
// What a tool button keeps between its caption and its sides.
constexpr int CaptionMargin = 3;
} // namespace

void LeaveRoomForMenuArrow(QToolButton *button, const QStringList &captions)
{
    if (button->toolButtonStyle() == Qt::ToolButtonIconOnly && !button->icon().isNull())
        return;
    // The caption stands in the middle: clear of the arrow on its right, it leaves as much on
    // its left.
    const int arrow = button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button);
    int widest = 0;
    for (const QString &caption : captions.isEmpty() ? QStringList{button->text()} : captions)
        widest = std::max(widest, button->fontMetrics().horizontalAdvance(caption));
    button->setMinimumWidth(std::max(button->sizeHint().width() + arrow, widest + 2 * CaptionMargin + 2 * arrow));
}

} // namespace Ui
