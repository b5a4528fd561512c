#include "Platform/Video/CameraView.h"

#include <QPainter>

#include "Platform/Video/Camera.h"

namespace Video {

CameraView::CameraView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CameraView::setVideoSource(Camera *camera)
{
    if (m_camera == camera)
        return;
    if (m_camera)
        disconnect(m_camera, nullptr, this, nullptr);
    m_camera = camera;
    if (m_camera)
        connect(m_camera, &Camera::frameChanged, this, qOverload<>(&QWidget::update));
    update();
}

void CameraView::setIdleText(const QString &text)
{
    if (m_idleText == text)
        return;
    m_idleText = text;
    update();
}

void CameraView::setLostText(const QString &text)
{
    if (m_lostText == text)
        return;
    m_lostText = text;
    update();
}

QString CameraView::shownText() const
{
    if (m_camera && !m_camera->currentFrame().isNull())
        return QString();
    if (!m_lostText.isEmpty())
        return m_lostText;
    const QString note = m_camera ? m_camera->note() : QString();
    return note.isEmpty() ? m_idleText : note;
}

void CameraView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QImage frame = m_camera ? m_camera->currentFrame() : QImage();
    if (frame.isNull()) {
        painter.fillRect(rect(), QColor(32, 32, 32));
        const QString note = shownText();
        if (!note.isEmpty()) {
            painter.setPen(QColor(220, 220, 220));
            painter.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, note);
        }
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), frame);
}

} // namespace Video
