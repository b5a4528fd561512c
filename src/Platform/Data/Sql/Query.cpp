#include "Platform/Data/Sql/Query.h"

#include <QElapsedTimer>
#include <QHash>
#include <optional>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

#include "Platform/Data/Sql/DetailReads.h"
#include "Platform/Data/Sql/LocalSql.h"
#include "Platform/Data/Sql/PostgresRows.h"
#include "Platform/Data/Sql/SqliteRows.h"
#include "Platform/Data/ReadOnly/PostgresPrepared.h"
#include "Platform/Data/ReadOnly/ReadOnlyStatement.h"
#include "Platform/Data/Sql/Statement.h"
#include "Platform/Data/Sql/StatementsSent.h"

namespace Data {

namespace {

// "VARCHAR(30)" gives 30; "NUMERIC(10,2)" gives 10 and 2.
std::pair<int, int> declaredSize(const QString &decl)
{
    // Most declared types ("INTEGER", "REAL", "DATE") have no size: no match is tried for them.
    if (!decl.contains(QLatin1Char('(')))
        return {0, 0};
    static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    const QRegularExpressionMatch m = size.match(decl);
    return m.hasMatch() ? std::pair{m.captured(1).toInt(), m.captured(2).toInt()} : std::pair{0, 0};
}

// SQLite has five storage classes; the declared column type says what a column holds. None
// when it names none of them: the driver's type then tells.
std::optional<FieldType> sqliteType(const QString &declared)
{
    const QString d = declared.toUpper();
    if (d.contains(QLatin1String("BOOL")))
        return FieldType::Boolean;
    if (d.contains(QLatin1String("BIGINT")) || d.contains(QLatin1String("INT64")))
        return FieldType::LargeInt;
    if (d.contains(QLatin1String("SMALLINT")) || d.contains(QLatin1String("TINYINT")))
        return FieldType::SmallInt;
    if (d.contains(QLatin1String("INT")))
        return FieldType::Integer;
    if (d.contains(QLatin1String("GUID")) || d.contains(QLatin1String("UUID")))
        return FieldType::Guid;
    if (d.contains(QLatin1String("DATETIME")) || d.contains(QLatin1String("TIMESTAMP")))
        return FieldType::DateTime;
    if (d.contains(QLatin1String("DATE")))
        return FieldType::Date;
    if (d.contains(QLatin1String("TIME")))
        return FieldType::Time;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("TEXT")) || d.contains(QLatin1String("CLOB")))
        return FieldType::String;
    if (d.contains(QLatin1String("BLOB")))
        return FieldType::Blob;
    if (d.contains(QLatin1String("MONEY")) || d.contains(QLatin1String("CURRENCY")))
        return FieldType::Currency;
    if (d.contains(QLatin1String("NUMERIC")) || d.contains(QLatin1String("DECIMAL")))
        return FieldType::FmtBcd;
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")))
        return FieldType::Float;
    return std::nullopt;
}

// What a declared column type says: its type and its size.
struct DeclaredType {
    std::optional<FieldType> type;
    int size = 0;
    int scale = 0;
};

// A schema declares a handful of column types, and every read describes its columns: each
// declaration is read once a thread. What a declaration says depends on its text alone.
const DeclaredType &sqliteDeclared(const char *decl)
{
    thread_local QHash<QByteArray, DeclaredType> known;
    const QByteArray key(decl);
    const auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    const QString declared = QString::fromUtf8(key);
    const auto [size, scale] = declaredSize(declared);
    return *known.insert(key, DeclaredType{sqliteType(declared), size, scale});
}

FieldType postgresType(int oid, QMetaType fallback)
{
    switch (oid) {
    case 16: return FieldType::Boolean;
    case 20: return FieldType::LargeInt;
    case 21: return FieldType::SmallInt;
    case 23: return FieldType::Integer;
    case 700:
    case 701: return FieldType::Float;
    case 790: return FieldType::Currency;
    case 1700: return FieldType::FmtBcd;
    case 1082: return FieldType::Date;
    case 1083: return FieldType::Time;
    case 1114: return FieldType::DateTime;
    case 1184: return FieldType::TimeStamp;
    case 2950: return FieldType::Guid;
    case 17: return FieldType::Blob;
    default: return FieldTypeOfMetaType(fallback);
    }
}

