/*
 * Collects what a grid table view shows into a plain table of texts and writes that table as CSV,
 * tab-separated text, HTML, XML or an xlsx workbook. CollectGridExportTable alone reads the view;
 * the writers know only the table, whose headers, numeric flags, number formats and row cells
 * share one column index. Each writer builds its whole output first and calls
 * Sys::WriteFileReplacing last, so a failure before that call leaves the target file as it was.
 * The footer line is written by the HTML writer only.
 */
#include "Platform/Ui/Grid/GridExporter.h"

#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QLocale>
#include <QTableView>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <algorithm>
#include <xlsxwriter.h>

#include "Platform/Data/Dataset/FieldType.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace Ui {

namespace {

QString csvField(const QString &text)
{
    // Quoted only where a reader would split or misread the field.
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added, or that pair would be doubled too:
    // 5" pipe, steel becomes "5"" pipe, steel".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString joinedLines(const GridExportTable &table, const std::function<QString(const QStringList &)> &line)
{
    // The caller's function chooses separator and quoting. Each line ends in CR LF, the last one
    // included, and a table without rows still gives its caption line.
    QString text = line(table.headers) + QStringLiteral("\r\n");
    for (const QStringList &row : table.rows)
        text += line(row) + QStringLiteral("\r\n");
    return text;
}

// An XML element name made of a caption: letters, digits, '_', '-' and '.', not starting with a digit.
QString elementName(const QString &caption)
{
    QString name;
    // One character is replaced by one, so "Net (kg)" gives "Net__kg_".
    for (const QChar c : caption)
        name += c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.') ? c : QLatin1Char('_');
    // A leading '-' or '.' is as invalid in XML as a digit, so whatever is not a letter gets the
    // prefix: "2nd" gives "_2nd", and an empty caption gives "_".
    if (name.isEmpty() || !name.front().isLetter())
        name.prepend(QLatin1Char('_'));
    return name;
}

// The workbook number format that shows a numeric column's figures as the grid shows them: as
// many decimals as its texts carry ("12.50" stays 12.50, not 12.5) and the thousands grouped
// where the grid groups them. Empty for a column of other texts or without figures.
QString shownNumberFormat(const QList<QStringList> &rows, int column)
{
    // The texts are read by the default locale, the same one WriteGridXlsx parses them with; the
    // two must stay alike, or a format would be worked out from other figures than those written.
    const QLocale locale;
    int decimals = 0;
    bool grouped = false;
    bool anyFigure = false;
    for (const QStringList &row : rows) {
        const QString text = row.value(column).trimmed();
        bool isNumber = false;
        locale.toDouble(text, &isNumber);
        if (!isNumber)
            continue;
        anyFigure = true;
        // One grouped figure is enough for the column, since small figures such as 12.50 carry no
        // separator to tell by.
        grouped = grouped || text.contains(locale.groupSeparator());
        const qsizetype point = text.indexOf(locale.decimalPoint());
        // The longest fraction wins. In an English locale "1,250.5" has one decimal and "12.50"
        // two, so the column gets "#,##0.00".
        if (point >= 0)
            decimals = std::max(decimals, int(text.size() - point - 1));
    }
    if (!anyFigure)
        return QString();
    // Workbook format codes use ',' and '.' in every locale, so the locale's own signs must not be
    // put in here.
    QString format = grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        format += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return format;
}

} // namespace

GridExportTable CollectGridExportTable(const GridTableView *view, bool selectedOnly)
{
    GridExportTable table;
    const QHeaderView *header = view->table()->horizontalHeader();
    QList<const GridColumn *> shown;
    // Columns are walked by their place on screen, so an export follows the order the user dragged
    // them into. The column list is kept in shown, and rows and footer are built from it to stay
    // aligned with the headers.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical) || !view->column(logical))
            continue;
        const GridColumn *column = view->column(logical);
        shown << column;
        table.headers << column->shownCaption();
        const Data::Field *field = view->fieldOf(column);
        // A check-box column over a numeric field counts as text: its cells stand for ticked and
        // cleared, not for figures.
        table.numeric << (field && Data::IsNumericType(field->dataType()) && !column->showsCheckBox());
    }
    const QList<int> records = selectedOnly ? view->selectedRecordIndexes() : view->recordsInViewOrder();
    for (int record : records) {
        QStringList row;
        for (const GridColumn *column : shown)
            row << view->recordText(record, column);
        table.rows << row;
    }
    // This has to wait until the rows are collected, because the decimals and grouping are read
    // from their texts. The table's values are not filled here, so WriteGridXlsx takes its numbers
    // from the texts as well.
    for (int c = 0; c < table.headers.size(); ++c)
        table.numberFormats << (table.numeric.at(c) ? shownNumberFormat(table.rows, c) : QString());
    if (view->footerVisible()) {
        QStringList footer;
        bool any = false;
        for (const GridColumn *column : shown) {
            footer << view->footerText(column);
            any = any || !footer.last().isEmpty();
        }
        // The line says what it is where its first column holds no figure: below the rows, and on
        // a day without rows under the captions alone, its figures read as the totals they are.
        if (any && footer.first().isEmpty())
            footer.first() = QStringLiteral("Total");
        // A footer without a single text is left out of the table, and an empty footer list tells
        // a writer that there is no such line.
        if (any)
            table.footer = footer;
    }
    return table;
}

