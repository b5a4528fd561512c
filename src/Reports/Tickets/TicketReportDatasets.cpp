/*
 * Sets up the read-only queries behind a ticket report, reads the records related to the selected
 * tickets and sends the prepared report out. makeTicketQuery has to come before the linked
 * queries, because makeQuery ties them to its data source, and bindConnection comes after them
 * all. Once tickets are open, a walk over their rows gives row ids, the ids become a where clause,
 * and each related table is read in one go. readAheadOfRelated builds the same statements for a
 * shared trip. The progress delay is shared by all instances.
 */
#include "Reports/Tickets/TicketReportDatasets.h"

#include <QAction>
#include <QFileInfo>
#include <algorithm>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/ListsReadBeside.h"
#include "Database/ReadsAhead.h"
#include "Database/RowsReadAlong.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Export/MailExportFilter.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Engine/ReportDataset.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Sys/Program/VdError.h"
#include "Reports/Printers/DMPrinter.h"
#include "Reports/PdfFileNameFormat.h"
#include "Reports/Vdfastreporthelper.h"

namespace {

const QString WhereClause = QStringLiteral("where_clause");
const QString TableName = QStringLiteral("table_name");
const QString SerialNumber = QStringLiteral("serial_number");
const QString SerialNumberList = QStringLiteral("serial_number_list");
const QString ReadingText = QStringLiteral("Reading the ticket...");
// Set on the window's thread by ReadsShowProgressAfter.
int RelatedProgressAfterMs = 500;

bool readsGoBeside(const Data::Dataset *query)
{
    // The cast gives null for a dataset that is not a query, such as a memory table, and the
    // remaining tests are then skipped.
    const auto *read = qobject_cast<const Data::Query *>(query);
    return read && read->connection() && read->updateOptions().readOnly && ReadsGoBeside(*read->connection());
}

// The list of row ids of one walk: sorted as text without regard to case, each id once.
void AddRowId(QStringList &list, const QVariant &rowId)
{
    // A ticket whose truck or order is not found in the list adds nothing.
    if (rowId.isNull() || !rowId.isValid())
        return;
    const QString text = rowId.toString();
    const auto less = [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    // The search finds both the insert position and a possible duplicate, so the list stays sorted
    // throughout. The order is that of text: 7, 12, 7 becomes 12, 7.
    const auto at = std::lower_bound(list.begin(), list.end(), text, less);
    if (at != list.end() && at->compare(text, Qt::CaseInsensitive) == 0)
        return;
    list.insert(at, text);
}

} // namespace

bool TicketReportDatasets::IsPlainFileName(const QString &name)
{
    // Both slashes are refused on every platform, and "." and ".." because they name folders.
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QChar(0)) && name != QLatin1String(".") && name != QLatin1String("..");
}

QString RowIdWhereClause(const QString &column, const QStringList &rowIds)
{
    QStringList ids;
    for (const QString &id : rowIds) {
        bool ok = false;
        // Each id is parsed and written out again, so nothing but whole numbers gets into the
        // statement: "12", "abc" and "007" give IN (12,7).
        const qint64 number = id.toLongLong(&ok);
        if (ok)
            ids << QString::number(number);
    }
    // An empty IN list is not valid SQL. This clause is, and it opens the query with its columns
    // but no rows.
    if (ids.isEmpty())
        return QStringLiteral("WHERE 1 = 2");
    return QStringLiteral("WHERE %1 IN (%2)").arg(column, ids.join(QLatin1Char(',')));
}

TicketReportDatasets::TicketReportDatasets(QObject *owner, Report::ReportEngine *report) : m_owner(owner), m_report(report)
{
    KeepPrintedLineToPaper(m_report);
}

void TicketReportDatasets::KeepPrintedLineToPaper(Report::ReportEngine *report)
{
    if (report)
        report->setPrintedOnlyObjects({QStringLiteral("PrintedAt")});
}

Data::Query *TicketReportDatasets::makeTicketQuery(const char *name, const char *userName)
{
    m_ticketQuery = makeQuery(name, userName);
    // The owner holds the source, as it does the queries. Until this line has run, makeQuery has
    // no master to link to.
    m_ticketSource = new Data::DataSource(m_ticketQuery, m_owner);
    m_ticketSource->setObjectName(QStringLiteral("DataSourceTicket"));
    return m_ticketQuery;
}

