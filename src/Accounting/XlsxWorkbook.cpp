/*
 * Grows a workbook's cell grid on demand, converts between column numbers and letters, and writes
 * the whole workbook out as an xlsx file. Reading a cell outside the grid gives null, while asking
 * for one to write extends the grid up to the worksheet limits. Saving copies the sheets in list
 * order into a libxlsxwriter workbook, sets the active and hidden sheets by the same positions,
 * adds the names and closes it, which produces a temporary file. The bytes of that file then
 * replace the target, so a failure before that last step leaves the target untouched.
 */
#include "Accounting/XlsxWorkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <xlsxwriter.h>

#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Sys/Program/VdError.h"

namespace Xlsx {

// Rows have their own lengths, so the column is checked against this row's length and not against
// the widest row.
const Cell *Sheet::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount(row))
        return nullptr;
    return &m_rows[size_t(row)][size_t(column)];
}

// Rows and cells up to the requested position are created empty. The reference can dangle once a
// later call widens the same row or the sheet is cleared.
Cell &Sheet::cellAt(int row, int column)
{
    if (row < 0 || row >= MaxRows || column < 0 || column >= MaxColumns)
        throw VdError(QStringLiteral("The cell %1%2 is outside the worksheet.").arg(ColumnLetters(qMax(column, 0))).arg(row + 1));
    if (row >= rowCount())
        m_rows.resize(size_t(row) + 1);
    std::vector<Cell> &cells = m_rows[size_t(row)];
    if (column >= int(cells.size()))
        cells.resize(size_t(column) + 1);
    return cells[size_t(column)];
}

// A count below 1 still gives one sheet.
Workbook Workbook::create(int sheetCount)
{
    Workbook workbook;
    for (int i = 1; i <= qMax(sheetCount, 1); ++i) {
        Sheet sheet;
        sheet.name = QStringLiteral("Sheet%1").arg(i);
        workbook.sheets << sheet;
    }
    return workbook;
}

const DefinedName *Workbook::definedName(const QString &name) const
{
    for (const DefinedName &defined : names)
        if (defined.name.compare(name, Qt::CaseInsensitive) == 0)
            return &defined;
    return nullptr;
}

// Names match without regard to case, so setting "TOTAL" when "Total" exists changes that entry's
// formula and keeps its spelling.
void Workbook::setDefinedName(const QString &name, const QString &formula)
{
    if (const DefinedName *found = definedName(name)) {
        const_cast<DefinedName *>(found)->formula = formula;
        return;
    }
    names << DefinedName{name, formula};
}

QString ColumnLetters(int index)
{
    QString letters;
    int i = qMax(index, 0);
    for (;;) {
        letters.prepend(QChar(u'A' + i % 26));
        if (i <= 25)
            break;
        // The letters have no zero digit, hence the minus 1: index 27 gives "B", then 27 / 26 - 1
        // = 0 gives "A", so "AB"; 702 gives "AAA".
        i = i / 26 - 1;
    }
    return letters;
}

bool ParseCellReference(const QString &reference, int &row, int &column)
{
    qsizetype i = 0;
    column = 0;
    while (i < reference.size() && reference[i].isLetter()) {
        // Letters count from 1 here: "AB" is 1 * 26 + 2 = 28, which the later decrement turns into
        // column 27.
        column = column * 26 + (reference[i].toUpper().unicode() - u'A' + 1);
        ++i;
    }
    if (i == 0 || i == reference.size())
        return false;
    bool ok = false;
    // Row 0 becomes -1 and is refused below, as is a tail that is not a whole number.
    row = reference.mid(i).toInt(&ok) - 1;
    --column;
    return ok && row >= 0 && column >= 0;
}

