#include "Accounting/TicketPosting.h"

#include <QSet>
#include <algorithm>
#include <limits>

#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/LockWait.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"

namespace {

const QString dba = QStringLiteral("{IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}");

QString isoDate(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().date().toString(Qt::ISODate);
    return value.toString().left(10);
}

// A failure of a statement tells the statement: the operator (or whoever reads the log) sees
// what the server refused.
class StatementError : public Data::DbError {
public:
    StatementError(const Data::DbError &error, const QString &statement)
        : Data::DbError(error.message() + QStringLiteral("\n\n") + statement, error.nativeCode(), error.kind())
    {
    }
};

} // namespace

TTicketPosting::TTicketPosting(Data::Connection &connection, TTicketPostingChoices choices)
    : FConnection(connection), FChoices(std::move(choices))
{
}

TTicketPosting::~TTicketPosting() = default;

Data::Engine TTicketPosting::engine() const
{
    return FConnection.rdbmsKind();
}

int TTicketPosting::Run()
{
    if (FChoices.GroupByTicket)
        return PostTicketsByTicket();
    switch (FChoices.PostScope) {
    case TTicketPostingChoices::Scope::AllCustomers: return PostTicketsAll();
    case TTicketPostingChoices::Scope::Customer: return PostTicketsByCustomer();
    case TTicketPostingChoices::Scope::Order: return PostTicketsByOrder();
    }
    return 0;
}

void TTicketPosting::checkPaymentTerms() const
{
    // "IN ()" is no SQL: an empty list of terms posts nothing, and says why.
    if (FChoices.IncludePaymentTerms && FChoices.PaymentTermIds.isEmpty())
        throw TTicketPostingError(QString::fromLatin1(NoTermMessage));
}

int TTicketPosting::checkedStartNumber(int invoiceCount) const
{
    bool ok = false;
    const qint64 start = FChoices.FirstInvoiceNumberText.trimmed().toLongLong(&ok);
    if (!ok || start < 1 || start + invoiceCount - 1 > std::numeric_limits<qint32>::max())
        throw TTicketPostingError(QString::fromLatin1(BadStartMessage));
    return int(start);
}

void TTicketPosting::refuseUnpriced(const Lines &selection)
{
    // The run's own conditions, from its WHERE line up to its ORDER BY, with their parameters.
    const auto where = std::find_if(selection.text.begin(), selection.text.end(),
                                    [](const QString &line) { return line.startsWith(QLatin1String("WHERE ")); });
    const auto order = std::find_if(where, selection.text.end(), [](const QString &line) { return line.startsWith(QLatin1String("ORDER BY")); });
    Data::Query query;
    query.setObjectName(QStringLiteral("QueryUnpricedTickets"));
    query.setConnection(&FConnection);
    LoadQuerySQL(QStringLiteral("DMPostTickets"), &query);
    query.macroByName(QStringLiteral("table_name")).setAsIdentifier(FChoices.TableName);
    query.macroByName(QStringLiteral("where_clause")).setAsRaw(QStringList(where, order).join(QLatin1Char('\n')));
    for (const auto &param : selection.params)
        if (query.findParam(param.first))
            query.paramByName(param.first).setAsString(param.second);
    try {
        query.open();
    } catch (const Data::DbError &error) {
        throw StatementError(error, query.preparedText());
    }
    QStringList refused;
    for (query.first(); !query.eof(); query.next()) {
        const QString number = query.fieldByName(QStringLiteral("ticket_number"))->asString();
        const QString material = query.fieldByName(QStringLiteral("material_code"))->asString();
        const QString order = query.fieldByName(QStringLiteral("contract_id"))->asString();
        const QString item = query.fieldByName(QStringLiteral("item"))->asString();
        const int materialItems = query.fieldByName(QStringLiteral("material_items"))->asInteger();
        const QString orderHas = materialItems == 0 ? QString::fromLatin1(NoOrderItemForMaterial).arg(material)
                                                    : QString::fromLatin1(ManyOrderItemsForMaterial).arg(materialItems).arg(material);
        const QString pricedItem = query.fieldByName(QStringLiteral("priced_item"))->asString();
        const QString pricedMaterial = query.fieldByName(QStringLiteral("priced_material"))->asString();
        if (!pricedItem.isEmpty())
            refused << QString::fromLatin1(EmptyItemPriceMessage).arg(number, pricedItem, order);
        else if (!pricedMaterial.isEmpty())
            refused << QString::fromLatin1(EmptyMaterialPriceMessage).arg(number, pricedMaterial);
        else if (!order.isEmpty() && material.isEmpty() && item.isEmpty())
            refused << QString::fromLatin1(NoMaterialMessage).arg(number);
        else if (!order.isEmpty() && !item.isEmpty() && item != material)
            refused << QString::fromLatin1(NoPriceItemMessage).arg(number, item, order, orderHas);
        else if (!order.isEmpty())
            refused << QString::fromLatin1(NoPriceOrderMessage).arg(number, order, orderHas);
        else if (!material.isEmpty())
            refused << QString::fromLatin1(NoPriceMaterialMessage).arg(number, material);
        else
            refused << QString::fromLatin1(NoMaterialMessage).arg(number);
    }
    if (refused.isEmpty())
        return;
    refused << QString::fromLatin1(NothingPostedMessage);
    throw TTicketPostingError(refused.join(QLatin1Char('\n')));
}