FieldType mysqlType(int code, QMetaType fallback)
{
    switch (code) {
    case 1:
    case 2: return FieldType::SmallInt;
    case 3:
    case 9: return FieldType::Integer;
    case 8: return FieldType::LargeInt;
    case 4:
    case 5: return FieldType::Float;
    case 0:
    case 246: return FieldType::FmtBcd;
    case 10: return FieldType::Date;
    case 11: return FieldType::Time;
    case 7:
    case 12: return FieldType::DateTime;
    default: return FieldTypeOfMetaType(fallback);
    }
}

} // namespace

Query::Query(QObject *parent) : Dataset(parent) {}

Query::~Query()
{
    releaseStatements();
    if (m_connection)
        m_connection->detach(this);
}

void Query::setConnection(Connection *connection)
{
    if (m_connection == connection)
        return;
    if (isActive())
        close();
    releaseStatements();
    if (m_connection)
        m_connection->detach(this);
    m_connection = connection;
    if (m_connection)
        m_connection->attach(this);
    m_preparedValid = false;
}

void Query::connectionGone()
{
    releaseStatements();
    m_connection = nullptr;
}

void Query::releaseStatements()
{
    m_statement.reset();
    m_applyStatements.clear();
}

void Query::setSql(const QString &sql)
{
    if (isActive())
        close();
    m_sql = sql;
    m_macros.syncNames(SqlPreprocessor::macroNames(sql));
    m_preparedValid = false;
    m_target.reset();
    m_insertPlans.clear();
}

Connection &Query::liveConnection() const
{
    if (m_applyOver)
        return *m_applyOver;
    if (!m_connection)
        throw DbError(QStringLiteral("%1: the query has no connection").arg(objectName()));
    return *m_connection;
}

const PreparedSql &Query::prepared()
{
    const Engine engine = m_connection ? m_connection->rdbmsKind() : Engine::Unknown;
    // Asked for at every open, apply and parameter look-up: the check compares stamps, not the
    // statement's text with its macros joined to it.
    std::vector<quint64> stamps = m_macros.stamps();
    const bool current = m_preparedValid && engine == m_preparedEngine && stamps == m_preparedStamps
        && (m_preparedSql.isSharedWith(m_sql) || m_preparedSql == m_sql);
    if (!current) {
        m_preparedValid = false;
        const auto macroText = [this](const QString &name) -> std::optional<QString> {
            if (const Macro *macro = m_macros.find(name))
                return macro->value();
            return std::nullopt;
        };
        const auto literalOnly = [this](const QString &name) {
            const Macro *macro = m_macros.find(name);
            return macro && macro->kind() == Macro::Kind::Text;
        };
        m_prepared = SqlPreprocessor::process(m_sql, engine, macroText, literalOnly);
        // Where only a query may run, the guard tells why a text of several is refused.
        if (!m_selectOnly)
            CheckSingleStatement(m_prepared, engine);
        m_params.syncNames(m_prepared.paramNames());
        m_preparedEngine = engine;
        m_preparedSql = m_sql;
        m_preparedStamps = std::move(stamps);
        m_preparedValid = true;
    }
    return m_prepared;
}

ParamList &Query::params()
{
    prepared();
    return m_params;
}

QString Query::preparedText()
{
    return prepared().text;
}

bool Query::readWithCurrentText()
{
    return isActive() && !m_openSql.text.isEmpty() && m_openSql.text == prepared().text;
}

QVariantList Query::boundValues(const PreparedSql &sql, int slot)
{
    const Engine engine = liveConnection().rdbmsKind();
    QVariantList bound;
    bound.reserve(sql.markerNames.size());
    for (const QString &name : sql.markerNames) {
        const Param *param = m_params.find(name);
        bound << (param ? param->boundValue(engine, slot) : QVariant());
    }
    return bound;
}

bool Query::masterByParams() const
{
    if (!masterSource())
        return false;
    for (const QString &name : masterFieldList())
        if (const_cast<Query *>(this)->m_params.find(name))
            return true;
    return false;
}

