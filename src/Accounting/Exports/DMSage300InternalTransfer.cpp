/*
 * Builds a CSV file of internal transfers by staging text rows in a memory table and copying that
 * table to the file with a batch move. The constructor wires the queries, the staging table and
 * the writer, restores the settings and makes the line query a detail of the header query.
 * CreateImportFile drives a run: it puts the rows of field names in first, opens both queries,
 * appends the transfers, settles the file name and starts the move. The message to the user comes
 * from the move's progress signal.
 */
#include "Accounting/Exports/DMSage300InternalTransfer.h"

#include <QAction>

#include "Accounting/Exports/ImportFileRows.h"
#include "Accounting/InvoiceQueries.h"
#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Data/BatchMove/DataSetReader.h"
#include "Platform/Data/BatchMove/TextWriter.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Database/SideSessionWork.h"

namespace {

const QString ModuleFolder = QStringLiteral("DMSage300InternalTransfer");
const QString TransferKey = QStringLiteral("TRANFENSEQ");
// As wide as the longest record, the ten names of LineColumns; a header record has only six
// values.
constexpr int Columns = 10;
constexpr int ValueWidth = 128;

// The names serve twice, as the field-name row of the file and as the fields read from the query,
// so the query must return columns under these names. Their order is the order in the file.
const char *const HeaderColumns[] = {"RECTYPE", "TRANFENSEQ", "HDRDESC", "TRANSDATE", "REFERENCE", "DOCTYPE"};
const char *const LineColumns[] = {"RECTYPE", "TRANFENSEQ", "LINENO", "ITEMNO", "FROMLOC", "TOLOC", "QUANTITY", "UNIT", "QTYREQ", "UNITREQ"};

QStringList valuesOf(const Data::Dataset *dataset, const char *const *columns, int count)
{
    QStringList row;
    for (int i = 0; i < count; ++i)
        row << ImportFileRows::PlainText(dataset->fieldByName(QLatin1String(columns[i])));
    return row;
}

} // namespace

TDMSage300InternalTransfer::TDMSage300InternalTransfer(QObject *owner)
    : TExportModule(owner, QStringLiteral("DMSage300InternalTransfer"), SettingsFolder::FollowSwitch)
{
    QueryInvoice = InvoiceQueries::Make(this, "QueryInvoice", true);
    QueryItem = InvoiceQueries::Make(this, "QueryItem", true);
    DataSourceInvoice = new Data::DataSource(QueryInvoice, this);
    DataSourceInvoice->setObjectName(QStringLiteral("DataSourceInvoice"));

    FDMemTableReader = new Data::MemTable(this);
    FDMemTableReader->setObjectName(QStringLiteral("FDMemTableReader"));
    ImportFileRows::DefineColumns(FDMemTableReader, QList<int>(Columns, ValueWidth));
    FDBatchMove1 = new Data::BatchMove(this);
    FDBatchMove1->setObjectName(QStringLiteral("FDBatchMove1"));
    FDBatchMoveDataSetReader1 = new Data::BatchMoveDataSetReader;
    FDBatchMoveTextWriter1 = new Data::BatchMoveTextWriter(this);
    FDBatchMoveTextWriter1->setObjectName(QStringLiteral("FDBatchMoveTextWriter1"));
    // The designed definition: the field-name lines are data rows, so no line of column names.
    // Everything else is the writer's default, which only the settings file changes.
    FDBatchMoveTextWriter1->setWithFieldNames(false);
    SetUpBatchMove(FDBatchMove1, FDBatchMoveDataSetReader1, FDMemTableReader, FDBatchMoveTextWriter1);
    connect(FDBatchMove1, &Data::BatchMove::progress, this, &TDMSage300InternalTransfer::FDBatchMove1Progress);

    KeepTextWriter(FDBatchMoveTextWriter1);
    // The settings are restored after the writer has its designed values, so that stored ones
    // replace those and not the other way round.
    RestoreSettings();
    LoadQuerySQL(ModuleFolder, QueryInvoice);
    LoadQuerySQL(ModuleFolder, QueryItem);
    // The headers in transfer order whatever the script's order; the lines of the current header
    // picked from the one fetch of the whole range.
    QueryInvoice->setIndexFieldNames(TransferKey);
    QueryItem->setIndexFieldNames(TransferKey);
    QueryItem->setMasterSource(DataSourceInvoice);
    QueryItem->setMasterFields(TransferKey);
}

