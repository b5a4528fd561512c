#pragma once

#include <memory>

#include <QStringList>

#include "Accounting/Exports/ExportModule.h"

namespace Data {
class BatchMove;
class BatchMoveDataSetReader;
class BatchMoveTextWriter;
class MemTable;
class Query;
enum class BatchMovePhase;
struct BatchMoveRowError;
enum class BatchMoveErrorAction;
} // namespace Data

// Writes the site's own export file: the rows of its four invoice-line queries (material rate,
// material fee, delivery rate, delivery fee) in one text file whose form the site sets in the
// Post Tickets wizard's Settings window: comma-separated with double quotes and a column-name
// line as designed, or another separator, fixed-length fields or a value per line, another
// encoding, column mappings and a sort order, all kept in the module's settings file.
class TDMPostTicketsCustom : public TExportModule {
    Q_OBJECT
public:
    explicit TDMPostTicketsCustom(QObject *owner = nullptr);
    ~TDMPostTicketsCustom() override;

    // FileName becomes the name as typed, in FolderName (an absolute name stands as it is).
    void SetExportFileName(const QString &name);
    void CreateImportFile();
    void BindQuery(Data::Query *query);
    void AppendQueryRows(Data::Query *query);

    Data::Query *QueryInvoiceMaterialRate;
    Data::Query *QueryInvoiceMaterialFee;
    Data::Query *QueryInvoiceDeliveryRate;
    Data::Query *QueryInvoiceDeliveryFee;
    Data::MemTable *FDMemTableExport;
    // Reads the rows to export from the export table.
    std::unique_ptr<Data::BatchMoveDataSetReader> FDBatchMoveDataSetReader1;
    // Writes the exported rows to the text file.
    Data::BatchMoveTextWriter *FDBatchMoveTextWriter1;
    // Copies the rows of the export table into the text file.
    Data::BatchMove *FDBatchMove1;

public slots:
    void FDBatchMove1Progress(Data::BatchMovePhase phase);

private:
    void KeepBatchMove();
    void FDBatchMove1Error(const Data::BatchMoveRowError &error, Data::BatchMoveErrorAction &action);

    // Settings of the batch move that a text file has no use for, kept as the site set them.
    QString FOptions = QStringLiteral("[poClearDestNoUndo,poIdentityInsert,poCreateDest]");
    int FCommitCount = 0;
    QString FLogFileAction = QStringLiteral("laNone");
    QString FLogFileName;
    QString FLogFileEncoding = QStringLiteral("ecDefault");
    // Rows that may fail before the move stops: 0 stops at the first.
    int FErrorLimit = 0;
};
