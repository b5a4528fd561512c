#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "Platform/Sys/Program/VdError.h"

// Scripts of several SQL statements. Drivers such as QSQLITE run only the first statement of a
// text, so a script is split into its statements and they are run one by one.
namespace Data {

// A statement of a script that the engine refused. The message is the engine's own.
class SqlScriptError : public VdError {
public:
    SqlScriptError(const QString &engineMessage, QString statement, int statementNumber)
        : VdError(engineMessage), m_statement(std::move(statement)), m_statementNumber(statementNumber) {}
    const QString &statement() const { return m_statement; }
    // Counted from 1.
    int statementNumber() const { return m_statementNumber; }

private:
    QString m_statement;
    int m_statementNumber;
};

// The statements of the script, in order, without their closing ";". A ";" ends a statement
// except inside quotes ('...', "...", `...`, [...], $tag$...$tag$), comments (-- and /* */) and
// the BEGIN ... END body of a trigger, procedure, function or event. Parts that hold nothing but
// blanks and comments are dropped.
QStringList SplitSqlScript(const QString &script);

// Runs the statements of the script in order on the connection and stops at the first that
// fails, raising SqlScriptError with the engine's message. Statements before it stay done.
void RunSqlScript(const QSqlDatabase &db, const QString &script);

// The engine's text of a failed statement, or the driver's when the engine gave none.
QString EngineMessageOf(const class QSqlError &error);

} // namespace Data
