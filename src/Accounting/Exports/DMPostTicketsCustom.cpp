/*
 * Merges the rows of four SQL scripts into one in-memory table and writes that table to a text
 * file through a batch move. The constructor wires reader, writer and move together, restores the
 * site's settings and loads the scripts. CreateImportFile settles the file name, then for each run
 * of invoices sharing a date binds all four queries and appends their rows, and starts the move
 * after the last run. The date travels through the shared InvoiceDate field, so it has to be set
 * before binding.
 */
#include "Accounting/Exports/DMPostTicketsCustom.h"

#include <QDir>

#include <QAction>

#include "Accounting/Exports/ExportQueryValues.h"
#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Data/BatchMove/BatchMove.h"
#include "Platform/Data/BatchMove/DataSetReader.h"
#include "Platform/Data/BatchMove/TextWriter.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/PropertiesStore.h"

namespace {

const QString ModuleFolder = QStringLiteral("DMPostTicketsCustom");

// KeepBatchMove compares the stored text with this function's own result, so writing and reading
// cannot drift apart. A mode other than AppendUpdate is stored as dmAlwaysInsert.
QString modeText(Data::BatchMoveMode mode)
{
    return mode == Data::BatchMoveMode::AppendUpdate ? QStringLiteral("dmAppendUpdate") : QStringLiteral("dmAlwaysInsert");
}

} // namespace

TDMPostTicketsCustom::TDMPostTicketsCustom(QObject *owner)
    : TExportModule(owner, QStringLiteral("DMPostTicketsCustom"), SettingsFolder::Default)
{
    QueryInvoiceMaterialRate = AddQuery("QueryInvoiceMaterialRate");
    QueryInvoiceMaterialFee = AddQuery("QueryInvoiceMaterialFee");
    QueryInvoiceDeliveryRate = AddQuery("QueryInvoiceDeliveryRate");
    QueryInvoiceDeliveryFee = AddQuery("QueryInvoiceDeliveryFee");
    FDMemTableExport = AddStagingTable(QStringLiteral("FDMemTableExport"));
    FDBatchMoveDataSetReader1 = std::make_unique<Data::BatchMoveDataSetReader>();
    // The designed definition: comma, double quotes, a column-name line, CR LF.
    FDBatchMoveTextWriter1 = AddTextWriter(QStringLiteral("FDBatchMoveTextWriter1"), true);
    FDBatchMoveTextWriter1->setRecordFormat(QStringLiteral("CommaDoubleQuote"));
    FDBatchMoveTextWriter1->setEndOfLine(QStringLiteral("CRLF"));
    FDBatchMove1 = AddBatchMove(QStringLiteral("FDBatchMove1"), FDBatchMoveDataSetReader1.get(), FDMemTableExport, FDBatchMoveTextWriter1);
    connect(FDBatchMove1, &Data::BatchMove::progress, this, &TDMPostTicketsCustom::FDBatchMove1Progress);
    connect(FDBatchMove1, &Data::BatchMove::error, this, &TDMPostTicketsCustom::FDBatchMove1Error);
    // The properties are registered before RestoreSettings so that the stored values have setters
    // to go to. The restore in turn follows the writer's designed format, so that the site's
    // choices replace it.
    KeepBatchMove();
    RestoreSettings();

    // A script left empty here is not reported yet: BindQuery refuses it when an export starts.
    for (Data::Query *query : {QueryInvoiceMaterialRate, QueryInvoiceMaterialFee, QueryInvoiceDeliveryRate, QueryInvoiceDeliveryFee})
        LoadQuerySQL(ModuleFolder, query);
}

TDMPostTicketsCustom::~TDMPostTicketsCustom()
{
    // Saved in this destructor's body because the registered getters read FOptions, FErrorLimit
    // and other members that are gone once the base class destructor runs.
    StoreSettings();
}