// "Ticket #" posts one invoice per ticket over every customer: the scope options do not
// narrow it.
int TTicketPosting::PostTicketsByTicket()
{
    checkPaymentTerms();
    Lines lines;
    lines.add(QStringLiteral("SELECT"));
    lines.add(QStringLiteral("t1.serial_number, t1.ticket_number, t2.payment_terms"));
    lines.add(QStringLiteral("FROM %1\"&table_name\" \"t1\"").arg(dba));
    lines.add(QStringLiteral("LEFT OUTER JOIN %1vndrel30_customer t2 ON t2.customer_id = t1.customer_id").arg(dba));
    lines.add(QStringLiteral("WHERE t1.parent_serial_number = -2 AND t1.invoice_number IS NULL AND t1.customer_id IS NOT NULL"));
    AddPaymentTermsFilter(lines);
    AddDateRangeFilter(lines);
    lines.add(QStringLiteral("ORDER BY t1.ticket_number"));

    return inTransaction([&] {
        lockRun();
        if (!FChoices.PricedOnTheirLines)
            refuseUnpriced(lines);
        switchTriggers(false, false);
        const Selection selection = select(lines);
        if (selection.rows.empty())
            return 0;
        const int serialColumn = selection.column(QStringLiteral("serial_number"));
        const int numberColumn = selection.column(QStringLiteral("ticket_number"));
        QList<int> numbers;
        for (const Row &row : selection.rows) {
            const int n = row.at(numberColumn).toInt();
            // Two selected tickets with one number would make one invoice of two.
            if (numbers.contains(n))
                throw TTicketPostingError(QString::fromLatin1(NumberUsedMessage).arg(n));
            numbers << n;
        }
        checkNumbersFree(numbers);

        const QString update = QStringLiteral("UPDATE %1\"&table_name\" SET invoice_number = :invoice_number "
                                              "WHERE serial_number = :serial_number AND parent_serial_number = -2 AND invoice_number IS NULL")
                                   .arg(dba);
        const QString date = FChoices.InvoiceDate.toString(Qt::ISODate);
        const int count = int(selection.rows.size());
        for (int i = 0; i < count; ++i) {
            const Row &row = selection.rows.at(i);
            const int n = row.at(numberColumn).toInt();
            exec(update, {{QStringLiteral("invoice_number"), n}, {QStringLiteral("serial_number"), row.at(serialColumn).toInt()}});
            writeInvoiceRow(n, date);
            if (OnProgress)
                OnProgress(i + 1, count, n);
        }
        FirstInvoiceNumber = numbers.first();
        LastInvoiceNumber = numbers.last();
        NextInvoiceNumber = LastInvoiceNumber + 1;
        writeNextNumber(NextInvoiceNumber);
        switchTriggers(true, false);
        return count;
    });
}

