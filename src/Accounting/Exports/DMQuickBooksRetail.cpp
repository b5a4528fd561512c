/*
 * Builds the retail QuickBooks CSV file by staging one script's rows in memory, sorting them and
 * writing them in a single batch move. CreateImportFile runs the script again for each run of
 * invoices sharing a date, passes the result through SaleLineRates and gathers it in FDMemTable1;
 * the move starts only when the last run is staged. BindQuery reads InvoiceDate, so the date is
 * set before each call.
 */
#include "Accounting/Exports/DMQuickBooksRetail.h"

#include "Accounting/Exports/DMQuickBooks.h"

#include <QAction>

#include "Accounting/SaleLineRates.h"
#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Data/BatchMove/DataSetReader.h"
#include "Platform/Data/BatchMove/TextWriter.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"

namespace {

const QString ComponentName = QStringLiteral("DMQuickBooksRetail");
const QString SQLFolderName = QStringLiteral("DMQuickBooksRetail");
const QString FileNamePattern = QStringLiteral("%s Invoice %ld to %ld.csv");
const QString SortKeys = QStringLiteral("RefNumber;Other1;Other2");

} // namespace

TDMQuickBooksRetail::TDMQuickBooksRetail(QObject *owner)
    : TExportModule(owner, ComponentName, SettingsFolder::Default),
      FDBatchMoveDataSetReader1(std::make_unique<Data::BatchMoveDataSetReader>())
{
    QueryInvoiceMaterialRate = AddQuery("QueryInvoiceMaterialRate");
    DataSourceInvoice = new Data::DataSource(QueryInvoiceMaterialRate, this);
    DataSourceInvoice->setObjectName(QStringLiteral("DataSourceInvoice"));
    FDBatchMoveTextWriter1 = AddTextWriter(QStringLiteral("FDBatchMoveTextWriter1"), true);
    QueryInvoiceDeliveryFee = AddQuery("QueryInvoiceDeliveryFee");
    FDMemTable1 = AddStagingTable(QStringLiteral("FDMemTable1"));
    FDBatchMove1 = AddBatchMove(QStringLiteral("FDBatchMove1"), FDBatchMoveDataSetReader1.get(), FDMemTable1, FDBatchMoveTextWriter1);
    QueryInvoiceDeliveryRate = AddQuery("QueryInvoiceDeliveryRate");
    QueryInvoiceMaterialFee = AddQuery("QueryInvoiceMaterialFee");
    QueryInvoiceTaxByWeight = AddQuery("QueryInvoiceTaxByWeight");
    QueryInvoiceDisc = AddQuery("QueryInvoiceDisc");
    QueryInvoiceDeliveryTaxByWeight = AddQuery("QueryInvoiceDeliveryTaxByWeight");
    connect(FDBatchMove1, &Data::BatchMove::progress, this, &TDMQuickBooksRetail::FDBatchMove1Progress);

    // Runs before the index fields are cleared below; the other way round, a stored sort order
    // would come back onto a table that has no columns yet.
    RestoreSettings();
    // The sort keys are fixed; they are set once the staging table has its columns.
    FDMemTable1->setIndexFieldNames(QString());
    for (Data::Query *query : {QueryInvoiceMaterialRate, QueryInvoiceMaterialFee, QueryInvoiceDeliveryRate, QueryInvoiceDeliveryFee,
                               QueryInvoiceDisc, QueryInvoiceTaxByWeight, QueryInvoiceDeliveryTaxByWeight})
        LoadQuerySQL(SQLFolderName, query);
}

TDMQuickBooksRetail::~TDMQuickBooksRetail()
{
    StoreSettings();
}

void TDMQuickBooksRetail::CreateImportFile()
{
    DescribeByTableName();
    if (FileName.isEmpty())
        FileName = JoinFolder(FolderName, InvoiceFileName(FileNamePattern));
    FDBatchMoveTextWriter1->setFileName(FileName);
    // Each invoice carries its own date, as its printed invoice does: the script runs once per
    // run of invoices that share one.
    bool first = true;
    ForEachInvoiceDateRun([this, &first](const QDate &date) {
        // BindQuery inserts InvoiceDate as raw SQL, so it takes the database's date form here. An
        // invalid date keeps the value set before, which must be in that form too.
        if (date.isValid())
            InvoiceDate = DMDatabase->FormatDateForSQL(date.startOfDay());
        BindQuery(QueryInvoiceMaterialRate);
        // Closes the query on every way out of the run, including an exception from opening,
        // filling or copying. Binding can stand before it because it does not open the query.
        struct Close {
            Data::Query *query;
            ~Close() { query->close(); }
        } close{QueryInvoiceMaterialRate};
        QueryInvoiceMaterialRate->open();
        Data::MemTable lines;
        SaleLineRates::Fill(QueryInvoiceMaterialRate, &lines, QStringLiteral("ItemRate"));
        const auto rows = Data::MemTable::CopyOptions(Data::MemTable::CopyData | Data::MemTable::CopyCalcFields | Data::MemTable::CopyRestart);
        // The first run defines the columns and later runs append: three dates give one structure
        // copy and two appends. The flag lives outside the lambda so that it survives from run to
        // run.
        FDMemTable1->copyDataSet(&lines, first ? rows | Data::MemTable::CopyStructure : rows | Data::MemTable::CopyAppend);
        first = false;
    });
    // Done before the move, because FDBatchMove1Progress reads the result while the move is
    // finishing.
    FLineBreaksJoined = JoinLineBreaks(FDMemTable1);
    FDMemTable1->setIndexFieldNames(SortKeys);
    RunBatchMove(FDBatchMove1);
}

void TDMQuickBooksRetail::BindQuery(Data::Query *query)
{
    RequireIdentifierMacro(query, QStringLiteral("table_name"), TableName);
    // Optional, unlike its neighbours: a script without this macro is accepted. A TableName of
    // sale gives sale_item.
    SetIdentifierMacro(query, QStringLiteral("table_name_item"), TableName + QStringLiteral("_item"));
    // The tax code the operator chose must reach the file: a script without it would drop it.
    RequireTextMacro(query, QStringLiteral("tax_code"), TaxCode);
    RequireRawMacro(query, QStringLiteral("invoice_date"), InvoiceDate);
    RequireIntegerParam(query, QStringLiteral("invoice_number_first"), InvoiceNumberFirst);
    RequireIntegerParam(query, QStringLiteral("invoice_number_last"), InvoiceNumberLast);
    // The macros are expanded and the parameters read here, so that a text macro used bare is
    // refused before anything is read.
    query->preparedText();
}

void TDMQuickBooksRetail::FDBatchMove1Progress(Data::BatchMovePhase phase)
{
    // The text is shared with TDMQuickBooks, so a change there shows here as well.
    if (phase == Data::BatchMovePhase::Finishing)
        ShowCreated(CreatedText(TDMQuickBooks::CreatedMessage, FLineBreaksJoined));
}
