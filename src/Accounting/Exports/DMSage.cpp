#include "Accounting/Exports/DMSage.h"

#include <QFileInfo>

#include "Accounting/Exports/ImportFileRows.h"
#include "Accounting/Exports/RangeRefused.h"
#include "Accounting/InvoiceQueries.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Data/BatchMove/DataSetReader.h"
#include "Platform/Data/BatchMove/TextWriter.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"

namespace {

const QString ModuleFolder = QStringLiteral("DMSage");
const QString FilesCreated = QStringLiteral("The Sage 300 import files have been created.");
const QString FileCreated = QStringLiteral("The Sage 300 import file has been created.");

// The values of a line of each file and the characters a value keeps: 128, and 20 in the last
// two columns of the receipts file.
constexpr int OrderColumns = 11;
constexpr int ReceiptColumns = 13;
constexpr int ValueWidth = 128;
// The customer number of an order: Sage 300 keeps 12 characters and would cut a longer one into
// another customer's number.
constexpr int CustomerIdWidth = 12;
constexpr int ReceiptTailWidth = 20;

Data::DataSource *makeSource(QObject *owner, const char *name, Data::Dataset *dataset)
{
    auto *source = new Data::DataSource(dataset, owner);
    source->setObjectName(QLatin1String(name));
    return source;
}

// A detail query holds the rows of the whole range under a local index on its key and shows
// those of the master's current row; it is never run again per master row.
void linkDetail(Data::Query *detail, Data::DataSource *master, const QString &key)
{
    detail->setIndexFieldNames(key);
    detail->setMasterSource(master);
    detail->setMasterFields(key);
}

QStringList fieldNames(std::initializer_list<const char *> names, int columns)
{
    QStringList row;
    for (const char *name : names)
        row << QLatin1String(name);
    while (row.size() < columns)
        row << QString();
    return row;
}

} // namespace

TDMSage::TDMSage(QObject *owner) : TExportModule(owner, QStringLiteral("DMSage"), SettingsFolder::Default)
{
    QueryInvoice = InvoiceQueries::Make(this, "QueryInvoice", true);
    QueryItem = InvoiceQueries::Make(this, "QueryItem", true);
    QueryDelivery = InvoiceQueries::Make(this, "QueryDelivery", true);
    QueryLevy = InvoiceQueries::Make(this, "QueryLevy", true);
    QueryEnvironmentalFee = InvoiceQueries::Make(this, "QueryEnvironmentalFee", true);
    QueryPayment = InvoiceQueries::Make(this, "QueryPayment", true);
    QueryPaymentDetail = InvoiceQueries::Make(this, "QueryPaymentDetail", true);
    QueryFixedCharge = InvoiceQueries::Make(this, "QueryFixedCharge", true);
    DataSourceInvoice = makeSource(this, "DataSourceInvoice", QueryInvoice);
    DataSourceItem = makeSource(this, "DataSourceItem", QueryItem);
    DataSourcePayment = makeSource(this, "DataSourcePayment", QueryPayment);
    QueryInvoice->setIndexFieldNames(QStringLiteral("invoice_number"));
    linkDetail(QueryItem, DataSourceInvoice, QStringLiteral("invoice_number"));
    linkDetail(QueryDelivery, DataSourceInvoice, QStringLiteral("invoice_number"));
    linkDetail(QueryLevy, DataSourceItem, QStringLiteral("ticket_number"));
    linkDetail(QueryEnvironmentalFee, DataSourceItem, QStringLiteral("ticket_number"));
    QueryPayment->setIndexFieldNames(QStringLiteral("serial_number"));
    linkDetail(QueryPaymentDetail, DataSourcePayment, QStringLiteral("serial_number"));

    FDMemTableReader = new Data::MemTable(this);
    FDMemTableReader->setObjectName(QStringLiteral("FDMemTableReader"));
    ImportFileRows::DefineColumns(FDMemTableReader, QList<int>(OrderColumns, ValueWidth));
    FDMemTableReaderAR = new Data::MemTable(this);
    FDMemTableReaderAR->setObjectName(QStringLiteral("FDMemTableReaderAR"));
    QList<int> receiptWidths(ReceiptColumns, ValueWidth);
    receiptWidths[11] = receiptWidths[12] = ReceiptTailWidth;
    ImportFileRows::DefineColumns(FDMemTableReaderAR, receiptWidths);

    FDBatchMove1 = new Data::BatchMove(this);
    FDBatchMove1->setObjectName(QStringLiteral("FDBatchMove1"));
    FDBatchMoveDataSetReader1 = new Data::BatchMoveDataSetReader;
    FDBatchMoveTextWriter1 = new Data::BatchMoveTextWriter(this);
    FDBatchMoveTextWriter1->setObjectName(QStringLiteral("FDBatchMoveTextWriter1"));
    // The designed definition: the field-name rows are data rows, so no line of column names.
    // Everything else is the writer's default, which only the settings file changes.
    FDBatchMoveTextWriter1->setWithFieldNames(false);
    SetUpBatchMove(FDBatchMove1, FDBatchMoveDataSetReader1, FDMemTableReader, FDBatchMoveTextWriter1);
    AttachProgress();

    KeepTextWriter(FDBatchMoveTextWriter1);
    RestoreSettings();
    for (Data::Query *query : {QueryInvoice, QueryItem, QueryDelivery, QueryLevy, QueryEnvironmentalFee, QueryPayment, QueryPaymentDetail,
                                 QueryFixedCharge})
        LoadQuerySQL(ModuleFolder, query);
}

