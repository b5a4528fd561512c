/*
 * Paints a round lamp; the setters only store state and ask for a repaint, and paintEvent works
 * out the whole look from it.
 */
#include "Platform/Ui/Led.h"

#include <QPainter>
#include <QRadialGradient>

namespace Ui {

Led::Led(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Led::setOn(bool on)
{
    m_on = on;
    update();
}

void Led::setColor(const QColor &colour)
{
    m_color = colour;
    update();
}

void Led::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 2 pixels taken off leave room for the outline: at 17 by 17 the lamp is 15 across and
    // starts at 1.
    const qreal side = qMin(width(), height()) - 2;
    const QRectF lamp((width() - side) / 2, (height() - side) / 2, side, side);
    const QColor body = m_on ? m_color : m_color.darker(350);
    QRadialGradient shine(lamp.center() - QPointF(side / 5, side / 5), side / 1.5);
    shine.setColorAt(0, body.lighter(m_on ? 170 : 130));
    shine.setColorAt(1, body);
    painter.setPen(QPen(palette().shadow().color(), 1));
    painter.setBrush(shine);
    painter.drawEllipse(lamp);
}

} // namespace Ui
