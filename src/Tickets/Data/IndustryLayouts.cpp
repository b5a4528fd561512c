#include "Tickets/Data/IndustryLayouts.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <functional>
#include <memory>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Reports/Printers/TicketPrinterDefaults.h"
#include "Reports/Vdfastreporthelper.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/ShippedFiles.h"

namespace {

namespace Defaults = TicketPrinterDefaults;

const QString moduleFolderName = QStringLiteral("DMTicketNumber");
// Every industry that is neither retail nor agricultural prints as this one.
constexpr int StandardIndustry = 1;

enum class Layout { Ticket, Invoice };

// What each industry ships: its ticket layout and its invoice layout, each by its place within
// the shipped data folder.
struct ShippedLayouts {
    int industry;
    QString ticket;
    QString invoice;
    const QString &of(Layout layout) const { return layout == Layout::Ticket ? ticket : invoice; }
};

const QList<ShippedLayouts> &shippedLayouts()
{
    const QString report = QStringLiteral("Report/");
    static const QList<ShippedLayouts> table = {
        {Defaults::RetailIndustry, report + Defaults::RetailLayoutFolderName + QLatin1Char('/') + Defaults::RetailLayoutFileName,
         report + DefaultRetailInvoiceFormatFile},
        {Defaults::AgriculturalIndustry, report + Defaults::DefaultAgriLayoutFileName, report + DefaultInvoiceFormatFile},
        {StandardIndustry, report + Defaults::DefaultLayoutFileName, report + DefaultInvoiceFormatFile},
    };
    return table;
}

const ShippedLayouts &shippedLayoutsOf(int industry)
{
    for (const ShippedLayouts &layouts : shippedLayouts())
        if (layouts.industry == industry)
            return layouts;
    return shippedLayouts().back();
}

// The file name a row names for the industry's shipped layout of that kind.
QString shippedFileName(Layout layout, int industry)
{
    return QFileInfo(shippedLayoutsOf(industry).of(layout)).fileName();
}

QString reportFolder()
{
    return QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Report"));
}

// A layout is still the shipped one while it bears the shipped name and, where both files can be
// read here, the site has not edited its copy (sites edit the copies in their data folder). The
// shipped file's place is given within the shipped data folder ("Report/Retail/...").
bool isStillShipped(const QString &folder, const QString &fileName, const QString &shippedPath)
{
    if (fileName.compare(QFileInfo(shippedPath).fileName(), Qt::CaseInsensitive) != 0)
        return false;
    QFile used(QDir(folder.isEmpty() ? reportFolder() : folder).filePath(fileName));
    QFile shipped(QDir(ShippedDataFolder()).filePath(shippedPath));
    if (!used.open(QIODevice::ReadOnly) || !shipped.open(QIODevice::ReadOnly))
        return true;
    return used.readAll() == shipped.readAll();
}

// Whether the layout a row names is still the shipped one of an industry that ships another file
// of that kind than this industry does.
bool isAnotherIndustrys(Layout layout, const QString &folder, const QString &fileName, int industry)
{
    const QString own = shippedFileName(layout, industry);
    for (const ShippedLayouts &other : shippedLayouts()) {
        const QString &theirs = other.of(layout);
        if (QFileInfo(theirs).fileName() != own && isStillShipped(folder, fileName, theirs))
            return true;
    }
    return false;
}

// The folder of the industry's shipped ticket layout beside the one the row names: the retail
// receipt lies in a folder of its own within the report folder, the others in the report folder.
QString ticketFolderOf(int industry, const QString &folder)
{
    QString base = folder.isEmpty() ? reportFolder() : QDir::cleanPath(folder);
    if (QFileInfo(base).fileName().compare(Defaults::RetailLayoutFolderName, Qt::CaseInsensitive) == 0)
        base = QFileInfo(base).path();
    return Defaults::ShippedLayoutFolder(industry, base);
}

QString textAt(Data::Query &rows, const char *name)
{
    const Data::Field *field = rows.findField(QLatin1String(name));
    return field && !field->isNull() ? field->asString() : QString();
}

Data::Query *scriptQuery(std::unique_ptr<Data::Query> &holder, const char *name)
{
    holder = std::make_unique<Data::Query>();
    holder->setObjectName(QLatin1String(name));
    holder->setConnection(DMDatabase->GetConnection());
    LoadQuerySQL(moduleFolderName, holder.get());
    return holder.get();
}

QString tableCaption(Data::Query &rows)
{
    const QString description = textAt(rows, "description");
    const QString name = textAt(rows, "table_name");
    return description.isEmpty() || description == name ? name : QStringLiteral("%1 (%2)").arg(description, name);
}

// One layout a row names, in `folder`: still another industry's shipped one, it becomes this
// industry's (`write` stores the file name); one of the site's own is listed as kept. `line`
// starts the operator's line of it ("Tickets: ticket layout "), the file name ends it.
void changeOrKeep(Layout layout, const QString &folder, const QString &fileName, int industry, const QString &line,
                  IndustryLayoutChange &change, const std::function<void(const QString &)> &write)
{
    const QString wanted = shippedFileName(layout, industry);
    if (isAnotherIndustrys(layout, folder, fileName, industry)) {
        write(wanted);
        change.changed << line + wanted;
    } else if (!fileName.isEmpty() && fileName.compare(wanted, Qt::CaseInsensitive) != 0) {
        change.kept << line + fileName;
    }
}

void tableLayouts(int industry, IndustryLayoutChange &change)
{
    std::unique_ptr<Data::Query> holder, updateHolder;
    Data::Query &rows = *scriptQuery(holder, "QueryTableLayouts");
    rows.setSelectOnly(true);
    rows.open();
    for (rows.first(); !rows.eof(); rows.next()) {
        const QString table = textAt(rows, "table_name");
        const QString folder = textAt(rows, "report_path");
        changeOrKeep(Layout::Invoice, textAt(rows, "invoice_path"), textAt(rows, "invoice_file_name"), industry,
                     tableCaption(rows) + QStringLiteral(": invoice layout "), change, [&](const QString &wanted) {
                         Data::Query &update = *scriptQuery(updateHolder, "UpdateTableInvoiceLayout");
                         update.paramByName(QStringLiteral("invoice_file_name")).setAsString(wanted);
                         update.paramByName(QStringLiteral("table_name")).setAsString(table);
                         update.execute();
                     });
        changeOrKeep(Layout::Ticket, folder, textAt(rows, "report_file_name"), industry, tableCaption(rows) + QStringLiteral(": ticket layout "),
                     change, [&](const QString &wanted) {
                         Data::Query &update = *scriptQuery(updateHolder, "UpdateTableTicketLayout");
                         update.paramByName(QStringLiteral("report_path")).setAsString(ticketFolderOf(industry, folder));
                         update.paramByName(QStringLiteral("report_file_name")).setAsString(wanted);
                         update.paramByName(QStringLiteral("table_name")).setAsString(table);
                         update.execute();
                     });
    }
}

void printerLayouts(int industry, IndustryLayoutChange &change)
{
    if (!DMDatabase->TableExists(QStringLiteral("vndrel30_ticket_number_printer")))
        return;
    std::unique_ptr<Data::Query> rowsHolder, updateHolder;
    Data::Query &rows = *scriptQuery(rowsHolder, "QueryPrinterLayouts");
    rows.setSelectOnly(true);
    rows.open();
    for (rows.first(); !rows.eof(); rows.next()) {
        const QString folder = textAt(rows, "report_path");
        QString printer = textAt(rows, "description");
        if (printer.isEmpty())
            printer = textAt(rows, "printer_name");
        const QString line = QStringLiteral("%1, printer %2: ticket layout ")
                                 .arg(textAt(rows, "table_name"), printer.isEmpty() ? QStringLiteral("(none)") : printer);
        const qlonglong rowId = rows.fieldByName(QStringLiteral("row_id"))->asLargeInt();
        changeOrKeep(Layout::Ticket, folder, textAt(rows, "report_file_name"), industry, line, change, [&](const QString &wanted) {
            Data::Query &update = *scriptQuery(updateHolder, "UpdatePrinterLayout");
            update.paramByName(QStringLiteral("report_path")).setAsString(ticketFolderOf(industry, folder));
            update.paramByName(QStringLiteral("report_file_name")).setAsString(wanted);
            update.paramByName(QStringLiteral("row_id")).setAsLargeInt(rowId);
            update.execute();
        });
    }
}

} // namespace

