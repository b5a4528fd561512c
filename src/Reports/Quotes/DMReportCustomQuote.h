#pragma once

#include <QList>
#include <QObject>
#include <QString>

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
} // namespace Report

namespace Ui {
class ActionList;
}

// Previews and designs the quote of one order: the seller, the customer, the order's dates,
// description and contact, its materials with estimated quantities and prices, its delivery
// zones and the terms. The order editor makes one module per job. The module holds a built-in
// quote layout until a Quote Format (a layout file) is loaded; the detail datasets follow the
// order row through their links. Nothing is written to the database.
class TDMReportCustomQuote : public QObject {
    Q_OBJECT
public:
    explicit TDMReportCustomQuote(QObject *owner = nullptr);
    ~TDMReportCustomQuote() override;

    // The Quote Format: the file when it exists, else the one the operator picks in the open
    // dialog. A missing file and a cancelled dialog leave the report without a layout and the
    // path as it was, so the next job asks again.
    void LoadQuoteFormat(const QString &fileName);
    // Opens the order (a format file that exists is loaded first) and shows its prepared quote
    // in the preview window.
    void PreviewQuote(int orderRowId, const QString &formatFile);
    // Opens the Quote Format for the order in the layout designer; nothing without a format file.
    void DesignQuote(int orderRowId, const QString &formatFile);

    // The report dataset a layout reads the dataset through.
    Report::ReportDataset *reportDatasetOf(const Data::Dataset *dataset) const;

    QString QuoteFormatFileName;

    // The report engine that loads this module's report layout, prints and exports it.
    Report::ReportEngine *frxReport1 = nullptr;
    // Writes the report to a PDF file.
    Report::PdfExportFilter *frxPDFExport1 = nullptr;
    // Sends the report as an email attachment.
    Report::MailExportFilter *frxMailExport1 = nullptr;
    // The module's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1 = nullptr;
    QAction *ActionReportDesigner = nullptr;
    Data::Query *FDQueryContract = nullptr;
    Data::Query *FDQueryCompanyInfo = nullptr;
    Data::Query *FDQueryCustomer = nullptr;
    Data::Query *FDQueryContractItem = nullptr;
    Data::Query *FDQueryHaulRate = nullptr;
    Data::Query *FDQueryPlacedAt = nullptr;
    Data::Query *FDQueryStation = nullptr;
    Data::DataSource *DataSourceContract = nullptr;

public slots:
    void ActionReportDesignerExecute();
    void FDQueryContractAfterOpen(Data::Dataset *dataSet);
    void FDQueryCompanyInfoAfterOpen(Data::Dataset *dataSet);
    void FDQueryCustomerAfterOpen(Data::Dataset *dataSet);
    void FDQueryContractItemAfterOpen(Data::Dataset *dataSet);
    void FDQueryHaulRateAfterOpen(Data::Dataset *dataSet);
    void FDQueryPlacedAtAfterOpen(Data::Dataset *dataSet);
    void FDQueryStationAfterOpen(Data::Dataset *dataSet);
    void frxReport1Preview();
    void frxReport1ClosePreview();

private:
    void createReport();
    void createExports();
    void createDatasets();
    Data::Query *makeQuery(const char *name, const char *userName, const QString &masterFields, const QString &indexFields,
                           bool openOnRead = false);
    void LoadMailExportSettings();
    void giveAliases(Data::Dataset *dataSet);

    QList<Report::ReportDataset *> m_reportDatasets;
};
