#pragma once

#include <QMetaObject>
#include <QString>
#include <vector>

#include "Accounting/Exports/ExportModule.h"
#include "Accounting/Exports/InvoiceDateRuns.h"
#include "Platform/Data/BatchMove/BatchMove.h"

namespace Data {
class BatchMoveDataSetReader;
class BatchMoveTextWriter;
class DataSource;
class MemTable;
class Query;
} // namespace Data

// The "Sage 300" export: for a range of posted invoices of one ticket table, an order-entry
// import file (one order per invoice with its item, levy, environmental-fee and delivery lines
// and a payment-schedule record) and, when asked, an Accounts Receivable receipts file from the
// payments of the same range. Both are multi-record CSV files: field-name rows for each record
// type first, then the data rows, their record type in the first column.
class TDMSage : public TExportModule {
    Q_OBJECT
public:
    explicit TDMSage(QObject *owner = nullptr);
    ~TDMSage() override;

    // Writes the order-entry file and, when asked for and there are payments, the receipts file,
    // then says so once. Catches nothing: a failure leaves as the exception, and a file is
    // written whole or not at all.
    void CreateImportFile();

    // Besides the common inputs (InvoiceDate in the short date format, rewritten "yyyyMMdd"
    // by CreateImportFile; an order is dated by its invoice's own date where the invoice table
    // has one): whether the receipts file is written, and where it was.
    bool CreateARImportFile = false;
    QString FileNameAR;

    Data::Query *QueryInvoice;
    Data::Query *QueryItem;
    Data::Query *QueryDelivery;
    Data::Query *QueryLevy;
    Data::Query *QueryEnvironmentalFee;
    Data::Query *QueryPayment;
    Data::Query *QueryPaymentDetail;
    // The range's charges billed as a fixed sum (minimum charges, fees), which an order of
    // quantities cannot carry.
    Data::Query *QueryFixedCharge;
    Data::DataSource *DataSourceInvoice;
    Data::DataSource *DataSourceItem;
    Data::DataSource *DataSourcePayment;
    Data::MemTable *FDMemTableReader;
    Data::MemTable *FDMemTableReaderAR;
    // Copies the rows of the export table into the text file.
    Data::BatchMove *FDBatchMove1;
    // Reads the rows to export from the export table.
    Data::BatchMoveDataSetReader *FDBatchMoveDataSetReader1;
    // Writes the exported rows to the text file.
    Data::BatchMoveTextWriter *FDBatchMoveTextWriter1;

public slots:
    void FDBatchMove1Progress(Data::BatchMovePhase phase);

private:
    void AppendOrderEntryFieldNames();
    void AppendReceiptFieldNames();
    void OpenQueries();
    void RefuseFixedCharges();
    void AppendOrders();
    void AppendDetailRow(Data::Query *query, int &lineCounter);
    void AppendReceipts();
    void AttachProgress();
    void DetachProgress();

    QMetaObject::Connection m_progress;
    std::vector<TInvoiceDateRun> m_invoiceDates;
    // The created message, with a word on names whose line breaks were written as spaces.
    QString createdText(const QString &created) const;
    bool FLineBreaksJoined = false;
};
