/*
 * Writes the prepared pages as an Excel workbook with one sheet. PageTextGrid places the texts in
 * rows and columns, libxlsxwriter builds the workbook from that grid in a temporary folder, and
 * the closed file is read back as bytes. A failure to start, close or read back the workbook is
 * thrown as VdError.
 */
#include "Platform/Report/Export/XlsxExportFilter.h"

#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <xlsxwriter.h>

#include "Platform/Report/Export/PageTextGrid.h"
#include "Platform/Sys/Program/VdError.h"

namespace Report {

QString XlsxExportFilter::fileFilter() const
{
    return QStringLiteral("Excel workbooks (*.xlsx)|*.xlsx");
}

QByteArray XlsxExportFilter::write(const std::vector<PreparedPage> &pages) const
{
    // The library writes to a file only: it writes into a folder of its own, whose file is then
    // read back whole for the write-and-replace of the target.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw VdError(QStringLiteral("No temporary folder for the Excel workbook."));
    const QByteArray path = folder.filePath(QStringLiteral("export.xlsx")).toLocal8Bit();
    lxw_workbook *workbook = workbook_new(path.constData());
    if (!workbook)
        throw VdError(QStringLiteral("The Excel workbook could not be started."));
    lxw_doc_properties properties{};
    // The properties hold bare pointers into these arrays, so the arrays must live past the call
    // that sets them.
    const QByteArray title = Info.title.toUtf8(), subject = Info.subject.toUtf8(), author = Info.author.toUtf8();
    properties.title = const_cast<char *>(title.constData());
    properties.subject = const_cast<char *>(subject.constData());
    properties.author = const_cast<char *>(author.constData());
    workbook_set_properties(workbook, &properties);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Report");

    const PageTextGrid grid = PageTextGrid::of(pages);
    std::map<int, lxw_format *> formats;
    // One format per combination of bold and italic, shared by its cells, so at most three are
    // made. Plain text gets null, the library's default.
    auto formatOf = [&](const PreparedItem &item) -> lxw_format * {
        const int key = item.font.style & (Font::Bold | Font::Italic);
        if (key == 0)
            return nullptr;
        auto it = formats.find(key);
        if (it != formats.end())
            return it->second;
        lxw_format *format = workbook_add_format(workbook);
        if (key & Font::Bold)
            format_set_bold(format);
        if (key & Font::Italic)
            format_set_italic(format);
        formats[key] = format;
        return format;
    };
    // Excel measures column widths in characters: 70 becomes 10, while 14 would become 2 and is
    // raised to 4.
    for (int column = 0; column < grid.columnCount; ++column)
        worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column), std::max(4.0, grid.columnWidths[column] / 7.0), nullptr);
    for (const PageTextGrid::Cell &cell : grid.cells) {
        lxw_format *format = formatOf(*cell.item);
        if (cell.value.typeId() == QMetaType::Double)
            worksheet_write_number(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column), cell.value.toDouble(), format);
        else
            worksheet_write_string(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column), cell.value.toString().toUtf8().constData(), format);
    }
    // The library reads the breaks up to a 0. Pages starting at rows 0, 40 and 85 give 40, 85, 0;
    // a single page leaves only the 0 and sets none.
    std::vector<lxw_row_t> breaks;
    for (size_t i = 1; i < grid.pageRows.size(); ++i)
        breaks.push_back(lxw_row_t(grid.pageRows[i]));
    breaks.push_back(0);
    if (breaks.size() > 1)
        worksheet_set_h_pagebreaks(sheet, breaks.data());
    // Closing writes the file and frees the workbook with its sheet and formats, so none of them
    // may be used after this.
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        throw VdError(QStringLiteral("The Excel workbook could not be written. %1").arg(QString::fromUtf8(lxw_strerror(error))));
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        throw VdError(QStringLiteral("The Excel workbook could not be read back."));
    return file.readAll();
}

} // namespace Report
