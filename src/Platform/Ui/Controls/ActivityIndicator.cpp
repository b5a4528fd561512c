#include "Platform/Ui/Controls/ActivityIndicator.h"

#include <QPainter>
#include <QTimer>

namespace Ui {

namespace {

constexpr int Dots = 8;

} // namespace

ActivityIndicator::ActivityIndicator(QWidget *parent) : QWidget(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % Dots;
        update();
    });
}

void ActivityIndicator::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (active)
        m_timer->start();
    else
        m_timer->stop();
    update();
}

void ActivityIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = qMin(width(), height());
    const double radius = side / 2.0 - side / 8.0;
    painter.translate(width() / 2.0, height() / 2.0);
    QColor colour = palette().color(QPalette::Highlight);
    for (int i = 0; i < Dots; ++i) {
        const int age = (m_step - i + Dots) % Dots;
        colour.setAlphaF(m_active ? 1.0 - age / double(Dots) : 0.2);
        painter.setBrush(colour);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(radius, 0), side / 12.0, side / 12.0);
        painter.rotate(360.0 / Dots);
    }
}

} // namespace Ui
