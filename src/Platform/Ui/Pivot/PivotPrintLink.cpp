/*
 * Lays a pivot out over printed pages and paints it in two passes. Making a PivotPages measures
 * the columns, splits the data columns into bands and settles the list of pages; draw() then
 * paints that list in order. The whole list must stand before the first page is painted, because
 * the page titles are given the page total. Pages run band by band, each band through all the rows
 * before the next begins. Both passes rely on the same fonts, scale and line height, so a change
 * to one of them needs the same change in the other.
 */
#include "Platform/Ui/Pivot/PivotPrintLink.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <vector>

#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Pivot/PivotGrid.h"
#include "Platform/Ui/Pivot/PivotModel.h"

namespace Ui {

namespace {

QFont scaled(QFont font, double scale)
{
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    font.setPointSizeF(points * scale);
    return font;
}

// One printed page: a band of the data columns and a run of rows, and what else stands on it.
struct PrintPage {
    int band = 0;
    int firstRow = 0;
    int rowCount = 0;
    bool table = true; // false: a page for the footnotes alone
    bool opening = false;
    bool closing = false;
};

// The pivot laid out on a device's pages.
class PivotPages {
public:
    // The link's grid must not be null here. Table text is measured with metrics of the output
    // device, so widths and heights are in the units the painter draws in. The scale is kept at 10
    // per cent or more: a factor of 5 gives 0.1.
    PivotPages(const PivotPrintLink &link, QPagedPaintDevice *device, QPainter &painter)
        : m_link(link), m_grid(link.grid()), m_model(link.grid()->model()),
          m_layout(m_model->expandedLayout(link.options.rowsAutoExpanded, link.options.columnsAutoExpanded)), m_painter(painter),
          m_page(painter.viewport()), m_scale(std::max(10, link.options.scaleFactor) / 100.0),
          m_font(scaled(link.grid()->font(), m_scale)), m_bold(m_font), m_metrics(m_font, device), m_boldMetrics(m_bold, device)
    {
        m_bold.setBold(true);
        // The bold font was still a plain copy when these metrics were first made, and metrics
        // don't follow later font changes, so they are made again.
        m_boldMetrics = QFontMetrics(m_bold, device);
        m_pad = std::max(2, m_metrics.height() / 4);
        m_line = m_boldMetrics.height() + m_pad;
        const QFontMetrics headerMetrics(link.pageHeader.font, device);
        const QFontMetrics footerMetrics(link.pageFooter.font, device);
        m_headerBand = link.pageHeader.isEmpty() ? 0 : bandHeight(link.pageHeader, headerMetrics) + m_line / 2;
        m_footerBand = link.pageFooter.isEmpty() ? 0 : bandHeight(link.pageFooter, footerMetrics) + m_line / 2;
        const QString prefilter = m_model->prefilter().trimmed();
        const PrefilterPrinting when = link.options.prefilter;
        if (when == PrefilterPrinting::Always || (when == PrefilterPrinting::NonEmpty && !prefilter.isEmpty()))
            m_prefilterText = QStringLiteral("Filter: ") + prefilter;
        // The order matters: bands are cut from the widths, and pages are counted from the bands.
        measureColumns();
        makeBands();
        paginate();
    }

    int pageCount() const { return int(m_pages.size()); }

    void draw(QPagedPaintDevice *device)
    {
        const int pages = pageCount();
        for (int p = 0; p < pages; ++p) {
            // The device starts out on its first page, so a new one is asked for only between
            // pages.
            if (p > 0)
                device->newPage();
            const PrintPage &page = m_pages[size_t(p)];
            if (m_headerBand > 0) {
                m_painter.setFont(m_link.pageHeader.font);
                DrawPageTitles(m_painter, QRect(0, 0, m_page.width(), m_headerBand), m_link.pageHeader.titles, Qt::AlignTop, p + 1, pages);
            }
            int y = m_headerBand;
            // What is drawn here must use up the height that paginate() set aside as
            // openingHeight, or the rows below drift from their planned place.
            if (page.opening) {
                y += drawNote(m_link.reportTitle, y);
                if (!m_prefilterText.isEmpty()) {
                    m_painter.setFont(m_font);
                    const QRect area(0, y, m_page.width(), m_page.height());
                    const QRect used = m_painter.boundingRect(area, int(Qt::AlignLeft) | int(Qt::TextWordWrap), m_prefilterText);
                    m_painter.drawText(area, int(Qt::AlignLeft) | int(Qt::TextWordWrap), m_prefilterText);
                    y += used.height() + m_line / 2;
                }
            }
            if (page.table)
                y = drawTable(page, y);
            if (page.closing)
                drawNote(m_link.reportFootnotes, y + m_line / 2);
            if (m_footerBand > 0) {
                m_painter.setFont(m_link.pageFooter.font);
                DrawPageTitles(m_painter, QRect(0, m_page.height() - m_footerBand, m_page.width(), m_footerBand), m_link.pageFooter.titles,
                               Qt::AlignBottom, p + 1, pages);
            }
        }
    }

private:
    // Counts line breaks only, without wrapping. The tallest title sets the height: one with two
    // breaks makes the band 3 lines high, whatever stands beside it.
    static int bandHeight(const PageTitles &titles, const QFontMetrics &metrics)
    {
        int lines = 1;
        for (const QString &title : titles.titles)
            lines = std::max(lines, int(title.count(QLatin1Char('\n'))) + 1);
        return lines * metrics.height();
    }