TTicketPosting::Lines TTicketPosting::groupSelection(const QString &from, const QString &join, const QString &where) const
{
    const bool byOrder = FChoices.PostScope == TTicketPostingChoices::Scope::Order;
    QStringList keys;
    if (FChoices.GroupByOrder && !byOrder)
        keys << QStringLiteral(", t1.contract_id");
    if (FChoices.GroupByItem && (FChoices.GroupByOrder || byOrder))
        keys << QStringLiteral(", t1.item");
    if (FChoices.GroupByPurchaseOrder)
        keys << QStringLiteral(", t1.purchase_order");
    if (FChoices.GroupByPlacedAt)
        keys << QStringLiteral(", t1.placed_at");

    Lines lines;
    lines.add(QStringLiteral("SELECT"));
    lines.add(FChoices.GroupByDate ? QStringLiteral("DISTINCT(t1.ticket_date_date), t1.customer_id") : QStringLiteral("DISTINCT(t1.customer_id)"));
    if (byOrder)
        lines.add(QStringLiteral(", t1.contract_id"));
    lines.text << keys;
    lines.add(QStringLiteral(", t2.payment_terms"));
    lines.add(from);
    lines.add(join);
    lines.add(where);
    if (FChoices.PostScope != TTicketPostingChoices::Scope::AllCustomers)
        lines.params << qMakePair(QStringLiteral("customer_id"), FChoices.CustomerId);
    if (byOrder)
        lines.params << qMakePair(QStringLiteral("contract_id"), FChoices.ContractId);
    AddPaymentTermsFilter(lines);
    AddDateRangeFilter(lines);
    QString order = FChoices.GroupByDate ? QStringLiteral("ORDER BY t1.ticket_date_date, t1.customer_id") : QStringLiteral("ORDER BY t1.customer_id");
    if (byOrder)
        order += QStringLiteral(", t1.contract_id");
    lines.add(order);
    lines.text << keys;
    return lines;
}

int TTicketPosting::PostTicketsAll()
{
    return postGrouped(groupSelection(QStringLiteral("FROM %1\"&table_name\" t1").arg(dba),
                                      QStringLiteral("LEFT OUTER JOIN %1vndrel30_customer t2 ON t2.customer_id = t1.customer_id").arg(dba),
                                      QStringLiteral("WHERE t1.parent_serial_number = -2 AND t1.invoice_number IS NULL AND t1.customer_id IS NOT NULL")));
}

int TTicketPosting::PostTicketsByCustomer()
{
    return postGrouped(groupSelection(QStringLiteral("FROM %1\"&table_name\" \"t1\"").arg(dba),
                                      QStringLiteral("LEFT OUTER JOIN %1\"vndrel30_customer\" t2 ON t2.customer_id = t1.customer_id").arg(dba),
                                      QStringLiteral("WHERE t1.parent_serial_number = -2 AND t1.invoice_number IS NULL AND t1.customer_id = :customer_id")));
}

int TTicketPosting::PostTicketsByOrder()
{
    return postGrouped(groupSelection(
        QStringLiteral("FROM %1\"&table_name\" t1").arg(dba),
        QStringLiteral("LEFT OUTER JOIN %1vndrel30_customer t2 ON t2.customer_id = t1.customer_id").arg(dba),
        QStringLiteral("WHERE t1.parent_serial_number = -2 AND t1.invoice_number IS NULL AND t1.customer_id = :customer_id AND t1.contract_id = :contract_id")));
}

