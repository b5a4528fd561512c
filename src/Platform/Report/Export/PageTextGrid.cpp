/*
 * Turns freely placed page texts into table cells by comparing their edges. A first pass over all
 * pages fixes the columns, so that a column means the same on each page; a second pass gives each
 * page its own rows below those of the page before. NumberOfText decides whether a cell holds a
 * double or a string.
 */
#include "Platform/Report/Export/PageTextGrid.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <set>

namespace Report {

namespace {

// Edges closer than this are one edge: objects of a row are rarely placed to the pixel.
constexpr double Tolerance = 2.0;

// Sorts the values and keeps the first of each close group. The distance is measured from the kept
// edge, not from the neighbour: 10, 11 and 14 give the edges 10 and 14.
std::vector<double> Edges(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::vector<double> edges;
    for (double value : values)
        if (edges.empty() || value - edges.back() > Tolerance)
            edges.push_back(value);
    return edges;
}

// Takes the last edge that lies at most Tolerance beyond the value, which relies on the edges
// being in ascending order.
int IndexOf(const std::vector<double> &edges, double value)
{
    int best = 0;
    for (int i = 0; i < int(edges.size()); ++i)
        if (edges[i] <= value + Tolerance)
            best = i;
    return best;
}

bool IsText(const PreparedItem &item)
{
    return item.kind == PreparedItem::Text && !item.text.trimmed().isEmpty();
}

} // namespace

QVariant NumberOfText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    bool ok = false;
    // The C locale goes first, so "12.5" reads the same whatever the system's settings are.
    double number = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        number = QLocale::system().toDouble(trimmed, &ok);
    // Thousands separated by commas, as layouts format weights ("12,340.5").
    static const QRegularExpression grouped(QStringLiteral("^-?\\d{1,3}(,\\d{3})+(\\.\\d+)?$"));
    // The pattern wants full groups of three: "1,234,567.8" matches and becomes 1234567.8, while
    // "12,34" does not.
    if (!ok && grouped.match(trimmed).hasMatch())
        number = QLocale::c().toDouble(QString(trimmed).remove(QLatin1Char(',')), &ok);
    return ok ? QVariant(number) : QVariant();
}

PageTextGrid PageTextGrid::of(const std::vector<PreparedPage> &pages)
{
    PageTextGrid grid;
    std::vector<double> lefts;
    for (const PreparedPage &page : pages)
        for (const PreparedItem &item : page.items)
            if (IsText(item))
                lefts.push_back(item.rect.left());
    const std::vector<double> columns = Edges(lefts);
    grid.columnCount = int(columns.size());
    // The last column has no right neighbour and gets a fixed width: edges at 10, 60 and 200 give
    // the widths 50, 140 and 120.
    for (int i = 0; i < grid.columnCount; ++i)
        grid.columnWidths.push_back(i + 1 < grid.columnCount ? columns[i + 1] - columns[i] : 120.0);

    for (const PreparedPage &page : pages) {
        std::vector<double> tops;
        for (const PreparedItem &item : page.items)
            if (IsText(item))
                tops.push_back(item.rect.top());
        const std::vector<double> rows = Edges(tops);
        grid.pageRows.push_back(grid.rowCount);
        std::vector<Cell> cells;
        for (const PreparedItem &item : page.items) {
            if (!IsText(item))
                continue;
            Cell cell;
            cell.row = grid.rowCount + IndexOf(rows, item.rect.top());
            cell.column = IndexOf(columns, item.rect.left());
            const QVariant number = NumberOfText(item.text);
            cell.value = number.isValid() ? number : QVariant(item.text);
            // Points into the caller's pages, which must therefore outlive the grid and stay
            // unchanged.
            cell.item = &item;
            cells.push_back(cell);
        }
        // Sorting brings texts of one cell next to each other, which the joining below needs;
        // being stable, it keeps them in the page's item order.
        std::stable_sort(cells.begin(), cells.end(),
                         [](const Cell &a, const Cell &b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
        // Two texts in one cell: the later joins the earlier on a line of its own.
        for (Cell &cell : cells) {
            if (!grid.cells.empty() && grid.cells.back().row == cell.row && grid.cells.back().column == cell.column) {
                Cell &kept = grid.cells.back();
                // Joining makes the value a string even when both parts were numbers: 12 and 5
                // become "12\n5". The cell keeps the first text's item.
                kept.value = kept.value.toString() + QLatin1Char('\n') + cell.value.toString();
                continue;
            }
            grid.cells.push_back(cell);
        }
        // A page without texts still takes one row, so no two pages start on the same row.
        grid.rowCount += std::max<int>(1, int(rows.size()));
    }
    return grid;
}

} // namespace Report
