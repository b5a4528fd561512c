#pragma once

#include <optional>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;

namespace Data {
class Connection;
class DataSource;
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

namespace Ui {
class ActionList;
class BrowseForFolderAction;
class FileDialog;
class PropertiesStore;
} // namespace Ui

// Prints the wholesale invoices of a ticket table through an Invoice Format (a layout file):
// one invoice or a list of them is selected, every dataset the layout reads is rebuilt from the
// selection (tickets with their billed prices, companies, orders, the invoice lines and their
// tax totals), and the pages are previewed, written as a PDF file or opened in the designer.
// The module is made for one job and freed after it; only the PDF folder is kept between runs.
// Nothing is written to the database: ticket prices are adjusted in the query's cache only.
class TDMReportCustomInvoice : public QObject {
    Q_OBJECT
public:
    explicit TDMReportCustomInvoice(QObject *owner = nullptr);
    ~TDMReportCustomInvoice() override;

    // The Invoice Format: the file when it exists, else the operator's choice or the default
    // format of the report folder, which the operator is told is used for now.
    void LoadInvoiceFormat(const QString &path);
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

    // Asked instead of the "Select PDF Folder" dialog by every module made while it is set.
    static std::function<bool(QString &folder)> &PdfFolderPrompt();

    // Writes the prepared pages as "<folder of path>/<last component>.pdf" (its extension, if
    // any, replaced) with the document facts of an invoice. Raises VdError for a path that names
    // no file, before anything is written. True when the file was written.
    bool ExportInvoicePDF(const QString &path, bool openAfterExport);
    // Writes the prepared pages through the PDF export; a failure is told in an error dialog
    // naming the file, and leaves GetPDFFileName empty.
    bool ExportPDF();
    // After an export, the path of the file written; empty after a failed one.
    QString GetPDFFileName() const;
    // Off while a batch of files is written: a failure is not told but kept in LastPDFFailure
    // (the file and the reason), for the caller to tell once for the whole batch.
    bool TellsPDFFailures = true;
    QString LastPDFFailure;
    // The customer name of the invoice query's current row.
    QString GetInvoiceName() const;

    // Ticket prices with the surcharges of the tax-rate list folded in, in the dataset's cache.
    void AddSurchargesToTicketPrices(Data::Dataset *tickets);
    // The three tax-total tables from the surcharge and tax lines of FDMemTableInvoiceItem,
    // grouped in memory (InvoiceTaxTotals).
    void BuildTaxTotals();

    // The report dataset a layout reads the dataset through.
    Report::ReportDataset *reportDatasetOf(const Data::Dataset *dataset) const;

    QString InvoiceFormatFileName;
    QString ReportFolder;
    bool ShowPrintDialog = false;

    // The report engine that loads this module's report layout, prints and exports it.
    Report::ReportEngine *frxReport1 = nullptr;
    // Writes the report to a PDF file.
    Report::PdfExportFilter *frxPDFExport1 = nullptr;
    // Sends the report as an email attachment.
    Report::MailExportFilter *frxMailExport1 = nullptr;
    // The module's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1 = nullptr;
    QAction *ActionReportDesigner = nullptr;
    Ui::BrowseForFolderAction *ActionBrowseForFolder = nullptr;
    QAction *ActionViewInvoiceLineItem = nullptr;
    // Asks for a report layout file to open.
    Ui::FileDialog *dxOpenFileDialog1 = nullptr;
    // Which of the module's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1 = nullptr;
    Data::Query *FDQueryInvoice = nullptr;
    Data::Query *FDQueryTicket = nullptr;
    Data::Query *FDQueryCompanyInfo = nullptr;
    Data::Query *FDQueryContract = nullptr;
    Data::DataSource *DataSourceTicket = nullptr;
    Data::MemTable *FDMemTableInvoiceItem = nullptr;
    Data::MemTable *FDMemTableTaxByWeightItemTotal = nullptr;
    Data::MemTable *FDMemTableTaxByWeightInvoiceTotal = nullptr;
    Data::MemTable *FDMemTableTaxByWeightMaterialTotal = nullptr;

public slots:
    void ActionReportDesignerExecute();
    void ActionViewInvoiceLineItemExecute();
    void FDQueryInvoiceAfterOpen(Data::Dataset *dataSet);
    void FDQueryTicketAfterOpen(Data::Dataset *dataSet);
    void FDQueryCompanyInfoAfterOpen(Data::Dataset *dataSet);
    void FDQueryContractAfterOpen(Data::Dataset *dataSet);
    void frxReport1BeginDoc();

private:
    void createReport();
    void createExports();
    void createActions();
    void createDatasets();
    Data::Query *makeQuery(const char *name, const char *userName);
    Data::MemTable *makeTable(const char *name, const char *userName);
    void bindConnection();
    void RestorePdfFolder();
    void StorePdfFolder() noexcept;
    void selectInvoices(const QString &tableName, const QString &whereClause, std::optional<int> invoiceNumber = std::nullopt);
    void preparePages(bool thumbnails);
    void openDetailQuery(Data::Query *query);
    void buildLineItems();
    // What DesignInvoice selected, for the designer.
    QString m_designTable;
    int m_designInvoice = -1;
};
