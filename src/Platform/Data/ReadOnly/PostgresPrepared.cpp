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
    return *static_cast<PGconn *const *>(handle.constData());
}

QString uniqueName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("vd_read_only_%1").arg(++counter);
}

} // namespace

PostgresPrepared::PostgresPrepared(const QSqlDatabase &db) : m_db(db), m_name(uniqueName()) {}

void PostgresPrepared::prepare(const QString &text)
{
    PGconn *connection = connectionHandle(m_db);
    if (!connection)
        throw DbError(QStringLiteral("The PostgreSQL session is not open."), {}, DbError::Kind::ConnectionLost);
    // Only when the driver has nothing pending on the session: a second command would be refused.
    if (PQtransactionStatus(connection) == PQTRANS_ACTIVE)
        throw DbError(QStringLiteral("The PostgreSQL session is busy with another statement."));
    const QByteArray sql = NumberedMarkers(text).toUtf8();
    PGresult *result = PQprepare(connection, m_name.toUtf8().constData(), sql.constData(), 0, nullptr);
    const bool ok = result && PQresultStatus(result) == PGRES_COMMAND_OK;
    if (ok) {
        PQclear(result);
        m_prepared = true;
        return;
    }
    QString message, state;
    if (result) {
        message = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
        state = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        PQclear(result);
    }
    if (message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    const bool lost = PQstatus(connection) != CONNECTION_OK;
    throw DbError(message, state, lost ? DbError::Kind::ConnectionLost : DbError::Kind::General);
}

QString PostgresPrepared::executeText(const QVariantList &values) const
{
    QString text = QStringLiteral("EXECUTE ") + m_name;
    if (values.isEmpty())
        return text;
    QStringList formatted;
    for (const QVariant &value : values) {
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

bool PostgresPrepared::isSeveralStatements(const QString &sqlState, const QString &message)
{
    return sqlState == QLatin1String("42601") && message.contains(QLatin1String("multiple commands"));
}

} // namespace Data
