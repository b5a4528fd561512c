#include <numeric>

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Grid/GridExporter.h"
#include "Platform/Ui/Print/GridPrintLink.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Print/PageTitles.h"

namespace Ui {

namespace {

std::array<QString, 3> titlesOf(const QStringList &left, const QStringList &center, const QStringList &right)
{
    const QChar line(QLatin1Char('\n'));
    return {left.join(line), center.join(line), right.join(line)};
}

// The table view the grid shows; else its first one.
const GridTableView *tableViewOf(const Grid *grid)
{
    if (!grid)
        return nullptr;
    if (auto *shown = qobject_cast<const GridTableView *>(grid->activeView()))
        return shown;
    for (int level = 0; level < grid->levelCount(); ++level)
        if (auto *view = qobject_cast<const GridTableView *>(grid->levelView(level)))
            return view;
    return nullptr;
}

// Where the page header's and footer's titles go, in the painter's coordinates (origin at the
// top left of the room inside the margins), and where the rows must end.
struct TitleBands {
    QRect header;
    QRect footer;
    int rowsBottom = 0;
};

TitleBands titleBandsOf(const QPagedPaintDevice *device, const QRect &page, int height, qreal headerDistance, qreal footerDistance)
{
    TitleBands bands;
    bands.header = QRect(0, 0, page.width(), height);
    bands.footer = QRect(0, page.height() - height, page.width(), height);
    // Without distances the titles take room inside the margins; with them they stand that far
    // from the paper's edges, in the margins, and the rows keep the whole room between them.
    const QPageLayout layout = device->pageLayout();
    const int dpi = device->logicalDpiY();
    const QMargins margins = layout.marginsPixels(dpi);
    const auto pixels = [dpi](qreal millimetres) { return int(millimetres / 25.4 * dpi + 0.5); };
    if (headerDistance > 0) {
        bands.header.moveTop(pixels(headerDistance) - margins.top());
        bands.header.setTop(std::max(bands.header.top(), -margins.top()));
    }
    if (footerDistance > 0)
        bands.footer.moveBottom(page.height() + margins.bottom() - pixels(footerDistance));
    // The rows start below the header and end above the footer, wherever those stand.
    bands.header.setBottom(std::max(bands.header.bottom(), -1));
    bands.rowsBottom = std::min(page.height(), bands.footer.top());
    return bands;
}

// The room each side of a cell's text, from the font, so that neighbouring cells stand a letter
// apart at any resolution (a number set right is not read as one word with the text beside it).
int cellPaddingOf(const QFontMetrics &metrics)
{
    return std::max(2, (metrics.averageCharWidth() + 1) / 2);
}

// Each column's room for its widest text (the first 500 rows), the caption bold.
QList<int> naturalWidthsOf(const GridExportTable &table, const QFont &font, QPaintDevice *device)
{
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics metrics(font, device);
    const int padding = cellPaddingOf(metrics);
    const QFontMetrics boldMetrics(bold, device);
    QList<int> widths;
    for (int c = 0; c < table.headers.size(); ++c) {
        int width = boldMetrics.horizontalAdvance(table.headers[c]);
        for (int r = 0; r < std::min<qsizetype>(table.rows.size(), 500); ++r)
            width = std::max(width, metrics.horizontalAdvance(table.rows[r].value(c)));
        width = std::max(width, metrics.horizontalAdvance(table.footer.value(c)));
        widths << width + 2 * padding + 4; // a few dots more: the page's share of a width is cut to whole dots
    }
    return widths;
}

// The columns that go side by side on one page: as many as fit the width whole, in their order;
// a column wider than the page has a page of its own. A page of further columns starts again
// with the first column, which names the rows (a ticket's number, a customer's code), so that
// each of its lines can be told apart; where the next column would not fit beside it, the page
// is the next column's alone.
QList<QList<int>> columnBandsOf(const QList<int> &widths, int pageWidth)
{
    QList<QList<int>> bands;
    int used = 0;
    for (int c = 0; c < widths.size(); ++c) {
        if (bands.isEmpty() || used + widths[c] > pageWidth) {
            bands.append(QList<int>());
            used = 0;
            if (c > 0 && widths[0] + widths[c] <= pageWidth) {
                bands.last() << 0;
                used = widths[0];
            }
        }
        bands.last() << c;
        used += widths[c];
    }
    if (bands.isEmpty())
        bands.append(QList<int>());
    return bands;
}

QFont printFontOf(const GridTableView *view)
{
    QFont font = view->font();
    font.setPointSizeF(8);
    return font;
}

} // namespace

void GridPrintLink::print(QPagedPaintDevice *device) const
{
    const GridTableView *view = tableViewOf(m_grid);
    if (!view)
        return;
    const GridExportTable table = CollectGridExportTable(view, false);
    QPainter painter(device);
    if (!painter.isActive())
        throw VdError(QStringLiteral("The grid cannot be printed: the printer or file refused the page."));
    const QFont font = printFontOf(view);
    painter.setFont(font);
    const QFontMetrics metrics(font, device);
    const QRect page = painter.viewport();
    const int line = metrics.height() + 4;
    const int padding = cellPaddingOf(metrics);
    const TitleBands bands = titleBandsOf(device, page, 2 * line, settings.headerDistance, settings.footerDistance);
    const int headerHeight = bands.header.bottom() + 1;
    const int bodyTop = headerHeight + line; // the page header, then the column captions
    // A footer line of totals takes one row's place (on every page, or on the last).
    const bool totals = !table.footer.isEmpty();
    const int rowsPerPage = std::max(1, (bands.rowsBottom - bodyTop) / line - (totals ? 1 : 0));
    const int rowPages = std::max<int>(1, int((table.rows.size() + rowsPerPage - 1) / rowsPerPage));

    // Columns print whole: those that do not fit beside the others go on further pages, each
    // with the captions repeated and the rows' first column again. The columns of one page share its whole width in proportion to
    // their widest text (so that a short table does not print its captions run together at the
    // left); captions print bold, aligned as their values.
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold, device);
    const QList<int> widths = naturalWidthsOf(table, font, device);
    const QList<QList<int>> columnBands = columnBandsOf(widths, page.width());
    const int pages = rowPages * int(columnBands.size());