void Query::setMasterParams(const QVariantList &values)
{
    const QStringList names = masterFieldList();
    for (int i = 0; i < names.size(); ++i)
        if (Param *param = m_params.find(names[i]))
            param->setValue(i < values.size() ? values[i] : QVariant());
}

void Query::openSource(std::vector<FieldDef> &defs, std::vector<std::unique_ptr<Row>> &rows)
{
    Connection &connection = liveConnection();
    if (m_sql.trimmed().isEmpty())
        throw DbError(QStringLiteral("%1: the query has no SQL text").arg(objectName())
                      + (m_sqlNotFoundNote.isEmpty() ? QString() : QStringLiteral(":\n") + m_sqlNotFoundNote));
    m_openSql = prepared();
    if (masterByParams())
        setMasterParams(masterValues());
    if (const Dataset *fetched = openedFrom()) {
        m_target.reset();
        m_insertPlans.clear();
        defs = columnsOf(*fetched);
        return;
    }
    if (!connection.isConnected())
        throw DbError(QStringLiteral("%1: the database connection is not open").arg(objectName()), {}, DbError::Kind::ConnectionLost);
    m_target.reset();
    m_insertPlans.clear();
    fetch(&defs, rows);
}

void Query::refreshSource(std::vector<std::unique_ptr<Row>> &rows)
{
    fetch(nullptr, rows);
}

void Query::refetchForMaster(const QVariantList &masterValues)
{
    setMasterParams(masterValues);
    std::vector<std::unique_ptr<Row>> rows;
    // A read of the same statement elsewhere, as rows of this query's fields: that read took the
    // query's read rule along (readRule) and passed its rows through it as they came.
    const auto takeRead = [&](Dataset &read) { rows = rowsOf(read); };
    const DetailReader &reader = InstalledDetailReader();
    if (!reader || !reader(*this, takeRead)) {
        fetch(nullptr, rows);
        replaceRows(std::move(rows));
        return;
    }
    // The window's events ran while the rows were read: the master may have moved on meanwhile,
    // and the read for its newer row has taken that row's details already; the rows read here
    // are an older row's. A list closed meanwhile takes nothing.
    const QVariantList &now = this->masterValues();
    if (!isActive() || now.size() != masterValues.size())
        return;
    for (qsizetype i = 0; i < now.size(); ++i)
        if (!SameValue(now[i], masterValues[i]))
            return;
    replaceRows(std::move(rows));
}

void Query::closeSource()
{
    if (m_statement)
        m_statement->finish();
}

void Query::fetch(std::vector<FieldDef> *defs, std::vector<std::unique_ptr<Row>> &rows)
{
    Connection &connection = liveConnection();
    if (LocalSql *local = connection.localSql())
        local->sync();
    if (!m_statement)
        m_statement = std::make_unique<Statement>(connection, this);
    const QVariantList bound = boundValues(m_openSql, 0);
    if (defs && takeReadAhead(bound, *defs, rows))
        return;
    // A read into fields already made (a refresh, a read-back) needs no description of the
    // columns: on SQLite it runs without QtSql's record of them.
    m_statement->setRowsFromSqlite(!defs);
    const auto plainRuns = qScopeGuard([this] { m_statement->setRowsFromSqlite(false); });
    runGuarded(*m_statement, m_openSql.text, bound, [&] { readResult(*m_statement, defs, rows); });
    m_statement->finish();
}

