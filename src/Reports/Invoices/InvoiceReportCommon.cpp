#include "Reports/Invoices/InvoiceReportCommon.h"

#include <QDir>
#include <QFileInfo>

#include "Mail/Data/DMEmailSettings.h"
#include "Platform/Report/Designer/LayoutDesigner.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/LocalSql.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Export/MailExportFilter.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Engine/ReportDataset.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Sys/Program/VdError.h"

namespace InvoiceReport {

namespace {

// A last path component that can name a file in its folder.
bool IsPlainFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QChar(0)) && name != QLatin1String(".") && name != QLatin1String("..");
}

void Offer(QObject *owner, Report::ReportEngine *report, Data::Dataset *dataset, const char *userName)
{
    auto *offered = new Report::ReportDataset(QString::fromLatin1(userName), dataset, owner);
    // The module opens every dataset before the pages are prepared; a layout never opens one.
    offered->setOpenOnRead(false);
    report->addDataset(offered);
}

} // namespace

QString OneInvoiceWhere()
{
    return QStringLiteral("WHERE t1.invoice_number = :invoice_number");
}

QString InvoiceListWhere(const QStringList &numbers)
{
    return QStringLiteral("WHERE t1.invoice_number IN (%1)").arg(numbers.join(QLatin1Char(',')));
}

QString HighestInvoiceWhere()
{
    return QStringLiteral("WHERE t1.invoice_number = (SELECT MAX(invoice_number) FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"&table_name\")");
}

QStringList InvoiceNumbers(const QStringList &entries)
{
    if (entries.isEmpty())
        throw VdError(QStringLiteral("No invoice numbers are given."));
    QStringList numbers;
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 number = entry.trimmed().toLongLong(&ok);
        if (!ok)
            throw VdError(QStringLiteral("\"%1\" is not an invoice number.").arg(entry));
        numbers << QString::number(number);
    }
    return numbers;
}

Data::Query *MakeReportQuery(QObject *owner, Report::ReportEngine *report, const char *name, const char *userName)
{
    auto *query = new Data::Query(owner);
    query->setObjectName(QString::fromLatin1(name));
    // The report's files are the site's own: they may only read (the cached rows still write).
    // On PostgreSQL a query that only reads keeps its statement for the session, so the next
    // invoice is neither parsed nor planned again.
    query->setSelectOnly(true);
    query->setCachedUpdates(true);
    query->updateOptions().enableInsert = false;
    query->updateOptions().enableUpdate = false;
    query->updateOptions().enableDelete = false;
    Offer(owner, report, query, userName);
    return query;
}

Data::MemTable *MakeReportTable(QObject *owner, Report::ReportEngine *report, const char *name, const char *userName)
{
    auto *table = new Data::MemTable(owner);
    table->setObjectName(QString::fromLatin1(name));
    Offer(owner, report, table, userName);
    return table;
}

Report::ReportDataset *ReportDatasetOf(const QObject *owner, const Data::Dataset *dataset)
{
    for (Report::ReportDataset *offered : owner->findChildren<Report::ReportDataset *>(QString(), Qt::FindDirectChildrenOnly))
        if (offered->dataSet() == dataset)
            return offered;
    return nullptr;
}

Report::PdfExportFilter *MakePdfExport(QObject *owner, Report::ReportEngine *report)
{
    auto *pdfExport = new Report::PdfExportFilter(owner);
    pdfExport->setObjectName(QStringLiteral("frxPDFExport1"));
    pdfExport->Info.author = QStringLiteral("Vendrel");
    pdfExport->Info.subject = QStringLiteral("Vendrel PDF export");
    report->setPdfExport(pdfExport);
    // A user exporting from the preview chooses the file; the module's own exports never ask.
    QObject::connect(report, &Report::ReportEngine::preview, pdfExport, [pdfExport] { pdfExport->ShowDialog = true; });
    QObject::connect(report, &Report::ReportEngine::closePreview, pdfExport, [pdfExport] { pdfExport->ShowDialog = false; });
    return pdfExport;
}

