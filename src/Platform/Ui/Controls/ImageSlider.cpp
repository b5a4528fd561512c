/*
 * Holds a list of pictures and paints the one at the current index, fitted to the widget, while
 * presses are only passed on as a signal.
 */
#include "Platform/Ui/Controls/ImageSlider.h"

#include <QMouseEvent>
#include <QPainter>

namespace Ui {

ImageSlider::ImageSlider(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ImageSlider::setImages(const QList<QPixmap> &images)
{
    m_images = images;
    update();
}

void ImageSlider::setItemIndex(int index)
{
    // Stopping here on an unchanged index also keeps a receiver of changed that sets the same
    // index again from looping.
    if (index == m_index)
        return;
    m_index = index;
    update();
    emit changed(index);
}

QSize ImageSlider::sizeHint() const
{
    if (m_images.isEmpty())
        return {96, 96};
    return m_images.first().deviceIndependentSize().toSize();
}

void ImageSlider::paintEvent(QPaintEvent *)
{
    // The index is stored unchecked, so -1 or one past the list is caught here and draws nothing.
    if (m_index < 0 || m_index >= m_images.size())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap &image = m_images.at(m_index);
    // Scales up as well as down: 100 by 50 in a 60 by 60 widget becomes 60 by 30.
    QSize size = image.deviceIndependentSize().toSize().scaled(this->size(), Qt::KeepAspectRatio);
    QRect place(QPoint(0, 0), size);
    place.moveCenter(rect().center());
    if (!isEnabled())
        painter.setOpacity(0.45);
    painter.drawPixmap(place, image);
}

void ImageSlider::mousePressEvent(QMouseEvent *event)
{
    emit pressed(event->button(), event->position().toPoint());
    event->accept();
}

} // namespace Ui