void Query::readResult(Statement &statement, std::vector<FieldDef> *defs, std::vector<std::unique_ptr<Row>> &rows)
{
    Connection &connection = liveConnection();
    const Engine engine = connection.rdbmsKind();
    const int width = dataFieldCount();
    {
        QSqlQuery &query = statement.query();
        sqlite3_stmt *stepped = statement.steppedRows();
        if (stepped ? sqlite3_column_count(stepped) == 0 : !query.isSelect())
            throw DbError(QStringLiteral("%1: the statement returned no rows").arg(objectName()));
        const QSqlRecord record = stepped ? QSqlRecord() : query.record();
        const int count = stepped ? sqlite3_column_count(stepped) : record.count();
        const auto columnName = [&](int column) {
            if (!stepped)
                return record.fieldName(column);
            // As the driver names them: without the quotes of a quoted name.
            return QString(static_cast<const QChar *>(sqlite3_column_name16(stepped, column))).remove(QLatin1Char('"'));
        };
        if (defs) {
            sqlite3_stmt *stmt = engine == Engine::SQLite ? SqliteStatementOf(query) : nullptr;
            for (int i = 0; i < count; ++i) {
                const QSqlField f = record.field(i);
                FieldDef def;
                def.name = f.name();
                def.originTable = f.tableName();
                // The PostgreSQL ODBC driver pads the table name with NULs.
                if (const qsizetype nul = def.originTable.indexOf(QChar(0)); nul >= 0)
                    def.originTable.truncate(nul);
                def.autoIncrement = f.isAutoValue();
                def.size = f.length() > 0 ? f.length() : 0;
                def.precision = f.precision() > 0 ? f.precision() : 0;
                if (engine == Engine::SQLite) {
                    const char *decl = stmt ? sqlite3_column_decltype(stmt, i) : nullptr;
                    const DeclaredType declared = decl && *decl ? sqliteDeclared(decl) : DeclaredType();
                    def.type = declared.type ? *declared.type : FieldTypeOfMetaType(f.metaType());
                    def.typedByValues = !decl || !*decl;
                    def.size = declared.size;
                    def.scale = declared.scale;
                    if (IsBcdType(def.type))
                        def.precision = declared.size;
                } else if (engine == Engine::PostgreSQL) {
                    def.type = postgresType(f.typeID(), f.metaType());
                    if (def.type == FieldType::FmtBcd) {
                        def.precision = f.length() > 0 ? f.length() : 0;
                        def.scale = f.precision() > 0 ? f.precision() : 0;
                    }
                } else if (engine == Engine::MySQL) {
                    def.type = mysqlType(f.typeID(), f.metaType());
                    if (IsStringType(def.type) && def.size % 4 == 0)
                        def.size /= 4; // lengths come in bytes of four-byte characters
                    if (def.type == FieldType::FmtBcd) {
                        // The length counts the sign and the decimal point as well.
                        def.scale = def.precision;
                        def.precision = std::max(0, def.size - (def.scale > 0 ? 2 : 1));
                    }
                } else {
                    def.type = FieldTypeOfMetaType(f.metaType());
                }
                if (!IsStringType(def.type))
                    def.size = 0;
                defs->push_back(def);
            }
        }
        const int columns = defs ? count : std::min(count, width);
        // The columns a map rule turns into another type, found when the fields are made and
        // kept for a refresh, which fetches into the same fields.
        if (defs) {
            m_mappedColumns.clear();
            for (int i = 0; i < count; ++i) {
                FieldDef &def = (*defs)[defs->size() - size_t(count) + size_t(i)];
                for (const auto &[from, to] : m_typeMappings)
                    if (def.type == from) {
                        def.type = to;
                        m_mappedColumns.emplace_back(i, to);
                        break;
                    }
            }
        }
        const auto &mapped = m_mappedColumns;
        if (query.size() > 0)
            rows.reserve(size_t(query.size()));
        QStringList names;
        if (m_readRule)
            for (int i = 0; i < columns; ++i)
                names << columnName(i);
        // An error partway through the rows fails the read as a failed statement does; the rows
        // read so far are not the list.
        const auto readRows = [&](auto &read) {
            const auto nextRow = [&] {
                try {
                    return read.next();
                } catch (const DbError &e) {
                    statement.finish();
                    connection.recover(e, this);
                    connection.raise(connection.failureOf(e), this);
                }
            };
            while (nextRow()) {
                auto row = std::make_unique<Row>();
                row->values.reserve(size_t(columns));
                read.readRow(row->values, columns);
                for (const auto &[column, type] : mapped)
                    if (column < columns)
                        row->values[size_t(column)] = mappedValue(row->values[size_t(column)], type, columnName(column));
                if (m_readRule)
                    m_readRule(names, row->values);
                rows.push_back(std::move(row));
            }
        };
        if (engine == Engine::PostgreSQL) {
            PostgresRows read(query);
            readRows(read);
        } else {
            SqliteRows read = stepped ? SqliteRows(query, stepped, statement.steppedOnRow()) : SqliteRows(query);
            readRows(read);
        }
        if (defs)
            typeByValues(*defs, count, rows);
    }
}

