/*
 * Exports a range of invoices to a text file by way of a staging table. CreateImportFile settles
 * the file name, binds and opens the query, copies its rows to FDMemTable1, sorts and checks them
 * there, and only then starts the batch move that writes them. The constructor wires reader,
 * staging table and writer into that move, whose progress signal leads to the message that the
 * file is ready.
 */
#include "Accounting/Exports/DMMaestro.h"

#include <QAction>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Data/BatchMove/BatchMove.h"
#include "Platform/Data/BatchMove/DataSetReader.h"
#include "Platform/Data/BatchMove/TextWriter.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"

namespace {

const QString ModuleFolder = QStringLiteral("DMMaestro");
const QString SortKeys = QStringLiteral("WTK_CUSTCODE;WTK_JOBCODE;WTK_TICKNUM");
const QString TicketKey = QStringLiteral("WTK_TICKNUM");

// A value as a message shows it: its tabs and line breaks made visible.
QString visible(QString text)
{
    // Works on its own copy of the text, so the stored value is untouched: a tab between "12" and
    // "Main" shows as "12<TAB>Main".
    return text.replace(QLatin1Char('\t'), QStringLiteral("<TAB>"))
        .replace(QLatin1Char('\r'), QStringLiteral("<CR>"))
        .replace(QLatin1Char('\n'), QStringLiteral("<LF>"));
}

} // namespace

TDMMaestro::TDMMaestro(QObject *owner) : TExportModule(owner, QStringLiteral("DMMaestro"), SettingsFolder::FollowSwitch)
{
    QueryInvoiceMaterialRate = AddQuery("QueryInvoiceMaterialRate");
    FDMemTable1 = AddStagingTable(QStringLiteral("FDMemTable1"));
    // Owned by this object; the batch move below gets only a plain pointer to it.
    FDBatchMoveDataSetReader1 = std::make_unique<Data::BatchMoveDataSetReader>();
    // The designed definition: TAB between values, nothing quoted, no column names, CR LF.
    FDBatchMoveTextWriter1 = AddTextWriter(QStringLiteral("FDBatchMoveTextWriter1"), false);
    FDBatchMoveTextWriter1->setSeparatorText(QStringLiteral("TAB"));
    FDBatchMoveTextWriter1->setQuoteCharText(QString());
    FDBatchMoveTextWriter1->setEndOfLine(QStringLiteral("CRLF"));
    FDBatchMove1 = AddBatchMove(QStringLiteral("FDBatchMove1"), FDBatchMoveDataSetReader1.get(), FDMemTable1, FDBatchMoveTextWriter1);
    connect(FDBatchMove1, &Data::BatchMove::progress, this, &TDMMaestro::FDBatchMove1Progress);
    // Comes after the writer and the move are set up, so the settings are restored onto existing
    // objects and after the defaults above.
    RestoreSettings();

    LoadQuerySQL(ModuleFolder, QueryInvoiceMaterialRate);
}

TDMMaestro::~TDMMaestro()
{
    // Stored here, while the members of this class still exist.
    StoreSettings();
}

// Has to run before the query is opened: the table name goes into the SQL text as a macro, the two
// invoice numbers as parameters.
void TDMMaestro::BindQuery(Data::Query *query)
{
    RequireIdentifierMacro(query, QStringLiteral("table_name"), TableName);
    RequireIntegerParam(query, QStringLiteral("invoice_number_first"), InvoiceNumberFirst);
    RequireIntegerParam(query, QStringLiteral("invoice_number_last"), InvoiceNumberLast);
    query->preparedText();
}

void TDMMaestro::CreateImportFile()
{
    DescribeByTableName();
    // A file name already set is used as it stands. One built here is kept in FileName, where
    // later steps can read it.
    if (FileName.isEmpty())
        // Joined as the importer's sites have always had it: one separator, whatever the folder ends with.
        FileName = JoinFolder(FolderName, InvoiceFileName(QStringLiteral("%s Invoice %ld to %ld.dat")));
    FDBatchMoveTextWriter1->setFileName(FileName);
    BindQuery(QueryInvoiceMaterialRate);
    QueryInvoiceMaterialRate->open();
    // The structure is copied along with the rows, so the file follows whatever columns the site's
    // query returns. The rows then no longer depend on the query, which can be closed before
    // writing.
    FDMemTable1->copyDataSet(QueryInvoiceMaterialRate, Data::MemTable::CopyOptions(Data::MemTable::CopyStructure | Data::MemTable::CopyData |
                                                                                     Data::MemTable::CopyCalcFields | Data::MemTable::CopyRestart));
    QueryInvoiceMaterialRate->close();
    // Set after the copy, because the key columns come from the query's structure.
    FDMemTable1->setIndexFieldNames(SortKeys);
    // Must precede the move: a refused value throws here, before the writer touches a file of the
    // same name.
    CheckValuesFitTheFormat();
    RunBatchMove(FDBatchMove1);
}

// Without a quote character nothing can hold the separator or a line break.
void TDMMaestro::CheckValuesFitTheFormat() const
{
    // With a quote character set, a value may hold the separator or a line break, so there is
    // nothing to refuse.
    if (!FDBatchMoveTextWriter1->quoteCharText().isEmpty())
        return;
    // Taken from the writer's resolved definition, so the check follows the separator in use
    // rather than a fixed tab.
    const QChar separator = FDBatchMoveTextWriter1->dataDef().separator;
    const Data::Field *ticket = FDMemTable1->fieldByName(TicketKey);
    const QList<Data::Field *> fields = FDMemTable1->fields();
    for (int row = 0; row < FDMemTable1->recordCount(); ++row)
        for (const Data::Field *field : fields) {
            // Only text columns are searched; values of other types pass unchecked.
            if (!Data::IsStringType(field->dataType()))
                continue;
            const QString text = FDMemTable1->valueAt(row, field).toString();
            // The first value that does not fit ends the export, and the message names its column
            // and ticket so the user can find it.
            if (text.contains(separator) || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
                throw VdError(QStringLiteral("The maestro* file cannot hold a value with its separator (%1) or a line break: %2 of "
                                             "ticket %3 is \"%4\".")
                                  .arg(visible(QString(separator)), field->fieldName(), FDMemTable1->valueAt(row, ticket).toString(),
                                       visible(text)));
        }
}

// Other phases are ignored, so the message does not appear while rows are still being written.
void TDMMaestro::FDBatchMove1Progress(Data::BatchMovePhase phase)
{
    // The writer has replaced the file before the move reports this phase.
    if (phase == Data::BatchMovePhase::Finishing)
        ShowCreated(QStringLiteral("The maestro* Export file has been created."));
}