    // Serves both pagination and drawing, so a note takes the room reserved for it. A blank note
    // takes none; any other includes half a line of space below.
    int noteHeight(const ReportNote &note) const
    {
        if (note.text.trimmed().isEmpty())
            return 0;
        const QFontMetrics metrics(scaled(note.font, m_scale), m_painter.device());
        const QRect used = metrics.boundingRect(QRect(0, 0, m_page.width(), 1 << 20), int(note.alignment) | int(Qt::TextWordWrap), note.text);
        return used.height() + m_line / 2;
    }

    int drawNote(const ReportNote &note, int y)
    {
        const int height = noteHeight(note);
        if (height == 0)
            return 0;
        m_painter.setFont(scaled(note.font, m_scale));
        m_painter.setPen(Qt::black);
        m_painter.drawText(QRect(0, y, m_page.width(), height), int(note.alignment & Qt::AlignHorizontal_Mask) | int(Qt::AlignTop) | int(Qt::TextWordWrap),
                           note.text);
        return height;
    }

    void measureColumns()
    {
        const int columns = m_layout.columnCount();
        m_widths.assign(size_t(columns), 0);
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < m_layout.rows.size(); ++r) {
                const PivotRowHeader header = c < m_layout.leadingColumns ? m_layout.rows.at(r).headers.value(c) : PivotRowHeader{};
                // A header that runs over several leading columns doesn't widen the first of them;
                // drawTable() shortens its text if those columns together are too narrow.
                if (header.span > 1)
                    continue;
                const PivotCellKind columnKind =
                    c < m_layout.leadingColumns ? PivotCellKind::Cross : m_layout.columns.at(c - m_layout.leadingColumns).kind;
                const bool bold = m_layout.rows.at(r).kind != PivotCellKind::Cross || columnKind != PivotCellKind::Cross;
                const QFontMetrics &metrics = bold ? m_boldMetrics : m_metrics;
                m_widths[size_t(c)] = std::max(m_widths[size_t(c)], metrics.horizontalAdvance(m_grid->drawnText(m_layout, r, c)));
            }
        }
        for (const PivotHeaderCell &cell : m_layout.header) {
            // Columns get their padding only afterwards, and a wide cell can put its text over the
            // padding between its columns. Text 100 wide over 3 columns with m_pad 5 needs 100 - 2
            // * 10 = 80; if the columns have 70 so far, the last one grows by 10.
            const int needed = (cell.isTotal ? m_boldMetrics : m_metrics).horizontalAdvance(cell.text) - (cell.columnSpan - 1) * 2 * m_pad;
            int have = 0;
            for (int c = cell.column; c < cell.column + cell.columnSpan; ++c)
                have += m_widths[size_t(c)];
            if (needed > have)
                m_widths[size_t(cell.column + cell.columnSpan - 1)] += needed - have;
        }
        // Some room beyond the widest text: a printer's glyphs may come out a little wider.
        for (int &width : m_widths)
            width += 2 * m_pad + m_boldMetrics.averageCharWidth();
    }