// The driver types a column without a declared type by its first value: none on an empty day, a
// whole number where the first group's sum is whole. The column takes the type of all the rows
// read, as a refresh does for the fields made from it.
void Query::typeByValues(std::vector<FieldDef> &defs, int count, const std::vector<std::unique_ptr<Row>> &rows) const
{
    const size_t first = defs.size() - size_t(count);
    for (int i = 0; i < count; ++i) {
        FieldDef &def = defs[first + size_t(i)];
        const bool mapped = std::any_of(m_mappedColumns.begin(), m_mappedColumns.end(), [i](const auto &column) { return column.first == i; });
        // A column a map rule types keeps the rule's type.
        if (mapped)
            def.typedByValues = false;
        if (!def.typedByValues)
            continue;
        for (auto row = rows.begin(); row != rows.end() && (def.type == FieldType::Unknown || IsIntegerType(def.type)); ++row)
            def.type = TypeWidenedByValue(def.type, (*row)->values[size_t(i)]);
    }
}

void Query::addFieldTypeMapping(FieldType from, FieldType to)
{
    m_typeMappings.emplace_back(from, to);
}

QVariant Query::mappedValue(const QVariant &value, FieldType type, const QString &column) const
{
    bool ok = true;
    QVariant converted = ConvertValue(value, type, &ok);
    // A 64-bit value beyond 32 bits would come out as another number.
    if (ok && !value.isNull() && IsIntegerType(type) && converted.toLongLong() != value.toLongLong())
        ok = false;
    if (!ok)
        throw DbError(QStringLiteral("%1: the value %2 of the column %3 does not fit a field of type %4")
                          .arg(objectName(), value.toString(), column, FieldTypeName(type)));
    return converted;
}

void Query::checkReadOnly(Statement &statement)
{
    sqlite3_stmt *stmt = SqliteStatementOf(statement.query());
    if (!stmt || !sqlite3_stmt_readonly(stmt))
        refuseReadOnly(QStringLiteral("it would change the database"));
}

void Query::refuseReadOnly(const QString &reason) const
{
    throw DbError(ReadOnlyRefusalMessage(m_sqlFileKind, m_sqlFileName, objectName(), reason));
}

// PostgreSQL: the server prepares the text itself and takes one statement only. A statement of
// the query's own transaction is kept for the session by its text; any other is let go once the
// transaction has ended.
void Query::runReadOnly(Statement &statement, const QString &text, const QVariantList &bound, const std::function<void()> &consume,
                        ReadOnlyRun &run, bool endInItsTrip)
{
    Connection &connection = liveConnection();
    PostgresPrepared &prepared = *run.prepared;
    try {
        // Prepared already in the trip that began the transaction (or before), or refused there.
        if (run.begun.outcome == PostgresPrepared::Begun::PrepareFailed)
            throw *run.begun.error;
        if (!prepared.isPrepared())
            prepared.prepare(text);
    } catch (const DbError &e) {
        if (PostgresPrepared::isSeveralStatements(e.nativeCode(), e.message()))
            refuseReadOnly(QStringLiteral("it holds more than one statement"));
        connection.recover(e, this);
        connection.raise(connection.failureOf(e), this);
    }
    if (!endInItsTrip) {
        run.cleanUp = prepared.deallocateText();
        runTimed(statement, prepared.executeText(bound), {}, consume);
        return;
    }
    // The transaction is the statement's own: it ends in the trip that runs it, and what is to
    // be let go goes in the same trip. The driver reads the rows, the first answer; a run that
    // fails makes the server skip the rest, and the transaction is ended as before.
    QString released = prepared.deallocateText();
    if (run.kept) {
        if (!run.wasKept)
            run.kept->keep(text, prepared.name(), connection.generation());
        released = run.kept->takeReleases(connection.generation());
    }
    const QString ending = released.isEmpty() ? QStringLiteral("; ROLLBACK") : QStringLiteral("; ROLLBACK; ") + released;
    // Whatever the run leaves to let go after its transaction.
    const auto leftToRelease = [&] {
        const QString more = run.kept ? run.kept->takeReleases(connection.generation()) : QString();
        return released.isEmpty() || more.isEmpty() ? released + more : released + QStringLiteral("; ") + more;
    };
    try {
        std::optional<Connection::KeptRun> kept;
        if (run.wasKept)
            kept.emplace(connection);
        if (run.beginning.isEmpty()) {
            runTimed(statement, prepared.executeText(bound) + ending, {}, consume);
        } else {
            // The beginning goes in the same trip: the driver's first answer is its own.
            const auto rows = [&] {
                skipBeginning(statement);
                consume();
            };
            runTimed(statement, run.beginning + QStringLiteral("; ") + prepared.executeText(bound) + ending, {}, rows);
        }
        statement.finish();
    } catch (...) {
        // A statement whose run failed is not kept.
        if (run.kept)
            run.kept->forget(text);
        run.ended = prepared.endedInTheSameTrip();
        if (!run.ended)
            run.cleanUp = leftToRelease();
        throw;
    }
    run.ended = prepared.endedInTheSameTrip();
    if (!run.ended)
        run.cleanUp = leftToRelease();
}

