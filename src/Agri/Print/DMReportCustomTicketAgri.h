#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QAction;
class TReadsAhead;
class TicketReportDatasets;

namespace Data {
class DataSource;
class Dataset;
class Query;
} // namespace Data

namespace Report {
class MailExportFilter;
class PdfExportFilter;
class ReportEngine;
struct PreparedPage;
} // namespace Report

namespace Ui {
class ActionList;
class FileDialog;
} // namespace Ui

// Prints, previews, designs and writes as PDF the agricultural tickets of a ticket table through
// a Ticket Format, a layout file that reads the fifteen datasets of this module (Ticket,
// CompanyInfo, Truck, Order ...). One ticket, the newest ticket or a list is selected; every
// related table is then fetched once for all selected tickets and each related dataset shows
// the rows of the ticket being printed. The owners set the layout, printer and PDF options from
// their ticket printer rows, then select and print; the options keep their values until set
// again. Errors of the database reach the caller; the module shows no message of its own.
class TDMReportCustomTicketAgri : public QObject {
    Q_OBJECT
public:
    explicit TDMReportCustomTicketAgri(QObject *owner = nullptr);
    ~TDMReportCustomTicketAgri() override;

    // Makes the path the Ticket Format; when no file is there the operator may pick one in the
    // file dialog. A format that still does not exist leaves the module without a layout, and
    // every later output fails naming the file.
    void LoadTicketFormat(const QString &fileName);
    QString GetTicketFormatFileName() const { return TicketFormatFile; }

    // Selects one ticket and prepares the report; the same table and serial again, while the
    // ticket query is open, reads nothing again.
    void SelectTicket(const QString &tableName, int serialNumber);
    // Selects the ticket without reading it and adds it, with every record the layout shows
    // beside it, to the trip: SelectTicket of the same ticket then opens on those rows.
    void ReadAheadOfTicket(TReadsAhead &ahead, const QString &tableName, int serialNumber);
    void PrintTicket(const QString &tableName, int serialNumber, bool preview, int count);
    void PrintLastTicket(const QString &tableName, bool preview, int count);
    // The listed tickets in serial order, each on the layout's first page only, printed once.
    // Raises VdError for an entry that is not a whole number before anything is read.
    void PrintTicketList(const QString &tableName, const QStringList &serialNumbers, bool preview, int count);
    // The report as last prepared: previewed, or printed count times (below 1: not at all).
    // True when the preview was shown or every copy went to the printer.
    bool PrintPrepared(bool preview, int count);

    // Writes the prepared report to the PDF export's file; true when the file was written,
    // which GetPDFFileName then names with its full path.
    bool ExportPDF();
    // Names the file from the PDF file-name format filled with the number, then exports.
    bool ExportPDFFormatted(int number);
    // The folder and file of the next PDF; raises VdError for a path that names no file.
    void SetPDFFileName(const QString &path);
    QString GetPDFFileName() const;
    void SetPDFFileNameFormat(const QString &format) { PDFFileNameFormat = format; }

    // Opens the Ticket Format on a ticket (-1: the table's newest) in the layout editor, then
    // loads the file the editor leaves as the format. Raises VdError without a format file.
    void DesignTicket(const QString &tableName, int serialNumber);

    void SetPrinterName(const QString &name);
    QString GetPrinterName() const;
    void SetFirstPageBin(const QString &binName);
    void SetOtherPagesBin(const QString &binName);
    void SetCopies(int copies);
    void SetPrintMode(uint8_t mode);
    void SetPrintOnSheet(int paper);
    void SetShowPrintDialog(bool show);
    // The owning screen's print action, switched off while a prepared report waits for its
    // job and on again once it is sent or the preview closes.
    void SetPrintAction(QAction *action);

    // Members, with their values at construction.
    QString TicketFormatFile;
    int Copies = 0;
    uint8_t PrintMode = 0;
    int PrintOnSheet = 0;
    bool ShowPrintDialog = false;
    QString FirstPageBin = QStringLiteral("Default");
    QString OtherPagesBin = QStringLiteral("Default");
    QString PDFFileNameFormat;
    QPointer<QAction> PrintAction;
    QString ReportFolder;

    // The report engine that loads this module's report layout, prints and exports it.
    Report::ReportEngine *frxReport1 = nullptr;
    // Writes the report to a PDF file.
    Report::PdfExportFilter *frxPDFExport1 = nullptr;
    // Sends the report as an email attachment.
    Report::MailExportFilter *frxMailExport1 = nullptr;
    // The module's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1 = nullptr;
    // "Report Designer...": the newest ticket of the default ticket table in the layout editor.
    QAction *ActionReportDesigner = nullptr;
    Ui::FileDialog *OpenDialog = nullptr;

    Data::Query *FDQueryTicket = nullptr;
    Data::DataSource *DataSourceTicket = nullptr;
    Data::Query *FDQueryCompanyInfo = nullptr;
    Data::Query *FDQueryTruck = nullptr;
    Data::Query *FDQueryContract = nullptr;
    Data::Query *FDQueryContractItem = nullptr;
    Data::Query *FDQueryMeasurementUnit = nullptr;
    Data::Query *FDQueryTicketNumber = nullptr;
    Data::Query *FDQueryCashSale = nullptr;
    Data::Query *FDQueryCustomer = nullptr;
    Data::Query *FDQuerySignatureImage = nullptr;
    Data::Query *FDQueryHaulRate = nullptr;
    Data::Query *FDQueryWeighedIn = nullptr;
    Data::Query *FDQueryItemUnit = nullptr;
    Data::Query *FDQueryAttachment = nullptr;
    Data::Query *FDQueryContainer = nullptr;
    Data::Query *FDQueryTruckRowID = nullptr;
    Data::Query *FDQueryContractRowID = nullptr;

public slots:
    void ActionReportDesignerExecute();
    void FDQueryTicketAfterOpen(Data::Dataset *dataSet);
    void FDQueryTicketAfterClose(Data::Dataset *dataSet);
    void FDQueryCashSaleAfterOpen(Data::Dataset *dataSet);
    void RelatedQueryAfterOpen(Data::Dataset *dataSet);
    void frxReport1PrintPage(Report::PreparedPage *page, int copyNo);

private:
    // The newest ticket of the table in the macro table_name.
    static QString NewestTicketWhere();
    void createReport();
    void createExports();
    void createQueries();
    void setBuiltInTexts();
    void mapIntegersOnPostgres();
    void ensureSerialParam();
    void selectOne(const QString &tableName, int serialNumber);
    void setUpOne(const QString &tableName, int serialNumber);
    void setTableName(const QString &tableName);
    void requireLayout() const;
    void prepareAndOutput(bool preview, int count, bool thumbnails);
    void hideExtraPages();
    void setBinsOnFirstPage();

    std::unique_ptr<TicketReportDatasets> m_datasets;
};
