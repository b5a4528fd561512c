// Reading an xlsx workbook back: the sheets with their cells (numbers, shared, inline and
// formula texts), the bold font and number format of each cell, and the workbook's names.

#include <QDir>
#include <QHash>
#include <QXmlStreamReader>

#include "Accounting/XlsxWorkbook.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Sys/Files/ZipArchiveReader.h"
#include "Platform/Sys/Files/ZipError.h"

namespace Xlsx {

namespace {

// The formatting of one entry of the style table. Cells refer to entries by position, so the order
// of the list built from them matters.
struct CellStyle {
    bool bold = false;
    QString numberFormat;
};

// The number formats every workbook has without listing them.
QString builtInNumberFormat(int id)
{
    static const QHash<int, QString> formats = {
        {1, QStringLiteral("0")},          {2, QStringLiteral("0.00")},     {3, QStringLiteral("#,##0")},
        {4, QStringLiteral("#,##0.00")},   {9, QStringLiteral("0%")},       {10, QStringLiteral("0.00%")},
        {11, QStringLiteral("0.00E+00")},  {14, QStringLiteral("m/d/yyyy")}, {15, QStringLiteral("d-mmm-yy")},
        {16, QStringLiteral("d-mmm")},     {17, QStringLiteral("mmm-yy")},  {18, QStringLiteral("h:mm AM/PM")},
        {19, QStringLiteral("h:mm:ss AM/PM")}, {20, QStringLiteral("h:mm")}, {21, QStringLiteral("h:mm:ss")},
        {22, QStringLiteral("m/d/yyyy h:mm")}, {49, QStringLiteral("@")},
    };
    // An id outside the table gives an empty string, which a cell takes as General.
    return formats.value(id);
}

// Collects the workbook's shared texts in file order, because a cell refers to its text by
// position in this list.
QStringList readSharedStrings(const Sys::ZipArchiveReader &zip)
{
    QStringList strings;
    // A workbook without shared texts may lack this part, so its absence is not an error.
    if (!zip.contains(QStringLiteral("xl/sharedStrings.xml")))
        return strings;
    QXmlStreamReader xml(zip.read(QStringLiteral("xl/sharedStrings.xml")));
    QString current;
    bool inItem = false;
    bool inPhonetic = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("si")) {
                inItem = true;
                current.clear();
            } else if (xml.name() == QLatin1String("rPh")) {
                // Phonetic runs hold reading aids for the text, not the text itself, so their "t"
                // elements are skipped.
                inPhonetic = true;
            } else if (inItem && !inPhonetic && xml.name() == QLatin1String("t")) {
                // Rich text is split into runs, each with its own "t": "Net " and "price" add up
                // to "Net price".
                current += xml.readElementText();
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("si")) {
                // An empty item is added too; leaving it out would shift the position of each text
                // after it.
                strings << current;
                inItem = false;
            } else if (xml.name() == QLatin1String("rPh")) {
                inPhonetic = false;
            }
        }
    }
    return strings;
}

