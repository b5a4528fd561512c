/*
 * Lays one chart out on one page of a paged device. Printing first gives the device its page
 * set-up, then reads the page back in device dots, turns the band heights from millimetres into
 * dots and draws the header, the footer and the chart between them. PDF export passes no layout
 * along, because the drawing code sets its own.
 */
#include "Platform/Ui/Print/ChartPrintLink.h"

#include <QChartView>
#include <QPagedPaintDevice>
#include <QPainter>

#include "Platform/Sys/Program/VdError.h"

namespace Ui {

namespace {

// The page titles are 10 pixels high on a screen of 96 dots per inch.
QFont titleFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(7.5);
    return font;
}

} // namespace

ChartPrintLink::ChartPrintLink(QChartView *chart) : m_chart(chart)
{
    pageHeader.font = titleFont();
    pageFooter.font = titleFont();
}

QPageLayout ChartPrintLink::pageLayout() const
{
    const QPageSize size(paperSize, QPageSize::Millimeter, QStringLiteral("Letter"), QPageSize::FuzzyMatch);
    return QPageLayout(size, pageOrientation, margins, QPageLayout::Millimeter);
}

void ChartPrintLink::print(QPagedPaintDevice *device) const
{
    if (!m_chart)
        return;
    // Must come before the painter starts: the bands and the chart's area are measured from the
    // page this layout gives.
    device->setPageLayout(pageLayout());
    QPainter painter(device);
    if (!painter.isActive())
        throw VdError(QStringLiteral("The chart cannot be printed: the printer or file refused the page."));
    const QRect page = painter.viewport();
    const double dotsPerMm = device->logicalDpiY() / 25.4;
    const int header = int(headerHeight * dotsPerMm);
    const int footer = int(footerHeight * dotsPerMm);
    const QRect headerBand(0, 0, page.width(), header);
    const QRect footerBand(0, page.height() - footer, page.width(), footer);

    painter.fillRect(headerBand, shading);
    painter.setFont(pageHeader.font);
    DrawPageTitles(painter, headerBand.adjusted(header / 4, 0, -header / 4, 0), pageHeader.titles, Qt::AlignVCenter, 1, 1);
    painter.setFont(pageFooter.font);
    DrawPageTitles(painter, footerBand, pageFooter.titles, Qt::AlignBottom, 1, 1);

    // Leaves half a header's height free above and below the chart: with bands of 240 dots it
    // starts at 360 and ends 120 above the footer.
    const QRect area(0, header + header / 2, page.width(), page.height() - header - footer - header);
    const QSize natural = m_chart->size();
    // A chart without a size, or a page with no room left, still prints its titles.
    if (natural.isEmpty() || area.isEmpty())
        return;
    QRectF target;
    if (fitToPage) {
        // A chart of 400 by 800 in an area of 9000 by 10000 becomes 5000 by 10000, set 2000 from
        // the left.
        const QSizeF scaled = QSizeF(natural).scaled(QSizeF(area.size()), Qt::KeepAspectRatio);
        target = QRectF(area.x() + (area.width() - scaled.width()) / 2, area.y(), scaled.width(), scaled.height());
    } else {
        // Takes the screen as 96 dots per inch: at 1200 dots each pixel becomes 12.5.
        const double toDevice = device->logicalDpiX() / 96.0;
        target = QRectF(area.topLeft(), QSizeF(natural) * toDevice);
        painter.setClipRect(area);
    }
    m_chart->render(&painter, target, m_chart->rect(), Qt::KeepAspectRatio);
}

void ChartPrintLink::exportToPdf(const QString &fileName) const
{
    // print() sets the page layout itself.
    writePdf(fileName, pdfTitle, nullptr);
}

} // namespace Ui