void TTicketPosting::AddPaymentTermsFilter(Lines &selection) const
{
    if (!FChoices.IncludePaymentTerms)
        return;
    QStringList codes;
    for (int id : FChoices.PaymentTermIds)
        codes << QString::number(id);
    selection.add(QStringLiteral("AND t2.payment_terms IN ("));
    selection.add(codes.join(QLatin1Char(',')));
    selection.add(QStringLiteral(")"));
}

// SQL Server and SQL Anywhere compare the date text as it stands; every other engine, also one
// of a kind not named here, converts it through the escape, as the group updates do.
void TTicketPosting::AddDateRangeFilter(Lines &selection) const
{
    if (!FChoices.PostDateRange)
        return;
    const Data::Engine e = engine();
    if (e == Data::Engine::MSSQL || e == Data::Engine::ASA)
        selection.add(QStringLiteral("AND (t1.ticket_date_date >= :start_date AND t1.ticket_date_date <= :end_date)"));
    else
        selection.add(QStringLiteral("AND (t1.ticket_date_date BETWEEN { fn CONVERT(:start_date, DATE) } AND { fn CONVERT(:end_date, DATE) } )"));
    selection.params << qMakePair(QStringLiteral("start_date"), FChoices.StartDate)
                     << qMakePair(QStringLiteral("end_date"), FChoices.EndDate);
}

int TTicketPosting::postGrouped(Lines lines)
{
    checkPaymentTerms();
    // The number is checked before anything runs; its range once the groups are known.
    checkedStartNumber(1);
    return inTransaction([&] {
        lockRun();
        if (!FChoices.PricedOnTheirLines)
            refuseUnpriced(lines);
        const bool switchedOff = switchTriggers(false, true);
        const Selection selection = select(lines);
        if (selection.rows.empty())
            return 0;
        const int count = int(selection.rows.size());
        const int start = checkedStartNumber(count);
        QList<int> numbers;
        for (int i = 0; i < count; ++i)
            numbers << start + i;
        checkNumbersFree(numbers);

        const Data::Engine e = engine();
        const bool plainDates = e == Data::Engine::MSSQL || e == Data::Engine::ASA;
        const QString defaultDate = FChoices.InvoiceDate.toString(Qt::ISODate);
        static const char *const keyColumns[] = {"contract_id", "item", "purchase_order", "placed_at"};
        for (int i = 0; i < count; ++i) {
            const Row &row = selection.rows.at(i);
            const int number = start + i;
            QStringList text{QStringLiteral("UPDATE %1\"&table_name\"").arg(dba), QStringLiteral("SET invoice_number = :invoice_number"),
                             QStringLiteral("WHERE parent_serial_number = -2"), QStringLiteral("AND invoice_number IS NULL AND customer_id = :customer_id")};
            QList<QPair<QString, QVariant>> params{{QStringLiteral("invoice_number"), number},
                                                   {QStringLiteral("customer_id"), row.at(selection.column(QStringLiteral("customer_id"))).toString()}};
            QString date = defaultDate;
            if (FChoices.GroupByDate) {
                // The group's day goes in as "yyyy-mm-dd", never as the locale's short date
                // that the server would read by its own setting.
                date = isoDate(row.at(selection.column(QStringLiteral("ticket_date_date"))));
                text << (plainDates ? QStringLiteral("AND ticket_date_date = :ticket_date_date")
                                    : QStringLiteral("AND ticket_date_date = { fn CONVERT(:ticket_date_date, DATE) }"));
                params << qMakePair(QStringLiteral("ticket_date_date"), QVariant(date));
            }
            for (const char *key : keyColumns) {
                const QString name = QString::fromLatin1(key);
                const int column = selection.column(name);
                if (column < 0)
                    continue;
                if (row.at(column).isNull()) {
                    text << QStringLiteral("AND %1 IS NULL").arg(name);
                } else {
                    text << QStringLiteral("AND %1 = :%1").arg(name);
                    params << qMakePair(name, QVariant(row.at(column).toString()));
                }
            }
            if (FChoices.PostDateRange) {
                if (e == Data::Engine::MSSQL)
                    text << QStringLiteral("AND ticket_date_date BETWEEN :start_date AND :end_date");
                else if (e == Data::Engine::ASA)
                    text << QStringLiteral("AND (ticket_date_date >= :start_date AND ticket_date_date <= :end_date)");
                else
                    text << QStringLiteral("AND (ticket_date_date BETWEEN { fn CONVERT(:start_date, DATE) } AND { fn CONVERT(:end_date, DATE) } )");
                params << qMakePair(QStringLiteral("start_date"), QVariant(FChoices.StartDate))
                       << qMakePair(QStringLiteral("end_date"), QVariant(FChoices.EndDate));
            }
            // An update that finds no ticket (another program changed them meanwhile) still
            // leaves its invoice row: the number is used.
            exec(text.join(QLatin1Char('\n')), params);
            writeInvoiceRow(number, date);
            if (OnProgress)
                OnProgress(i + 1, count, number + 1);
        }
        FirstInvoiceNumber = start;
        NextInvoiceNumber = start + count;
        LastInvoiceNumber = NextInvoiceNumber - 1;
        writeNextNumber(NextInvoiceNumber);
        // Switching back on is ignored only when switching off did not happen: committing
        // with the triggers still off would leave them off for every computer.
        if (switchedOff)
            switchTriggers(true, false);
        return count;
    });
}