void WriteGridCsv(const GridExportTable &table, const QString &fileName)
{
    const QString text = joinedLines(table, [](const QStringList &fields) {
        QStringList quoted;
        for (const QString &field : fields)
            quoted << csvField(field);
        return quoted.join(QLatin1Char(','));
    });
    Sys::WriteFileReplacing(fileName, text.toUtf8());
}

void WriteGridText(const GridExportTable &table, const QString &fileName)
{
    const QString text = joinedLines(table, [](const QStringList &fields) { return fields.join(QLatin1Char('\t')); });
    Sys::WriteFileReplacing(fileName, text.toUtf8());
}

void WriteGridHtml(const GridExportTable &table, const QString &fileName, const QString &title)
{
    // The title is escaped before it goes in. In this template a percent sign followed by a digit
    // is a place marker, so the style text must not gain one.
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                                  "<style>table{border-collapse:collapse;font-family:sans-serif;font-size:10pt}"
                                  "th,td{border:1px solid #999;padding:2px 6px}th{background:#e8e8e8}td.n,th.n{text-align:right}</style>\n"
                                  "</head>\n<body>\n<table>\n<tr>")
                       .arg(title.toHtmlEscaped());
    for (const QString &caption : table.headers)
        html += QStringLiteral("<th>%1</th>").arg(caption.toHtmlEscaped());
    html += QStringLiteral("</tr>\n");
    for (const QStringList &row : table.rows) {
        html += QStringLiteral("<tr>");
        // Each cell fills a small template of its own, so a cell text that itself holds "%1" is
        // never taken for a marker. Escaping keeps '<' and '&' in the data from becoming markup.
        for (int i = 0; i < row.size(); ++i)
            html += (table.numeric.value(i) ? QStringLiteral("<td class=\"n\">%1</td>") : QStringLiteral("<td>%1</td>")).arg(row[i].toHtmlEscaped());
        html += QStringLiteral("</tr>\n");
    }
    // The line of totals the grid shows under its rows.
    if (!table.footer.isEmpty()) {
        html += QStringLiteral("<tr class=\"total\">");
        for (int i = 0; i < table.footer.size(); ++i)
            html += (table.numeric.value(i) ? QStringLiteral("<th class=\"n\">%1</th>") : QStringLiteral("<th>%1</th>"))
                        .arg(table.footer[i].toHtmlEscaped());
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    Sys::WriteFileReplacing(fileName, html.toUtf8());
}

void WriteGridXml(const GridExportTable &table, const QString &fileName)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("rows"));
    for (const QStringList &row : table.rows) {
        xml.writeStartElement(QStringLiteral("row"));
        // A cell needs a caption to name its element, so the loop stops at the shorter of the two
        // lists. The stream writer escapes the cell text itself.
        for (int i = 0; i < row.size() && i < table.headers.size(); ++i)
            xml.writeTextElement(elementName(table.headers[i]), row[i]);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    Sys::WriteFileReplacing(fileName, bytes);
}

