#pragma once

#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>

#include "Reports/Invoices/InvoiceReportCommon.h"

class QAction;

namespace Data {
class Connection;
class DataSource;
class Dataset;
class MemTable;
class Query;
} // namespace Data

namespace Report {
class Component;
class MailExportFilter;
class PdfExportFilter;
class ReportDataset;
class ReportEngine;
} // namespace Report

namespace Ui {
class ActionList;
}

// Prints the invoices of a retail (cash-sale) ticket table through an invoice layout file: one
// invoice or a list of them is selected, the header, seller and order rows are read, the line
// items come from the retail line-item builder and a tax summary per invoice is summed over them
// in memory; the pages are previewed, written as a PDF file or opened in the designer. The module
// is made for one job and freed after it; it keeps nothing between runs. Each detail dataset
// holds the rows of every selected invoice: a layout relates them by invoice number.
class TDMReportCustomInvoiceRetail : public QObject {
    Q_OBJECT
public:
    explicit TDMReportCustomInvoiceRetail(QObject *owner = nullptr);
    ~TDMReportCustomInvoiceRetail() override;

    // The layout file; a path that names no file leaves the report empty, with no message.
    void LoadInvoiceFormat(const QString &fileName);
    // Whether printing from the preview asks for a printer.
    void SetShowPrintDialog(bool show);

    // Select invoices of the ticket table, rebuild the datasets and prepare the pages. A list
    // whose entries are not all whole numbers, or an empty list, is refused before any query runs.
    void PrepareInvoice(const QString &tableName, int invoiceNumber);
    void PreviewInvoice(const QString &tableName, int invoiceNumber);
    void PrepareInvoiceList(const QString &tableName, const QStringList &invoiceNumbers);
    void PreviewInvoiceList(const QString &tableName, const QStringList &invoiceNumbers);
    // The invoice (-1: the table's highest invoice number) in the designer
    // (InvoiceReport::RunDesigner). Afterwards the file the layout was saved under is the format
    // (InvoiceFormatFileName) and is loaded.
    void DesignInvoice(const QString &tableName, int invoiceNumber);

    // Writes the prepared pages to the file the path names, with its name without folder and
    // extension as Subject and Title. Raises VdError for a path that names no file, before
    // anything is written. True when the file was written.
    bool ExportInvoicePDF(const QString &path, bool openAfterExport);
    // Writes the prepared pages through the PDF export; a failure is told in an error dialog and
    // leaves GetPDFFileName empty.
    bool ExportPDF();
    // After an export, the path of the file written; empty after a failed one.
    QString GetPDFFileName() const;
    // Off while a batch of files is written: a failure is not told but kept in LastPDFFailure
    // (the file and the reason), for the caller to tell once for the whole batch.
    bool TellsPDFFailures = true;
    QString LastPDFFailure;

    // The tax summary from the lines of FDMemTableInvoiceItem whose category is above 4.
    void BuildInvoiceItemTaxSum();

    // The report dataset a layout reads the dataset through.
    Report::ReportDataset *reportDatasetOf(const Data::Dataset *dataset) const;

    QString InvoiceFormatFileName;
    bool ShowPrintDialog = false;
    // Kept for a designer of the program's own; the desktop's editor is not bound by them.
    InvoiceReport::ReportDesigner frxDesigner1;

    // The report engine that loads this module's report layout, prints and exports it.
    Report::ReportEngine *frxReport1 = nullptr;
    // Writes the report to a PDF file.
    Report::PdfExportFilter *frxPDFExport1 = nullptr;
    // Sends the report as an email attachment.
    Report::MailExportFilter *frxMailExport1 = nullptr;
    // The module's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1 = nullptr;
    QAction *ActionReportDesigner = nullptr;
    Data::Query *FDQueryInvoice = nullptr;
    Data::Query *FDQueryCompanyInfo = nullptr;
    Data::Query *FDQueryContract = nullptr;
    Data::MemTable *FDMemTableInvoiceItem = nullptr;
    Data::MemTable *FDMemTableInvoiceItemTaxSum = nullptr;
    Data::Connection *FDConnectionLocalSQL = nullptr;
    Data::DataSource *DataSourceInvoice = nullptr;
    Data::DataSource *DataSourceContract = nullptr;
    Data::DataSource *DataSourceInvoiceItem = nullptr;
    Data::DataSource *DataSourceInvoiceItemTaxSum = nullptr;

public slots:
    void ActionReportDesignerExecute();
    void FDQueryInvoiceAfterOpen(Data::Dataset *dataSet);
    void FDQueryCompanyInfoAfterOpen(Data::Dataset *dataSet);
    void FDQueryContractAfterOpen(Data::Dataset *dataSet);

private:
    void createReport();
    void createDatasets();
    void bindConnection();
    // One invoice when its number is given, its pages counted; otherwise a list.
    void selectInvoices(const QString &tableName, const QString &whereClause, std::optional<int> invoiceNumber = std::nullopt);
    void openGuarded(Data::Query *query) noexcept;
    void buildInvoiceItems();
    // The layout's page head of a page that goes on with an invoice begun on a page before
    // (PageHeaderContinuedOnBeforePrint): it shows only there, not over an invoice's first page.
    void continuedPageHead(Report::Component *object);
    bool m_invoiceStarting = false;

    // What DesignInvoice selected, for the designer.
    QString m_designTable;
    int m_designInvoice = -1;
};
