#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class TicketReportDatasets;

class QAction;

namespace Data {
class DataSource;
class Dataset;
class Query;
} // namespace Data

namespace Report {
class MailExportFilter;
class PdfExportFilter;
class ReportDataset;
class ReportEngine;
struct PreparedPage;
} // namespace Report

namespace Ui {
class ActionList;
class FileDialog;
}

// Turns stored weigh tickets into printed pages or a preview through a Ticket Format (a layout
// file chosen per ticket printer). The layout sees the ticket query and its related records
// under fixed dataset names; opening the ticket query narrows and opens the related queries.
// Print options are set before the selection and keep their values until set again.
class TReadsAhead;

class TDMReportCustomTicket : public QObject {
    Q_OBJECT
public:
    explicit TDMReportCustomTicket(QObject *owner = nullptr);
    ~TDMReportCustomTicket() override;

    // The Ticket Format: the file when it exists, else the operator's choice or the default
    // format of the report folder, which the operator is told is used for now.
    void LoadTicketFormat(const QString &fileName);
    // Opens the layout file on a ticket (-1: the table's newest) with the desktop's editor for
    // its type, then loads the file again as the current format.
    void DesignTicket(const QString &tableName, int serialNumber);

    // The ticket read for the report: beside the window where it can be (just after a save
    // another computer may take the ticket table, and the window must not wait on it), with the
    // progress window after SelectProgressAfterMs (a station, which has nobody to cancel, shows
    // none: TApplyBeside::NoProgressWindow).
    void SelectTicket(const QString &tableName, int serialNumber);
    int SelectProgressAfterMs = 500;
    // What SelectTicket reads of the ticket (its row and every record the layout may show beside
    // it) added to the reads made ahead in one trip; SelectTicket then opens them on the rows
    // read. SelectTicket makes its own trip where none living holds the ticket's reads.
    void ReadAheadOfTicket(TReadsAhead &ahead, const QString &tableName, int serialNumber);
    void PrintTicket(const QString &tableName, int serialNumber, bool preview, int count);
    void PrintLastTicket(const QString &tableName, bool preview, int count);
    void PrintTicketList(const QString &tableName, const QStringList &serialNumbers, bool preview, int count);
    // The prepared ticket in the preview, or printed `count` times: true when it was shown or
    // every copy went to the printer.
    bool PrintPrepared(bool preview, int count);

    Report::ReportEngine *GetReport() const { return frxReport1; }
    void SetPrinterName(const QString &name);
    QString GetPrinterName() const;
    void SetCopies(int copies);
    void SetPrintMode(uint8_t mode);
    void SetPrintOnSheet(int paper);
    void SetShowPrintDialog(bool show);
    void SetFirstPageBin(const QString &binName) { FirstPageBin = binName; }
    void SetOtherPagesBin(const QString &binName) { OtherPagesBin = binName; }
    void SetOrientation(uint8_t orientation) { Orientation = orientation; }
    void SetReprint(bool reprint);
    bool IsPrinterInstalled() const;

    // PDF files of the prepared report. A failed export is told in an error dialog and gives
    // false; nothing is raised.
    bool ExportPDF();
    // Named from PDFFileNameFormat filled with the number.
    bool ExportPDFFormatted(int number);
    // Named from PDFFileNameFormat as a prefix, a blank and the number; raises VdError for a
    // prefix that is no file name.
    bool ExportTicketPDF(int ticketNumber);
    // The folder of the next files, created when missing; the user data folder when it cannot be.
    void SetPDFPath(const QString &folder);
    // The folder and name of the next file; raises VdError for a path without a file name.
    void SetPDFFileName(const QString &path);
    // The path of the file last named (and, after an export, written).
    QString GetPDFFileName() const;
    void SetPDFSubject(const QString &subject);

    // Members, with their values at construction.
    QString TicketFormatFile;
    int Copies = 0;
    uint8_t PrintMode = 0;
    int PrintOnSheet = 0;
    bool ShowPrintDialog = false;
    QString FirstPageBin = QStringLiteral("Default");
    QString OtherPagesBin = QStringLiteral("Default");
    QString PDFFileNameFormat = QStringLiteral("%ld.pdf");
    uint8_t Orientation = 255;
    QPointer<QAction> PrintAction;
    QString ReportFolder;
    QString SortFieldName;
    bool Reprint = false;