TDMSage::~TDMSage()
{
    StoreSettings();
    delete FDBatchMoveDataSetReader1;
}

QString TDMSage::createdText(const QString &created) const
{
    return CreatedText(created, FLineBreaksJoined);
}

void TDMSage::AttachProgress()
{
    if (!m_progress)
        m_progress = connect(FDBatchMove1, &Data::BatchMove::progress, this, &TDMSage::FDBatchMove1Progress);
}

void TDMSage::DetachProgress()
{
    disconnect(m_progress);
    m_progress = {};
}

void TDMSage::FDBatchMove1Progress(Data::BatchMovePhase phase)
{
    if (phase == Data::BatchMovePhase::Finishing)
        ShowCreated(createdText(FilesCreated));
}

void TDMSage::AppendOrderEntryFieldNames()
{
    ImportFileRows::AppendRow(FDMemTableReader, fieldNames({"RECTYPE", "ORDUNIQ", "CUSTOMER", "SHPNAME", "ORDDATE", "LOCATION", "DESC",
                                                            "HASJOB", "PONUMBER"},
                                                           OrderColumns));
    ImportFileRows::AppendRow(FDMemTableReader, fieldNames({"RECTYPE", "ORDUNIQ", "LINENUM", "ITEM", "QTYORDERED", "SHIPTRACK",
                                                            "CUSTITEMNO", "CONTRACT", "PROJECT", "CCATEGORY", "EXPDATE"},
                                                           OrderColumns));
    ImportFileRows::AppendRow(FDMemTableReader, fieldNames({"RECTYPE", "ORDUNIQ", "LINENUM", "SERIALNUMF"}, OrderColumns));
    ImportFileRows::AppendRow(FDMemTableReader, fieldNames({"RECTYPE", "ORDUNIQ", "LINENUM", "LOTNUMF"}, OrderColumns));
    ImportFileRows::AppendRow(FDMemTableReader, fieldNames({"RECTYPE", "ORDUNIQ", "PAYMENT"}, OrderColumns));
    ImportFileRows::AppendRow(FDMemTableReader, fieldNames({"RECTYPE", "ORDUNIQ", "UNIQUIFIER"}, OrderColumns));
}

void TDMSage::AppendReceiptFieldNames()
{
    ImportFileRows::AppendRow(FDMemTableReaderAR, fieldNames({"RECTYPE", "CODEPYMTYP", "CNTBTCH", "CNTITEM", "IDCUST", "DATERMIT",
                                                              "AMTRMIT", "CODEPAYM", "RMITTYPE", "DOCTYPE"},
                                                             ReceiptColumns));
    for (int i = 0; i < 2; ++i)
        ImportFileRows::AppendRow(FDMemTableReaderAR, fieldNames({"RECTYPE", "CODEPAYM", "CNTBTCH", "CNTITEM", "CNTLINE"}, ReceiptColumns));
    ImportFileRows::AppendRow(FDMemTableReaderAR, fieldNames({"RECTYPE", "CODEPAYM", "CNTBTCH", "CNTITEM", "CNTLINE", "IDCUST", "IDINVC",
                                                              "TRXTYPE", "AMTPAYM", "CDAPPLYTO", "DOCTYPE", "TRXTYPEID", "RMITTYPE"},
                                                             ReceiptColumns));
    ImportFileRows::AppendRow(FDMemTableReaderAR,
                              fieldNames({"RECTYPE", "CODEPAYM", "CNTBTCH", "CNTITEM", "CNTLINE", "CNTSEQ"}, ReceiptColumns));
}

