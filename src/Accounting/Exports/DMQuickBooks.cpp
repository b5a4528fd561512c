#include "Accounting/Exports/DMQuickBooks.h"

#include <QAction>
#include <QScopeGuard>
#include <map>
#include <vector>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Data/BatchMove/DataSetReader.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/BatchMove/TextWriter.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"

namespace {

const QString ComponentName = QStringLiteral("DMQuickBooks");
const QString FileNamePattern = QStringLiteral("%s Invoice %d to %d.csv");

const Data::MemTable::CopyOptions CopyWhole(Data::MemTable::CopyStructure | Data::MemTable::CopyData | Data::MemTable::CopyCalcFields |
                                            Data::MemTable::CopyRestart);
const Data::MemTable::CopyOptions CopyAppendRows(Data::MemTable::CopyData | Data::MemTable::CopyCalcFields | Data::MemTable::CopyRestart |
                                                 Data::MemTable::CopyAppend);

} // namespace

TDMQuickBooks::TDMQuickBooks(QObject *owner, const QString &name)
    : TExportModule(owner, ComponentName, SettingsFolder::FollowSwitch),
      FDBatchMoveDataSetReader1(std::make_unique<Data::BatchMoveDataSetReader>())
{
    QueryInvoiceMaterialRate = AddQuery("QueryInvoiceMaterialRate");
    DataSourceInvoice = new Data::DataSource(QueryInvoiceMaterialRate, this);
    DataSourceInvoice->setObjectName(QStringLiteral("DataSourceInvoice"));
    FDBatchMoveTextWriter1 = AddTextWriter(QStringLiteral("FDBatchMoveTextWriter1"), true);
    QueryInvoiceDeliveryFee = AddQuery("QueryInvoiceDeliveryFee");
    FDMemTableExport = AddStagingTable(QStringLiteral("FDMemTableExport"));
    FDBatchMove1 = AddBatchMove(QStringLiteral("FDBatchMove1"), FDBatchMoveDataSetReader1.get(), FDMemTableExport, FDBatchMoveTextWriter1);
    QueryInvoiceDeliveryRate = AddQuery("QueryInvoiceDeliveryRate");
    QueryInvoiceMaterialFee = AddQuery("QueryInvoiceMaterialFee");
    QueryInvoiceTaxByWeight = AddQuery("QueryInvoiceTaxByWeight");
    QueryInvoiceDisc = AddQuery("QueryInvoiceDisc");
    QueryInvoiceDeliveryTaxByWeight = AddQuery("QueryInvoiceDeliveryTaxByWeight");
    connect(FDBatchMove1, &Data::BatchMove::progress, this, &TDMQuickBooks::FDBatchMove1Progress);
    connect(FDBatchMove1, &Data::BatchMove::error, this, &TDMQuickBooks::FDBatchMove1Error);

    SQLFolderName = ComponentName;
    IndexFieldNames = QStringLiteral("RefNumber;Other1;Other2");
    RestoreSettings();
    // The stored order is that of the last run of either target; this run sets its own
    // (IndexFieldNames) once the staging table has its columns.
    FDMemTableExport->setIndexFieldNames(QString());
    if (!name.isEmpty())
        SQLFolderName = name;
    for (Data::Query *query : {QueryInvoiceMaterialRate, QueryInvoiceMaterialFee, QueryInvoiceDeliveryRate, QueryInvoiceDeliveryFee,
                               QueryInvoiceDisc, QueryInvoiceTaxByWeight, QueryInvoiceDeliveryTaxByWeight})
        LoadQuerySQL(SQLFolderName, query);
}

TDMQuickBooks::~TDMQuickBooks()
{
    StoreSettings();
}

QString TDMQuickBooks::GetFileName()
{
    if (FileName.isEmpty())
        FileName = CombineFolder(FolderName, InvoiceFileName(FileNamePattern));
    return FileName;
}

void TDMQuickBooks::CreateImportFile()
{
    DescribeByTableName();
    GetFileName();
    FDBatchMoveTextWriter1->setFileName(FileName);
    try {
        // Each invoice carries its own date, as its printed invoice does: the scripts run once
        // per run of invoices that share one.
        ForEachInvoiceDateRun([this](const QDate &date) {
            if (date.isValid())
                InvoiceDate = DMDatabase->FormatDateForSQL(date.startOfDay());
            for (Data::Query *query : {QueryInvoiceMaterialRate, QueryInvoiceMaterialFee, QueryInvoiceDeliveryRate, QueryInvoiceDeliveryFee,
                                       QueryInvoiceDisc, QueryInvoiceTaxByWeight, QueryInvoiceDeliveryTaxByWeight})
                BindQuery(query);
            // The levies by net weight are lines of the invoice like its materials: a file
            // without them would bill the customer less than the printed invoice.
            for (Data::Query *query : {QueryInvoiceMaterialRate, QueryInvoiceMaterialFee, QueryInvoiceDeliveryRate, QueryInvoiceDeliveryFee})
                AppendQueryRows(query);
            for (Data::Query *query : {QueryInvoiceTaxByWeight, QueryInvoiceDeliveryTaxByWeight})
                SummarizeTaxByWeight ? AppendSummarizedRows(query) : AppendQueryRows(query);
        });
    } catch (const std::exception &error) {
        // A line that cannot be read would be missing from the invoices in the accounting
        // program: nothing is written.
        Fail(error);
        return;
    }
    FLineBreaksJoined = JoinLineBreaks(FDMemTableExport);
    // Not caught: a script without a sort column is a fault of the site's scripts.
    FDMemTableExport->setIndexFieldNames(IndexFieldNames);
    try {
        RunBatchMove(FDBatchMove1);
    } catch (const std::exception &error) {
        Fail(error);
    }
}