    // The report engine that loads this module's report layout, prints and exports it.
    Report::ReportEngine *frxReport1 = nullptr;
    // Writes the report to a PDF file.
    Report::PdfExportFilter *frxPDFExport1 = nullptr;
    // Sends the prepared report as a PDF by SMTP with this computer's e-mail settings.
    Report::MailExportFilter *frxMailExport1 = nullptr;
    // The module's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1 = nullptr;
    // "Report Designer...": the newest ticket of the default ticket table in the designer.
    QAction *ActionReportDesigner = nullptr;
    Data::Query *FDQueryTicket = nullptr;
    Data::DataSource *DataSourceTicket = nullptr;
    Data::Query *FDQueryCompanyInfo = nullptr;
    Data::Query *FDQueryTicketNumber = nullptr;
    Data::Query *FDQueryTruck = nullptr;
    Data::Query *FDQueryContract = nullptr;
    Data::Query *FDQueryContractItem = nullptr;
    Data::Query *FDQueryCashSale = nullptr;
    Data::Query *FDQuerySignatureImage = nullptr;
    Data::Query *FDQueryAttachment = nullptr;
    Data::Query *FDQueryContainer = nullptr;
    Data::Query *FDQueryWeighedIn = nullptr;
    Data::Query *FDQueryCustomer = nullptr;
    // The materials of the opened tickets, for their descriptions.
    Data::Query *FDQueryMaterial = nullptr;
    Data::Query *FDQueryHaulRate = nullptr;
    Data::Query *FDQueryMeasurementUnit = nullptr;
    Data::Query *FDQueryItemUnit = nullptr;
    Data::Query *FDQueryTruckRowID = nullptr;
    Data::Query *FDQueryContractRowID = nullptr;
    // Asks for a report layout file to open.
    Ui::FileDialog *dxOpenFileDialog1 = nullptr;

    // The report dataset of a related query or of the ticket query.
    Report::ReportDataset *reportDatasetOf(Data::Dataset *query) const;

    // The columns every ticket layout may rely on, checked whenever the ticket query opens.
    static const QStringList &RequiredTicketColumns();

public slots:
    void ActionReportDesignerExecute();
    void FDQueryTicketAfterOpen(Data::Dataset *dataSet);
    void FDQueryTicketAfterClose(Data::Dataset *dataSet);
    void FDQueryCashSaleAfterOpen(Data::Dataset *dataSet);
    void RelatedQueryAfterOpen(Data::Dataset *dataSet);
    void DataSourceTicketStateChange(Data::DataSource *source);

    void frxReport1BeginDoc();
    void frxReport1PrintReport();
    void frxReport1PrintPage(Report::PreparedPage *page, int copyNo);

private:
    void createQueries();
    void createReport();
    void createPdfExport();
    void createMailExport();
    void createActions();
    void ensureSerialParam();
    void readSelectedTicket(bool again);
    // The ticket query set to the one ticket, closed.
    void selectOneTicket(const QString &tableName, int serialNumber);
    void setTableName(const QString &tableName);
    void prepareAndOutput(bool preview, int count);

    // Related data of the opened tickets; a related table that cannot be read leaves its
    // dataset as it is, and the ticket still prints.
    void openWithRowIds(Data::Query *query, const QString &column, const QStringList &rowIds);
    void openCompanionQuery(Data::Query *query, const QString &tableName, const QString &suffix);
    void openByTicketTable(Data::Query *query, const QString &tableName);
    // What FDQueryTicketAfterOpen opens of the ticket's related records, set as it sets them and
    // added to the reads made ahead (the truck's and the order's records once the ticket and
    // their row ids are read in the trip).
    void readAheadOfRelated(TReadsAhead &ahead, const QString &tableName);

    std::unique_ptr<TicketReportDatasets> m_datasets;
};
