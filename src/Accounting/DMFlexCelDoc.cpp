/*
 * Writes datasets into the sheets of an .xlsx workbook held in memory. Open() loads the file,
 * creating it first when it is missing; an export then fills the active sheet, and nothing reaches
 * the disk until Save() or SaveFile(). An export checks the sheet limits, clears the sheet, names
 * it and its header range, copies the dataset into FDMemTable1 and writes the cells from that
 * copy. Workbook, with its activeSheet, and FileName are the state the steps share, so Open() has
 * to succeed before the rest. Limits that are exceeded are shown to the user and return false,
 * while a missing sheet throws VdError.
 */
#include "Accounting/DMFlexCelDoc.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include "Database/EngineFacts.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

// Only the display is rounded: 1234.5 shows as 1,234.50 while the cell keeps the full number.
const QString amountFormat = QStringLiteral("#,##0.00");

// Applies the spreadsheet's rules for sheet names: 1 to 31 characters, no apostrophe at either
// end, none of the forbidden characters, and unique without regard to case. The sheet being
// renamed is passed as current and skipped, so "Trucks" may become "TRUCKS".
bool validSheetName(const QString &name, const Xlsx::Workbook &workbook, const QString &current)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    if (name.isEmpty() || name.size() > 31 || name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return false;
    for (const QChar c : name)
        if (forbidden.contains(c))
            return false;
    for (const Xlsx::Sheet &sheet : workbook.sheets)
        if (sheet.name.compare(name, Qt::CaseInsensitive) == 0 && sheet.name != current)
            return false;
    return true;
}

// A sheet name as a formula refers to it: quoted when it is more than letters, digits and "_".
QString sheetReference(const QString &name)
{
    // The first character outside the plain set quotes the whole name, with inner apostrophes
    // doubled: Bob's List becomes 'Bob''s List', while Trans_Out stays as it is.
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return QLatin1Char('\'') + QString(name).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    return name;
}

} // namespace

TDMFlexCelDoc::TDMFlexCelDoc(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMFlexCelDoc"));
    // Owned by this object through its parent and used again by each export.
    FDMemTable1 = new Data::MemTable(this);
    FDMemTable1->setObjectName(QStringLiteral("FDMemTable1"));
}

TDMFlexCelDoc::~TDMFlexCelDoc() = default;

// The sheet count matters only when the file does not exist yet; an existing workbook keeps its
// own sheets.
bool TDMFlexCelDoc::Open(const QString &fileName, int sheetCount)
{
    FileName = fileName;
    SheetCount = sheetCount;
    return OpenWorkbook();
}

bool TDMFlexCelDoc::OpenWorkbook()
{
    if (!QFileInfo::exists(FileName))
        Xlsx::Workbook::create(SheetCount).save(FileName);
    try {
        // When loading throws, the assignment does not happen: Workbook keeps its earlier content
        // although FileName is already the new one. Callers must therefore heed the false before
        // they save.
        Workbook = Xlsx::Workbook::load(FileName);
    } catch (const VdError &error) {
        Ui::MessageDlg(error.message(), Ui::MsgDlgType::Warning, Ui::mbOK);
        return false;
    }
    return true;
}

void TDMFlexCelDoc::Save()
{
    for (int i = 0; i < Workbook.sheets.size(); ++i)
        if (!Workbook.sheets[i].hidden) {
            Workbook.activeSheet = 0;
            break;
        }
    SaveFile();
}

void TDMFlexCelDoc::SaveFile()
{
    Workbook.save(FileName);
}

bool TDMFlexCelDoc::ExportDataSetToSheet(Data::Dataset *dataset, int sheetIndex)
{
    // Sheets count from 1 here and from 0 in activeSheet, so sheet 1 becomes index 0. The chosen
    // sheet stays active after the export.
    if (sheetIndex < 1 || sheetIndex > Workbook.sheets.size())
        throw VdError(QStringLiteral("The workbook has no sheet %1.").arg(sheetIndex));
    Workbook.activeSheet = sheetIndex - 1;
    return ExportDataSet(dataset);
}

Xlsx::Sheet &TDMFlexCelDoc::ActiveSheet()
{
    if (Workbook.sheets.isEmpty())
        throw VdError(QStringLiteral("The workbook has no sheet."));
    // An index out of range is brought to the nearest sheet: 7 in a workbook of three gives the
    // last one. The reference points into Workbook and must not be kept across a reload.
    return Workbook.sheets[qBound(0, Workbook.activeSheet, int(Workbook.sheets.size()) - 1)];
}

// Returns false in every case, so that a caller can show the message and leave in one statement.
// The text stays in FLastRefusal until the next export clears it.
bool TDMFlexCelDoc::Refuse(const QString &message)
{
    FLastRefusal = message;
    Ui::MessageDlg(message, Ui::MsgDlgType::Warning, Ui::mbOK);
    return false;
}