void TDMSage::OpenQueries()
{
    auto range = [this](Data::Query *query) {
        query->close();
        RequireIdentifierMacro(query, QStringLiteral("table_name"), TableName);
        RequireIntegerParam(query, QStringLiteral("invoice_number_first"), InvoiceNumberFirst);
        RequireIntegerParam(query, QStringLiteral("invoice_number_last"), InvoiceNumberLast);
    };
    // The date is read before any query runs, so a text that is no date writes nothing.
    InvoiceDate = ImportFileRows::ReadShortDate(InvoiceDate).toString(QStringLiteral("yyyyMMdd"));
    m_invoiceDates = InvoiceDateRuns::Read(TableName, InvoiceNumberFirst, InvoiceNumberLast);
    range(QueryInvoice);
    // Digits only, made above: safe as raw SQL.
    RequireRawMacro(QueryInvoice, QStringLiteral("invoice_date"), InvoiceDate);
    QueryInvoice->open();
    for (Data::Query *query : {QueryItem, QueryDelivery, QueryLevy, QueryEnvironmentalFee, QueryFixedCharge}) {
        range(query);
        query->open();
    }
    for (Data::Query *query : {QueryPayment, QueryPaymentDetail}) {
        range(query);
        query->paramByName(QStringLiteral("table_name")).setAsString(TableName);
        query->open();
    }
}

// Sage 300 prices each line of an order as its quantity times its own price. A charge that the
// invoice bills as a fixed sum would be missing from the order or priced by the quantity, and the
// order would not add up to the printed invoice: such a range is refused before anything is
// written, naming every such charge, so that the site books those invoices by hand.
void TDMSage::RefuseFixedCharges()
{
    if (QueryFixedCharge->isEmpty())
        return;
    static const char *const Kinds[] = {"the minimum charge of %1 for %2", "the fee of %1 for %2", "the minimum haul charge of %1 to %2",
                                        "the haul fee of %1 to %2"};
    QStringList charges;
    for (QueryFixedCharge->first(); !QueryFixedCharge->eof(); QueryFixedCharge->next()) {
        const int kind = QueryFixedCharge->fieldByName(QStringLiteral("charge_kind"))->asInteger();
        const QString what = QString::fromLatin1(Kinds[qBound(1, kind, 4) - 1])
                                 .arg(QString::number(QueryFixedCharge->fieldByName(QStringLiteral("amount"))->asFloat(), 'f', 2),
                                      QueryFixedCharge->fieldByName(QStringLiteral("item"))->asString());
        charges << QStringLiteral("Invoice %1, ticket %2: %3")
                       .arg(QueryFixedCharge->fieldByName(QStringLiteral("invoice_number"))->asString(),
                            QueryFixedCharge->fieldByName(QStringLiteral("ticket_number"))->asString(), what);
    }
    throw TRangeRefused(QStringLiteral("Sage 300 prices every line of an order by its quantity, so these charges of the invoices cannot go "
                                       "to it:\n%1\nNothing was written: the orders would not add up to the printed invoices. Enter "
                                       "these invoices in Sage 300 by hand.")
                            .arg(charges.join(QLatin1Char('\n'))));
}

// Layout D: the query's columns, but the running line number in place of its position 2.
void TDMSage::AppendDetailRow(Data::Query *query, int &lineCounter)
{
    QStringList row;
    for (int p = 0; p < OrderColumns; ++p)
        row << (p == 2 ? QString::number(++lineCounter) : ImportFileRows::PlainTextAt(query, p));
    ImportFileRows::AppendRow(FDMemTableReader, row);
}

