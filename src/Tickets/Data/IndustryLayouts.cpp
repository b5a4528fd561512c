#include "Tickets/Data/IndustryLayouts.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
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
const int industries[] = {Defaults::RetailIndustry, Defaults::AgriculturalIndustry, 1};

QString reportFolder()
{
    return QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Report"));
}

QString invoiceOf(int industry)
{
    return industry == Defaults::RetailIndustry ? DefaultRetailInvoiceFormatFile : DefaultInvoiceFormatFile;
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

bool isAnotherIndustrysInvoice(const QString &folder, const QString &fileName, int industry)
{
    const QString other = invoiceOf(industry == Defaults::RetailIndustry ? 1 : Defaults::RetailIndustry);
    return isStillShipped(folder, fileName, QStringLiteral("Report/") + other);
}

bool isAnotherIndustrysTicket(const QString &folder, const QString &fileName, int industry)
{
    for (const int other : industries) {
        if (Defaults::ShippedLayoutFileName(other) == Defaults::ShippedLayoutFileName(industry))
            continue;
        const QString shipped = QDir(Defaults::ShippedLayoutFolder(other, QStringLiteral("Report"))).filePath(Defaults::ShippedLayoutFileName(other));
        if (isStillShipped(folder, fileName, shipped))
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

void tableInvoiceLayout(Data::Query &rows, int industry, IndustryLayoutChange &change)
{
    const QString invoice = textAt(rows, "invoice_file_name");
    const QString wanted = invoiceOf(industry);
    const QString line = QStringLiteral("%1: invoice layout %2").arg(tableCaption(rows));
    if (isAnotherIndustrysInvoice(textAt(rows, "invoice_path"), invoice, industry)) {
        std::unique_ptr<Data::Query> holder;
        Data::Query &update = *scriptQuery(holder, "UpdateTableInvoiceLayout");
        update.paramByName(QStringLiteral("invoice_file_name")).setAsString(wanted);
        update.paramByName(QStringLiteral("table_name")).setAsString(textAt(rows, "table_name"));
        update.execute();
        change.changed << line.arg(wanted);
    } else if (!invoice.isEmpty() && invoice.compare(wanted, Qt::CaseInsensitive) != 0) {
        change.kept << line.arg(invoice);
    }
}

void tableTicketLayout(Data::Query &rows, int industry, IndustryLayoutChange &change)
{
    const QString folder = textAt(rows, "report_path");
    const QString fileName = textAt(rows, "report_file_name");
    const QString wanted = Defaults::ShippedLayoutFileName(industry);
    const QString line = QStringLiteral("%1: ticket layout %2").arg(tableCaption(rows));
    if (isAnotherIndustrysTicket(folder, fileName, industry)) {
        std::unique_ptr<Data::Query> holder;
        Data::Query &update = *scriptQuery(holder, "UpdateTableTicketLayout");
        update.paramByName(QStringLiteral("report_path")).setAsString(ticketFolderOf(industry, folder));
        update.paramByName(QStringLiteral("report_file_name")).setAsString(wanted);
        update.paramByName(QStringLiteral("table_name")).setAsString(textAt(rows, "table_name"));
        update.execute();
        change.changed << line.arg(wanted);
    } else if (!fileName.isEmpty() && fileName.compare(wanted, Qt::CaseInsensitive) != 0) {
        change.kept << line.arg(fileName);
    }
}

void tableLayouts(int industry, IndustryLayoutChange &change)
{
    std::unique_ptr<Data::Query> holder;
    Data::Query &rows = *scriptQuery(holder, "QueryTableLayouts");
    rows.setSelectOnly(true);
    rows.open();
    for (rows.first(); !rows.eof(); rows.next()) {
        tableInvoiceLayout(rows, industry, change);
        tableTicketLayout(rows, industry, change);
    }
}

void printerLayouts(int industry, IndustryLayoutChange &change)
{
    if (!DMDatabase->TableExists(QStringLiteral("vndrel30_ticket_number_printer")))
        return;
    const QString wanted = Defaults::ShippedLayoutFileName(industry);
    std::unique_ptr<Data::Query> rowsHolder, updateHolder;
    Data::Query &rows = *scriptQuery(rowsHolder, "QueryPrinterLayouts");
    rows.setSelectOnly(true);
    rows.open();
    for (rows.first(); !rows.eof(); rows.next()) {
        const QString folder = textAt(rows, "report_path");
        const QString fileName = textAt(rows, "report_file_name");
        QString printer = textAt(rows, "description");
        if (printer.isEmpty())
            printer = textAt(rows, "printer_name");
        const QString line = QStringLiteral("%1, printer %2: ticket layout %3")
                                 .arg(textAt(rows, "table_name"), printer.isEmpty() ? QStringLiteral("(none)") : printer);
        if (isAnotherIndustrysTicket(folder, fileName, industry)) {
            Data::Query &update = *scriptQuery(updateHolder, "UpdatePrinterLayout");
            update.paramByName(QStringLiteral("report_path")).setAsString(ticketFolderOf(industry, folder));
            update.paramByName(QStringLiteral("report_file_name")).setAsString(wanted);
            update.paramByName(QStringLiteral("row_id")).setAsLargeInt(rows.fieldByName(QStringLiteral("row_id"))->asLargeInt());
            update.execute();
            change.changed << line.arg(wanted);
        } else if (!fileName.isEmpty() && fileName.compare(wanted, Qt::CaseInsensitive) != 0) {
            change.kept << line.arg(fileName);
        }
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