void TDMPostTicketsCustom::KeepBatchMove()
{
    Ui::PropertiesStore *store = cxPropertiesStore1;
    Data::BatchMove *move = FDBatchMove1;
    const QString name = move->objectName();
    store->addProperty(
        name, QStringLiteral("Mode"), [move] { return QVariant(modeText(move->mode())); },
        [move](const QVariant &value) {
            move->setMode(value.toString() == modeText(Data::BatchMoveMode::AppendUpdate) ? Data::BatchMoveMode::AppendUpdate
                                                                                        : Data::BatchMoveMode::AlwaysInsert);
        });
    store->addProperty(
        name, QStringLiteral("Options"), [this] { return QVariant(FOptions); }, [this](const QVariant &value) { FOptions = value.toString(); });
    store->addProperty(
        name, QStringLiteral("CommitCount"), [this] { return QVariant(FCommitCount); },
        [this](const QVariant &value) { FCommitCount = value.toInt(); });
    // FDBatchMove1Error reads this field during the move. Stored text that is no number becomes 0
    // through toInt, which skips no row.
    store->addProperty(
        name, QStringLiteral("ErrorLimit"), [this] { return QVariant(FErrorLimit); },
        [this](const QVariant &value) { FErrorLimit = value.toInt(); });
    store->addProperty(
        name, QStringLiteral("Mappings"), [move] { return QVariant(move->mappings()); },
        [move](const QVariant &value) { move->setMappings(value.toStringList()); });
    store->addProperty(
        name, QStringLiteral("StatisticsInterval"), [move] { return QVariant(move->statisticsInterval()); },
        [move](const QVariant &value) { move->setStatisticsInterval(value.toInt()); });
    // Kept for the site's own records; the export writes no log file.
    store->addProperty(
        name, QStringLiteral("LogFileAction"), [this] { return QVariant(FLogFileAction); },
        [this](const QVariant &value) { FLogFileAction = value.toString(); });
    store->addProperty(
        name, QStringLiteral("LogFileName"), [this] { return QVariant(FLogFileName); },
        [this](const QVariant &value) { FLogFileName = value.toString(); });
    store->addProperty(
        name, QStringLiteral("LogFileEncoding"), [this] { return QVariant(FLogFileEncoding); },
        [this](const QVariant &value) { FLogFileEncoding = value.toString(); });
}

// FolderName must be set first, as it is joined here and not at export time. A name stored here
// keeps CreateImportFile from composing its own.
void TDMPostTicketsCustom::SetExportFileName(const QString &name)
{
    // As typed: a sub-folder in the name is the user's choice, and no extension is added.
    FileName = QDir(FolderName).filePath(name);
}

void TDMPostTicketsCustom::BindQuery(Data::Query *query)
{
    SetExportQueryValues(query, TableName, InvoiceNumberFirst, InvoiceNumberLast);
    // The invoice's date as the printed invoice shows it; a date reaches the script only as a
    // literal.
    SetTextMacro(query, QStringLiteral("invoice_date"), InvoiceDate);
    // Whitespace alone counts as a missing script. TDMQuickBooks passes over a line kind without a
    // script, but here all four are required.
    if (query->sql().trimmed().isEmpty())
        throw VdError(QStringLiteral("%1: the query script %1.sql was not found in the folder %2.").arg(query->objectName(), ModuleFolder));
    query->preparedText();
}

// The test below is on columns, not rows: a first query that finds nothing still defines them. If
// material rate returns 0 rows and material fee 3, the table holds 3 rows under the material rate
// columns.
void TDMPostTicketsCustom::AppendQueryRows(Data::Query *query)
{
    query->open();
    // The first query gives the columns; the later ones fill those of the same names.
    if (FDMemTableExport->fields().isEmpty())
        FDMemTableExport->copyDataSet(query, Data::MemTable::CopyOptions(Data::MemTable::CopyStructure | Data::MemTable::CopyData |
                                                                         Data::MemTable::CopyRestart));
    else
        FDMemTableExport->copyDataSet(query, Data::MemTable::CopyOptions(Data::MemTable::CopyData | Data::MemTable::CopyRestart |
                                                                         Data::MemTable::CopyAppend));
    query->close();
}

void TDMPostTicketsCustom::CreateImportFile()
{
    DescribeByTableName();
    if (FileName.isEmpty())
        FileName = CombineFolder(FolderName, InvoiceFileName(QStringLiteral("%s Invoice %ld to %ld.csv")));
    FDBatchMoveTextWriter1->setFileName(FileName);
    Data::Query *const queries[] = {QueryInvoiceMaterialRate, QueryInvoiceMaterialFee, QueryInvoiceDeliveryRate, QueryInvoiceDeliveryFee};
    // Each invoice carries its own date, as its printed invoice does.
    ForEachInvoiceDateRun([this, &queries](const QDate &date) {
        // An invalid date leaves InvoiceDate as it stands, so the scripts then get the text set
        // before.
        if (date.isValid())
            InvoiceDate = RegionalDateText(date);
        // All four are bound before the first is opened, so a missing script stops the run before
        // any of its rows reach the table.
        for (Data::Query *query : queries)
            BindQuery(query);
        for (Data::Query *query : queries)
            AppendQueryRows(query);
    });
    RunBatchMove(FDBatchMove1);
}

void TDMPostTicketsCustom::FDBatchMove1Error(const Data::BatchMoveRowError &, Data::BatchMoveErrorAction &action)
{
    // With FErrorLimit 3, counts of 0, 1 and 2 skip the row; from 3 on the action stays as the
    // move passed it in.
    if (FDBatchMove1->errorCount() < FErrorLimit)
        action = Data::BatchMoveErrorAction::Skip;
}

void TDMPostTicketsCustom::FDBatchMove1Progress(Data::BatchMovePhase phase)
{
    // The writer has replaced the file before the move reports this phase.
    if (phase == Data::BatchMovePhase::Finishing)
        ShowCreated(QStringLiteral("The Export file has been created."));
}
