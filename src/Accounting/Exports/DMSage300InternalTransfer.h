#pragma once

#include <QString>

#include "Accounting/Exports/ExportModule.h"
#include "Platform/Data/BatchMove/BatchMove.h"

namespace Data {
class BatchMoveDataSetReader;
class BatchMoveTextWriter;
class DataSource;
class MemTable;
class Query;
} // namespace Data

// The "Sage 300 (Transfer)" export: for a range of posted invoices of one ticket table, a CSV
// file of internal transfers, one header record and one line record per transfer that has
// lines. Its queries are written for PostgreSQL; on any other engine it refuses and writes
// nothing.
class TDMSage300InternalTransfer : public TExportModule {
    Q_OBJECT
public:
    explicit TDMSage300InternalTransfer(QObject *owner = nullptr);
    ~TDMSage300InternalTransfer() override;

    // Writes the file and leaves its path in FileName, or shows the refusal and leaves FileName
    // empty. Catches nothing: a failure leaves as the exception and writes no file.
    void CreateImportFile();

    // The common inputs; InvoiceDate is not used, the transfers carry their own dates.

    Data::Query *QueryInvoice;
    Data::Query *QueryItem;
    Data::DataSource *DataSourceInvoice;
    Data::MemTable *FDMemTableReader;
    // Copies the rows of the export table into the text file.
    Data::BatchMove *FDBatchMove1;
    // Reads the rows to export from the export table.
    Data::BatchMoveDataSetReader *FDBatchMoveDataSetReader1;
    // Writes the exported rows to the text file.
    Data::BatchMoveTextWriter *FDBatchMoveTextWriter1;

public slots:
    void FDBatchMove1Progress(Data::BatchMovePhase phase);

private:
    void AppendTransferFieldNames();
    void OpenQuery(Data::Query *query);
    void AppendTransfers();
    int TransferNumber() const;
};
