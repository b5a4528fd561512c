#include "Accounting/PostTickets/PendingImportFiles.h"

#include <QAction>
#include <QFileInfo>
#include <QLocale>
#include <QVariant>

#include "Database/DMDatabase.h"
#include "Database/EngineFacts.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"

namespace {

const QString ModuleFolder = QStringLiteral("DMInvoice");
const QString TableName = QStringLiteral("vndrel30_invoice_file");

QString scriptText(Data::Connection &connection, const char *name)
{
    Data::Query query;
    query.setObjectName(QLatin1String(name));
    query.setConnection(&connection);
    LoadQuerySQL(ModuleFolder, &query);
    return query.sql();
}

} // namespace

QString TPendingImportFile::Description() const
{
    const QString table = Inputs.TableDescription.isEmpty() ? Inputs.TableName : Inputs.TableDescription;
    const QString range = Inputs.FirstInvoiceNumber == Inputs.LastInvoiceNumber
        ? QStringLiteral("Invoice %1").arg(Inputs.FirstInvoiceNumber)
        : QStringLiteral("Invoices %1 to %2").arg(Inputs.FirstInvoiceNumber).arg(Inputs.LastInvoiceNumber);
    return QStringLiteral("%1 of %2: the %3 import file").arg(range, table, PendingImportFiles::TargetName(Target));
}

namespace PendingImportFiles {

QString TargetName(TPostTicketsExportTarget target)
{
    using Target = TPostTicketsExportTarget;
    switch (target) {
    case Target::QuickBooks: return QStringLiteral("QuickBooks");
    case Target::QuickBooksOnline: return QStringLiteral("QuickBooks Online");
    case Target::Sage300: return QStringLiteral("Sage 300");
    case Target::Maestro: return QStringLiteral("maestro*");
    case Target::Custom: return QStringLiteral("Custom");
    case Target::Sage50SalesOrder: return QStringLiteral("Sage 50 (Sales Order)");
    case Target::Sage50SalesInvoice: return QStringLiteral("Sage 50 (Sales Invoice)");
    case Target::SageExcel: return QStringLiteral("Sage Excel");
    case Target::Sage300InternalTransfer: return QStringLiteral("Sage 300 (Internal Transfer)");
    }
    return QString();
}

void PrepareTable()
{
    if (DMDatabase && DMDatabase->IsConnected() && !DMDatabase->TableExists(TableName))
        DMDatabase->CreateTableIfMissing(ModuleFolder, TableName);
}

void Record(Data::Connection &connection, const TPendingImportFile &file)
{
    const TPostTicketsExportInputs &in = file.Inputs;
    connection.execSQL(scriptText(connection, "InsertPendingImportFile"),
                       {in.TableName, in.TableDescription, in.FirstInvoiceNumber, in.LastInvoiceNumber,
                        in.InvoiceDateValue.isValid() ? QVariant(in.InvoiceDateValue) : QVariant(QMetaType(QMetaType::QDate)),
                        int(file.Target), file.Industry, in.FolderName, in.TaxCode, in.SummarizeTaxByWeight ? 1 : 0,
                        in.CreateARFile ? 1 : 0, in.CustomFileName});
}

QList<TPendingImportFile> List(Data::Connection &connection)
{
    QList<TPendingImportFile> files;
    if (!DMDatabase || !DMDatabase->TableExists(TableName))
        return files;
    Data::Query query;
    query.setObjectName(QStringLiteral("QueryPendingImportFiles"));
    query.setConnection(&connection);
    LoadQuerySQL(ModuleFolder, &query);
    query.open();
    auto text = [&query](const char *name) { return query.fieldByName(QLatin1String(name))->asString(); };
    auto number = [&query](const char *name) { return query.fieldByName(QLatin1String(name))->asInteger(); };
    for (query.first(); !query.eof(); query.next()) {
        TPendingImportFile file;
        file.RowId = number("row_id");
        file.Target = TPostTicketsExportTarget(number("export_target"));
        file.Industry = number("industry");
        TPostTicketsExportInputs &in = file.Inputs;
        in.TableName = text("table_name");
        in.TableDescription = text("table_description");
        in.FirstInvoiceNumber = number("first_invoice");
        in.LastInvoiceNumber = number("last_invoice");
        in.InvoiceDateValue = query.fieldByName(QStringLiteral("invoice_date"))->asDate();
        // The program's short date form, as the wizard hands it.
        in.InvoiceDate = QLocale().toString(in.InvoiceDateValue, ShortDateFormatOf(QLocale()));
        in.FolderName = text("folder_name");
        in.TaxCode = text("tax_code");
        in.SummarizeTaxByWeight = number("summarize_tax_by_weight") != 0;
        in.CreateARFile = number("create_ar_file") != 0;
        in.CustomFileName = text("custom_file_name");
        files << file;
    }
    return files;
}

void Remove(Data::Connection &connection, const TPostTicketsExportInputs &run)
{
    if (DMDatabase && DMDatabase->TableExists(TableName))
        connection.execSQL(scriptText(connection, "DeletePendingImportFile"), {run.TableName, run.FirstInvoiceNumber, run.LastInvoiceNumber});
}

QString Make(Data::Connection &connection, const TPendingImportFile &file)
{
    std::unique_ptr<TPostTicketsExport> job = TPostTicketsExport::Create(file.Target, file.Industry, file.Inputs);
    if (!job)
        return QString();
    // The owed entry goes the moment the file is on disk, before the module's completion message.
    job->WhenWritten([&connection, &file] { Remove(connection, file.Inputs); });
    job->Export();
    // A range with nothing for the file owes none: the module has said so.
    if (job->NothingToWrite())
        Remove(connection, file.Inputs);
    if (job->Failed() || job->FileName().isEmpty())
        return QString();
    Remove(connection, file.Inputs);
    return job->FileName();
}

QString EarlierFile(const TPendingImportFile &file)
{
    const std::unique_ptr<TPostTicketsExport> job = TPostTicketsExport::Create(file.Target, file.Industry, file.Inputs);
    const QString planned = job ? job->PlannedFileName() : QString();
    return !planned.isEmpty() && QFileInfo::exists(planned) ? planned : QString();
}

bool Owes(Data::Connection &connection, const TPendingImportFile &file)
{
    for (const TPendingImportFile &listed : List(connection))
        if (listed.RowId == file.RowId)
            return true;
    return false;
}

QString Notice(const QList<TPendingImportFile> &files)
{
    if (files.isEmpty())
        return QString();
    QStringList lines{files.size() == 1 ? QStringLiteral("Posted invoices are still without their accounting import file:")
                                        : QStringLiteral("Posted invoices of %1 runs are still without their accounting import files:")
                                              .arg(files.size())};
    for (const TPendingImportFile &file : files)
        lines << QStringLiteral("- ") + file.Description();
    lines << QString() << QStringLiteral("Open the Invoices tile and click Create Import Files to write them.");
    return lines.join(QLatin1Char('\n'));
}

} // namespace PendingImportFiles