Data::Query *TicketReportDatasets::makeQuery(const char *name, const char *userName, const QString &masterFields,
                                             const QString &indexFields)
{
    // bindConnection finds the query among the owner's children, so the parent given here is what
    // gets it connected.
    auto *query = new Data::Query(m_owner);
    query->setObjectName(QString::fromLatin1(name));
    query->updateOptions().readOnly = true;
    if (!masterFields.isEmpty()) {
        // Index fields and master fields are paired by position, so both lists must name matching
        // columns in the same order.
        query->setIndexFieldNames(indexFields);
        query->setMasterSource(m_ticketSource);
        query->setMasterFields(masterFields);
    }
    // A query without a userName is a helper that layouts cannot see, and reportDatasetOf finds
    // nothing for it.
    if (userName) {
        auto *dataset = new Report::ReportDataset(QString::fromLatin1(userName), query, m_owner);
        m_reportDatasets << dataset;
        m_report->addDataset(dataset);
    }
    return query;
}

Report::ReportDataset *TicketReportDatasets::reportDatasetOf(const Data::Dataset *query) const
{
    for (Report::ReportDataset *dataset : m_reportDatasets)
        if (dataset->dataSet() == query)
            return dataset;
    // A caller that uses the result directly must pass a query that was made with a userName.
    return nullptr;
}

void TicketReportDatasets::aliasFields(Data::Dataset *query) const
{
    SetReportFieldAliases(query, reportDatasetOf(query));
}

void TicketReportDatasets::bindConnection() const
{
    if (!DMDatabase)
        return;
    // Only direct children that exist by now are reached; a query made later stays unconnected
    // until the next call.
    for (QObject *child : m_owner->children())
        if (auto *query = qobject_cast<Data::Query *>(child))
            query->setConnection(DMDatabase->GetConnection());
}

void TicketReportDatasets::LoadScripts(const QString &moduleFolder, std::initializer_list<Data::Query *> queries)
{
    for (Data::Query *query : queries)
        LoadQuerySQL(moduleFolder, query);
}

QStringList TicketReportDatasets::collectTruckRowIds(Data::Query *truckRowIds) const
{
    OpenRead(truckRowIds);
    const QStringList ids = TruckRowIdsOf(*m_ticketQuery, *truckRowIds);
    // The list is needed only for the walk. When the walk raises, this line is not reached and the
    // query stays open for the caller to close.
    truckRowIds->close();
    return ids;
}

QStringList TicketReportDatasets::collectContractRowIds(Data::Query *contractRowIds) const
{
    OpenRead(contractRowIds);
    const QStringList ids = ContractRowIdsOf(*m_ticketQuery, *contractRowIds);
    contractRowIds->close();
    return ids;
}

QStringList TicketReportDatasets::TruckRowIdsOf(Data::Dataset &tickets, Data::Dataset &truckRowIds)
{
    QStringList ids;
    // The walk starts from the first row wherever the cursor stood; with no tickets it ends at
    // once and the list is empty.
    tickets.first();
    for (; !tickets.eof(); tickets.next())
        AddRowId(ids, truckRowIds.lookup(QStringLiteral("truck_id"), tickets.fieldByName(QStringLiteral("truck_id"))->asString(),
                                         QStringLiteral("row_id")));
    tickets.first();
    return ids;
}

QStringList TicketReportDatasets::ContractRowIdsOf(Data::Dataset &tickets, Data::Dataset &contractRowIds)
{
    QStringList ids;
    tickets.first();
    for (; !tickets.eof(); tickets.next()) {
        // The values stand in the order of the column names in the lookup. Customer and contract
        // must both match, so the same contract id under another customer is not taken.
        const QVariantList key = {tickets.fieldByName(QStringLiteral("customer_id"))->asString(),
                                  tickets.fieldByName(QStringLiteral("contract_id"))->asString()};
        AddRowId(ids, contractRowIds.lookup(QStringLiteral("customer_id;contract_id"), key, QStringLiteral("row_id")));
    }
    tickets.first();
    return ids;
}

void TicketReportDatasets::OpenWithRowIds(Data::Query *query, const QString &column, const QStringList &rowIds)
{
    // The query is closed first because the macro changes its statement; rows of the old selection
    // must not stay open under the new clause.
    query->close();
    query->macroByName(WhereClause).setAsRaw(RowIdWhereClause(column, rowIds));
    OpenRead(query);
}

void TicketReportDatasets::openCompanionQuery(Data::Query *query, const QString &tableName, const QString &suffix) const
{
    setUpCompanionQuery(query, tableName, suffix);
    OpenRead(query);
}

