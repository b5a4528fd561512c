// Running statements on a connection: the one-off execSQL texts, the check of a text and its
// marker values, and the prepared statements kept spare for the next Statement of the same text.
#include "Platform/Data/Sql/Connection.h"

#include <QSqlError>
#include <QUuid>

#include <sqlite3.h>

#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/SqlScript.h"
#include "Platform/Data/Sql/SqliteRows.h"
#include "Platform/Data/Sql/Statement.h"

namespace Data {

PreparedSql Connection::prepareSql(const QString &sql, const SqlPreprocessor::MacroText &macros) const
{
    PreparedSql prepared = SqlPreprocessor::process(sql, rdbmsKind(), macros);
    CheckSingleStatement(prepared, rdbmsKind());
    return prepared;
}

void CheckSingleStatement(const PreparedSql &sql, Engine engine)
{
    // SQLite runs the first statement of a text and drops the rest without a word. Statements
    // end only at a ";": a text without one is not read through.
    if (engine == Engine::SQLite && sql.text.contains(QLatin1Char(';')) && SplitSqlScript(sql.text).size() > 1)
        throw DbError(QStringLiteral("The SQL text holds more than one statement; run it as a script: %1").arg(sql.text.left(80)));
}

int Connection::execSQL(const QString &sql, const QVariantList &values)
{
    checkConnected();
    const PreparedSql prepared = prepareSql(sql);
    Statement statement(*this, this);
    statement.exec(prepared.text, MarkerValues(prepared, values, rdbmsKind()));
    return statement.query().numRowsAffected();
}

QVariant Connection::execSQLScalar(const QString &sql, const QVariantList &values)
{
    checkConnected();
    const PreparedSql prepared = prepareSql(sql);
    Statement statement(*this, this);
    statement.exec(prepared.text, MarkerValues(prepared, values, rdbmsKind()));
    return statement.query().next() ? statement.query().value(0) : QVariant();
}

QVariantList MarkerValues(const PreparedSql &sql, const QVariantList &paramValues, Engine engine)
{
    const QStringList names = sql.paramNames();
    QVariantList bound;
    bound.reserve(sql.markerNames.size());
    for (const QString &marker : sql.markerNames) {
        const int index = int(names.indexOf(marker));
        bound << BoundValue(index >= 0 && index < paramValues.size() ? paramValues[index] : QVariant(), engine);
    }
    return bound;
}

void Connection::keepSpare(SparePrepared spare)
{
    // A handful is enough for the modules made one after the other; the oldest goes first.
    constexpr size_t kept = 48;
    // Only SQLite's: it parses each text anew in the program. A server's driver may still hold
    // rows of a statement that was finished part way, and its session would stay busy with them.
    if (!m_connected || m_openEngine != Engine::SQLite)
        return;
    if (m_spares.size() >= kept)
        m_spares.erase(m_spares.begin());
    m_spares.push_back(std::move(spare));
}

bool Connection::takeSpare(const QString &text, bool forwardOnly, SparePrepared &spare)
{
    for (auto it = m_spares.rbegin(); it != m_spares.rend(); ++it) {
        if (it->forwardOnly != forwardOnly || it->text != text)
            continue;
        const bool current = it->generation == m_generation && it->schemaChanges == SchemaChangeCount();
        SparePrepared found = std::move(*it);
        m_spares.erase(std::next(it).base());
        if (!current)
            continue;
        spare = std::move(found);
        return true;
    }
    return false;
}

void Connection::dropSpares()
{
    m_spares.clear();
}

void Connection::discardStatements()
{
    dropSpares();
    for (Statement *statement : std::as_const(m_statements))
        statement->discard();
}

} // namespace Data