TDMSage300InternalTransfer::~TDMSage300InternalTransfer()
{
    StoreSettings();
    // Created without an owner, unlike the other objects here, so it is deleted by hand.
    delete FDBatchMoveDataSetReader1;
}

void TDMSage300InternalTransfer::FDBatchMove1Progress(Data::BatchMovePhase phase)
{
    if (phase == Data::BatchMovePhase::Finishing)
        ShowCreated(QStringLiteral("The Sage 300 Internal Transfer Export file has been created."));
}

void TDMSage300InternalTransfer::AppendTransferFieldNames()
{
    QStringList header;
    for (const char *name : HeaderColumns)
        header << QLatin1String(name);
    ImportFileRows::AppendRow(FDMemTableReader, header);
    QStringList line;
    for (const char *name : LineColumns)
        line << QLatin1String(name);
    ImportFileRows::AppendRow(FDMemTableReader, line);
}

void TDMSage300InternalTransfer::OpenQuery(Data::Query *query)
{
    query->close();
    // Both queries get the same table and range, so that the lines fetched belong to the headers
    // fetched.
    RequireIdentifierMacro(query, QStringLiteral("table_name"), TableName);
    RequireIntegerParam(query, QStringLiteral("invoice_number_first"), InvoiceNumberFirst);
    RequireIntegerParam(query, QStringLiteral("invoice_number_last"), InvoiceNumberLast);
    query->open();
}

// The transfer number of the current header row, which must be a whole number.
int TDMSage300InternalTransfer::TransferNumber() const
{
    const Data::Field *field = QueryInvoice->fieldByName(TransferKey);
    bool ok = false;
    // "12" gives 12, while an empty value, "12.5" or "A7" leaves ok false and ends the export.
    const int number = field->value().toString().toInt(&ok);
    if (!ok)
        throw VdError(QStringLiteral("'%1' is not a valid transfer number.").arg(field->asString()));
    return number;
}

void TDMSage300InternalTransfer::AppendTransfers()
{
    // Each step of the header cursor also moves the detail link, so QueryItem's emptiness and
    // first row are those of the current transfer.
    for (QueryInvoice->first(); !QueryInvoice->eof(); QueryInvoice->next()) {
        // A transfer without lines is left out; only its first line is written.
        if (QueryItem->isEmpty())
            continue;
        ImportFileRows::AppendRow(FDMemTableReader, valuesOf(QueryInvoice, HeaderColumns, std::size(HeaderColumns)));
        QueryItem->first();
        ImportFileRows::AppendRow(FDMemTableReader, valuesOf(QueryItem, LineColumns, std::size(LineColumns)));
    }
}

void TDMSage300InternalTransfer::CreateImportFile()
{
    if (!WorkConnection() || WorkConnection()->rdbmsKind() != Data::Engine::PostgreSQL) {
        ShowCreated(QStringLiteral("Sage 300 Internal Transfer is not supported by the current database server."));
        return;
    }
    FDMemTableReader->open();
    // Emptied so that a second run on the same object does not add to the rows of the first.
    FDMemTableReader->emptyDataSet();
    AppendTransferFieldNames();
    OpenQuery(QueryInvoice);
    OpenQuery(QueryItem);
    QueryInvoice->first();
    // Read before AppendTransfers, which leaves the header query at its end. A range without
    // headers counts as 0.
    const int first = QueryInvoice->isEmpty() ? 0 : TransferNumber();
    AppendTransfers();

    DescribeByTableName();
    // A name already set is used as it is. Otherwise the numbers are those of the first and last
    // header fetched, even if that transfer was left out for want of lines: "Yard 2.5" with
    // transfers 12 to 40 gives "Yard 2.5 12 to 40.csv".
    if (FileName.isEmpty()) {
        QueryInvoice->last();
        const int last = QueryInvoice->isEmpty() ? 0 : TransferNumber();
        // ".csv" goes after the whole name: a description with a period keeps the numbers.
        FileName = CombineFolder(FolderName, FormatFileName(QStringLiteral("%s %d to %d"), TableDescription, first, last) + QStringLiteral(".csv"));
    }
    FDBatchMoveDataSetReader1->setDataSet(FDMemTableReader);
    FDBatchMoveTextWriter1->setFileName(FileName);
    RunBatchMove(FDBatchMove1);
}