void WriteGridXlsx(const GridExportTable &table, const QString &fileName, const QString &sheetName)
{
    // Rows are written in order, so the workbook can keep its strings in the sheet itself.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // The workbook is made in a folder of its own and then replaces the file as a whole, so that
    // a full disk never leaves half a workbook in its place.
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        throw VdError(QStringLiteral("Cannot create file \"%1\": no temporary folder.").arg(fileName));
    const QString draft = scratch.filePath(QStringLiteral("workbook.xlsx"));
    // The library takes a char path, so the name is converted to the encoding of the file system.
    const QByteArray path = QFile::encodeName(draft);
    lxw_workbook *workbook = workbook_new_opt(path.constData(), &options);
    if (!workbook)
        throw VdError(QStringLiteral("Cannot create file \"%1\".").arg(fileName));
    // Excel allows a sheet name 31 characters and none of those replaced below: "Stock 1/2"
    // becomes "Stock 1_2". The replacement keeps the length, so the cut still holds after it.
    QString sheet = sheetName.left(31);
    for (const QChar bad : {QLatin1Char('['), QLatin1Char(']'), QLatin1Char(':'), QLatin1Char('*'), QLatin1Char('?'), QLatin1Char('/'), QLatin1Char('\\')})
        sheet.replace(bad, QLatin1Char('_'));
    const QByteArray sheetUtf8 = sheet.isEmpty() ? QByteArray("Sheet1") : sheet.toUtf8();
    lxw_worksheet *worksheet = workbook_add_worksheet(workbook, sheetUtf8.constData());
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    // With constant_memory a row is flushed once a later one is begun and can't be written to
    // again. The captions in row 0 must therefore come before the data, and the data must go row
    // by row.
    for (int c = 0; c < table.headers.size(); ++c)
        worksheet_write_string(worksheet, 0, lxw_col_t(c), table.headers[c].toUtf8().constData(), bold);
    // One format per number format text, made when a column first needs it.
    QHash<QString, lxw_format *> formats;
    const auto numberFormat = [&](int column) -> lxw_format * {
        const QString text = table.numberFormats.value(column);
        if (text.isEmpty())
            return nullptr;
        // The reference points into the hash, where a missing key has just been added as null;
        // storing through it keeps the new format for later cells. The workbook owns the formats,
        // so nothing here frees them.
        lxw_format *&format = formats[text];
        if (!format) {
            format = workbook_add_format(workbook);
            format_set_num_format(format, text.toUtf8().constData());
        }
        return format;
    };
    const QLocale locale;
    for (int r = 0; r < table.rows.size(); ++r) {
        const QStringList &row = table.rows[r];
        const QVariantList values = table.values.value(r);
        for (int c = 0; c < row.size(); ++c) {
            bool isNumber = false;
            double number = 0;
            if (table.numeric.value(c)) {
                const QVariant value = values.value(c);
                // Without any values the shown text is parsed: "1,250.50" in an English locale is
                // stored as 1250.5 and displayed by its number format. Once the table has values
                // they alone decide, and a null or string value leaves the cell as text.
                if (table.values.isEmpty())
                    number = locale.toDouble(row[c], &isNumber);
                else if (value.isValid() && !value.isNull() && value.typeId() != QMetaType::QString)
                    number = value.toDouble(&isNumber);
            }
            // Data starts one row down, below the captions. An empty text writes no cell at all.
            if (isNumber)
                worksheet_write_number(worksheet, lxw_row_t(r + 1), lxw_col_t(c), number, numberFormat(c));
            else if (!row[c].isEmpty())
                worksheet_write_string(worksheet, lxw_row_t(r + 1), lxw_col_t(c), row[c].toUtf8().constData(), nullptr);
        }
    }
    // Closing writes the draft file and frees the workbook with its sheet and formats, so none of
    // them may be used afterwards and the draft can be read only from here on.
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        throw VdError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, QString::fromUtf8(lxw_strerror(error))));
    QFile made(draft);
    if (!made.open(QIODevice::ReadOnly))
        throw VdError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, made.errorString()));
    Sys::WriteFileReplacing(fileName, made.readAll());
}

} // namespace Ui