    const auto headerTitles = titlesOf(settings.pageHeaderLeft, settings.pageHeaderCenter, settings.pageHeaderRight);
    const auto footerTitles = titlesOf(settings.pageFooterLeft, settings.pageFooterCenter, settings.pageFooterRight);
    const auto drawLineOf = [&](const QStringList &texts, int y, const QList<int> &columns, double scale, const QFontMetrics &m) {
        int x = 0;
        for (int c : columns) {
            const int w = int(widths[c] * scale);
            const Qt::Alignment align = table.numeric.value(c) ? Qt::AlignRight : Qt::AlignLeft;
            const QRect cell(x + padding, y, w - 2 * padding, line);
            painter.drawText(cell, align | Qt::AlignVCenter, m.elidedText(texts.value(c), Qt::ElideRight, cell.width()));
            x += w;
        }
    };
    int pageNumber = 0;
    for (int p = 0; p < rowPages; ++p) {
        for (const QList<int> &columns : columnBands) {
            if (pageNumber > 0)
                device->newPage();
            ++pageNumber;
            int bandWidth = 0;
            for (int c : columns)
                bandWidth += widths[c];
            const double scale = bandWidth > 0 ? double(page.width()) / bandWidth : 1.0;
            DrawPageTitles(painter, bands.header, headerTitles, Qt::AlignTop, pageNumber, pages);
            painter.setFont(bold);
            drawLineOf(table.headers, headerHeight, columns, scale, boldMetrics);
            painter.setFont(font);
            painter.drawLine(0, bodyTop, page.width(), bodyTop);
            const qsizetype last = std::min<qsizetype>(table.rows.size(), qsizetype(p + 1) * rowsPerPage);
            for (qsizetype r = qsizetype(p) * rowsPerPage; r < last; ++r)
                drawLineOf(table.rows[r], bodyTop + int(r - qsizetype(p) * rowsPerPage) * line, columns, scale, metrics);
            const int shownRows = int(last - qsizetype(p) * rowsPerPage);
            if (totals && (settings.footersOnEveryPage || p == rowPages - 1)) {
                const int y = bodyTop + std::max(0, shownRows) * line;
                painter.drawLine(0, y, page.width(), y);
                painter.setFont(bold);
                drawLineOf(table.footer, y, columns, scale, boldMetrics);
                painter.setFont(font);
            }
            DrawPageTitles(painter, bands.footer, footerTitles, Qt::AlignBottom, pageNumber, pages);
        }
    }
}

std::optional<QPageLayout> GridPrintLink::previewPageLayout() const
{
    QPageSize paper(QPageSize::A4);
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const QPageSize known{QPageSize::PageSizeId(id)};
        if (known.name().compare(settings.paperName, Qt::CaseInsensitive) == 0 ||
            known.key().compare(settings.paperName, Qt::CaseInsensitive) == 0) {
            paper = known;
            break;
        }
    }
    return QPageLayout(paper, settings.orientation, settings.margins, QPageLayout::Millimeter);
}

void GridPrintLink::exportToPdf(const QString &fileName) const
{
    QPageLayout layout = *previewPageLayout();
    // A grid wider than the upright page turns the page on its side rather than carry columns
    // onto further pages.
    const GridTableView *view = tableViewOf(m_grid);
    if (view && layout.orientation() == QPageLayout::Portrait) {
        QBuffer unused;
        QPdfWriter measure(&unused);
        measure.setResolution(PdfResolution);
        measure.setPageLayout(layout);
        const QList<int> widths = naturalWidthsOf(CollectGridExportTable(view, false), printFontOf(view), &measure);
        if (std::accumulate(widths.begin(), widths.end(), 0) > layout.paintRectPixels(PdfResolution).width())
            layout.setOrientation(QPageLayout::Landscape);
    }
    writePdf(fileName, settings.pdfTitle, &layout);
}

} // namespace Ui