// Builds the list that a cell's "s" attribute indexes. It works in one pass because the format
// puts number formats and fonts ahead of the cell formats that refer to them.
QList<CellStyle> readStyles(const Sys::ZipArchiveReader &zip)
{
    QList<CellStyle> styles;
    if (!zip.contains(QStringLiteral("xl/styles.xml")))
        return styles;
    QXmlStreamReader xml(zip.read(QStringLiteral("xl/styles.xml")));
    QHash<int, QString> numberFormats;
    QList<bool> boldFonts;
    // "font" and "xf" elements also occur in other sections, such as the differential and named
    // styles. Counting those would shift the positions, so only the two sections tracked here add
    // entries.
    enum class Part { None, Fonts, CellXfs } part = Part::None;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && (xml.name() == QLatin1String("fonts") || xml.name() == QLatin1String("cellXfs")))
            part = Part::None;
        if (!xml.isStartElement())
            continue;
        const QStringView name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == QLatin1String("numFmt")) {
            numberFormats.insert(attributes.value(QLatin1String("numFmtId")).toInt(), attributes.value(QLatin1String("formatCode")).toString());
        } else if (name == QLatin1String("fonts")) {
            part = Part::Fonts;
        } else if (name == QLatin1String("cellXfs")) {
            part = Part::CellXfs;
        } else if (part == Part::Fonts && name == QLatin1String("font")) {
            // Each font gets an entry, bold or not, so that a fontId matches its position.
            boldFonts << false;
        } else if (part == Part::Fonts && name == QLatin1String("b") && !boldFonts.isEmpty()) {
            // A bare "b" element means bold; with val="0" it switches bold off.
            const QStringView value = attributes.value(QLatin1String("val"));
            boldFonts.last() = value.isEmpty() || value == QLatin1String("1") || value == QLatin1String("true");
        } else if (part == Part::CellXfs && name == QLatin1String("xf")) {
            const int numFmtId = attributes.value(QLatin1String("numFmtId")).toInt();
            const int fontId = attributes.value(QLatin1String("fontId")).toInt();
            CellStyle style;
            // A fontId beyond the list reads as not bold.
            style.bold = boldFonts.value(fontId);
            // A format defined in the file wins over the built-in one of the same id. With no
            // definition, numFmtId 4 gives "#,##0.00".
            style.numberFormat = numberFormats.contains(numFmtId) ? numberFormats.value(numFmtId) : builtInNumberFormat(numFmtId);
            styles << style;
        }
    }
    return styles;
}

// Maps relationship ids to entry names in the zip, which is how a sheet listed in the workbook
// leads to its own part.
QHash<QString, QString> readRelationships(const Sys::ZipArchiveReader &zip)
{
    QHash<QString, QString> targets;
    const QString name = QStringLiteral("xl/_rels/workbook.xml.rels");
    if (!zip.contains(name))
        return targets;
    QXmlStreamReader xml(zip.read(name));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
            QString target = xml.attributes().value(QLatin1String("Target")).toString();
            // A target with a leading slash counts from the package root, any other from "xl/":
            // both "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" become
            // "xl/worksheets/sheet1.xml".
            target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
            targets.insert(xml.attributes().value(QLatin1String("Id")).toString(), QDir::cleanPath(target));
        }
    }
    return targets;
}

// Fills the sheet in one forward pass. Position, type and the cell being built live outside the
// loop, since a cell's attributes, its value and its end tag arrive as separate events.
void readSheet(const QByteArray &bytes, Sheet &sheet, const QStringList &strings, const QList<CellStyle> &styles)
{
    QXmlStreamReader xml(bytes);
    int row = -1;
    int column = -1;
    QString type;
    Cell cell;
    bool inCell = false;
    auto finishCell = [&] {
        // A cell with neither content nor formatting is dropped, so it does not enlarge the grid.
        // A position beyond the worksheet limits makes cellAt raise VdError, which ends the load.
        if (row >= 0 && column >= 0 && (cell.kind != Cell::Kind::Empty || cell.bold || !cell.numberFormat.isEmpty()))
            sheet.cellAt(row, column) = cell;
        inCell = false;
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("c") && inCell) {
            finishCell();
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QStringView name = xml.name();
        if (name == QLatin1String("c")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            if (!ParseCellReference(attributes.value(QLatin1String("r")).toString(), row, column))
                ++column;
            type = attributes.value(QLatin1String("t")).toString();
            cell = Cell();
            // A cell without an "s" attribute takes entry 0, and an index beyond the list gives
            // plain formatting.
            const CellStyle style = styles.value(attributes.value(QLatin1String("s")).toInt());
            cell.bold = style.bold;
            cell.numberFormat = style.numberFormat;
            inCell = true;
        } else if (name == QLatin1String("row")) {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // The file counts rows from 1, so r="5" is row 4 here; a row without a number follows
            // the one before it.
            row = ok ? r - 1 : row + 1;
            column = -1;
        } else if (inCell && name == QLatin1String("v")) {
            const QString value = xml.readElementText();
            if (type == QLatin1String("s")) {
                cell.kind = Cell::Kind::Text;
                // The value is a position in the shared texts, not the text itself; a position
                // beyond the list gives an empty text.
                cell.text = strings.value(value.toInt());
            } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
                // Text results of formulas, and error values such as "#DIV/0!", stand in the file
                // as they are.
                cell.kind = Cell::Kind::Text;
                cell.text = value;
            } else {
                // A boolean lands here too, so a true value becomes the number 1. Dates stored as
                // serial numbers are told apart only by their number format.
                cell.kind = Cell::Kind::Number;
                cell.number = value.toDouble();
            }
        } else if (inCell && name == QLatin1String("t")) {
            cell.kind = Cell::Kind::Text;
            // Inline text can also come in several runs, so it is appended; the cell was reset at
            // its start tag.
            cell.text += xml.readElementText();
        }
    }
}

} // namespace

