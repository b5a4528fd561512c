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
    QFont font = view->font();
    font.setPointSizeF(8);
    painter.setFont(font);
    const QFontMetrics metrics(font, device);
    const QRect page = painter.viewport();
    const int line = metrics.height() + 4;
    const TitleBands bands = titleBandsOf(device, page, 2 * line, settings.headerDistance, settings.footerDistance);
    const int headerHeight = bands.header.bottom() + 1;
    const int bodyTop = headerHeight + line; // the page header, then the column captions
    // A footer line of totals takes one row's place (on every page, or on the last).
    const bool totals = !table.footer.isEmpty();
    const int rowsPerPage = std::max(1, (bands.rowsBottom - bodyTop) / line - (totals ? 1 : 0));
    const int pages = std::max<int>(1, int((table.rows.size() + rowsPerPage - 1) / rowsPerPage));

    // Columns share the whole page width in proportion to their widest text (so that a short table
    // does not print its captions run together at the left); captions print bold, aligned as
    // their values.
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold, device);
    QList<int> widths;
    int total = 0;
    for (int c = 0; c < table.headers.size(); ++c) {
        int width = boldMetrics.horizontalAdvance(table.headers[c]);
        for (int r = 0; r < std::min<qsizetype>(table.rows.size(), 500); ++r)
            width = std::max(width, metrics.horizontalAdvance(table.rows[r].value(c)));
        widths << width + 8;
        total += width + 8;
    }
    const double scale = total > 0 ? double(page.width()) / total : 1.0;

    const auto headerTitles = titlesOf(settings.pageHeaderLeft, settings.pageHeaderCenter, settings.pageHeaderRight);
    const auto footerTitles = titlesOf(settings.pageFooterLeft, settings.pageFooterCenter, settings.pageFooterRight);
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            device->newPage();
        DrawPageTitles(painter, bands.header, headerTitles, Qt::AlignTop, p + 1, pages);
        int x = 0;
        painter.setFont(bold);
        for (int c = 0; c < table.headers.size(); ++c) {
            const int w = int(widths[c] * scale);
            const Qt::Alignment align = table.numeric.value(c) ? Qt::AlignRight : Qt::AlignLeft;
            painter.drawText(QRect(x + 2, headerHeight, w - 4, line), align | Qt::AlignVCenter,
                             boldMetrics.elidedText(table.headers[c], Qt::ElideRight, w - 4));
            x += w;
        }
        painter.setFont(font);
        painter.drawLine(0, bodyTop, page.width(), bodyTop);
        for (int r = p * rowsPerPage; r < std::min<qsizetype>(table.rows.size(), (p + 1) * rowsPerPage); ++r) {
            const int y = bodyTop + (r - p * rowsPerPage) * line;
            x = 0;
            for (int c = 0; c < table.headers.size(); ++c) {
                const int w = int(widths[c] * scale);
                const Qt::Alignment align = table.numeric.value(c) ? Qt::AlignRight : Qt::AlignLeft;
                painter.drawText(QRect(x + 2, y, w - 4, line), align | Qt::AlignVCenter,
                                 metrics.elidedText(table.rows[r].value(c), Qt::ElideRight, w - 4));
                x += w;
            }
        }
        const int shownRows = int(std::min<qsizetype>(table.rows.size(), (p + 1) * rowsPerPage) - p * rowsPerPage);
        if (totals && (settings.footersOnEveryPage || p == pages - 1)) {
            const int y = bodyTop + std::max(0, shownRows) * line;
            painter.drawLine(0, y, page.width(), y);
            painter.setFont(bold);
            x = 0;
            for (int c = 0; c < table.headers.size(); ++c) {
                const int w = int(widths[c] * scale);
                const Qt::Alignment align = table.numeric.value(c) ? Qt::AlignRight : Qt::AlignLeft;
                painter.drawText(QRect(x + 2, y, w - 4, line), align | Qt::AlignVCenter,
                                 boldMetrics.elidedText(table.footer.value(c), Qt::ElideRight, w - 4));
                x += w;
            }
            painter.setFont(font);
        }
        DrawPageTitles(painter, bands.footer, footerTitles, Qt::AlignBottom, p + 1, pages);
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
    const QPageLayout layout = *previewPageLayout();
    writePdf(fileName, settings.pdfTitle, &layout);
}

} // namespace Ui