bool TDMFlexCelDoc::ExportDataSet(Data::Dataset *dataset)
{
    FLastRefusal.clear();
    if (dataset->fieldCount() >= Xlsx::Sheet::MaxColumns)
        return Refuse(QStringLiteral("The number of columns in this dataset exceeds the Worksheet column limit."));
    // The header takes a row of its own.
    if (qint64(dataset->recordCount()) + 1 > Xlsx::Sheet::MaxRows)
        return Refuse(QStringLiteral("The number of rows in this dataset exceeds the Worksheet row limit."));
    // The limits are checked above this point, so a refused export leaves the sheet's old content
    // in place.
    Xlsx::Sheet &sheet = ActiveSheet();
    sheet.clear();
    // Without fields the cleared sheet is the result; going on would ask for the letters of column
    // -1.
    if (dataset->fieldCount() == 0)
        return true;
    const QString first = GetColumnLetters(0);
    const QString last = GetColumnLetters(dataset->fieldCount() - 1);
    if (SheetNameFromDataSet)
        RenameActiveSheet(dataset->objectName());
    // Read after the renaming, since both the defined name and its reference must use the name the
    // sheet really got. Three fields on a sheet Trucks give "=Trucks!$A1:$C$1", the header row.
    const QString name = ActiveSheet().name;
    // The first row number carries no dollar sign, as the workbooks this writes always had.
    Workbook.setDefinedName(name, QLatin1Char('=') + sheetReference(name) + QStringLiteral("!$") + first + QStringLiteral("1:$") + last +
                                      QStringLiteral("$1"));

    if (FDMemTable1->isActive() && !FDMemTable1->isEmpty())
        FDMemTable1->emptyDataSet();
    // Header and cells are read from this copy, so it must hold the same fields as the dataset,
    // whose field count set the width of the range above.
    FDMemTable1->copyDataSet(dataset, Data::MemTable::CopyOptions(Data::MemTable::CopyStructure | Data::MemTable::CopyData |
                                                                  Data::MemTable::CopyRestart | Data::MemTable::CopyCalcFields));
    WriteHeaderRow();
    const QList<Data::Field *> fields = FDMemTable1->fields();
    const int records = FDMemTable1->recordCount();
    ActiveSheet().reserveRows(records + 1);
    // Record 0 goes to row 1, below the header. Values are fetched by record number, without
    // stepping the table through its records.
    for (int record = 0; record < records; ++record)
        for (int index = 0; index < fields.size(); ++index)
            WriteCellValue(record + 1, index, fields[index]);
    FDMemTable1->first();
    return true;
}

void TDMFlexCelDoc::RenameActiveSheet(const QString &name)
{
    Xlsx::Sheet &sheet = ActiveSheet();
    if (validSheetName(name, Workbook, sheet.name))
        sheet.name = name; // a name the workbook refuses leaves the sheet its own
}

void TDMFlexCelDoc::WriteHeaderRow()
{
    Xlsx::Sheet &sheet = ActiveSheet();
    const QList<Data::Field *> fields = FDMemTable1->fields();
    for (int c = 0; c < fields.size(); ++c) {
        Xlsx::Cell &cell = sheet.cellAt(0, c);
        cell.bold = true;
        cell.kind = Xlsx::Cell::Kind::Text;
        cell.text = UseDisplayLabels ? fields[c]->displayLabel() : fields[c]->fieldName();
    }
}

// Row from 0 (the header is row 0), field index from 0.
void TDMFlexCelDoc::WriteCellValue(int row, int index, const Data::Field *field)
{
    // The header's row is taken off again, so row must be at least 1.
    const QVariant value = FDMemTable1->valueAt(row - 1, field);
    Xlsx::Cell &cell = ActiveSheet().cellAt(row, index);
    cell.text.clear();
    // An empty value is an empty cell, not a zero or the first day of the calendar.
    if (!value.isValid() || value.isNull()) {
        cell.kind = Xlsx::Cell::Kind::Empty;
        return;
    }
    using Data::FieldType;
    const FieldType type = field->dataType();
    // The program's locale, whose short date is the one the program writes everywhere.
    const QLocale locale;
    // Tested before the integer types, because such a field can be one of them too: its value 1042
    // is written as text, not as a number.
    if (field->isAutoIncrement()) {
        cell.kind = Xlsx::Cell::Kind::Text;
        cell.text = value.toString();
    } else if (Data::IsIntegerType(type)) {
        cell.kind = Xlsx::Cell::Kind::Number;
        // A double holds whole numbers exactly up to 2 to the power of 53; larger ones may lose
        // their last digits.
        cell.number = double(value.toLongLong());
    } else if (type == FieldType::Boolean) {
        cell.kind = Xlsx::Cell::Kind::Number;
        cell.number = value.toBool() ? 1 : 0;
    } else if (Data::IsFloatType(type) || Data::IsBcdType(type)) {
        cell.numberFormat = amountFormat;
        cell.kind = Xlsx::Cell::Kind::Number;
        cell.number = value.toDouble();
    } else if (type == FieldType::DateTime || type == FieldType::TimeStamp) {
        cell.kind = Xlsx::Cell::Kind::Text;
        const QDateTime moment = value.toDateTime();
        // The long time format ends in a zone mark in many locales, which is cut off because a
        // bare time has no zone. With US settings 14:05:09 is written as 2:05:09 PM after the
        // short date.
        cell.text = locale.toString(moment.date(), ShortDateFormatOf(locale)) + QLatin1Char(' ') + moment.time().toString(locale.timeFormat(QLocale::LongFormat).remove(QStringLiteral(" t")).trimmed());
    } else if (type == FieldType::Date) {
        cell.kind = Xlsx::Cell::Kind::Text;
        cell.text = locale.toString(value.toDate(), ShortDateFormatOf(locale));
    } else if (type == FieldType::Time) {
        cell.kind = Xlsx::Cell::Kind::Number;
        // A spreadsheet keeps a time as a fraction of the day: 06:00 is 21,600,000 of 86,400,000
        // milliseconds, so 0.25.
        cell.number = value.toTime().msecsSinceStartOfDay() / 86400000.0;
    } else {
        cell.kind = Xlsx::Cell::Kind::Text;
        cell.text = value.toString();
    }
}

QString TDMFlexCelDoc::GetColumnLetters(int index)
{
    return Xlsx::ColumnLetters(index);
}