int TTicketPosting::inTransaction(const std::function<int()> &work)
{
    const TLockWait wait(FConnection, engine());
    try {
        FConnection.startTransaction();
    } catch (const Data::DbError &error) {
        // SQLite takes its write lock as the transaction starts, waiting out the busy time.
        if (TLockWait::IsLockTimeout(error, engine()))
            throw TTicketPostingError(QString::fromLatin1(LockedMessage), TTicketPostingError::Kind::Busy);
        throw;
    }
    try {
        const int count = work();
        // A run that found nothing keeps nothing, the switched-off triggers least of all.
        if (count == 0) {
            FConnection.rollback();
        } else {
            if (BeforeCommit)
                BeforeCommit(FConnection, FirstInvoiceNumber, LastInvoiceNumber);
            checkCancelled();
            FConnection.commit();
        }
        return count;
    } catch (const Data::AbortError &) {
        // The clerk said No to connecting again: the run went with its session.
        rollBackQuietly();
        throw TTicketPostingError(QString::fromLatin1(NotReconnectedMessage));
    } catch (const Data::DbError &error) {
        rollBackQuietly();
        // The statement the server was asked to give up, whatever the engine called it.
        checkCancelled();
        // A lock another computer holds past the wait (a long report's read lock on SQLite at
        // the commit, a row lock on a ticket being changed): the engine's words mean nothing to
        // the clerk, and the same run posts once it is let go.
        if (TLockWait::IsLockTimeout(error, engine()))
            throw TTicketPostingError(QString::fromLatin1(TicketsInUseMessage), TTicketPostingError::Kind::Busy);
        // The server dropped the whole run with the session: the statement it was running says
        // nothing to the clerk.
        if (error.kind() == Data::DbError::Kind::ConnectionLost)
            throw TTicketPostingError(QString::fromLatin1(SessionLostMessage));
        throw;
    } catch (...) {
        rollBackQuietly();
        throw;
    }
}

void TTicketPosting::rollBackQuietly() noexcept
{
    // The transaction may be gone with its session; there is nothing left to undo then.
    try {
        if (FConnection.inTransaction())
            FConnection.rollback();
    } catch (const VdError &) {
    }
}