void Query::skipBeginning(Statement &statement)
{
    QSqlQuery &query = statement.query();
    if (query.nextResult())
        return;
    const QSqlError failure = query.lastError();
    const DbError error = failure.isValid() ? DbError::fromSqlError(failure)
                                            : DbError(QStringLiteral("%1: the server did not answer the statement").arg(objectName()));
    Connection &connection = liveConnection();
    connection.recover(error, this);
    connection.raise(connection.failureOf(error), this);
}

namespace {

// Stops the SQLite statements of a connection once a deadline has passed: SQLite asks the
// progress handler every few thousand steps and ends the statement with SQLITE_INTERRUPT when it
// answers non-zero. The handler is taken off again when the limit goes.
class SqliteTimeLimit {
public:
    SqliteTimeLimit(Connection &connection, int milliseconds)
    {
        if (milliseconds <= 0 || connection.rdbmsKind() != Engine::SQLite)
            return;
        const QVariant handle = connection.database().driver()->handle();
        m_db = handle.isValid() ? *static_cast<sqlite3 *const *>(handle.constData()) : nullptr;
        if (!m_db)
            return;
        m_limit = milliseconds;
        m_clock.start();
        sqlite3_progress_handler(m_db, 1000, &SqliteTimeLimit::check, this);
    }
    ~SqliteTimeLimit()
    {
        if (m_db)
            sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    }
    SqliteTimeLimit(const SqliteTimeLimit &) = delete;
    SqliteTimeLimit &operator=(const SqliteTimeLimit &) = delete;
    bool expired() const { return m_expired; }

private:
    static int check(void *self)
    {
        auto *limit = static_cast<SqliteTimeLimit *>(self);
        if (limit->m_clock.elapsed() >= limit->m_limit)
            limit->m_expired = true;
        return limit->m_expired ? 1 : 0;
    }

    sqlite3 *m_db = nullptr;
    QElapsedTimer m_clock;
    qint64 m_limit = 0;
    bool m_expired = false;
};

} // namespace

void Query::runTimed(Statement &statement, const QString &text, const QVariantList &bound, const std::function<void()> &consume)
{
    Connection &connection = liveConnection();
    const SqlDialect &dialect = connection.dialect();
    const QString limited = m_commandTimeout > 0 ? dialect.statementTimeoutPrefix(m_commandTimeout) + text : text;
    SqliteTimeLimit limit(connection, m_commandTimeout);
    const auto timedOut = [&](const QString &engineMessage, const QString &code) {
        return DbError(engineMessage, code, DbError::Kind::TimedOut);
    };
    // On PostgreSQL the rows come as one result: QtSql reads a forward-only statement's rows one
    // at a time, each as a result of its own that libpq makes and frees, and a read keeps every
    // row anyway.
    const bool forwardOnly = connection.rdbmsKind() != Engine::PostgreSQL;
    try {
        statement.exec(limited, bound, forwardOnly);
        consume();
    } catch (const DbError &e) {
        if (limit.expired() || (m_commandTimeout > 0 && dialect.isStatementTimeout(e.nativeCode())))
            throw timedOut(e.message(), e.nativeCode());
        throw;
    }
    // SQLite ends an interrupted fetch as if the rows had run out: the rows read are not all.
    if (limit.expired())
        throw timedOut(QStringLiteral("interrupted"), QString::number(SQLITE_INTERRUPT));
}

