#include "Platform/Data/Sql/SqlDialect.h"

#include <QCryptographicHash>
#include <QStringList>

#include <algorithm>
#include <array>

namespace Data {

Engine EngineForDriverName(const QString &driverName)
{
    struct Name {
        const char *id;
        Engine engine;
    };
    static constexpr std::array<Name, 6> names{{{"SQLite", Engine::SQLite},
                                                {"PG", Engine::PostgreSQL},
                                                {"MySQL", Engine::MySQL},
                                                {"MSSQL", Engine::MSSQL},
                                                {"ASA", Engine::ASA},
                                                {"ODBC", Engine::Other}}};
    for (const Name &name : names)
        if (driverName.compare(QLatin1String(name.id), Qt::CaseInsensitive) == 0)
            return name.engine;
    return Engine::Unknown;
}

const SqlDialect &SqlDialect::of(Engine engine)
{
    static const SqlDialect sqlite(Engine::SQLite), pg(Engine::PostgreSQL), mysql(Engine::MySQL),
        mssql(Engine::MSSQL), asa(Engine::ASA), other(Engine::Other), unknown(Engine::Unknown);
    switch (engine) {
    case Engine::SQLite: return sqlite;
    case Engine::PostgreSQL: return pg;
    case Engine::MySQL: return mysql;
    case Engine::MSSQL: return mssql;
    case Engine::ASA: return asa;
    case Engine::Other: return other;
    case Engine::Unknown: break;
    }
    return unknown;
}

QString SqlDialect::qtDriver() const
{
    switch (m_engine) {
    case Engine::SQLite: return QStringLiteral("QSQLITE");
    case Engine::PostgreSQL: return QStringLiteral("QPSQL");
    case Engine::MySQL: return QStringLiteral("QMYSQL");
    case Engine::MSSQL:
    case Engine::ASA:
    case Engine::Other: return QStringLiteral("QODBC");
    case Engine::Unknown: break;
    }
    return {};
}

QString SqlDialect::quoteIdentifier(const QString &name) const
{
    QString open = QStringLiteral("\""), close = QStringLiteral("\"");
    if (m_engine == Engine::MySQL)
        open = close = QStringLiteral("`");
    else if (m_engine == Engine::MSSQL)
        open = QStringLiteral("["), close = QStringLiteral("]");
    QString inner = name;
    inner.replace(close, close + close);
    return open + inner + close;
}

QString SqlDialect::quoteLiteral(const QString &text) const
{
    QString inner = text;
    if (m_engine == Engine::MySQL)
        inner.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

bool SqlDialect::conditionHolds(const QString &name) const
{
    // A list of engines keeps the block on any of them.
    if (name.contains(QLatin1Char(','))) {
        const QStringList names = name.split(QLatin1Char(','));
        return std::any_of(names.begin(), names.end(), [this](const QString &one) { return conditionHolds(one); });
    }
    const QString n = name.trimmed().toUpper();
    switch (m_engine) {
    case Engine::SQLite: return n == QLatin1String("SQLITE");
    case Engine::PostgreSQL: return n == QLatin1String("POSTGRESQL") || n == QLatin1String("PG");
    case Engine::MySQL: return n == QLatin1String("MYSQL");
    case Engine::MSSQL: return n == QLatin1String("MSSQL");
    case Engine::ASA: return n == QLatin1String("ASA");
    case Engine::Other:
    case Engine::Unknown: break;
    }
    return false;
}

QString SqlDialect::odbcTypeName(const QString &type)
{
    const QString t = type.trimmed().toUpper();
    if (t.startsWith(QLatin1String("SQL_")))
        return t;
    if (t == QLatin1String("UUID"))
        return QStringLiteral("SQL_GUID");
    if (t == QLatin1String("NUMERIC"))
        return QStringLiteral("SQL_NUMERIC");
    return QStringLiteral("SQL_") + t;
}

namespace {

// Error codes that mean one thing, engine by engine (as DbError::nativeCode holds them).
struct EngineCodes {
    QStringList sqlite, postgres, mysql, mssql;

    bool has(Engine engine, const QString &code) const
    {
        switch (engine) {
        case Engine::SQLite: return sqlite.contains(code);
        case Engine::PostgreSQL: return postgres.contains(code);
        case Engine::MySQL: return mysql.contains(code);
        case Engine::MSSQL: return mssql.contains(code);
        default: return false;
        }
    }
};

QString plainType(const QString &type)
{
    QString t = type.trimmed().toUpper();
    if (t.startsWith(QLatin1String("SQL_")))
        t = t.mid(4);
    return t;
}

QString caseWhen(const QStringList &a)
{
    return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(a[0], a[1], a[2]);
}

// SQLite keeps dates as text: the parts of a date come from strftime.
QString sqlitePart(const char *format, const QString &value)
{
    return QStringLiteral("CAST(STRFTIME('%1', %2) AS INTEGER)").arg(QLatin1String(format), value);
}

QString sqliteMonthName(const QString &value)
{
    static const char *const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    QString text = QStringLiteral("(CASE STRFTIME('%m', %1)").arg(value);
    for (int m = 0; m < 12; ++m)
        text += QStringLiteral(" WHEN '%1' THEN '%2'").arg(m + 1, 2, 10, QLatin1Char('0')).arg(QLatin1String(months[m]));
    return text + QStringLiteral(" END)");
}

QString convertTo(Engine engine, const QString &value, const QString &type)
{
    const QString t = plainType(type);
    auto cast = [&](const QString &target) { return QStringLiteral("CAST(%1 AS %2)").arg(value, target); };
    const bool isDate = t == QLatin1String("DATE"), isTime = t == QLatin1String("TIME");
    const bool isInt = t == QLatin1String("INTEGER") || t == QLatin1String("INT");
    const bool isNumeric = t == QLatin1String("NUMERIC") || t == QLatin1String("DECIMAL");
    const bool isUuid = t == QLatin1String("UUID") || t == QLatin1String("GUID");
    switch (engine) {
    case Engine::SQLite:
        if (isDate)
            return QStringLiteral("DATE(%1)").arg(value);
        if (isTime)
            return QStringLiteral("TIME(%1)").arg(value);
        if (isUuid)
            return value;
        if (t == QLatin1String("VARCHAR") || t == QLatin1String("CHAR"))
            return cast(QStringLiteral("TEXT"));
        return cast(t);
    case Engine::PostgreSQL:
        if (isUuid)
            return cast(QStringLiteral("uuid"));
        return cast(t);
    case Engine::MySQL:
        if (isInt)
            return cast(QStringLiteral("SIGNED"));
        if (isNumeric)
            return cast(QStringLiteral("DECIMAL(38,10)"));
        if (isUuid)
            return value;
        if (t == QLatin1String("VARCHAR"))
            return cast(QStringLiteral("CHAR"));
        // A text of a given width (a literal would take its own length as the column's).
        if (t.startsWith(QLatin1String("VARCHAR(")))
            return cast(t.mid(3));
        return cast(t);
    case Engine::MSSQL:
        if (isDate || isTime)
            return QStringLiteral("CONVERT(%1, %2)").arg(t, value);
        if (isInt)
            return cast(QStringLiteral("INT"));
        if (isNumeric)
            return cast(QStringLiteral("NUMERIC(38,10)"));
        if (isUuid)
            return cast(QStringLiteral("UNIQUEIDENTIFIER"));
        return cast(t);
    case Engine::ASA:
        if (isNumeric)
            return cast(QStringLiteral("NUMERIC(38,10)"));
        if (isUuid)
            return cast(QStringLiteral("UNIQUEIDENTIFIER"));
        return cast(t);
    case Engine::Other:
    case Engine::Unknown: break;
    }
    return cast(t);
}

// Whether a ticket is billed on its net_3: it is sold by its own ticket unit (the quantity it
// was weighed and printed in, whatever the unit table says since), or by a unit of the same
// second factor; or nothing says otherwise: the ticket names no unit, or the invoice unit has
// no factor to convert by (a unit table that keeps none bills net_3 as it always did).
// The factors are compared first: on a site whose tickets are sold in their own measure that
// answers every line, and the engines stop there instead of upper-casing two texts each time the
// line's quantity is worked out (twice a line: the quantity and its total).
QString sameInvoiceMeasure(const QString &ticketUnit, const QString &invoiceUnit, const QString &ticketFactor2,
                           const QString &invoiceFactor2)
{
    return QStringLiteral("COALESCE(%4, 0) = 0 OR ABS(COALESCE(%3, 0) - %4) <= 1e-12 OR COALESCE(%1, '') = '' "
                          "OR UPPER(%1) = UPPER(COALESCE(%2, ''))")
        .arg(ticketUnit, invoiceUnit, ticketFactor2, invoiceFactor2);
}

// The first answer of a ticket's billed quantity after a quantity unit's: the ticket's second
// factor is the very factor of its invoice unit (a one-unit site's every line), so net_3 is billed.
// One comparison, where the whole question costs an invoice line about as much again as its
// quantity did before tickets were sold by other units; a ticket it does not answer (factors
// apart or missing) is asked the whole question, which also answers yes when they are equal.
QString sameInvoiceFactor(const QString &ticketFactor2, const QString &invoiceFactor2)
{
    return QStringLiteral("%1 = %2").arg(ticketFactor2, invoiceFactor2);
}

} // namespace

std::optional<QString> SqlDialect::translateFunction(const QString &name, const QStringList &a) const
{
    const QString fn = name.trimmed().toUpper();
    const int n = int(a.size());
    auto call = [&](const QString &native) { return native + QLatin1Char('(') + a.join(QStringLiteral(", ")) + QLatin1Char(')'); };
    const Engine e = m_engine;

    if (fn == QLatin1String("IIF") && n == 3)
        return caseWhen(a);
    if (e == Engine::Other)
        return std::nullopt;

    if (fn == QLatin1String("IFNULL") && n == 2) {
        if (e == Engine::PostgreSQL || e == Engine::ASA)
            return call(QStringLiteral("COALESCE"));
        if (e == Engine::MSSQL)
            return call(QStringLiteral("ISNULL"));
        return call(QStringLiteral("IFNULL"));
    }
    if (fn == QLatin1String("CONVERT") && n == 2)
        return convertTo(e, a[0], a[1]);
    if (fn == QLatin1String("CURDATE") && n == 0) {
        switch (e) {
        case Engine::SQLite: return QStringLiteral("DATE('now', 'localtime')");
        case Engine::PostgreSQL: return QStringLiteral("CURRENT_DATE");
        case Engine::MSSQL: return QStringLiteral("CAST(GETDATE() AS DATE)");
        case Engine::ASA: return QStringLiteral("CURRENT DATE");
        default: return QStringLiteral("CURDATE()");
        }
    }
    if (fn == QLatin1String("LCASE") && n == 1)
        return call(QStringLiteral("LOWER"));
    if (fn == QLatin1String("UCASE") && n == 1)
        return call(QStringLiteral("UPPER"));
    if (fn == QLatin1String("LENGTH") && n == 1) {
        if (e == Engine::MySQL)
            return call(QStringLiteral("CHAR_LENGTH"));
        if (e == Engine::MSSQL)
            return call(QStringLiteral("LEN"));
        return call(QStringLiteral("LENGTH"));
    }
    if (fn == QLatin1String("ROUND_MONEY") && n == 3) {
        // Money: a quantity times a price rounded once, an exact half away from zero (the rule
        // of money, Data::RoundedMoney), on the exact decimals of the two factors (functions
        // of the ticket tables' scripts); the other engines round a decimal product so natively.
        if (e == Engine::SQLite || e == Engine::PostgreSQL || e == Engine::MySQL)
            return call(QStringLiteral("vd_round_money"));
        return QStringLiteral("ROUND((%1) * (%2), %3)").arg(a[0], a[1], a[2]);
    }
    if ((fn == QLatin1String("BILLED_MONEY") || fn == QLatin1String("BILLED_PRICE")) && n == 3) {
        // A rate line as the invoice bills it: its quantity times its price in cents, raised to
        // its minimum charge (0 is none) when below it, the price then shown as 0. Every file
        // that carries the invoice's rate lines bills them by this one rule.
        const QString amount = *translateFunction(QStringLiteral("ROUND_MONEY"), {a[0], a[1], QStringLiteral("2")});
        const QString belowMinimum = QStringLiteral("(%1) <> 0 AND %2 < (%1)").arg(a[2], amount);
        if (fn == QLatin1String("BILLED_MONEY"))
            return QStringLiteral("(CASE WHEN %1 THEN (%2) ELSE %3 END)").arg(belowMinimum, a[2], amount);
        return QStringLiteral("(CASE WHEN %1 THEN 0.0 ELSE (%2) END)").arg(belowMinimum, a[1]);
    }
    if (fn == QLatin1String("INVOICE_QUANTITY_UNIT") && n == 5) {
        // The unit that quantity is in, from the invoice unit's type, the invoice unit, the
        // ticket unit and the two second factors as for INVOICE_QUANTITY: the ticket unit when
        // net_3 is billed, else the invoice unit.
        return QStringLiteral("(CASE WHEN %1 = 2 THEN %2 WHEN %5 THEN %3 WHEN %1 = 1 AND NOT (%4) THEN %2 ELSE %3 END)")
            .arg(a[0], a[1], a[2], sameInvoiceMeasure(a[2], a[1], a[3], a[4]), sameInvoiceFactor(a[3], a[4]));
    }
    if (fn == QLatin1String("INVOICE_QUANTITY") && n == 8) {
        // The quantity a ticket is billed on, in its invoice unit, from the invoice unit's type,
        // the ticket's item quantity, net_3, net, ticket unit, invoice unit, its own second
        // factor and the invoice unit's second factor. A quantity unit bills the item quantity.
        // A weight unit bills the net in that unit's second measure: net_3 when the ticket unit
        // measures it so (sameInvoiceMeasure), else the net (scale unit) converted by the invoice
        // unit's factor and rounded to the hundredth as net_3 is, so that a load weighed in
        // pounds (net_3 in short tons) and sold by the metric tonne is billed in tonnes.
        const QString sameMeasure = sameInvoiceMeasure(a[4], a[5], a[6], a[7]);
        const QString converted = *translateFunction(QStringLiteral("ROUND"), {QStringLiteral("COALESCE(%1, 0) * %2").arg(a[3], a[7]),
                                                                                QStringLiteral("2")});
        return QStringLiteral("(CASE WHEN %1 = 2 THEN COALESCE(%2, 0) WHEN %6 THEN COALESCE(%5, 0) WHEN %1 = 1 AND NOT (%3) THEN %4 "
                              "ELSE COALESCE(%5, 0) END)")
            .arg(a[0], a[1], sameMeasure, converted, a[2], sameInvoiceFactor(a[6], a[7]));
    }
    if (fn == QLatin1String("ROUND") && (n == 1 || n == 2)) {
        if (e == Engine::PostgreSQL) {
            // PostgreSQL rounds to a number of places only for numeric values, not for doubles.
            QStringList args = a;
            args[0] = QStringLiteral("CAST(%1 AS NUMERIC)").arg(a[0]);
            return QStringLiteral("ROUND(") + args.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        if (e == Engine::MySQL && n == 2) {
            // MySQL and MariaDB round a double by its binary value: 12.5 x 10.01 is 125.1249999...
            // there and would lose its half cent. Rounded as a decimal, as PostgreSQL does, and
            // handed back as the double the script had.
            return QStringLiteral("CAST(ROUND(CAST(%1 AS DECIMAL(38,10)), %2) AS DOUBLE)").arg(a[0], a[1]);
        }
        if (e == Engine::MSSQL && n == 1)
            return QStringLiteral("ROUND(%1, 0)").arg(a[0]);
        return call(QStringLiteral("ROUND"));
    }
    struct Part {
        const char *name;
        const char *sqliteFormat;
        const char *pgField;
        const char *mssqlPart;
    };
    static constexpr std::array<Part, 4> parts{{{"YEAR", "%Y", "YEAR", "YEAR"},
                                                {"MONTH", "%m", "MONTH", "MONTH"},
                                                {"DAYOFMONTH", "%d", "DAY", "DAY"},
                                                {"HOUR", "%H", "HOUR", "HOUR"}}};
    for (const Part &p : parts) {
        if (fn != QLatin1String(p.name) || n != 1)
            continue;
        switch (e) {
        case Engine::SQLite: return sqlitePart(p.sqliteFormat, a[0]);
        case Engine::PostgreSQL:
            return QStringLiteral("CAST(EXTRACT(%1 FROM %2) AS INTEGER)").arg(QLatin1String(p.pgField), a[0]);
        case Engine::MSSQL: return QStringLiteral("DATEPART(%1, %2)").arg(QLatin1String(p.mssqlPart), a[0]);
        // SQL Anywhere names the day of the month DAY; MySQL knows the ODBC name.
        case Engine::ASA: return call(QLatin1String(p.mssqlPart));
        default: return call(fn);
        }
    }
    if (fn == QLatin1String("MONTHNAME") && n == 1) {
        switch (e) {
        case Engine::SQLite: return sqliteMonthName(a[0]);
        case Engine::PostgreSQL: return QStringLiteral("TRIM(TO_CHAR(%1, 'Month'))").arg(a[0]);
        case Engine::MSSQL: return QStringLiteral("DATENAME(MONTH, %1)").arg(a[0]);
        default: return call(fn);
        }
    }
    if (fn == QLatin1String("CONCAT") && n >= 2) {
        if (e == Engine::SQLite)
            return QLatin1Char('(') + a.join(QStringLiteral(" || ")) + QLatin1Char(')');
        if (e == Engine::ASA)
            return call(QStringLiteral("STRING"));
        return call(QStringLiteral("CONCAT"));
    }
    return std::nullopt;
}

QString SqlDialect::dateLiteralFormat() const
{
    switch (m_engine) {
    case Engine::SQLite:
    case Engine::PostgreSQL:
    case Engine::MySQL: return QStringLiteral("yyyy-mm-dd");
    case Engine::MSSQL:
    case Engine::ASA:
    case Engine::Other:
    case Engine::Unknown: break;
    }
    return {};
}

QString SqlDialect::connectTimeoutOption(int seconds) const
{
    switch (m_engine) {
    case Engine::PostgreSQL: return QStringLiteral("connect_timeout=%1").arg(seconds);
    case Engine::MySQL: return QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(seconds);
    case Engine::MSSQL:
    case Engine::ASA:
    case Engine::Other: return QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(seconds);
    case Engine::SQLite:
    case Engine::Unknown: break;
    }
    return {};
}

QString SqlDialect::pingStatement() const
{
    return QStringLiteral("SELECT 1");
}

// SQLite takes the write lock at the start, waiting out another writer for the busy time-out.
// A deferred transaction that has read takes it only at its first write, and there SQLite
// refuses at once ("database is locked") when another connection writes, since waiting could
// deadlock: two computers saving at the same moment would lose a ticket.
QString SqlDialect::beginTransaction() const
{
    return m_engine == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QString();
}

QString SqlDialect::savepoint(const QString &name) const
{
    if (m_engine == Engine::MSSQL)
        return QStringLiteral("SAVE TRANSACTION ") + name;
    return QStringLiteral("SAVEPOINT ") + name;
}

QString SqlDialect::releaseSavepoint(const QString &name) const
{
    if (m_engine == Engine::MSSQL)
        return {};
    return QStringLiteral("RELEASE SAVEPOINT ") + name;
}

QString SqlDialect::rollbackToSavepoint(const QString &name) const
{
    if (m_engine == Engine::MSSQL)
        return QStringLiteral("ROLLBACK TRANSACTION ") + name;
    return QStringLiteral("ROLLBACK TO SAVEPOINT ") + name;
}

QString SqlDialect::beginReadOnlyTransaction() const
{
    switch (m_engine) {
    case Engine::PostgreSQL: return QStringLiteral("BEGIN READ ONLY");
    case Engine::MySQL: return QStringLiteral("START TRANSACTION READ ONLY");
    default: return {};
    }
}

QString SqlDialect::statementTimeoutSetting(int milliseconds) const
{
    if (m_engine == Engine::PostgreSQL)
        return QStringLiteral("SET LOCAL statement_timeout = %1").arg(milliseconds);
    return {};
}

QString SqlDialect::statementTimeoutPrefix(int milliseconds) const
{
    // MariaDB counts the limit in seconds, with fractions.
    if (m_engine == Engine::MySQL)
        return QStringLiteral("SET STATEMENT max_statement_time=%1 FOR ").arg(QString::number(milliseconds / 1000.0, 'g', 10));
    return {};
}

bool SqlDialect::isStatementTimeout(const QString &nativeCode) const
{
    switch (m_engine) {
    case Engine::PostgreSQL: return nativeCode == QLatin1String("57014"); // query_canceled
    case Engine::MySQL: return nativeCode == QLatin1String("1969");       // ER_STATEMENT_TIMEOUT
    default: return false;
    }
}

QString SqlDialect::sessionIdQuery() const
{
    switch (m_engine) {
    case Engine::PostgreSQL: return QStringLiteral("SELECT pg_backend_pid()");
    case Engine::MySQL: return QStringLiteral("SELECT CONNECTION_ID()");
    default: return {};
    }
}

QString SqlDialect::cancelSessionStatement(qint64 sessionId) const
{
    switch (m_engine) {
    case Engine::PostgreSQL: return QStringLiteral("SELECT pg_cancel_backend(%1)").arg(sessionId);
    case Engine::MySQL: return QStringLiteral("KILL QUERY %1").arg(sessionId);
    default: return {};
    }
}

QString SqlDialect::lockWaitSetting(int milliseconds) const
{
    switch (m_engine) {
    case Engine::PostgreSQL: return QStringLiteral("SET lock_timeout = %1").arg(milliseconds);
    case Engine::MySQL: return QStringLiteral("SET SESSION lock_wait_timeout = %1").arg(std::max(1, (milliseconds + 999) / 1000));
    case Engine::MSSQL: return QStringLiteral("SET LOCK_TIMEOUT %1").arg(milliseconds);
    default: return {};
    }
}

QString SqlDialect::rowLockWaitParameter() const
{
    return m_engine == Engine::MySQL ? QStringLiteral("innodb_lock_wait_timeout") : QString();
}

QString SqlDialect::rowLockWaitSetting(int seconds) const
{
    return m_engine == Engine::MySQL ? QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1").arg(seconds) : QString();
}

QList<SqlDialect::LockWaitSetting> SqlDialect::sessionLockWaits() const
{
    switch (m_engine) {
    case Engine::SQLite: return {{QStringLiteral("PRAGMA busy_timeout"), QStringLiteral("PRAGMA busy_timeout = %1"), 1000, 0}};
    case Engine::PostgreSQL:
        return {{QStringLiteral("SELECT CAST(setting AS integer) FROM pg_settings WHERE name = 'lock_timeout'"),
                 QStringLiteral("SET lock_timeout = %1"), 1000, -1}};
    case Engine::MySQL:
        // 0 waits not at all (MariaDB's NOWAIT): shorter than any wait, kept as it is.
        return {{QStringLiteral("SELECT @@SESSION.innodb_lock_wait_timeout"), QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1"), 1, 0},
                {QStringLiteral("SELECT @@SESSION.lock_wait_timeout"), QStringLiteral("SET SESSION lock_wait_timeout = %1"), 1, 0}};
    default: return {};
    }
}

QString SqlDialect::databaseExistsQuery() const
{
    switch (m_engine) {
    case Engine::PostgreSQL: return QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = :database_name");
    case Engine::MySQL: return QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = :database_name");
    case Engine::MSSQL: return QStringLiteral("SELECT COUNT(*) FROM sys.databases WHERE name = :database_name");
    default: return {};
    }
}

ReadBack SqlDialect::readBack() const
{
    switch (m_engine) {
    case Engine::SQLite:
    case Engine::PostgreSQL: return ReadBack::Returning;
    case Engine::MSSQL: return ReadBack::Output;
    case Engine::MySQL:
    case Engine::ASA: return ReadBack::LastInsertId;
    case Engine::Other:
    case Engine::Unknown: break;
    }
    return ReadBack::None;
}

QString SqlDialect::lastInsertIdQuery() const
{
    if (m_engine == Engine::ASA)
        return QStringLiteral("SELECT @@IDENTITY");
    return {};
}

bool SqlDialect::transactionalDdl() const
{
    return m_engine == Engine::PostgreSQL || m_engine == Engine::SQLite || m_engine == Engine::MSSQL;
}

bool SqlDialect::importUpdatesExistingRows() const
{
    return m_engine == Engine::SQLite || m_engine == Engine::PostgreSQL || m_engine == Engine::ASA;
}

QString SqlDialect::catchUpSequenceStatement(const QString &tableName, const QString &columnName) const
{
    if (m_engine != Engine::PostgreSQL)
        return {};
    // setval with false makes the value given the next one: one past the largest key, or 1
    // for an empty table. The names are identifiers the catalogue gave, written as literals
    // with their quotes doubled.
    const auto literal = [this](const QString &text) { return quoteLiteral(text); };
    const QString column = quoteIdentifier(columnName);
    const QString table = quoteIdentifier(tableName);
    return QStringLiteral("SELECT setval(pg_get_serial_sequence(%1, %2), COALESCE(MAX(%3), 0) + 1, false) FROM %4")
        .arg(literal(table), literal(columnName), column, table);
}

bool SqlDialect::failedStatementSpoilsTransaction() const
{
    return m_engine == Engine::PostgreSQL;
}

bool SqlDialect::refusesRowValues(const QString &nativeCode) const
{
    bool number = false;
    const int code = nativeCode.toInt(&number);
    switch (m_engine) {
    case Engine::SQLite: {
        // Primary result codes (the extended ones keep theirs in the low byte): CONSTRAINT,
        // MISMATCH, TOOBIG, RANGE.
        const int primary = code & 0xFF;
        return number && (primary == 19 || primary == 20 || primary == 18 || primary == 25);
    }
    case Engine::PostgreSQL:
        // SQLSTATE classes 22 (data exception) and 23 (integrity constraint violation).
        return nativeCode.startsWith(QLatin1String("22")) || nativeCode.startsWith(QLatin1String("23"));
    case Engine::MySQL: {
        // Null into NOT NULL, duplicate key, value out of range, wrong value, too long, foreign
        // key, check constraint.
        static const int codes[] = {1048, 1062, 1264, 1292, 1366, 1406, 1451, 1452, 1586, 3819, 4025};
        return number && std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
    }
    default:
        return false;
    }
}

bool SqlDialect::isLockTimeout(const QString &nativeCode, const QString &message) const
{
    if (m_engine == Engine::SQLite && nativeCode.isEmpty())
        return message == QLatin1String("database is locked") || message == QLatin1String("database table is locked");
    // SQLITE_BUSY, SQLITE_LOCKED and their extended codes (busy recovery, snapshot, time-out;
    // locked shared cache, virtual table); lock_not_available; ER_LOCK_WAIT_TIMEOUT; lock
    // request time-out.
    static const EngineCodes codes{{QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("261"), QStringLiteral("517"),
                                    QStringLiteral("773"), QStringLiteral("262"), QStringLiteral("518")},
                                   {QStringLiteral("55P03")},
                                   {QStringLiteral("1205")},
                                   {QStringLiteral("1222")}};
    return codes.has(m_engine, nativeCode);
}

bool SqlDialect::isDiskFull(const QString &nativeCode) const
{
    // SQLITE_FULL; disk_full; ER_DISK_FULL, ER_RECORD_FILE_FULL; filegroup full, log full.
    static const EngineCodes codes{{QStringLiteral("13")},
                                   {QStringLiteral("53100")},
                                   {QStringLiteral("1021"), QStringLiteral("1114")},
                                   {QStringLiteral("1105"), QStringLiteral("9002")}};
    return codes.has(m_engine, nativeCode);
}

bool SqlDialect::isSessionEnded(const QString &nativeCode, const QString &message) const
{
    if (m_engine == Engine::PostgreSQL && nativeCode.isEmpty())
        return message.contains(QLatin1String("server closed the connection unexpectedly"))
            || message.contains(QLatin1String("terminating connection due to administrator command"))
            || message.contains(QLatin1String("no connection to the server"));
    // PostgreSQL's connection exceptions and operator interventions (08..., 57P0x); the client's
    // server gone and lost connection, a packet out of order on a dead link, a session ended by
    // the server's own idle or lost-backend rule.
    if (m_engine == Engine::PostgreSQL)
        return nativeCode.startsWith(QLatin1String("08")) || nativeCode.startsWith(QLatin1String("57P0"));
    static const EngineCodes codes{{},
                                   {},
                                   {QStringLiteral("2006"), QStringLiteral("2013"), QStringLiteral("2055"), QStringLiteral("1927"),
                                    QStringLiteral("4031")},
                                   {}};
    return codes.has(m_engine, nativeCode);
}

int SqlDialect::identifierLimit() const
{
    switch (m_engine) {
    case Engine::PostgreSQL: return 63; // NAMEDATALEN less its terminating byte
    case Engine::MySQL: return 64;
    case Engine::MSSQL:
    case Engine::ASA: return 128;
    case Engine::SQLite:
    case Engine::Other:
    case Engine::Unknown: break;
    }
    return 0;
}

bool SqlDialect::refusesLongIdentifiers() const
{
    return m_engine == Engine::MySQL || m_engine == Engine::MSSQL || m_engine == Engine::ASA;
}

QString SqlDialect::fittedIdentifier(const QString &name) const
{
    const int limit = identifierLimit();
    if (limit <= 0 || name.size() <= limit)
        return name;
    if (!refusesLongIdentifiers())
        return name.left(limit);
    return hashedIdentifier(name);
}

QString SqlDialect::hashedIdentifier(const QString &name) const
{
    const int limit = identifierLimit();
    if (limit <= 0 || name.size() <= limit)
        return name;
    // 32 bits of the whole name keep apart the names of one table, which share their start.
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    return name.left(limit - hash.size() - 1) + QLatin1Char('_') + hash;
}

QString SqlDialect::renameTableStatement(const QString &tableName, const QString &newName) const
{
    const QString table = quoteIdentifier(tableName);
    const QString name = quoteIdentifier(newName);
    switch (m_engine) {
    case Engine::MySQL: return QStringLiteral("RENAME TABLE %1 TO %2").arg(table, name);
    // sp_rename takes the new name without its schema, and as plain text.
    case Engine::MSSQL: return QStringLiteral("EXEC sp_rename 'dba.%1', '%2'").arg(tableName, newName);
    case Engine::ASA: return QStringLiteral("ALTER TABLE \"dba\".%1 RENAME %2").arg(table, name);
    case Engine::SQLite:
    case Engine::PostgreSQL:
    case Engine::Other:
    case Engine::Unknown: break;
    }
    return QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, name);
}

QString SqlDialect::tableColumnsQuery() const
{
    switch (m_engine) {
    case Engine::SQLite:
        return QStringLiteral(
            "SELECT name, CASE WHEN pk = 1 AND upper(type) = 'INTEGER' AND "
            "(SELECT count(*) FROM pragma_table_info(:table_name) WHERE pk > 0) = 1 THEN 1 ELSE 0 END, "
            "CASE WHEN pk > 0 THEN 1 ELSE 0 END, "
            // The length a text type declares: "VARCHAR(40)" holds 40 ("40)" casts to 40).
            "CASE WHEN upper(type) LIKE '%CHAR%(%' THEN CAST(substr(type, instr(type, '(') + 1) AS INTEGER) ELSE 0 END "
            "FROM pragma_table_info(:table_name) ORDER BY cid");
    case Engine::PostgreSQL:
        return QStringLiteral(
            "SELECT c.column_name, CASE WHEN c.column_default LIKE 'nextval(%' OR c.is_identity = 'YES' THEN 1 "
            "ELSE 0 END, CASE WHEN EXISTS (SELECT 1 FROM information_schema.table_constraints tc "
            "JOIN information_schema.key_column_usage k ON k.constraint_schema = tc.constraint_schema "
            "AND k.constraint_name = tc.constraint_name WHERE tc.constraint_type = 'PRIMARY KEY' "
            "AND tc.table_schema = c.table_schema AND tc.table_name = c.table_name "
            "AND k.column_name = c.column_name) THEN 1 ELSE 0 END, COALESCE(c.character_maximum_length, 0) "
            "FROM information_schema.columns c "
            "WHERE c.table_name = :table_name AND c.table_schema = COALESCE(CAST(:schema_name AS VARCHAR), "
            "current_schema()) ORDER BY c.ordinal_position");
    case Engine::MySQL:
        return QStringLiteral(
            "SELECT column_name, CASE WHEN extra LIKE '%auto_increment%' THEN 1 ELSE 0 END, "
            "CASE WHEN column_key = 'PRI' THEN 1 ELSE 0 END, "
            // Only the declared lengths: a TEXT column's maximum is the type's, not the site's.
            "CASE WHEN data_type IN ('char', 'varchar') THEN character_maximum_length ELSE 0 END "
            "FROM information_schema.columns "
            "WHERE table_name = :table_name AND table_schema = COALESCE(:schema_name, DATABASE()) "
            "ORDER BY ordinal_position");
    case Engine::MSSQL:
        return QStringLiteral(
            "SELECT c.name, c.is_identity, CASE WHEN EXISTS (SELECT 1 FROM sys.index_columns ic "
            "JOIN sys.indexes i ON i.object_id = ic.object_id AND i.index_id = ic.index_id "
            "WHERE i.is_primary_key = 1 AND ic.object_id = c.object_id AND ic.column_id = c.column_id) "
            "THEN 1 ELSE 0 END FROM sys.columns c WHERE c.object_id = "
            "OBJECT_ID(CONCAT(COALESCE(:schema_name, 'dba'), '.', :table_name)) ORDER BY c.column_id");
    case Engine::ASA:
        return QStringLiteral(
            "SELECT c.column_name, CASE WHEN c.\"default\" = 'autoincrement' THEN 1 ELSE 0 END, "
            "CASE WHEN c.pkey = 'Y' THEN 1 ELSE 0 END FROM SYS.SYSCOLUMN c "
            "JOIN SYS.SYSTABLE t ON t.table_id = c.table_id WHERE t.table_name = :table_name "
            "ORDER BY c.column_id");
    case Engine::Other:
    case Engine::Unknown: break;
    }
    return {};
}

} // namespace Data