Report::MailExportFilter *MakeMailExport(QObject *owner, Report::ReportEngine *report)
{
    auto *mail = new Report::MailExportFilter(owner);
    mail->setObjectName(QStringLiteral("frxMailExport1"));
    mail->UseMAPI = false;
    mail->TimeOut = 60;
    mail->ShowDialog = true;
    mail->ShowExportDialog = true;
    // What the mail form keeps between runs is its own fields; the account never goes there.
    mail->UseIniFile = true;
    mail->Info.author = QStringLiteral("Vendrel");
    const TDMEmailSettings settings;
    mail->FromMail = settings.IdMessageSettings.FromAddress;
    mail->Login = settings.IdSMTPSettings.Username;
    mail->Password = settings.IdSMTPSettings.Password;
    mail->SmtpHost = settings.IdSMTPSettings.Host;
    mail->SmtpPort = settings.IdSMTPSettings.Port;
    report->setMailExport(mail);
    return mail;
}

void CheckPdfPath(const QString &path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || !IsPlainFileName(QFileInfo(path).fileName()))
        throw VdError(QStringLiteral("\"%1\" is not a valid PDF file path.").arg(path));
}

bool ExportPdf(Report::PdfExportFilter *pdfExport, Report::ReportEngine *report, QString *failure)
{
    bool written = false;
    if (!failure) {
        written = pdfExport->exportReportTellingFailure(*report);
    } else {
        const QString path = QDir::toNativeSeparators(pdfExport->targetPath());
        try {
            QString error;
            written = pdfExport->exportReport(*report, &error);
            if (!written)
                *failure = QStringLiteral("%1\n%2").arg(path, error);
        } catch (const std::exception &error) {
            *failure = QStringLiteral("%1\n%2").arg(path, QString::fromUtf8(error.what()));
        }
    }
    if (!written)
        pdfExport->FileName.clear();
    return written;
}

void PreparePages(Report::ReportEngine *report, bool thumbnails)
{
    report->prepareReport(true);
    report->previewOptions().thumbnailVisible = thumbnails;
    report->previewOptions().zoomMode = Report::ZoomMode::WholePage;
}

void ShowPreview(Report::ReportEngine *report)
{
    report->previewOptions().modal = true;
    report->showPreparedReport();
}

void RunLocalSql(Data::Connection *connection, Data::MemTable *table, const QStringList &statement, Data::MemTable *target)
{
    RunLocalSql(connection, table, {}, {{statement, target}});
}

void RunLocalSql(Data::Connection *connection, Data::MemTable *table, const QStringList &columns, const QList<LocalSqlRun> &runs)
{
    connection->setDriverName(QStringLiteral("SQLite"));
    if (!connection->isConnected())
        connection->open();
    // The engine copies the table at the first statement and, the table being unchanged, not
    // again for the next ones.
    Data::LocalSql engine(connection);
    engine.addDataSet(table, {}, columns);
    engine.setActive(true);
    for (const LocalSqlRun &run : runs) {
        Data::Query query;
        query.setConnection(connection);
        query.setSql(run.statement.join(QLatin1Char('\n')));
        query.open();
        run.target->close();
        run.target->copyDataSet(&query, Data::MemTable::CopyOptions(Data::MemTable::CopyStructure | Data::MemTable::CopyData |
                                                                    Data::MemTable::CopyCalcFields | Data::MemTable::CopyRestart |
                                                                    Data::MemTable::CopyAppend));
        query.close();
        if (!run.target->isActive())
            run.target->open();
    }
}

Designer &InvoiceDesigner()
{
    static Designer designer;
    return designer;
}

QString RunDesigner(QObject &module, const QString &formatFile, const QString &tableName, int invoiceNumber,
                    Report::ReportEngine *report)
{
    if (InvoiceDesigner())
        return InvoiceDesigner()(module, formatFile, tableName, invoiceNumber);
    if (formatFile.isEmpty())
        return formatFile;
    return Report::LayoutDesigner::Design(formatFile, report);
}

} // namespace InvoiceReport