void TTicketPosting::lockRun()
{
    if (const QString wait = TLockWait::InTransaction(FConnection); !wait.isEmpty())
        exec(wait, {});
    // A write to the one row: the row lock on PostgreSQL and MySQL, the write lock on SQLite
    // (taken already by the transaction's start). A second run waits here until the first
    // has committed.
    const QString lock = QStringLiteral("UPDATE %1invoice_number SET next_invoice_number = next_invoice_number").arg(dba);
    try {
        exec(lock, {});
        // The wizard makes the one row; a table emptied since gets it back. Counted, not taken
        // from the rows affected, which MySQL reports as rows changed.
        if (scalar(QStringLiteral("SELECT COUNT(*) FROM %1invoice_number").arg(dba)) == 0)
            exec(QStringLiteral("INSERT INTO %1invoice_number (next_invoice_number) VALUES (NULL)").arg(dba), {});
    } catch (const Data::DbError &error) {
        if (TLockWait::IsLockTimeout(error, engine()))
            throw TTicketPostingError(QString::fromLatin1(LockedMessage), TTicketPostingError::Kind::Busy);
        throw;
    }
}

bool TTicketPosting::switchTriggers(bool on, bool ignoreFailure)
{
    // Only PostgreSQL's switch is per table and transactional: no other session ever sees the
    // triggers off, and a rollback restores them. MySQL and SQLite switch nothing, and an
    // empty statement is refused by MySQL, so nothing is sent there.
    QString text;
    switch (engine()) {
    case Data::Engine::PostgreSQL:
        text = on ? QStringLiteral("ALTER TABLE \"&table_name\" ENABLE TRIGGER ALL") : QStringLiteral("ALTER TABLE \"&table_name\" DISABLE TRIGGER ALL");
        break;
    case Data::Engine::ASA: text = on ? QStringLiteral("SET OPTION FIRE_TRIGGERS=ON") : QStringLiteral("SET OPTION FIRE_TRIGGERS=OFF"); break;
    case Data::Engine::MSSQL:
        text = on ? QStringLiteral("ENABLE TRIGGER ALL ON ALL SERVER") : QStringLiteral("DISABLE TRIGGER ALL ON ALL SERVER");
        break;
    default: return false;
    }
    if (!ignoreFailure) {
        try {
            exec(text, {});
        } catch (const Data::DbError &error) {
            if (TLockWait::IsLockTimeout(error, engine()))
                throw TTicketPostingError(QString::fromLatin1(TableInUseMessage), TTicketPostingError::Kind::Busy);
            throw;
        }
        return true;
    }
    FConnection.startTransaction();
    try {
        exec(text, {});
        FConnection.commit();
        return true;
    } catch (const Data::DbError &error) {
        if (FConnection.isSessionLost())
            throw;
        FConnection.rollback();
        if (TLockWait::IsLockTimeout(error, engine()))
            throw TTicketPostingError(QString::fromLatin1(TableInUseMessage), TTicketPostingError::Kind::Busy);
        return false;
    }
}

TTicketPosting::Selection TTicketPosting::select(const Lines &lines)
{
    checkCancelled();
    Data::Query query;
    query.setConnection(&FConnection);
    query.setSql(lines.text.join(QLatin1Char('\n')));
    query.macroByName(QStringLiteral("table_name")).setAsIdentifier(FChoices.TableName);
    for (const auto &param : lines.params)
        query.paramByName(param.first).setAsString(param.second);
    try {
        query.open();
    } catch (const Data::DbError &error) {
        throw StatementError(error, query.preparedText());
    }
    Selection selection;
    const int columns = query.fieldCount();
    for (int c = 0; c < columns; ++c)
        selection.columns << query.fields().at(c)->fieldName().toLower();
    for (query.first(); !query.eof(); query.next()) {
        Row row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.push_back(query.fields().at(c)->value());
        selection.rows.push_back(std::move(row));
    }
    return selection;
}

