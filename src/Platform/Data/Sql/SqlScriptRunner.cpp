#include "Platform/Data/Sql/SqlScriptRunner.h"

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/SqlPreprocessor.h"
#include "Platform/Data/Sql/SqlScript.h"
#include "Platform/Data/Sql/Statement.h"

namespace Data {

SqlScriptRunner::SqlScriptRunner(QObject *parent) : QObject(parent) {}

void SqlScriptRunner::setCommandSeparator(const QString &separator)
{
    if (separator != QLatin1String(";"))
        throw VdError(QStringLiteral("The command separator \"%1\" is not supported; statements are separated by \";\".").arg(separator));
    m_separator = separator;
}

QStringList SqlScriptRunner::statements() const
{
    return SplitSqlScript(m_scripts.join(QLatin1Char('\n')));
}

Param &SqlScriptRunner::paramOrNew(const QString &name)
{
    if (Param *param = m_params.find(name))
        return *param;
    return m_params.add(name, FieldType::String);
}

bool SqlScriptRunner::report(const ScriptError &error)
{
    m_state = State::FinishedWithErrors;
    return m_errorHandler && m_errorHandler(error) == ErrorAnswer::Continue;
}

bool SqlScriptRunner::validateAll()
{
    m_state = State::Finished;
    if (!m_connection)
        throw VdError(QStringLiteral("The script has no connection."));
    const Engine engine = m_connection->rdbmsKind();
    const QStringList list = statements();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString &statement = list.at(i);
        ScriptError error{int(i + 1), statement, QString(), true};
        error.message = SqlPreprocessor::unclosedQuoteMessage(statement);
        for (const QString &name : SqlPreprocessor::macroNames(statement)) {
            if (!error.message.isEmpty())
                break;
            const Macro *macro = m_macros.find(name);
            if (!macro || macro->isEmpty())
                error.message = QStringLiteral("The macro %1 has no value.").arg(name);
        }
        if (error.message.isEmpty()) {
            try {
                SqlPreprocessor::process(statement, engine, [this](const QString &name) -> std::optional<QString> {
                    if (const Macro *macro = m_macros.find(name))
                        return macro->value();
                    return std::nullopt;
                });
            } catch (const VdError &failure) {
                error.message = failure.message();
            }
        }
        if (!error.message.isEmpty() && !report(error))
            return false;
    }
    return m_state == State::Finished;
}

bool SqlScriptRunner::executeAll()
{
    m_state = State::Finished;
    if (!m_connection)
        throw VdError(QStringLiteral("The script has no connection."));
    const Engine engine = m_connection->rdbmsKind();
    const auto macroText = [this](const QString &name) -> std::optional<QString> {
        if (const Macro *macro = m_macros.find(name))
            return macro->value();
        return std::nullopt;
    };
    const QStringList list = statements();
    for (qsizetype i = 0; i < list.size(); ++i) {
        ScriptError error{int(i + 1), list.at(i), QString(), false};
        try {
            const PreparedSql prepared = SqlPreprocessor::process(list.at(i), engine, macroText);
            QVariantList values;
            for (const QString &name : prepared.paramNames()) {
                const Param *param = m_params.find(name);
                values << (param ? param->value() : QVariant());
            }
            Statement statement(*m_connection, this);
            statement.exec(prepared.text, MarkerValues(prepared, values, engine));
            statement.finish();
        } catch (const VdError &failure) {
            error.message = failure.message();
        }
        if (!error.message.isEmpty() && !report(error))
            return false;
    }
    return m_state == State::Finished;
}

} // namespace Data
