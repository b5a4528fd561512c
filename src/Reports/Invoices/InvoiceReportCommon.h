#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace Data {
class Connection;
class Dataset;
class MemTable;
class Query;
} // namespace Data

namespace Report {
class MailExportFilter;
class PdfExportFilter;
class ReportDataset;
class ReportEngine;
} // namespace Report

// What the wholesale and the retail invoice reports do alike: how invoices are selected, how the
// report offers its datasets, the PDF and mail exports, the preview and the designer.
namespace InvoiceReport {

// One invoice by the parameter invoice_number. The number is a value of the statements, not a
// part of their text: the next invoice runs the statements the server prepared for the one before.
QString OneInvoiceWhere();
// "WHERE t1.invoice_number IN (<n>,<n>...)".
QString InvoiceListWhere(const QStringList &numbers);
// The ticket table's highest invoice number, the table again given by the macro table_name.
QString HighestInvoiceWhere();

// The entries of an operator's selection as whole numbers in decimal. Entries come from rows the
// operator chose; anything that is not a whole number, and an empty list, is refused (VdError)
// before it can reach a statement.
QStringList InvoiceNumbers(const QStringList &entries);

// A read-only query of the shared connection, offered to the report's layouts under userName.
Data::Query *MakeReportQuery(QObject *owner, Report::ReportEngine *report, const char *name, const char *userName);
// A memory table offered to the report's layouts under userName.
Data::MemTable *MakeReportTable(QObject *owner, Report::ReportEngine *report, const char *name, const char *userName);
// The report dataset, among the owner's, that offers the dataset.
Report::ReportDataset *ReportDatasetOf(const QObject *owner, const Data::Dataset *dataset);

// The PDF export of an invoice report (Author "Vendrel", Subject "Vendrel PDF export"); it
// asks for its file only while the report's preview is open, so the module's own exports never
// ask.
Report::PdfExportFilter *MakePdfExport(QObject *owner, Report::ReportEngine *report);
// The mail export offered by the preview, with the stored outgoing-mail account, taken afresh at
// every construction so a changed account is used at once.
Report::MailExportFilter *MakeMailExport(QObject *owner, Report::ReportEngine *report);

// Raises VdError for a path whose last component can name no file, before anything is written.
void CheckPdfPath(const QString &path);
// Writes the prepared pages; a failure is told in an error dialog naming the file (an exception
// by its message) and leaves the export without a file name, so no caller lists or mails an
// older file of that name, or none. True when the file was written. Given `failure`, nothing is
// told: the file and the reason are kept there, for a caller that writes many files and tells
// their failures once.
bool ExportPdf(Report::PdfExportFilter *pdfExport, Report::ReportEngine *report, QString *failure = nullptr);

// Prepares the pages afresh and sets how the preview shows them: whole pages, with or without
// thumbnails.
void PreparePages(Report::ReportEngine *report, bool thumbnails);
// Shows the prepared pages in the modal preview window.
void ShowPreview(Report::ReportEngine *report);

// Runs the statement over the memory table (registered under its object name) on the in-memory
// SQLite connection, which is connected at the first run and stays so, and replaces the target's
// structure and rows with the result.
void RunLocalSql(Data::Connection *connection, Data::MemTable *table, const QStringList &statement, Data::MemTable *target);

// One statement over the memory table and the table that takes its result.
struct LocalSqlRun {
    QStringList statement;
    Data::MemTable *target = nullptr;
};
// Runs several statements over one copy of the memory table, which holds only the columns named
// (every column when none are): the copy is made once for all of them.
void RunLocalSql(Data::Connection *connection, Data::MemTable *table, const QStringList &columns, const QList<LocalSqlRun> &runs);

// The layout designer of an invoice module: shows the format file over the invoice selected for
// designing and answers the file the layout was saved under. Unset, the program's layout
// designer shows it over the module's report. Tests stand in for a designer.
using Designer = std::function<QString(QObject &module, const QString &formatFile, const QString &tableName, int invoiceNumber)>;
Designer &InvoiceDesigner();
// Runs the designer on the module's report; the caller loads the file it answers.
QString RunDesigner(QObject &module, const QString &formatFile, const QString &tableName, int invoiceNumber,
                    Report::ReportEngine *report = nullptr);

// What a layout designer of the program's own may not offer: creating a report, opening
// another report file, the recent files. The desktop's editor cannot be bound by them.
enum DesignerRestriction : unsigned { drDontCreateReport = 1u << 0, drDontLoadReport = 1u << 1, drDontShowRecentFiles = 1u << 2 };
struct ReportDesigner {
    unsigned Restrictions = 0;
};

} // namespace InvoiceReport