void TicketReportDatasets::setUpCompanionQuery(Data::Query *query, const QString &tableName, const QString &suffix) const
{
    query->close();
    // The suffix is joined on before the name becomes an identifier, so the macro holds one table
    // name and not a name with text behind it.
    query->macroByName(TableName).setAsIdentifier(tableName + suffix);
    query->macroByName(WhereClause).setAsRaw(m_ticketQuery->macroByName(WhereClause).value());
    // The copied where clause may refer to the serial number list or the serial number, so both
    // are carried over where they exist.
    if (Data::Macro *list = m_ticketQuery->findMacro(SerialNumberList))
        query->macros().add(SerialNumberList).setAsRaw(list->value());
    Data::Param *serial = m_ticketQuery->findParam(SerialNumber);
    // The parameter is set only when both queries have it; a selection by list may do without it.
    if (serial && query->findParam(SerialNumber))
        query->paramByName(SerialNumber).setAsInteger(serial->asInteger());
}

void TicketReportDatasets::readAheadOfRelated(TReadsAhead &ahead, const QString &tableName, const RelatedReads &related) const
{
    // These five do not depend on the tickets' values, so they join the trip as they stand.
    for (Data::Query *query : {related.companyInfo, related.ticketNumber, related.haulRate, related.truckRowIds, related.contractRowIds})
        if (query)
            ahead.Add(*query);
    // The row ids are found in the rows read as collectTruckRowIds and collectContractRowIds find
    // them in the lists, and each record read with the clause OpenWithRowIds gives it.
    Data::Query *tickets = m_ticketQuery;
    const auto byRowIds = [&ahead, tickets](Data::Query *query, const QString &column, Data::Query *rowIds,
                                            QStringList (*idsOf)(Data::Dataset &, Data::Dataset &)) {
        if (!query || !rowIds)
            return;
        // The statement is captured now, while the row ids are still unknown. The callback keeps
        // its own share of it, since this function has returned by the time the clause is built.
        const std::shared_ptr<TRowsReadAlong> statement = std::make_shared<TRowsReadAlong>(*query);
        // The callback refers to the trip itself, which must therefore outlive it. The column name
        // is copied.
        ahead.AddAfter(*query, [&ahead, statement, tickets, rowIds, column, idsOf]() -> std::unique_ptr<TRowsReadAlong> {
            Data::MemTable *ticketRows = ahead.RowsIn(*tickets);
            Data::MemTable *idRows = ahead.RowsIn(*rowIds);
            // Without both sets of rows no clause can be built, so no statement is given.
            if (!ticketRows || !idRows)
                return nullptr;
            auto read = std::make_unique<TRowsReadAlong>(*statement, QVariantList{});
            read->SetMacroRaw(WhereClause, RowIdWhereClause(column, idsOf(*ticketRows, *idRows)));
            return read;
        });
    };
    byRowIds(related.truck, related.rowIdColumn, related.truckRowIds, &TruckRowIdsOf);
    // Order and order items come from the same walk but filter on different columns: order 5 is
    // read by row_id 5, its items by contract_row_id 5.
    byRowIds(related.contract, related.rowIdColumn, related.contractRowIds, &ContractRowIdsOf);
    byRowIds(related.contractItem, related.contractRowIdColumn, related.contractRowIds, &ContractRowIdsOf);
    for (Data::Query *query : {related.cashSale, related.weighedIn}) {
        if (!query)
            continue;
        // This changes the module's own query and closes it, as does the companion set-up below,
        // so the trip has to be prepared before these queries are opened for the tickets.
        SetTicketTable(query, tableName);
        ahead.Add(*query);
    }
    const std::pair<Data::Query *, const char *> companions[] = {
        {related.signatureImage, "_image_driver_signature"}, {related.attachment, "_attachment"}, {related.container, "_container"}};
    for (const auto &[query, suffix] : companions) {
        if (!query)
            continue;
        setUpCompanionQuery(query, tableName, QLatin1String(suffix));
        ahead.Add(*query);
    }
}

void TicketReportDatasets::OpenByTicketTable(Data::Query *query, const QString &tableName)
{
    SetTicketTable(query, tableName);
    OpenRead(query);
}

void TicketReportDatasets::SetTicketTable(Data::Query *query, const QString &tableName)
{
    query->close();
    // A query without its text has no parameter either; opening it tells which query it is.
    if (Data::Param *table = query->findParam(TableName))
        table->setAsString(tableName);
}

void TicketReportDatasets::RefreshOrOpen(Data::Dataset *query)
{
    // An open query is read again in place and a closed one is opened, so callers need not know
    // which it is.
    if (!query->isActive()) {
        if (auto *read = qobject_cast<Data::Query *>(query))
            OpenRead(read);
        else
            query->open();
    } else if (readsGoBeside(query)) {
        RefreshBesideTheWindow(*qobject_cast<Data::Query *>(query), ReadingText, RelatedProgressAfterMs);
    } else {
        query->refresh();
    }
}

