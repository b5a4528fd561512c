/*
 * Paints a checkable button as a sliding switch, from palette colours and the current font. The
 * base class keeps the checked state, and the painting reads it to place the knob and caption.
 */
#include "Platform/Ui/Controls/ToggleSwitch.h"

#include <QPainter>

namespace Ui {

ToggleSwitch::ToggleSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
}

QSize ToggleSwitch::sizeHint() const
{
    // With a font 14 high the switch is 20 high: 40 wide without a caption, 58 with one 30 wide.
    const int height = fontMetrics().height() + 6;
    const int captionWidth = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text()) + 8;
    return QSize(qMax(2 * height, height + captionWidth), height);
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    const QPalette &colours = palette();
    QColor fill = isChecked() ? colours.color(QPalette::Highlight) : colours.color(QPalette::Mid);
    if (!isEnabled())
        fill = colours.color(QPalette::Disabled, QPalette::Mid);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 4;
    // In a 40 by 20 switch the track spans 1 to 39 and the knob is 14 wide, so it starts at 3 when
    // off and 23 when on.
    const qreal knobX = isChecked() ? track.right() - knob - 2 : track.left() + 2;
    painter.setBrush(colours.color(QPalette::Base));
    painter.drawEllipse(QRectF(knobX, track.top() + 2, knob, knob));
    if (!text().isEmpty()) {
        painter.setPen(isChecked() ? colours.color(QPalette::HighlightedText) : colours.color(QPalette::Text));
        // The caption is centred in the part the knob leaves free.
        const QRectF caption = isChecked() ? track.adjusted(radius, 0, -knob - 4, 0) : track.adjusted(knob + 4, 0, -radius, 0);
        painter.drawText(caption, Qt::AlignCenter, text());
    }
}

} // namespace Ui