void TDMQuickBooks::Fail(const std::exception &error)
{
    FileName.clear();
    WriteFailed = true;
    ShowFailure(QString::fromUtf8(error.what()));
}

void TDMQuickBooks::BindQuery(Data::Query *query)
{
    SetIdentifierMacro(query, QStringLiteral("table_name"), TableName);
    SetIdentifierMacro(query, QStringLiteral("table_name_item"), TableName + QStringLiteral("_item"));
    SetTextMacro(query, QStringLiteral("tax_id"), TaxId);
    SetRawMacro(query, QStringLiteral("invoice_date"), InvoiceDate);
    SetIntegerParam(query, QStringLiteral("invoice_number_first"), InvoiceNumberFirst);
    SetIntegerParam(query, QStringLiteral("invoice_number_last"), InvoiceNumberLast);
    SetRawMacro(query, QStringLiteral("currency"), QStringLiteral("CAD"));
}

void TDMQuickBooks::AppendQueryRows(Data::Query *query)
{
    // A line kind the site has no script for adds no rows.
    if (query->sql().trimmed().isEmpty())
        return;
    const auto close = qScopeGuard([query] { query->close(); });
    query->open();
    LoadFieldSettings(query, SQLFolderName);
    if (FDMemTableExport->fieldCount() == 0) {
        FDMemTableExport->copyDataSet(query, CopyWhole);
        // For the screen only: display formats never reach the file.
        for (const QString &name : {QStringLiteral("ItemRate"), QStringLiteral("Quantity")})
            SetFieldDisplayFormat(FDMemTableExport->findField(name), nullptr,
                                  GetFieldDisplayFormat(query->findField(name), QStringLiteral("#0.00")));
    } else {
        FDMemTableExport->copyDataSet(query, CopyAppendRows);
    }
}

void TDMQuickBooks::AppendSummarizedRows(Data::Query *query)
{
    if (query->sql().trimmed().isEmpty())
        return;
    const auto close = qScopeGuard([query] { query->close(); });
    query->open();
    if (FDMemTableExport->fieldCount() == 0)
        FDMemTableExport->copyDataSet(query, Data::MemTable::CopyOptions(Data::MemTable::CopyStructure | Data::MemTable::CopyRestart));
    const Data::Field *invoice = query->fields().value(0);
    const Data::Field *item = query->findField(QStringLiteral("Item"));
    const Data::Field *quantity = query->findField(QStringLiteral("Quantity"));
    const Data::Field *amount = query->findField(QStringLiteral("Amount"));
    if (!invoice || !item || !quantity || !amount)
        throw VdError(QStringLiteral("%1: a summarized levy needs the columns Item, Quantity and Amount.").arg(query->objectName()));
    // Per invoice and tax, in the order first met: the first ticket's row with the sums.
    struct Group {
        QVariantList row;
        Data::Decimal quantity, amount;
    };
    std::vector<Group> groups;
    std::map<std::pair<QString, QString>, size_t> index;
    for (query->first(); !query->eof(); query->next()) {
        const auto key = std::make_pair(invoice->asString(), item->asString());
        auto found = index.find(key);
        if (found == index.end()) {
            QVariantList row;
            for (const Data::Field *field : FDMemTableExport->fields()) {
                const Data::Field *source = query->findField(field->fieldName());
                row << (source ? source->value() : QVariant());
            }
            found = index.emplace(key, groups.size()).first;
            groups.push_back({row, {}, {}});
        }
        groups[found->second].quantity += Data::Decimal::fromVariant(quantity->value());
        groups[found->second].amount += Data::Decimal::fromVariant(amount->value());
    }
    const int quantityAt = FDMemTableExport->findField(QStringLiteral("Quantity"))->index();
    const int amountAt = FDMemTableExport->findField(QStringLiteral("Amount"))->index();
    std::vector<QVariantList> rows;
    for (Group &group : groups) {
        group.row[quantityAt] = group.quantity.toDouble();
        group.row[amountAt] = group.amount.toDouble();
        rows.push_back(group.row);
    }
    FDMemTableExport->appendRows(rows);
}

void TDMQuickBooks::FDBatchMove1Progress(Data::BatchMovePhase phase)
{
    // The move reports its finishing phase once the whole file is on disk.
    if (phase == Data::BatchMovePhase::Finishing)
        ShowCreated(CreatedText(CreatedMessage, FLineBreaksJoined));
}

void TDMQuickBooks::FDBatchMove1Error(const Data::BatchMoveRowError &error, Data::BatchMoveErrorAction &)
{
    // The action stays Fail: the first row error ends the move.
    ShowFailure(error.message);
}
