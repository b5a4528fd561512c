#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>

class TReadsAhead;

namespace Data {
class DataSource;
class Dataset;
class MemTable;
class Query;
} // namespace Data
namespace Report {
class Page;
class PdfExportFilter;
class ReportDataset;
class ReportEngine;
} // namespace Report
namespace Ui {
class FileDialog;
}

// The report of retail tickets: a ticket row and its item rows (the table's "_item" companion)
// with their company, order, customer, truck and signature, laid out by a retail Ticket Format
// or, until one is loaded, by the built-in 3-inch receipt. It previews, prints and writes PDFs.
// Unlike the standard ticket report its print options act on the report at once, so users set
// them after loading a format.
class TDMReportCustomTicketRetail : public QObject {
    Q_OBJECT
public:
    explicit TDMReportCustomTicketRetail(QObject *owner = nullptr);
    ~TDMReportCustomTicketRetail() override;

    void LoadTicketFormat(const QString &fileName);
    // Opens the layout file with the desktop's editor for its type on the table's newest
    // ticket, then loads the file again.
    void DesignTicket(const QString &tableName);
    // Selects and prepares one ticket; whether preparing succeeded.
    bool SelectTicket(int serialNumber, const QString &tableName);
    // Selects the ticket without reading it and adds it, with every dataset the layout shows
    // beside it, to the trip: SelectTicket of the same ticket then opens on those rows.
    void ReadAheadOfTicket(TReadsAhead &ahead, int serialNumber, const QString &tableName);
    void PreviewTicketList(const QString &tableName, const QStringList &serialNumbers);
    // True when the preview was shown or every copy went to the printer.
    bool PrintPrepared(bool preview, int count);

    // A failed export is told in an error dialog and gives false; nothing is raised.
    bool ExportPDF();
    // Named from PDFFileNameFormat (the number's file name when empty) filled with the number.
    bool ExportPDFFormatted(int number);
    QString GetPDFFileName() const;

    void SetPrinterName(const QString &name);
    void SetCopies(int copies);
    void SetPrintMode(uint8_t mode);
    void SetPrintOnSheet(int paper);
    void SetShowPrintDialog(bool show);
    // The paper source of the first report page (of the other pages) of the layout now loaded,
    // by its name in the bin list of the report's printer.
    void SetFirstPageBin(const QString &binName);
    void SetOtherPagesBin(const QString &binName);
    void SetOrientation(uint8_t orientation) { Orientation = orientation; }
    // Closes the query, sets its where clause and table, the serial number when above 0, opens.
    void OpenRelatedQuery(Data::Query *query, const QString &whereClause, const QString &tableName, int serialNumber);

    QString TicketFormatFile;
    QString ReportFolder;
    QString PDFFileNameFormat;
    int Copies = 0;
    uint8_t PrintMode = 0;
    int PrintOnSheet = 0;
    bool ShowPrintDialog = false;
    QString FirstPageBin;
    QString OtherPagesBin;
    uint8_t Orientation = 255;

    Report::ReportEngine *frxReportTicketRetail = nullptr;
    // Writes the report to a PDF file.
    Report::PdfExportFilter *frxPDFExport1 = nullptr;
    Data::Query *FDQueryTicket = nullptr;
    Data::DataSource *DataSourceTicket = nullptr;
    Data::Query *FDQueryCompanyInfo = nullptr;
    Data::Query *FDQueryContract = nullptr;
    Data::Query *FDQueryCustomer = nullptr;
    Data::Query *FDQueryTruck = nullptr;
    Data::Query *FDQuerySignatureImage = nullptr;
    Data::Query *FDQueryLineItem = nullptr;
    // The cash the counter kept for each ticket: tendered, total and the change.
    Data::Query *FDQueryCashSale = nullptr;
    // Asks for a report layout file to open.
    Ui::FileDialog *dxOpenFileDialog1 = nullptr;

public slots:
    void FDQueryTicketAfterOpen(Data::Dataset *dataSet);
    void FDQueryTicketAfterClose(Data::Dataset *dataSet);
    void RelatedQueryAfterOpen(Data::Dataset *dataSet);
    void frxReportTicketRetailPreview();
    void frxReportTicketRetailClosePreview();

private:
    Data::Query *makeQuery(const char *name, const char *userName, const QString &indexFields);
    Report::ReportDataset *reportDatasetOf(Data::Dataset *query) const;
    void selectTickets(const QString &tableName, const QString &range, const QString &whereClause);
    void openOrderQuery(const QString &whereClause, const QString &tableName, int serialNumber);
    // The statements of the datasets beside the ticket, set as the ticket's open opens them.
    void setRelatedQuery(Data::Query *query, const QString &whereClause, const QString &tableName, int serialNumber);
    void setLineItemQuery(const QString &tableName, const QString &range, int serialNumber);
    // Opens the dataset beside the window, on the rows read ahead for it where there are any.
    void openRead(Data::Query *query);
    void selectOne(int serialNumber, const QString &tableName);
    void readAheadOfSelection(TReadsAhead &ahead);
    void openTicketBeside(const QString &text);
    void closeRelated();
    int binNumber(const QString &binName) const;
    // The first page that prints (the layout's data page is none); null without a layout.
    Report::Page *firstReportPage() const;

    QList<Report::ReportDataset *> m_reportDatasets;
};