void TicketReportDatasets::OpenRead(Data::Query *query)
{
    if (readsGoBeside(query))
        OpenBesideTheWindow(*query, ReadingText, RelatedProgressAfterMs);
    else
        query->open();
}

// The old delay is taken and the new one set in one step, which lets scopes nest: 500, then 2000,
// then 100 goes back to 2000 and then to 500.
TicketReportDatasets::ReadsShowProgressAfter::ReadsShowProgressAfter(int showAfterMs) : m_before(std::exchange(RelatedProgressAfterMs, showAfterMs)) {}

TicketReportDatasets::ReadsShowProgressAfter::~ReadsShowProgressAfter()
{
    RelatedProgressAfterMs = m_before;
}

bool TicketReportDatasets::output(bool preview, int count, bool thumbnails) const
{
    if (preview) {
        m_report->previewOptions().modal = true;
        m_report->previewOptions().thumbnailVisible = thumbnails;
        m_report->showPreparedReport();
        return true;
    }
    // A count below 1 returns false, since nothing was printed.
    bool printed = count > 0;
    for (int i = 0; i < count; ++i)
        printed = m_report->print() && printed;
    return printed;
}

int TicketReportDatasets::BinNumber(const QString &printerName, const QString &binName)
{
    return DMPrinter ? DMPrinter->GetBinNumber(printerName, binName) : -1;
}

void TicketReportDatasets::connectPrintActionEvents(Report::PdfExportFilter *pdfExport, QPointer<QAction> *printAction) const
{
    // The query is copied into the callback, so makeTicketQuery must have run before the events
    // are connected.
    Data::Query *ticketQuery = m_ticketQuery;
    // The callbacks hold the address of the module's pointer, not the action, so an action
    // assigned later is used and a deleted one is seen as null. With the owner as context they are
    // disconnected when it is destroyed.
    QObject::connect(m_report, &Report::ReportEngine::endDoc, m_owner, [printAction] {
        if (*printAction)
            (*printAction)->setEnabled(false);
    });
    // ShowDialog also serves as the mark that a preview is open, which the print handler below
    // reads.
    QObject::connect(m_report, &Report::ReportEngine::preview, m_owner, [pdfExport] { pdfExport->ShowDialog = true; });
    QObject::connect(m_report, &Report::ReportEngine::closePreview, m_owner, [pdfExport, printAction] {
        pdfExport->ShowDialog = false;
        if (*printAction)
            (*printAction)->setEnabled(true);
    });
    QObject::connect(m_report, &Report::ReportEngine::afterPrintReport, m_owner, [ticketQuery, pdfExport, printAction] {
        ticketQuery->close();
        if (*printAction)
            (*printAction)->setEnabled(!pdfExport->ShowDialog);
    });
}

void TicketReportDatasets::LoadMailExportSettings(Report::MailExportFilter *mailExport)
{
    // The values are copied into the filter, so settings changed later reach it only through
    // another call.
    const TDMEmailSettings settings;
    mailExport->FromMail = settings.IdMessageSettings.FromAddress;
    mailExport->Login = settings.IdSMTPSettings.Username;
    mailExport->Password = settings.IdSMTPSettings.Password;
    mailExport->SmtpHost = settings.IdSMTPSettings.Host;
    mailExport->SmtpPort = settings.IdSMTPSettings.Port;
}

QString TicketReportDatasets::FormatPdfName(QString &format, int number)
{
    if (format.isEmpty())
        format = FallbackPdfFileNameFormat;
    // The format is the operator's text: it is filled with the number only, never handed to
    // printf, and cannot name another folder.
    QString name = FormatPdfFileName(format, number);
    // On Windows a colon marks a drive or a stream within a file, so "A:15" becomes "A15.pdf".
    name.remove(QLatin1Char(':'));
    return WithPdfExtension(name);
}

void TicketReportDatasets::SetPdfPath(Report::PdfExportFilter *pdfExport, const QString &path)
{
    const QFileInfo info(path);
    // A path ending in a slash has an empty file name and is refused. The check precedes both
    // assignments, so the filter then keeps its old folder and name.
    if (!IsPlainFileName(info.fileName()))
        throw VdError(QStringLiteral("\"%1\" is not a valid PDF file path.").arg(path));
    // "C:/Out/Tkt 15.pdf" is split into "C:/Out" and "Tkt 15.pdf"; a bare file name gives the
    // folder ".", the current one.
    pdfExport->DefaultPath = info.path();
    pdfExport->FileName = info.fileName();
}