void TTicketPosting::checkNumbersFree(const QList<int> &numbers)
{
    const auto [low, high] = std::minmax_element(numbers.begin(), numbers.end());
    Data::Query query;
    query.setConnection(&FConnection);
    query.setSql(QStringLiteral("SELECT invoice_number FROM %1vndrel30_invoice WHERE table_name = :table_name AND invoice_number BETWEEN :low AND :high\n"
                                "UNION SELECT invoice_number FROM %1\"&table_name\" WHERE invoice_number BETWEEN :low AND :high")
                     .arg(dba));
    query.macroByName(QStringLiteral("table_name")).setAsIdentifier(FChoices.TableName);
    query.paramByName(QStringLiteral("table_name")).setAsString(FChoices.TableName);
    query.paramByName(QStringLiteral("low")).setAsInteger(*low);
    query.paramByName(QStringLiteral("high")).setAsInteger(*high);
    try {
        query.open();
    } catch (const Data::DbError &error) {
        throw StatementError(error, query.preparedText());
    }
    QSet<int> used;
    for (query.first(); !query.eof(); query.next())
        used.insert(query.fields().at(0)->value().toInt());
    for (int n : numbers)
        if (used.contains(n))
            throw TTicketPostingError(QString::fromLatin1(NumberUsedMessage).arg(n));
}

void TTicketPosting::writeInvoiceRow(int number, const QString &isoDate)
{
    const Data::Engine e = engine();
    const QString text = e == Data::Engine::MSSQL || e == Data::Engine::ASA
                             ? QStringLiteral("INSERT INTO \"dba\".\"vndrel30_invoice\" (\"invoice_number\", \"invoice_date\", \"table_name\") "
                                              "VALUES (:invoice_number, :invoice_date, :table_name)")
                             : QStringLiteral("INSERT INTO vndrel30_invoice (invoice_number, invoice_date, table_name) "
                                              "VALUES (:invoice_number, { fn CONVERT(:invoice_date, DATE) }, :table_name)");
    exec(text, {{QStringLiteral("invoice_number"), number},
                {QStringLiteral("invoice_date"), isoDate},
                {QStringLiteral("table_name"), FChoices.TableName}});
}

void TTicketPosting::writeNextNumber(int next)
{
    exec(QStringLiteral("UPDATE %1invoice_number SET next_invoice_number = :invoice_number").arg(dba), {{QStringLiteral("invoice_number"), next}});
}

void TTicketPosting::checkCancelled() const
{
    if (CancelFlag && *CancelFlag)
        throw TTicketPostingError(QString::fromLatin1(CancelledMessage), TTicketPostingError::Kind::Cancelled);
}

int TTicketPosting::scalar(const QString &text)
{
    checkCancelled();
    Data::Query query;
    query.setConnection(&FConnection);
    query.setSql(text);
    try {
        query.open();
    } catch (const Data::DbError &error) {
        throw StatementError(error, query.preparedText());
    }
    return query.isEmpty() ? 0 : query.fields().at(0)->value().toInt();
}

int TTicketPosting::exec(const QString &text, const QList<QPair<QString, QVariant>> &params)
{
    checkCancelled();
    // One prepared command per text for the run: the statements of every invoice repeat.
    std::unique_ptr<Data::Query> &cached = FCommands[text];
    if (!cached) {
        cached = std::make_unique<Data::Query>();
        cached->setConnection(&FConnection);
        cached->setSql(text);
        if (text.contains(QLatin1String("&table_name")))
            cached->macroByName(QStringLiteral("table_name")).setAsIdentifier(FChoices.TableName);
    }
    Data::Query &command = *cached;
    for (const auto &param : params) {
        Data::Param &p = command.paramByName(param.first);
        if (param.second.metaType().id() == QMetaType::Int)
            p.setAsInteger(param.second.toInt());
        else
            p.setAsString(param.second.toString());
    }
    try {
        return command.execute();
    } catch (const Data::DbError &error) {
        throw StatementError(error, command.preparedText());
    }
}
