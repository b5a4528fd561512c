/*
 * Draws a round lamp whose colour follows isLit, and runs a timer that flips the blink phase while
 * the lamp is active. Setters store their value and schedule a repaint.
 */
#include "Platform/Ui/Controls/Led.h"

#include <QPainter>
#include <QRadialGradient>
#include <QTimer>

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

void Led::setOffColor(const QColor &colour)
{
    m_offColor = colour;
    update();
}

void Led::setActive(bool active)
{
    m_active = active;
    // The phase starts over as true on each call, so blinking begins the same way every time and
    // stopping does not leave it at false.
    m_blinkPhase = true;
    // The timer is made on the first activation, then kept and reused.
    if (active && !m_blinkTimer) {
        m_blinkTimer = new QTimer(this);
        m_blinkTimer->setInterval(500);
        connect(m_blinkTimer, &QTimer::timeout, this, [this] {
            m_blinkPhase = !m_blinkPhase;
            update();
        });
    }
    if (m_blinkTimer) {
        if (active)
            m_blinkTimer->start();
        else
            m_blinkTimer->stop();
    }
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
    const qreal side = qMin(width(), height()) - 2;
    const QRectF lamp((width() - side) / 2, (height() - side) / 2, side, side);
    const bool lit = isLit();
    // Without a valid off colour the unlit body is the lamp's own colour at 1/3.5 of its
    // brightness.
    const QColor body = lit ? m_color : (m_offColor.isValid() ? m_offColor : m_color.darker(350));
    // The highlight sits up and to the left of the centre, which makes the disc look domed.
    QRadialGradient shine(lamp.center() - QPointF(side / 5, side / 5), side / 1.5);
    shine.setColorAt(0, body.lighter(lit ? 170 : 130));
    shine.setColorAt(1, body);
    painter.setPen(QPen(palette().shadow().color(), 1));
    painter.setBrush(shine);
    painter.drawEllipse(lamp);
}

} // namespace Ui