// Reads the shared texts, styles and relationships first, then the sheet list and names, and the
// cells last, because the cells need all the earlier tables. Zip errors are turned into VdError so
// that callers handle one type.
Workbook Workbook::load(const QString &fileName)
{
    try {
        const Sys::ZipArchiveReader zip = Sys::ZipArchiveReader::fromFile(fileName);
        if (!zip.contains(QStringLiteral("xl/workbook.xml")))
            throw VdError(QStringLiteral("%1 is not an Excel workbook.").arg(QDir::toNativeSeparators(fileName)));
        const QStringList strings = readSharedStrings(zip);
        const QList<CellStyle> styles = readStyles(zip);
        const QHash<QString, QString> targets = readRelationships(zip);
        Workbook workbook;
        QStringList sheetFiles;
        QXmlStreamReader xml(zip.read(QStringLiteral("xl/workbook.xml")));
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            const QXmlStreamAttributes attributes = xml.attributes();
            if (xml.name() == QLatin1String("sheet")) {
                Sheet sheet;
                sheet.name = attributes.value(QLatin1String("name")).toString();
                sheet.hidden = attributes.value(QLatin1String("state")) == QLatin1String("hidden");
                QString id;
                // The attribute is matched by its local name because the namespace prefix, usually
                // "r", is up to the file. "sheetId" is a different name and does not match.
                for (const QXmlStreamAttribute &attribute : attributes)
                    if (attribute.name() == QLatin1String("id"))
                        id = attribute.value().toString();
                workbook.sheets << sheet;
                // Added even when the id leads nowhere, so that both lists keep the same
                // positions.
                sheetFiles << targets.value(id);
            } else if (xml.name() == QLatin1String("workbookView")) {
                workbook.activeSheet = attributes.value(QLatin1String("activeTab")).toInt();
            } else if (xml.name() == QLatin1String("definedName")) {
                // Names local to a sheet, and the program's own print areas, stay behind.
                if (!attributes.hasAttribute(QLatin1String("localSheetId"))) {
                    const QString name = attributes.value(QLatin1String("name")).toString();
                    const QString formula = xml.readElementText();
                    // The file usually stores "Sheet1!$A$1" without the equals sign, which
                    // DefinedName expects in front.
                    if (!name.startsWith(QLatin1String("_xlnm.")))
                        workbook.names << DefinedName{name, formula.startsWith(QLatin1Char('=')) ? formula : QStringLiteral("=") + formula};
                }
            }
        }
        // Checked before any cells are read, since a damaged sheet list would otherwise pass for a
        // shorter workbook.
        if (xml.hasError())
            throw VdError(QStringLiteral("%1 is not a readable Excel workbook: %2").arg(QDir::toNativeSeparators(fileName), xml.errorString()));
        // A sheet whose part is absent stays in the list as an empty one, so the active sheet's
        // position still fits.
        for (int i = 0; i < workbook.sheets.size(); ++i)
            if (!sheetFiles[i].isEmpty() && zip.contains(sheetFiles[i]))
                readSheet(zip.read(sheetFiles[i]), workbook.sheets[i], strings, styles);
        // This has to wait until the sheets are known, as the view comes before them in the file.
        // With no sheets at all the result is also 0, so check the list before using it as an
        // index.
        if (workbook.activeSheet < 0 || workbook.activeSheet >= workbook.sheets.size())
            workbook.activeSheet = 0;
        return workbook;
    } catch (const Sys::ZipError &error) {
        throw VdError(error.message());
    }
}

} // namespace Xlsx