    // Runs of data columns that fit beside the leading columns.
    void makeBands()
    {
        int leading = 0;
        for (int c = 0; c < m_layout.leadingColumns; ++c)
            leading += m_widths[size_t(c)];
        // The leading columns are repeated beside each band. When they fill nearly the whole page,
        // a quarter of it still counts as room: page 1000 and leading 900 give 250, not 100.
        const int room = std::max(m_page.width() - leading, m_page.width() / 4);
        QList<int> band;
        int used = 0;
        for (int c = m_layout.leadingColumns; c < m_layout.columnCount(); ++c) {
            // The test for an empty band lets a column wider than the room have a band of its own,
            // with no empty band before it. With room 500, three columns of 200 make bands of two
            // and one.
            if (!band.isEmpty() && used + m_widths[size_t(c)] > room) {
                m_bands.append(band);
                band.clear();
                used = 0;
            }
            band.append(c);
            used += m_widths[size_t(c)];
        }
        // Without data columns one empty band remains, so the leading columns are still printed
        // and paginate() makes at least one page.
        if (!band.isEmpty() || m_bands.isEmpty())
            m_bands.append(band);
    }

    void paginate()
    {
        const int top = m_headerBand;
        const int bottom = m_page.height() - m_footerBand;
        const int headerHeight = m_layout.headerRows * m_line;
        int openingHeight = noteHeight(m_link.reportTitle);
        if (!m_prefilterText.isEmpty()) {
            const QRect used = m_metrics.boundingRect(QRect(0, 0, m_page.width(), 1 << 20), int(Qt::AlignLeft) | int(Qt::TextWordWrap), m_prefilterText);
            openingHeight += used.height() + m_line / 2;
        }
        const int rows = int(m_layout.rows.size());
        for (int b = 0; b < m_bands.size(); ++b) {
            int row = 0;
            // Runs at least once for each band, so a pivot without rows still prints its header.
            do {
                PrintPage page;
                page.band = b;
                page.firstRow = row;
                page.opening = m_pages.empty();
                int y = top + (page.opening ? openingHeight : 0) + headerHeight;
                // At least one row goes on a page, or the loop would not end. From y 310 to bottom
                // 1000 with lines of 50, 690 / 50 gives 13 rows.
                const int fit = std::max(1, (bottom - y) / m_line);
                page.rowCount = std::min(fit, rows - row);
                row += page.rowCount;
                m_pages.push_back(page);
            } while (row < rows);
        }
        // The footnotes close the report: after the last rows when they fit there, else alone.
        const int footnotes = noteHeight(m_link.reportFootnotes);
        if (footnotes == 0)
            return;
        PrintPage &last = m_pages.back();
        const int usedTop = top + (last.opening ? openingHeight : 0) + headerHeight + last.rowCount * m_line;
        // The half line is the gap that draw() leaves above the footnotes.
        if (usedTop + m_line / 2 + footnotes <= bottom) {
            last.closing = true;
        } else {
            PrintPage alone;
            alone.table = false;
            alone.closing = true;
            m_pages.push_back(alone);
        }
    }