void Query::runGuarded(Statement &statement, const QString &text, const QVariantList &bound, const std::function<void()> &consume)
{
    bool ranKept = false;
    try {
        runGuardedOnce(statement, text, bound, consume, ranKept);
    } catch (const DbError &e) {
        // A statement kept from an earlier run that the server can no longer run as it was
        // prepared (another computer changed a table it reads) is prepared again, and runs once
        // more: the user sees only what that run says.
        if (!ranKept || !PostgresKeptStatements::isStale(e))
            throw;
        runGuardedOnce(statement, text, bound, consume, ranKept);
    }
}

void Query::runGuardedOnce(Statement &statement, const QString &text, const QVariantList &bound, const std::function<void()> &consume,
                           bool &ranKept)
{
    Connection &connection = liveConnection();
    const Engine engine = connection.rdbmsKind();
    // Refused before anything reaches the server.
    if (m_selectOnly)
        if (const QString reason = ReadOnlyRefusal(text, engine); !reason.isEmpty())
            refuseReadOnly(reason);
    std::optional<StatementsSent::Reads> reads;
    if (m_selectOnly)
        reads.emplace();
    // PostgreSQL limits a statement only through a setting of the transaction around it.
    const QString timeoutSetting = m_commandTimeout > 0 ? connection.dialect().statementTimeoutSetting(m_commandTimeout) : QString();
    if (!m_selectOnly && timeoutSetting.isEmpty()) {
        runTimed(statement, text, bound, consume);
        return;
    }
    if (m_selectOnly && engine == Engine::SQLite) {
        statement.prepare(text);
        checkReadOnly(statement);
        runTimed(statement, text, bound, consume);
        return;
    }
    const QString begin = m_selectOnly ? connection.dialect().beginReadOnlyTransaction() : QStringLiteral("BEGIN");
    const bool ownTransaction = !begin.isEmpty() && !connection.inTransaction();
    const bool savepoint = !ownTransaction && engine == Engine::PostgreSQL;
    if (!ownTransaction && !savepoint) {
        // Inside the caller's transaction on MySQL (which has no read-only part of one), or on
        // an engine without read-only transactions: the checked text runs as the server
        // prepares it.
        runTimed(statement, text, bound, consume);
        return;
    }
    // A read-only statement on PostgreSQL is prepared in the trip that begins its transaction,
    // unless the session kept it from an earlier run.
    ReadOnlyRun run;
    if (m_selectOnly && engine == Engine::PostgreSQL) {
        if (ownTransaction && timeoutSetting.isEmpty())
            run.kept = &connection.m_keptReadOnly;
        const QString keptName = run.kept ? run.kept->find(text, connection.generation()) : QString();
        run.wasKept = !keptName.isEmpty();
        if (run.wasKept)
            run.prepared.emplace(connection.database(), keptName);
        else
            run.prepared.emplace(connection.database());
    }
    if (ownTransaction && run.prepared && !run.wasKept && timeoutSetting.isEmpty())
        run.begun = run.prepared->beginAndPrepare(begin, text);
    // A kept statement begins its transaction in the trip that runs it, when the session is
    // outside any transaction (a "BEGIN" inside one would only be warned of).
    if (ownTransaction && run.wasKept && run.prepared->sessionIdle())
        run.beginning = begin;
    // A session found lost at the start is recovered, as under a statement: nothing has run yet.
    if (run.begun.outcome == PostgresPrepared::Begun::BeginFailed) {
        const DbError error = *run.begun.error;
        if (!connection.recover(error, this))
            connection.raise(connection.failureOf(error), this);
        connection.runPlain(begin);
        run.prepared.emplace(connection.database());
        run.begun = {};
    } else if (ownTransaction && run.begun.outcome == PostgresPrepared::Begun::NotTried && run.beginning.isEmpty()) {
        const int session = connection.generation();
        connection.runPlainRecovering(begin);
        // A session renewed under the beginning has none of the old one's statements.
        if (run.wasKept && connection.generation() != session) {
            run.prepared.emplace(connection.database());
            run.wasKept = false;
        }
    }
    ranKept = run.wasKept;
    // Then the session is pinned: after a lost session the statement must not run again outside
    // the read-only transaction. A text that begins the transaction itself may run again as it
    // is, in the new session: there the kept statement is unknown, and it is prepared anew.
    std::optional<Connection::SessionPin> pin;
    if (run.beginning.isEmpty())
        pin.emplace(connection);
    if (!ownTransaction) {
        connection.runPlain(QStringLiteral("SAVEPOINT vd_guard"));
        if (m_selectOnly)
            connection.runPlain(QStringLiteral("SET TRANSACTION READ ONLY"));
    }
    // A statement that writes keeps its work when it succeeds; one that may only read gives
    // back whatever it might have done, settings of the session included.
    QString &cleanUp = run.cleanUp;
    const auto end = [&](bool ok) {
        if (run.ended)
            return;
        if (ownTransaction) {
            QString closing = ok && !m_selectOnly ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK");
            // What was prepared for the statement goes in the same trip to the server: the
            // transaction ends first, and a failed end lets go of nothing, as before.
            if (!cleanUp.isEmpty())
                closing += QStringLiteral("; ") + std::exchange(cleanUp, QString());
            connection.runPlain(closing);
        } else {
            if (!ok || m_selectOnly)
                connection.runPlain(QStringLiteral("ROLLBACK TO SAVEPOINT vd_guard"));
            connection.runPlain(QStringLiteral("RELEASE SAVEPOINT vd_guard"));
            // A released savepoint hands its settings on to the transaction around it.
            if (ok && !m_selectOnly && !timeoutSetting.isEmpty())
                connection.runPlain(QStringLiteral("SET LOCAL statement_timeout = DEFAULT"));
        }
        if (!cleanUp.isEmpty())
            connection.runPlain(std::exchange(cleanUp, QString()));
    };
    try {
        if (!timeoutSetting.isEmpty())
            connection.runPlain(timeoutSetting);
        if (m_selectOnly && engine == Engine::PostgreSQL)
            runReadOnly(statement, text, bound, consume, run, ownTransaction);
        else
            runTimed(statement, text, bound, consume);
        statement.finish();
    } catch (...) {
        try {
            end(false);
        } catch (const std::exception &) {
            // the statement's own error is the one to report
        }
        throw;
    }
    end(true);
}

