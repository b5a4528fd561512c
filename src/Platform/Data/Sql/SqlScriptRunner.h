#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "Platform/Data/Sql/Params.h"

// A script of several statements in the query-script dialect, run on a connection one statement
// after the other: its macros and parameters are shared by every statement. Validation goes
// through every statement before anything runs; execution reports each engine error to the
// error handler, which decides whether the script goes on.
namespace Data {

class Connection;

class SqlScriptRunner : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Finished, FinishedWithErrors };
    enum class ErrorAnswer { Continue, Stop };
    struct ScriptError {
        int statementNumber = 0; // counted from 1
        QString statement;
        QString message;
        bool validation = false; // found before anything ran
    };
    using ErrorHandler = std::function<ErrorAnswer(const ScriptError &error)>;

    explicit SqlScriptRunner(QObject *parent = nullptr);

    Connection *connection() const { return m_connection; }
    void setConnection(Connection *connection) { m_connection = connection; }

    // Only ";" separates statements; any other separator is refused.
    QString commandSeparator() const { return m_separator; }
    void setCommandSeparator(const QString &separator);

    // The scripts, run in order as one text.
    void clearScripts() { m_scripts.clear(); }
    void addScript(const QString &text) { m_scripts << text; }
    QStringList statements() const;

    MacroList &macros() { return m_macros; }
    ParamList &params() { return m_params; }
    // The macro or parameter of that name, made when the script has none yet (a parameter as a
    // string parameter).
    Macro &macroOrNew(const QString &name) { return m_macros.add(name); }
    Param &paramOrNew(const QString &name);

    // Without a handler every error stops the script.
    void setErrorHandler(ErrorHandler handler) { m_errorHandler = std::move(handler); }

    // True when every statement passed the SQL preprocessor: no unclosed quote or comment, no
    // broken escape, no macro without a value. Errors go to the handler; nothing runs.
    bool validateAll();
    // Runs the statements in order; true when none failed.
    bool executeAll();
    State state() const { return m_state; }

private:
    // False when the handler said stop.
    bool report(const ScriptError &error);

    QPointer<Connection> m_connection;
    QString m_separator = QStringLiteral(";");
    QStringList m_scripts;
    MacroList m_macros;
    ParamList m_params;
    ErrorHandler m_errorHandler;
    State m_state = State::Idle;
};

} // namespace Data
