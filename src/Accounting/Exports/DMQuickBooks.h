#pragma once

#include <memory>

#include "Accounting/Exports/ExportModule.h"
#include "Platform/Data/BatchMove/BatchMove.h"

namespace Data {
class DataSource;
}

// The QuickBooks CSV import file of one posting run, for the targets "QuickBooks Desktop or
// Online" (Desktop through the Transaction Pro importer; scripts of "DMQuickBooks") and
// "QuickBooks Online" (scripts of "DMQuickBooksOnline"). Each invoice line of the four line
// queries (material rate, material fee, delivery rate, delivery fee) becomes one row of the file;
// the scripts decide the columns, the rows are sorted by IndexFieldNames.
//
// Both targets keep DMQuickBooks_settings.ini in the folder that follows the settings-folder
// switch. A failure of a line query, of the move or of writing the file is shown in an error
// dialog and leaves FileName empty; the old file, if any, stays as it was.
class TDMQuickBooks : public TExportModule {
    Q_OBJECT
public:
    // An empty name makes the desktop variant; "DMQuickBooksOnline" the online one.
    TDMQuickBooks(QObject *owner, const QString &name);
    ~TDMQuickBooks() override;

    // The module folder of the query scripts.
    QString SQLFolderName;
    // The QuickBooks tax code; reaches the scripts only as a string literal ({lit &tax_id}).
    QString TaxId;
    QString IndexFieldNames;
    // Handed over by the wizard; the file does not depend on it.
    bool SummarizeTaxByWeight = false;

    // FileName, composed first when it is empty: FolderName joined with
    // "%s Invoice %d to %d.csv" (description, first and last invoice number).
    QString GetFileName();
    void CreateImportFile();
    // Sets the macros and parameters a script has: table_name, table_name_item, tax_id,
    // invoice_date, invoice_number_first, invoice_number_last and currency.
    void BindQuery(Data::Query *query);
    // One query's rows into the staging table (its columns too when the table has none yet).
    void AppendQueryRows(Data::Query *query);
    // The levy rows of the query, one per invoice and tax: the nets summed and the amounts the
    // sum of each ticket's levy in cents, as the invoice's tax summary adds them.
    void AppendSummarizedRows(Data::Query *query);

    Data::DataSource *DataSourceInvoice;
    Data::Query *QueryInvoiceMaterialRate;
    Data::Query *QueryInvoiceMaterialFee;
    Data::Query *QueryInvoiceDeliveryRate;
    Data::Query *QueryInvoiceDeliveryFee;
    Data::Query *QueryInvoiceDisc;
    Data::Query *QueryInvoiceTaxByWeight;
    Data::Query *QueryInvoiceDeliveryTaxByWeight;
    Data::MemTable *FDMemTableExport;
    // Writes the exported rows to the text file.
    Data::BatchMoveTextWriter *FDBatchMoveTextWriter1;
    // Copies the rows of the export table into the text file.
    Data::BatchMove *FDBatchMove1;

    static inline const QString CreatedMessage = QStringLiteral("The QuickBooks Export file has been created.");

private:
    void FDBatchMove1Progress(Data::BatchMovePhase phase);
    void FDBatchMove1Error(const Data::BatchMoveRowError &error, Data::BatchMoveErrorAction &action);
    // A caught failure: the reason in a Close dialog, and no file name for the wizard.
    void Fail(const std::exception &error);

    // Reads the rows to export from the export table.
    std::unique_ptr<Data::BatchMoveDataSetReader> FDBatchMoveDataSetReader1;
    // Whether a value of this run had its line breaks written as spaces, for the message.
    bool FLineBreaksJoined = false;
};
