#pragma once

#include <memory>

#include "Accounting/Exports/ExportModule.h"

namespace Data {
class BatchMove;
class BatchMoveDataSetReader;
class BatchMoveTextWriter;
class MemTable;
class Query;
enum class BatchMovePhase;
} // namespace Data

// Writes the invoice lines of a range as the tab-separated ".dat" file of the maestro* ticket
// import: the columns of the site's query, sorted by customer, job and ticket, no column names,
// no quotes. As the format has no quoting, a value holding a tab or a line break is refused
// before anything is written: it would shift the columns or split the line in the importer.
class TDMMaestro : public TExportModule {
    Q_OBJECT
public:
    explicit TDMMaestro(QObject *owner = nullptr);
    ~TDMMaestro() override;

    void CreateImportFile();
    void BindQuery(Data::Query *query);

    Data::Query *QueryInvoiceMaterialRate;
    // The rows being exported, staged before they are written.
    Data::MemTable *FDMemTable1;
    // Reads the rows to export from the export table.
    std::unique_ptr<Data::BatchMoveDataSetReader> FDBatchMoveDataSetReader1;
    // Writes the exported rows to the text file.
    Data::BatchMoveTextWriter *FDBatchMoveTextWriter1;
    // Copies the rows of the export table into the text file.
    Data::BatchMove *FDBatchMove1;

public slots:
    void FDBatchMove1Progress(Data::BatchMovePhase phase);

private:
    void CheckValuesFitTheFormat() const;
};
