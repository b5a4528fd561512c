#pragma once

#include <memory>

#include "Accounting/Exports/ExportModule.h"
#include "Platform/Data/BatchMove/BatchMove.h"

namespace Data {
class DataSource;
}

// The QuickBooks CSV import file for retail sites, whose tickets carry several items each: the
// rows of the one script QueryInvoiceMaterialRate (module folder "DMQuickBooksRetail") for the
// invoice range, sorted by RefNumber, Other1 and Other2, in the form of the QuickBooks file.
//
// It keeps DMQuickBooksRetail_settings.ini in <data folder>/Settings whatever the settings-folder
// switch says. It catches nothing: a missing required macro or parameter, a failing script, a
// missing sort column or a file that cannot be written leave CreateImportFile as an exception,
// before any file exists or with the old file as it was.
class TDMQuickBooksRetail : public TExportModule {
    Q_OBJECT
public:
    explicit TDMQuickBooksRetail(QObject *owner = nullptr);
    ~TDMQuickBooksRetail() override;

    // The QuickBooks tax code; reaches the script only as a string literal ({lit &tax_code}).
    QString TaxCode;

    void CreateImportFile();
    // Sets table_name, invoice_date, tax_code and both invoice-number parameters, which the
    // script must have, and table_name_item where it has it; then prepares the query.
    void BindQuery(Data::Query *query);

    Data::DataSource *DataSourceInvoice;
    Data::Query *QueryInvoiceMaterialRate;
    Data::Query *QueryInvoiceMaterialFee;
    Data::Query *QueryInvoiceDeliveryRate;
    Data::Query *QueryInvoiceDeliveryFee;
    Data::Query *QueryInvoiceDisc;
    Data::Query *QueryInvoiceTaxByWeight;
    Data::Query *QueryInvoiceDeliveryTaxByWeight;
    // The rows being exported, staged before they are written.
    Data::MemTable *FDMemTable1;
    // Writes the exported rows to the text file.
    Data::BatchMoveTextWriter *FDBatchMoveTextWriter1;
    // Copies the rows of the export table into the text file.
    Data::BatchMove *FDBatchMove1;

private:
    void FDBatchMove1Progress(Data::BatchMovePhase phase);

    // Reads the rows to export from the export table.
    std::unique_ptr<Data::BatchMoveDataSetReader> FDBatchMoveDataSetReader1;
    // Whether a value of this run had its line breaks written as spaces, for the message.
    bool FLineBreaksJoined = false;
};