QString IndustryLayoutChange::Text() const
{
    if (changed.isEmpty() && kept.isEmpty())
        return {};
    QString text = toRetail ? QStringLiteral("Retail tickets and invoices print their sale lines and amounts through the retail layouts.")
                            : QStringLiteral("The industry is no longer Retail: tickets and invoices print through the standard layouts of "
                                             "the industry chosen.");
    if (!changed.isEmpty())
        text += (toRetail ? QStringLiteral("\n\nThese layouts were changed to the retail ones:\n")
                          : QStringLiteral("\n\nThese layouts were changed to the standard ones:\n")) +
                changed.join(QLatin1Char('\n'));
    if (!kept.isEmpty())
        text += (toRetail ? QStringLiteral("\n\nThese layouts of your own were kept; check that they print the sale lines:\n")
                          : QStringLiteral("\n\nThese layouts of your own were kept; check that they print the ticket's weights:\n")) +
                kept.join(QLatin1Char('\n'));
    return text;
}

IndustryLayoutChange GiveTicketTablesTheLayoutsOf(int industry)
{
    IndustryLayoutChange change;
    change.toRetail = industry == Defaults::RetailIndustry;
    if (!DMDatabase || !DMDatabase->IsConnected() || !DMDatabase->TableExists(QStringLiteral("vndrel30_ticket_number")))
        return change;
    tableLayouts(industry, change);
    printerLayouts(industry, change);
    if (DMLookupTables) {
        DMLookupTables->LoadTicketTables();
        DMLookupTables->LoadTicketPrinters();
    }
    return change;
}
