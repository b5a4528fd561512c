/*
 * Paints prepared pages on one tall canvas and draws single pages as small images. The canvas
 * reads the caller's vector through a pointer, so the vector must stay alive until detach() is
 * called. Layout, hit testing and painting add up the same rounded page sizes, which keeps them in
 * agreement. After the pages change, setZoom() must run again to size the canvas.
 */
#include "Platform/Report/Preview/PreviewPages.h"

#include <QPaintEvent>
#include <QPainter>

#include "Platform/Report/Engine/PagePainter.h"

namespace Report {

PreviewPages::PreviewPages(const std::vector<PreparedPage> &pages, QWidget *parent) : QWidget(parent), m_pages(&pages)
{
    setZoom(1.0);
}

QSizeF PreviewPages::paperPixels(const PreparedPage &page)
{
    return QSizeF(page.paperWidth * PixelsPerMm, page.paperHeight * PixelsPerMm);
}

void PreviewPages::setZoom(double zoom)
{
    m_zoom = zoom;
    int width = 0, height = Gap;
    for (const PreparedPage &page : *m_pages) {
        const QSize s = pageSize(page);
        width = std::max(width, s.width());
        height += s.height() + Gap;
    }
    // Two pages of 100 x 50 give 124 x 136: a gap on either side, and 12 + 62 + 62 down.
    setFixedSize(width + 2 * Gap, height);
    // Pages prepared anew may leave the size as it was, and then the resize alone would repaint
    // nothing.
    update();
}

int PreviewPages::pageTop(int index) const
{
    int y = Gap;
    for (int i = 0; i < index && i < int(m_pages->size()); ++i)
        y += pageSize((*m_pages)[i]).height() + Gap;
    return y;
}

// The gap above a page counts as that page. Without pages, or above the canvas, the result is 0.
int PreviewPages::pageAt(int y) const
{
    for (int i = int(m_pages->size()) - 1; i >= 0; --i)
        if (y >= pageTop(i) - Gap)
            return i;
    return 0;
}

QSize PreviewPages::pageSize(const PreparedPage &page) const
{
    const QSizeF paper = paperPixels(page);
    return QSize(qRound(paper.width() * m_zoom), qRound(paper.height() * m_zoom));
}

void PreviewPages::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    int y = Gap;
    for (const PreparedPage &page : *m_pages) {
        const QSize s = pageSize(page);
        const QRect box((width() - s.width()) / 2, y, s.width(), s.height());
        if (box.intersects(event->rect())) {
            painter.fillRect(box, Qt::white);
            painter.save();
            painter.translate(box.topLeft());
            painter.setClipRect(QRect(QPoint(0, 0), s));
            PagePainter(painter, PixelsPerInch * m_zoom).paint(page);
            painter.restore();
        }
        y += s.height() + Gap;
    }
}

QImage PageThumbnail(const PreparedPage &page, int width)
{
    const QSizeF paper = PreviewPages::paperPixels(page);
    // The lower bound keeps a paper without width from dividing by zero.
    const double scale = width / std::max(1.0, paper.width());
    QImage image(QSize(width, std::max(1, qRound(paper.height() * scale))), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PagePainter(painter, PixelsPerInch * scale).paint(page);
    painter.setPen(Qt::gray);
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

} // namespace Report

namespace Report {

void PreviewPages::detach()
{
    // Static, so the pointer stays valid for as long as the canvas lives.
    static const std::vector<PreparedPage> none;
    m_pages = &none;
    setZoom(m_zoom);
}

} // namespace Report