namespace {

// One format per bold flag and number format, made when a cell first needs it.
class FormatCache {
public:
    explicit FormatCache(lxw_workbook *workbook) : m_workbook(workbook) {}
    lxw_format *of(const Cell &cell)
    {
        if (!cell.bold && cell.numberFormat.isEmpty())
            return nullptr;
        // The part before the bar keeps bold and plain apart: "b|0.00" and "|0.00" are two
        // formats.
        const QString key = (cell.bold ? QStringLiteral("b|") : QStringLiteral("|")) + cell.numberFormat;
        // A new key starts out as null, and the reference lets the format made below land in the
        // cache directly. The formats belong to the workbook and are freed when it is closed.
        lxw_format *&format = m_formats[key];
        if (!format) {
            format = workbook_add_format(m_workbook);
            if (cell.bold)
                format_set_bold(format);
            if (!cell.numberFormat.isEmpty())
                format_set_num_format(format, cell.numberFormat.toUtf8().constData());
        }
        return format;
    }

private:
    lxw_workbook *m_workbook;
    QHash<QString, lxw_format *> m_formats;
};

void writeSheet(lxw_worksheet *worksheet, const Sheet &sheet, FormatCache &formats)
{
    for (int r = 0; r < sheet.rowCount(); ++r)
        for (int c = 0; c < sheet.columnCount(r); ++c) {
            const Cell &cell = *sheet.cell(r, c);
            lxw_format *format = formats.of(cell);
            switch (cell.kind) {
            case Cell::Kind::Number: worksheet_write_number(worksheet, lxw_row_t(r), lxw_col_t(c), cell.number, format); break;
            case Cell::Kind::Text:
                worksheet_write_string(worksheet, lxw_row_t(r), lxw_col_t(c), cell.text.toUtf8().constData(), format);
                break;
            case Cell::Kind::Empty:
                // An empty cell is written only for its formatting; without any it is left out of
                // the file.
                if (format)
                    worksheet_write_blank(worksheet, lxw_row_t(r), lxw_col_t(c), format);
                break;
            }
        }
}

} // namespace

void Workbook::save(const QString &fileName) const
{
    // libxlsxwriter writes a file of its own; it goes over the target whole, once complete.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw VdError(QStringLiteral("Cannot write file \"%1\": no temporary folder.").arg(QDir::toNativeSeparators(fileName)));
    const QString temporary = scratch.filePath(QStringLiteral("workbook.xlsx"));
    const QByteArray path = QFile::encodeName(temporary);
    lxw_workbook *workbook = workbook_new(path.constData());
    if (!workbook)
        throw VdError(QStringLiteral("Cannot create file \"%1\".").arg(QDir::toNativeSeparators(fileName)));
    FormatCache formats(workbook);
    QList<lxw_worksheet *> worksheets;
    for (const Sheet &sheet : sheets) {
        lxw_worksheet *worksheet = workbook_add_worksheet(workbook, sheet.name.toUtf8().constData());
        if (!worksheet) {
            // Closing is also what frees the library's workbook, so it is needed before leaving
            // here. The library refuses a name that is, for example, a duplicate or too long.
            workbook_close(workbook);
            throw VdError(QStringLiteral("The sheet name \"%1\" cannot be written.").arg(sheet.name));
        }
        writeSheet(worksheet, sheet, formats);
        worksheets << worksheet;
    }
    if (activeSheet >= 0 && activeSheet < worksheets.size())
        worksheet_activate(worksheets[activeSheet]);
    // The active sheet stays visible even when its hidden flag is set.
    for (int i = 0; i < sheets.size(); ++i)
        if (sheets[i].hidden && i != activeSheet)
            worksheet_hide(worksheets[i]);
    for (const DefinedName &defined : names)
        workbook_define_name(workbook, defined.name.toUtf8().constData(), defined.formula.toUtf8().constData());
    // The library assembles the file only now, so most write errors, such as a full disk, show up
    // in this result. The workbook is freed either way.
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        throw VdError(QStringLiteral("Cannot write file \"%1\". %2").arg(QDir::toNativeSeparators(fileName), QString::fromUtf8(lxw_strerror(error))));
    // Declared after the temporary folder, so the file is closed before the folder is removed;
    // Windows does not delete an open file.
    QFile written(temporary);
    if (!written.open(QIODevice::ReadOnly))
        throw VdError(QStringLiteral("Cannot write file \"%1\". %2").arg(QDir::toNativeSeparators(fileName), written.errorString()));
    Sys::WriteFileReplacing(fileName, written.readAll());
}

} // namespace Xlsx
