#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "Accounting/Exports/ExportModule.h"
#include "Accounting/Exports/InvoiceDateRuns.h"
#include "Accounting/Exports/Sage50ImpText.h"

namespace Data {
class BatchMoveTextWriter;
class Connection;
class DataSource;
class Dataset;
class MemTable;
class Query;
} // namespace Data

// The number formats of one kind of item line.
struct TSage50LineFormats {
    QString AmountFormat = QStringLiteral("###0.00;(-###0.00)");
    QString PriceFormat = QStringLiteral("###0.0000;(-###0.0000)");
    QString QuantityFormat = QStringLiteral("###0.0000;(-###0.0000)");
};

// The Sage 50 ".imp" import file of a wholesale site: one sales-invoice or sales-order block per
// invoice of the posted range, built from a material and a freight query, with the taxes
// computed line by line. The whole file is built in memory and written once at the end.
class TDMSage50 : public TExportModule {
    Q_OBJECT
public:
    explicit TDMSage50(QObject *owner = nullptr);
    ~TDMSage50() override;

    void CreateSalesInvoiceFile();
    void CreateSalesOrderFile();

    using LineRow = Sage50ImpText::LineRow;

    // The inputs of the contract, but the invoice date: a date value here, from which each
    // build makes InvoiceDateText (a text set by the caller is replaced).
    QString InvoiceDateText;
    QDateTime InvoiceDate;
    TSage50LineFormats MaterialFormats;
    TSage50LineFormats FreightFormats;

    Data::Query *QueryInvoiceMaterial;
    Data::Query *QueryInvoiceFreight;
    Data::DataSource *DataSourceInvoiceMaterial;
    Data::DataSource *DataSourceInvoiceFreight;
    Data::Connection *FDConnectionLocalSQL;
    Data::MemTable *FDMemTableDistinctCustomers;
    Data::MemTable *FDMemTableInvoice;
    Data::MemTable *FDMemTableInvoiceMaterial;
    Data::MemTable *FDMemTableInvoiceFreight;
    Data::MemTable *FDMemTableTaxTotal;
    // Never run: their definition and index names are what the settings file keeps, and the
    // writer's encoding is the file's.
    Data::BatchMoveTextWriter *FDBatchMoveTextWriter1;
    // The rows being exported, staged before they are written.
    Data::MemTable *FDMemTable1;

    void AssignQueryInputs(Data::Query *query);
    void InvoiceMaterialAfterOpen(Data::Dataset *dataset);
    void InvoiceFreightAfterOpen(Data::Dataset *dataset);
    void OrderMaterialAfterOpen(Data::Dataset *dataset);
    void OrderFreightAfterOpen(Data::Dataset *dataset);
    // The tax-by-weight lines of one item row: one per net-weight tax its taxes_payable names.
    std::vector<LineRow> AddTaxByWeightLines(Data::MemTable *taxTable, const LineRow &itemRow) const;

private:
    enum class Build { Invoice, Order };
    // The date text of an invoice's header: its own date in the invoice table (the date its
    // printed invoice shows) with InvoiceDate's time of day, else InvoiceDateText.
    QString InvoiceDateTextOf(const QString &invoiceNo) const;
    std::vector<TInvoiceDateRun> m_invoiceDates;
    QString m_timeOfDay;
    void Create(Build build);
    void OpenQueries(Build build);
    void AfterOpen(Data::Query *query, TSage50LineFormats &formats, const QStringList &statements, const QList<Data::MemTable *> &targets);
    void CheckInvoices();
    void AddInvoiceBlock(QStringList &file, const QString &customerLine, const QString &invoiceNo);
    void AddOrderBlock(QStringList &file, const QString &customerLine, const QString &invoiceNo);
    void WriteFile(const QString &pattern, const QStringList &items);
};

// The customer line of the current customer row: thirteen fields, collapsed.
QString BuildCustomerLine(Data::Dataset *customers);
// An item line with its tax groups (collapsed), each its next share of the block's tax; adds its
// taxes to the tax table.
QString BuildItemLine(const TSage50LineFormats &formats, const TDMSage50::LineRow &row, Data::MemTable *taxTable,
                      Sage50ImpText::TaxShares &shares, const QString &invoiceNo);
