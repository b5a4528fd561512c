#include "Platform/Data/Sql/PostgresPassword.h"

#include <QSqlDriver>
#include <libpq-fe.h>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataError.h"

namespace Data {

QString PostgresPasswordVerifier(Connection &connection, const QString &roleName, const QString &password)
{
    const QSqlDatabase db = connection.database();
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The driver's type is PGconn*, named by the struct behind it in some builds.
    if (connection.rdbmsKind() != Engine::PostgreSQL || !handle.isValid()
        || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        throw DbError(QStringLiteral("The PostgreSQL session is not open."), {}, DbError::Kind::ConnectionLost);
    PGconn *session = *static_cast<PGconn *const *>(handle.constData());
    // The algorithm stays NULL: the server's password_encryption decides it.
    char *verifier = PQencryptPasswordConn(session, password.toUtf8().constData(), roleName.toUtf8().constData(), nullptr);
    if (!verifier)
        throw DbError(QString::fromUtf8(PQerrorMessage(session)).trimmed());
    const QString text = QString::fromLatin1(verifier);
    PQfreemem(verifier);
    return text;
}

} // namespace Data
