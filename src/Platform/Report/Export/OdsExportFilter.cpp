/*
 * Writes prepared pages as one OpenDocument spreadsheet table. PageTextGrid turns the positions of
 * the texts into rows and columns, write walks that grid once to produce the table XML, and
 * CellXml renders the single cells. The style names used in the rows, "co1" and up, PageBreak,
 * Bold, Italic and BoldItalic, have to match the definitions put into the content at the end.
 */
#include "Platform/Report/Export/OdsExportFilter.h"

#include "Platform/Report/Export/OfficePackage.h"
#include "Platform/Report/Export/OpenDocumentParts.h"
#include "Platform/Report/Export/PageTextGrid.h"

namespace Report {

namespace {

const QString Namespaces = QStringLiteral(
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\"");

QString CellXml(const QVariant &value, bool bold, bool italic)
{
    const QString style = bold && italic ? QStringLiteral(" table:style-name=\"BoldItalic\"")
                          : bold         ? QStringLiteral(" table:style-name=\"Bold\"")
                          : italic       ? QStringLiteral(" table:style-name=\"Italic\"")
                                         : QString();
    if (value.typeId() == QMetaType::Double) {
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3.
        // QString::number ignores the locale, so the decimal sign is the point that office:value
        // requires.
        const QString number = QString::number(value.toDouble(), 'g', 15);
        return QStringLiteral("<table:table-cell%1 office:value-type=\"float\" office:value=\"%2\"><text:p>%2</text:p></table:table-cell>")
            .arg(style, number);
    }
    QString paragraphs;
    // Each line of the text becomes a paragraph of its own, since a bare line feed in the XML
    // would count as a mere space.
    for (const QString &line : value.toString().split(QLatin1Char('\n')))
        paragraphs += QStringLiteral("<text:p>%1</text:p>").arg(XmlText(line));
    // Both values go into one arg call, which does not scan inserted text again, so a "%1" inside
    // a report text stays as it is.
    return QStringLiteral("<table:table-cell%1 office:value-type=\"string\">%2</table:table-cell>").arg(style, paragraphs);
}

} // namespace

QString OdsExportFilter::fileFilter() const
{
    return QStringLiteral("OpenDocument spreadsheets (*.ods)|*.ods");
}

QByteArray OdsExportFilter::write(const std::vector<PreparedPage> &pages) const
{
    const PageTextGrid grid = PageTextGrid::of(pages);
    QString rows;
    // The column elements have to stand before the first row in the table, so they open the string
    // that the rows are appended to.
    for (int column = 0; column < grid.columnCount; ++column)
        rows += QStringLiteral("<table:table-column table:style-name=\"co%1\"/>").arg(column + 1);
    QString columnStyles;
    // Widths go from pixels to inches, with 0.3 inch as the least: a column of 0.1 inch is written
    // as 0.300in.
    for (int column = 0; column < grid.columnCount; ++column)
        columnStyles += QStringLiteral("<style:style style:name=\"co%1\" style:family=\"table-column\">"
                                       "<style:table-column-properties style:column-width=\"%2in\"/></style:style>")
                            .arg(column + 1)
                            .arg(std::max(0.3, grid.columnWidths[size_t(column)] / PixelsPerInch), 0, 'f', 3);
    // One cursor runs through the cells over all rows, which relies on them being sorted by row
    // and then by column. A cell out of order would stop it, and the cells after it would be lost.
    size_t next = 0;
    for (int row = 0; row < grid.rowCount; ++row) {
        // The first row never gets a break, as it would push the table off the first page.
        const bool pageStart = row > 0 && std::find(grid.pageRows.begin(), grid.pageRows.end(), row) != grid.pageRows.end();
        rows += pageStart ? QStringLiteral("<table:table-row table:style-name=\"PageBreak\">") : QStringLiteral("<table:table-row>");
        int column = 0;
        while (next < grid.cells.size() && grid.cells[next].row == row) {
            const PageTextGrid::Cell &cell = grid.cells[next++];
            // Cells carry no address in the file, so a gap is filled with one repeated empty cell:
            // after a cell in column 0, one in column 3 needs 3 - 1 = 2 of them.
            if (cell.column > column)
                rows += QStringLiteral("<table:table-cell table:number-columns-repeated=\"%1\"/>").arg(cell.column - column);
            rows += CellXml(cell.value, cell.item->font.style & Font::Bold, cell.item->font.style & Font::Italic);
            column = cell.column + 1;
        }
        // The format wants at least one cell in a row, so a row without texts gets an empty one.
        if (column == 0)
            rows += QLatin1String("<table:table-cell/>");
        rows += QLatin1String("</table:table-row>");
    }
    const QString content =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content ") + Namespaces
        + QStringLiteral(" office:version=\"1.2\"><office:automatic-styles>") + columnStyles
        + QStringLiteral("<style:style style:name=\"PageBreak\" style:family=\"table-row\"><style:table-row-properties fo:break-before=\"page\"/></style:style>"
                         "<style:style style:name=\"Bold\" style:family=\"table-cell\"><style:text-properties fo:font-weight=\"bold\"/></style:style>"
                         "<style:style style:name=\"Italic\" style:family=\"table-cell\"><style:text-properties fo:font-style=\"italic\"/></style:style>"
                         "<style:style style:name=\"BoldItalic\" style:family=\"table-cell\"><style:text-properties fo:font-weight=\"bold\" fo:font-style=\"italic\"/></style:style>"
                         "</office:automatic-styles><office:body><office:spreadsheet><table:table table:name=\"Report\">")
        + rows + QStringLiteral("</table:table></office:spreadsheet></office:body></office:document-content>");
    return PackageOf(OpenDocumentPackage(QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"), content, Info, {}));
}

} // namespace Report