    int drawTable(const PrintPage &page, int top)
    {
        QList<int> columns;
        for (int c = 0; c < m_layout.leadingColumns; ++c)
            columns.append(c);
        columns += m_bands.value(page.band);
        // Left edge of each column on this page, by layout column; a column missing here belongs
        // to another band.
        QHash<int, int> left;
        int x = 0;
        for (int c : std::as_const(columns)) {
            left.insert(c, x);
            x += m_widths[size_t(c)];
        }
        const QColor grid(190, 190, 190);
        const QColor shade(235, 235, 235);
        const QColor grandShade(220, 220, 220);

        // The header: each cell cut to the columns of this band.
        for (const PivotHeaderCell &cell : m_layout.header) {
            // A cell over columns 3 to 6 on a band of 5 to 8 is drawn over 5 and 6 only, with its
            // text repeated there. A band's columns are consecutive, so their widths can simply be
            // added up.
            int from = -1, width = 0;
            for (int c = cell.column; c < cell.column + cell.columnSpan; ++c) {
                if (!left.contains(c))
                    continue;
                if (from < 0)
                    from = left.value(c);
                width += m_widths[size_t(c)];
            }
            if (from < 0)
                continue;
            const QRect rect(from, top + cell.row * m_line, width, cell.rowSpan * m_line);
            m_painter.fillRect(rect, cell.isTotal ? grandShade : shade);
            m_painter.setPen(grid);
            m_painter.drawRect(rect);
            m_painter.setPen(Qt::black);
            m_painter.setFont(cell.isTotal ? m_bold : m_font);
            const QRect line(rect.left() + m_pad, rect.top(), rect.width() - 2 * m_pad, m_line);
            m_painter.drawText(line, int(Qt::AlignLeft | Qt::AlignVCenter),
                               (cell.isTotal ? m_boldMetrics : m_metrics).elidedText(cell.text, Qt::ElideRight, line.width()));
        }
        int y = top + m_layout.headerRows * m_line;
        for (int r = page.firstRow; r < page.firstRow + page.rowCount; ++r) {
            const PivotLayoutRow &row = m_layout.rows.at(r);
            for (int c : std::as_const(columns)) {
                const bool leading = c < m_layout.leadingColumns;
                int width = m_widths[size_t(c)];
                if (leading) {
                    const PivotRowHeader header = row.headers.value(c);
                    // A blank cell under another header's span is left out, as its box would be
                    // painted over that header. A blank that no span covers is drawn as an empty
                    // box.
                    if (header.kind == PivotRowHeader::Kind::Blank && c > 0 && coveredBySpan(row, c))
                        continue;
                    for (int s = 1; s < header.span; ++s)
                        width += m_widths[size_t(c + s)];
                }
                PivotCellKind kind = row.kind;
                if (!leading)
                    kind = std::max(kind, m_layout.columns.at(c - m_layout.leadingColumns).kind);
                const QRect rect(left.value(c), y, width, m_line);
                if (kind != PivotCellKind::Cross)
                    m_painter.fillRect(rect, kind == PivotCellKind::GrandTotal ? grandShade : shade);
                m_painter.setPen(grid);
                m_painter.drawRect(rect);
                const bool bold = kind != PivotCellKind::Cross;
                m_painter.setFont(bold ? m_bold : m_font);
                m_painter.setPen(Qt::black);
                const QRect text = rect.adjusted(m_pad, 0, -m_pad, 0);
                const Qt::Alignment align = leading ? Qt::AlignLeft : Qt::AlignRight;
                m_painter.drawText(text, int(align | Qt::AlignVCenter),
                                   (bold ? m_boldMetrics : m_metrics).elidedText(m_grid->drawnText(m_layout, r, c), Qt::ElideRight, text.width()));
            }
            y += m_line;
        }
        return y;
    }

    // A header at column 1 with span 2 covers column 2, since 1 + 2 > 2, but not column 3.
    static bool coveredBySpan(const PivotLayoutRow &row, int column)
    {
        for (int c = 0; c < column; ++c)
            if (c + row.headers.value(c).span > column)
                return true;
        return false;
    }

    // The constructor's initialisers read earlier members, and C++ runs them in the order of
    // declaration. So m_model must stay ahead of m_layout, m_scale ahead of m_font, and the fonts
    // ahead of their metrics.
    const PivotPrintLink &m_link;
    PivotGrid *m_grid;
    PivotModel *m_model;
    const PivotLayout m_layout;
    QPainter &m_painter;
    const QRect m_page;
    const double m_scale;
    QFont m_font;
    QFont m_bold;
    QFontMetrics m_metrics;
    QFontMetrics m_boldMetrics;
    int m_pad = 2;
    int m_line = 12;
    int m_headerBand = 0;
    int m_footerBand = 0;
    QString m_prefilterText;
    // One for each layout column, leading ones first; padding is included once measureColumns() is
    // done.
    std::vector<int> m_widths;
    QList<QList<int>> m_bands;
    std::vector<PrintPage> m_pages;
};

} // namespace

PivotPrintLink::PivotPrintLink(PivotGrid *grid) : m_grid(grid) {}

void PivotPrintLink::print(QPagedPaintDevice *device) const
{
    // The QPointer turns null once the grid is destroyed; nothing is printed then.
    if (!m_grid)
        return;
    QPainter painter(device);
    // Tested before PivotPages is made, since its constructor reads the painter's viewport and
    // measures against the device.
    if (!painter.isActive())
        throw VdError(QStringLiteral("The pivot table cannot be printed: the printer or file refused the page."));
    PivotPages pages(*this, device, painter);
    pages.draw(device);
}

void PivotPrintLink::exportToPdf(const QString &fileName) const
{
    // The paper is fixed to A4 here; only the orientation and the margins come from the link.
    const QPageLayout layout(QPageSize(QPageSize::A4), options.orientation, margins, QPageLayout::Millimeter);
    writePdf(fileName, pdfTitle, &layout);
}

} // namespace Ui