int Query::execute(int arraySize)
{
    Connection &connection = liveConnection();
    const PreparedSql sql = prepared();
    if (LocalSql *local = connection.localSql())
        local->sync();
    if (!m_statement)
        m_statement = std::make_unique<Statement>(connection, this);
    m_rowsAffected = 0;
    if (arraySize <= 0) {
        runGuarded(*m_statement, sql.text, boundValues(sql, 0), [&] { m_rowsAffected = m_statement->query().numRowsAffected(); });
        m_statement->finish();
        return m_rowsAffected;
    }
    // An array runs whole or not at all.
    connection.startTransaction();
    int slot = 0;
    try {
        for (; slot < arraySize; ++slot) {
            runGuarded(*m_statement, sql.text, boundValues(sql, slot),
                       [&] { m_rowsAffected += std::max(0, m_statement->query().numRowsAffected()); });
        }
        m_statement->finish();
        connection.commit();
    } catch (const DbError &e) {
        if (connection.inTransaction())
            connection.rollback();
        m_rowsAffected = 0;
        throw DbError(QStringLiteral("Row %1 of %2: %3").arg(slot + 1).arg(arraySize).arg(e.message()), e.nativeCode(), e.kind());
    } catch (...) {
        if (connection.inTransaction())
            connection.rollback();
        m_rowsAffected = 0;
        throw;
    }
    return m_rowsAffected;
}

} // namespace Data
