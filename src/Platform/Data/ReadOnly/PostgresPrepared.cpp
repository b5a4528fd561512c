/*
 * Prepares one statement on a PostgreSQL session through libpq, on the connection that the Qt
 * driver owns, and writes the SQL that runs it and lets it go. An object stands for one statement
 * name: a new one still has to be prepared, by prepare alone or by beginAndPrepare together with
 * the start of a transaction, while a kept name counts as prepared from the start. executeText and
 * deallocateText only build text for the caller to send. The remaining methods tell whether the
 * session is free again and sort out one kind of refusal.
 */
#include "Platform/Data/ReadOnly/PostgresPrepared.h"

#include <QAtomicInteger>
#include <QSqlDriver>
#include <QSqlField>
#include <libpq-fe.h>

#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/ReadOnly/ReadOnlyStatement.h"

namespace Data {
namespace {

PGconn *connectionHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The driver's type is PGconn*, named by the struct behind it in some builds.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    // The variant holds the pointer itself, so its data is read as a pointer to PGconn*. The
    // connection remains the driver's and must not be closed here.
    return *static_cast<PGconn *const *>(handle.constData());
}

// Call it before PQclear: the message and state are copied out of the result. With no result, or
// one without a message, the connection's own error text serves.
DbError errorOf(PGconn *connection, PGresult *result)
{
    QString message, state;
    if (result) {
        message = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
        state = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
    }
    if (message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    const bool lost = PQstatus(connection) != CONNECTION_OK;
    return DbError(message, state, lost ? DbError::Kind::ConnectionLost : DbError::Kind::General);
}

QString uniqueName()
{
    // One counter serves the whole process, so two objects never share a generated name, even on
    // different sessions: vd_read_only_1, vd_read_only_2 and so on.
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("vd_read_only_%1").arg(++counter);
}

} // namespace

PostgresPrepared::PostgresPrepared(const QSqlDatabase &db) : m_db(db), m_name(uniqueName()) {}

PostgresPrepared::PostgresPrepared(const QSqlDatabase &db, const QString &keptName) : m_db(db), m_name(keptName), m_prepared(true) {}

void PostgresPrepared::prepare(const QString &text)
{
    PGconn *connection = connectionHandle(m_db);
    if (!connection)
        throw DbError(QStringLiteral("The PostgreSQL session is not open."), {}, DbError::Kind::ConnectionLost);
    // Only when the driver has nothing pending on the session: a second command would be refused.
    if (PQtransactionStatus(connection) == PQTRANS_ACTIVE)
        throw DbError(QStringLiteral("The PostgreSQL session is busy with another statement."));
    const QByteArray sql = NumberedMarkers(text).toUtf8();
    // With no parameter types given, the server infers them from the statement. The result may be
    // null, which PQclear accepts.
    PGresult *result = PQprepare(connection, m_name.toUtf8().constData(), sql.constData(), 0, nullptr);
    const bool ok = result && PQresultStatus(result) == PGRES_COMMAND_OK;
    if (ok) {
        PQclear(result);
        m_prepared = true;
        return;
    }
    const DbError error = errorOf(connection, result);
    PQclear(result);
    throw error;
}

PostgresPrepared::Begun PostgresPrepared::beginAndPrepare(const QString &begin, const QString &text)
{
    // Returned as constructed, it tells the caller that neither command was sent.
    Begun begun;
#ifdef LIBPQ_HAS_PIPELINING
    PGconn *connection = connectionHandle(m_db);
    // Pipeline mode can't be entered while a command is under way, and an idle status also means
    // that no transaction is open yet.
    if (!connection || PQstatus(connection) != CONNECTION_OK || PQtransactionStatus(connection) != PQTRANS_IDLE)
        return begun;
    // Both go out together and the server answers both at its sync; a refused beginning makes
    // it skip the preparing.
    if (!PQenterPipelineMode(connection))
        return begun;
    const QByteArray beginning = begin.toUtf8(), sql = NumberedMarkers(text).toUtf8(), name = m_name.toUtf8();
    // Pipeline mode refuses PQexec and PQprepare, hence the sending calls, even for a beginning
    // without parameters.
    const bool sent = PQsendQueryParams(connection, beginning.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)
        && PQsendPrepare(connection, name.constData(), sql.constData(), 0, nullptr) && PQpipelineSync(connection);
    // The first answer to each of the two, the rest of each read to its end, then the sync.
    PGresult *answers[2] = {nullptr, nullptr};
    if (sent) {
        for (PGresult *&answer : answers) {
            answer = PQgetResult(connection);
            if (!answer)
                break;
            // In a pipeline a null result ends one command's answers, not the whole exchange; the
            // next call moves on to the following command.
            while (PGresult *more = PQgetResult(connection))
                PQclear(more);
        }
        while (PGresult *result = PQgetResult(connection)) {
            const bool sync = PQresultStatus(result) == PGRES_PIPELINE_SYNC;
            PQclear(result);
            if (sync)
                break;
        }
    }
    if (!PQexitPipelineMode(connection)) {
        // Whatever is still owed is read, so that the driver finds the session idle.
        while (PGresult *result = PQgetResult(connection))
            PQclear(result);
        PQexitPipelineMode(connection);
    }
    const auto ok = [](PGresult *answer) { return answer && PQresultStatus(answer) == PGRES_COMMAND_OK; };
    // The beginning is judged first: when it is refused, the second answer only says that the
    // pipeline was aborted, and the real reason is in the first.
    if (!ok(answers[0])) {
        begun.outcome = Begun::BeginFailed;
        begun.error = errorOf(connection, answers[0]);
    } else if (!ok(answers[1])) {
        begun.outcome = Begun::PrepareFailed;
        begun.error = errorOf(connection, answers[1]);
    } else {
        begun.outcome = Begun::Prepared;
        m_prepared = true;
    }
    PQclear(answers[0]);
    PQclear(answers[1]);
#else
    Q_UNUSED(begin);
    Q_UNUSED(text);
#endif
    return begun;
}

QString PostgresPrepared::executeText(const QVariantList &values) const
{
    QString text = QStringLiteral("EXECUTE ") + m_name;
    // EXECUTE takes no empty parentheses, so without values the name stands alone.
    if (values.isEmpty())
        return text;
    QStringList formatted;
    for (const QVariant &value : values) {
        // The field carries the value's type, by which the driver decides how to quote it; a
        // cleared field is written as NULL. The values 7 and null give "EXECUTE vd_read_only_3(7,
        // NULL)".
        QSqlField field(QString(), value.metaType());
        if (value.isValid() && !value.isNull())
            field.setValue(value);
        else
            field.clear();
        formatted << m_db.driver()->formatValue(field);
    }
    return text + QLatin1Char('(') + formatted.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString PostgresPrepared::deallocateText() const
{
    return QStringLiteral("DEALLOCATE ") + m_name;
}

bool PostgresPrepared::endedInTheSameTrip() const
{
    PGconn *connection = connectionHandle(m_db);
    if (!connection)
        return false;
    // Results still unread keep the session active, so they are read and dropped before the status
    // is asked. A transaction still open then gives false.
    while (PGresult *result = PQgetResult(connection))
        PQclear(result);
    return PQstatus(connection) == CONNECTION_OK && PQtransactionStatus(connection) == PQTRANS_IDLE;
}

bool PostgresPrepared::sessionIdle() const
{
    // Unlike endedInTheSameTrip this reads nothing: while results are pending the answer is false.
    PGconn *connection = connectionHandle(m_db);
    return connection && PQstatus(connection) == CONNECTION_OK && PQtransactionStatus(connection) == PQTRANS_IDLE;
}

bool PostgresPrepared::isSeveralStatements(const QString &sqlState, const QString &message)
{
    // 42601 is the code of every syntax error; the wording picks out a text that holds more than
    // one command, which PostgreSQL will not prepare.
    return sqlState == QLatin1String("42601") && message.contains(QLatin1String("multiple commands"));
}

} // namespace Data
