// A connection's transactions: the outermost begins and ends the engine's transaction, the nested
// ones are savepoints. Kept apart from the statements, whose recovery a transaction changes.
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/StatementsSent.h"

#include <QSqlError>

namespace Data {

namespace {

QString savepointName(int depth)
{
    return QStringLiteral("vd_savepoint_%1").arg(depth);
}

} // namespace

void Connection::startTransaction()
{
    checkConnected();
    emit beforeStartTransaction(this);
    if (m_transactionDepth == 0) {
        // Nothing is lost when the session is found gone at the start: it is recovered as under
        // a statement and the transaction begins in the new one.
        QSqlError failure;
        if (!beginTransaction(failure)) {
            DbError error = DbError::fromSqlError(failure);
            const bool restored = recover(error, this);
            if (!restored || !beginTransaction(failure)) {
                if (restored)
                    error = DbError::fromSqlError(failure);
                raise(failureOf(error), this);
            }
        }
    } else {
        runPlain(dialect().savepoint(savepointName(m_transactionDepth)));
    }
    ++m_transactionDepth;
    emit afterStartTransaction(this);
}

bool Connection::beginTransaction(QSqlError &failure)
{
    const QString begin = dialect().beginTransaction();
    StatementsSent::Note(*this, begin.isEmpty() ? QStringLiteral("BEGIN") : begin);
    if (begin.isEmpty()) {
        if (m_db.transaction())
            return true;
        failure = m_db.lastError();
        return false;
    }
    QSqlQuery query(m_db);
    if (query.exec(begin))
        return true;
    failure = query.lastError();
    return false;
}

void Connection::releaseSavepoint()
{
    const QString release = dialect().releaseSavepoint(savepointName(m_transactionDepth));
    if (!release.isEmpty())
        runPlain(release);
}

void Connection::commit()
{
    checkConnected();
    if (m_transactionDepth == 0)
        throw DbError(QStringLiteral("There is no transaction to commit."));
    emit beforeCommit(this);
    if (m_transactionDepth == 1) {
        m_transactionDepth = 0;
        StatementsSent::Note(*this, QStringLiteral("COMMIT"));
        if (!m_db.commit()) {
            // A refused commit must end the transaction too: SQLite keeps it open after a
            // deferred constraint fails, and nothing of it may stay behind.
            const DbError e = DbError::fromSqlError(m_db.lastError());
            m_db.rollback();
            raise(e, this);
        }
    } else {
        --m_transactionDepth;
        releaseSavepoint();
    }
    emit afterCommit(this);
}

void Connection::rollback()
{
    checkConnected();
    if (m_transactionDepth == 0)
        throw DbError(QStringLiteral("There is no transaction to roll back."));
    emit beforeRollback(this);
    if (m_transactionDepth == 1) {
        m_transactionDepth = 0;
        StatementsSent::Note(*this, QStringLiteral("ROLLBACK"));
        if (!m_db.rollback())
            raise(DbError::fromSqlError(m_db.lastError()), this);
    } else {
        --m_transactionDepth;
        runPlain(dialect().rollbackToSavepoint(savepointName(m_transactionDepth)));
        releaseSavepoint();
    }
    emit afterRollback(this);
}

} // namespace Data
