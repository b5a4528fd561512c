// Several read-only queries read in one trip to a PostgreSQL server, each open then taking its
// rows from there: a report that reads six line files pays one wait for the server, not six.
#include "Platform/Data/Sql/Query.h"

#include <QSqlDriver>
#include <QStringList>

#include "Platform/Data/ReadOnly/PostgresKeptStatements.h"
#include "Platform/Data/ReadOnly/ReadOnlyStatement.h"
#include "Platform/Data/Sql/SqlDialect.h"

namespace Data {

Query::PendingRead Query::pendingRead()
{
    PendingRead read;
    read.query = this;
    if (!m_connection)
        return read;
    const PreparedSql &sql = prepared();
    read.text = sql.text;
    read.bound = boundValues(sql, 0);
    return read;
}

bool Query::mayReadTogether(const PendingRead &read, Connection &connection)
{
    return m_connection == &connection && m_selectOnly && m_commandTimeout == 0 && !isActive() && !masterSource() && !read.text.isEmpty()
        && ReadOnlyRefusal(read.text, Engine::PostgreSQL).isEmpty();
}

void Query::ReadTogether(const std::vector<PendingRead> &reads)
{
    if (reads.size() < 2 || !reads.front().query || !reads.front().query->m_connection)
        return;
    Connection &connection = *reads.front().query->m_connection;
    if (!connection.isConnected() || connection.rdbmsKind() != Engine::PostgreSQL || connection.inTransaction())
        return;
    // Each through the statement the session keeps for its text: a text run for the first time
    // is prepared by its own open, and goes with the others from the next read on.
    QStringList runs;
    for (const PendingRead &read : reads) {
        if (!read.query || !read.query->mayReadTogether(read, connection))
            return;
        const QString kept = connection.m_keptReadOnly.find(read.text, connection.generation());
        if (kept.isEmpty())
            return;
        runs << PostgresPrepared(connection.database(), kept).executeText(read.bound);
    }
    const PostgresPrepared session(connection.database());
    if (!session.sessionIdle())
        return;
    // The statements the session lets go stay for the next query's own trip: a trip that fails
    // here would lose them.
    const QString text =
        connection.dialect().beginReadOnlyTransaction() + QStringLiteral("; ") + runs.join(QStringLiteral("; ")) + QStringLiteral("; ROLLBACK");
    Query &first = *reads.front().query;
    std::vector<ReadAhead> read(reads.size());
    try {
        // A lost session is not renewed under the trip (the kept statements went with it), and a
        // statement gone stale is not told: each query then opens on its own, as it would have.
        const Connection::SessionPin pin(connection);
        const Connection::KeptRun keptRun(connection);
        Statement statement(connection, &first);
        // Scrollable: the rows of each answer come as one result.
        statement.exec(text, {}, false);
        for (size_t i = 0; i < reads.size(); ++i) {
            if (!statement.query().nextResult())
                throw DbError(QStringLiteral("%1: the server did not answer the statement").arg(reads[i].query->objectName()));
            Query &query = *reads[i].query;
            query.readResult(statement, &read[i].defs, read[i].rows);
            read[i].text = reads[i].text;
            read[i].bound = reads[i].bound;
            read[i].mapped = query.m_mappedColumns;
        }
        statement.finish();
        if (!session.endedInTheSameTrip())
            connection.runPlain(QStringLiteral("ROLLBACK"));
    } catch (const std::exception &) {
        // Nothing is read ahead: the transaction is ended, and each open runs its own statement.
        try {
            if (connection.isConnected() && !session.endedInTheSameTrip())
                connection.runPlain(QStringLiteral("ROLLBACK"));
        } catch (const std::exception &) {
            // the opens to come meet the same fault and tell it
        }
        return;
    }
    for (size_t i = 0; i < reads.size(); ++i)
        reads[i].query->m_readAhead.push_back(std::move(read[i]));
}

bool Query::takeReadAhead(const QVariantList &bound, std::vector<FieldDef> &defs, std::vector<std::unique_ptr<Row>> &rows)
{
    for (auto it = m_readAhead.begin(); it != m_readAhead.end(); ++it) {
        if (it->text != m_openSql.text || it->bound != bound)
            continue;
        defs = std::move(it->defs);
        rows = std::move(it->rows);
        m_mappedColumns = std::move(it->mapped);
        m_readAhead.erase(it);
        return true;
    }
    return false;
}

} // namespace Data