void TDMSage::AppendOrders()
{
    // One counter for the whole file: a second order goes on where the first one ended.
    int lineCounter = 0;
    for (QueryInvoice->first(); !QueryInvoice->eof(); QueryInvoice->next()) {
        if (QueryItem->isEmpty())
            continue;
        QStringList header;
        for (int p = 0; p < OrderColumns; ++p)
            header << ImportFileRows::PlainTextAt(QueryInvoice, p);
        // The order is dated as its printed invoice: by the invoice's own date.
        const Data::Field *customer = QueryInvoice->findField(QStringLiteral("CUSTOMER"));
        if (customer && customer->index() < OrderColumns && header[customer->index()].size() > CustomerIdWidth)
            throw VdError(QStringLiteral("Invoice %1: the customer ID \"%2\" has %3 characters, and Sage 300 takes %4 at most. Nothing was "
                                         "written: give the customer a shorter ID, then create the file again.")
                              .arg(ImportFileRows::PlainTextAt(QueryInvoice, 1), header[customer->index()])
                              .arg(header[customer->index()].size())
                              .arg(CustomerIdWidth));
        // A line of the file is one record: a line break inside a name is written as a space.
        for (QString &value : header)
            FLineBreaksJoined = JoinLineBreaks(value) || FLineBreaksJoined;
        const Data::Field *orderDate = QueryInvoice->findField(QStringLiteral("ORDDATE"));
        const Data::Field *invoice = QueryInvoice->findField(QStringLiteral("invoice_number"));
        const QDate date = invoice ? InvoiceDateRuns::DateOf(m_invoiceDates, invoice->asInteger()) : QDate();
        if (orderDate && date.isValid() && orderDate->index() < OrderColumns)
            header[orderDate->index()] = date.toString(QStringLiteral("yyyyMMdd"));
        ImportFileRows::AppendRow(FDMemTableReader, header);
        for (QueryItem->first(); !QueryItem->eof(); QueryItem->next()) {
            AppendDetailRow(QueryItem, lineCounter);
            for (Data::Query *query : {QueryLevy, QueryEnvironmentalFee})
                for (query->first(); !query->eof(); query->next())
                    AppendDetailRow(query, lineCounter);
        }
        for (QueryDelivery->first(); !QueryDelivery->eof(); QueryDelivery->next())
            AppendDetailRow(QueryDelivery, lineCounter);
        ImportFileRows::AppendRow(FDMemTableReader, {QStringLiteral("5"), ImportFileRows::PlainTextAt(QueryInvoice, 1),
                                                     QString::number(++lineCounter)});
    }
}

// Layouts R and A: a receipt and its applied document, both numbered n in ColD. Only the current
// detail row of a payment is written; one without any gets an applied row of n alone.
void TDMSage::AppendReceipts()
{
    int entry = 0;
    for (QueryPayment->first(); !QueryPayment->eof(); QueryPayment->next()) {
        const QString n = QString::number(++entry);
        QStringList receipt;
        for (int p = 0; p < 3; ++p)
            receipt << ImportFileRows::PlainTextAt(QueryPayment, p);
        receipt << n;
        for (int p = 3; p <= 8; ++p)
            receipt << ImportFileRows::PlainTextAt(QueryPayment, p);
        ImportFileRows::AppendRow(FDMemTableReaderAR, receipt);
        QStringList applied{QString(), QString(), QString(), n};
        if (!QueryPaymentDetail->isEmpty()) {
            applied.clear();
            for (int p = 0; p < 3; ++p)
                applied << ImportFileRows::PlainTextAt(QueryPaymentDetail, p);
            applied << n;
            for (int p = 3; p <= 11; ++p)
                applied << ImportFileRows::PlainTextAt(QueryPaymentDetail, p);
        }
        ImportFileRows::AppendRow(FDMemTableReaderAR, applied);
    }
}

void TDMSage::CreateImportFile()
{
    FLineBreaksJoined = false;
    FDMemTableReader->open();
    FDMemTableReader->emptyDataSet();
    AppendOrderEntryFieldNames();
    OpenQueries();
    RefuseFixedCharges();
    if (CreateARImportFile)
        DetachProgress();
    AppendOrders();

    DescribeByTableName();
    // ".csv" goes after the whole name: a description such as "Scale 1.5" keeps its range, and
    // a later run of another range does not replace this file. The package's name keeps it apart
    // from the QuickBooks file of the same invoices, which would otherwise have the same name.
    if (FileName.isEmpty())
        FileName = CombineFolder(FolderName, InvoiceFileName(QStringLiteral("%s Sage 300 Invoice %d to %d")) + QStringLiteral(".csv"));
    FDBatchMoveDataSetReader1->setDataSet(FDMemTableReader);
    FDBatchMoveTextWriter1->setFileName(FileName);
    RunBatchMove(FDBatchMove1);

    if (CreateARImportFile && !QueryPayment->isEmpty()) {
        FDMemTableReaderAR->open();
        FDMemTableReaderAR->emptyDataSet();
        AppendReceiptFieldNames();
        AppendReceipts();
        FDBatchMoveDataSetReader1->setDataSet(FDMemTableReaderAR);
        FileNameAR = CombineFolder(FolderName, QFileInfo(FileName).completeBaseName() + QStringLiteral("-AR.csv"));
        FDBatchMoveTextWriter1->setFileName(FileNameAR);
        AttachProgress();
        RunBatchMove(FDBatchMove1);
    }
    if (!m_progress && QFileInfo::exists(FileName))
        ShowCreated(createdText(FileCreated));
}
