#pragma once

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "Accounting/Exports/ExportModule.h"
#include "Accounting/Exports/InvoiceDateRuns.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Tickets/Pricing/SaleLineTaxes.h"

namespace Data {
class BatchMoveTextWriter;
class Connection;
class DataSource;
class Dataset;
class MemTable;
class Query;
} // namespace Data

// The Sage 50 ".imp" import file of a retail site: one sales-invoice or sales-order block per
// invoice of the posted range, from the one line query of the retail tickets. Every line ends
// with CR LF; numbers follow the locale's decimal separator; each line carries the taxes the
// counter charges its sale line (SaleLineTaxes), each rounded to the even cent.
class TDMSage50Retail : public TExportModule {
    Q_OBJECT
public:
    explicit TDMSage50Retail(QObject *owner = nullptr);
    ~TDMSage50Retail() override;

    void CreateSalesInvoiceFile();
    void CreateSalesOrderFile();

    // Besides the inputs of the contract: the invoice date in the locale's short date format,
    // rewritten "mm-dd-yyyy" by each writer.
    QString InvoiceDateText;

    Data::Query *QueryInvoiceMaterial;
    Data::DataSource *DataSourceInvoiceMaterial;
    Data::Connection *FDConnectionLocalSQL;
    Data::MemTable *FDMemTableCustomer;
    Data::MemTable *FDMemTableInvoice;
    Data::MemTable *FDMemTableInvoiceMaterial;
    Data::MemTable *FDMemTableTaxTotal;
    // Never run: their definition and index names are what the settings file keeps, and the
    // writer's encoding is the file's.
    Data::BatchMoveTextWriter *FDBatchMoveTextWriter1;
    // The rows being exported, staged before they are written.
    Data::MemTable *FDMemTable1;

    void AssignQueryInputs(Data::Query *query);
    void InvoiceMaterialAfterOpen(Data::Dataset *dataset);
    void OrderMaterialAfterOpen(Data::Dataset *dataset);

private:
    enum class Build { Invoice, Order };
    // The date text of an invoice's header: its own date in the invoice table (the date its
    // printed invoice shows), else InvoiceDateText.
    QString InvoiceDateTextOf(const QString &invoiceNo) const;
    std::vector<TInvoiceDateRun> m_invoiceDates;
    // The tax rates of the rows of FDMemTableTaxTotal, as a sale line is charged from them.
    std::vector<SaleLineTaxes::Rate> m_rates;
    // The taxes of each order line (by its group) of the sales-order file: the sums of the
    // charges of its sale lines, by the place of the rate.
    QHash<QString, std::map<std::size_t, Data::Decimal>> m_orderCharges;
    // The rows of the opened query, each sale line at the price it was charged (SaleLineRates),
    // under the query's name: the statements and the lines read them.
    Data::MemTable *m_saleLines;
    void Write(Build build);
    void RunStatements(const QStringList &statements);
    void AddBlock(Build build, QStringList &file, const QString &customerLine, const QString &invoiceNo);
};

// The customer line of the current customer row: twelve fields (no postal code), collapsed.
QString BuildRetailCustomerLine(Data::Dataset *customers);
// The date of a text in the locale's short date format; a two-digit year is the year ending in
// those digits within 50 years of today. Raises for a text that is no date.
QDate ReadShortDate(const QString &text);
