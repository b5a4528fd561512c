#include "Platform/Sys/Program/CommandLine.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace Sys {
namespace {

std::optional<QStringList> &overriddenArguments()
{
    static std::optional<QStringList> arguments;
    return arguments;
}

std::optional<QStringList> &programArguments()
{
    static std::optional<QStringList> arguments;
    return arguments;
}

// The length of the switch sign an argument starts with, 0 when it is no switch.
int switchSignLength(const QString &argument)
{
    if (argument.startsWith(QLatin1String("--")))
        return 2;
    if (argument.startsWith(QLatin1Char('-')))
        return 1;
#ifdef Q_OS_WIN
    if (argument.startsWith(QLatin1Char('/')))
        return 1;
#endif
    return 0;
}

bool isSwitch(const QString &argument)
{
    return switchSignLength(argument) > 0 && argument.size() > switchSignLength(argument);
}

// The value of the switch in this argument and the next, or nothing when the argument is not it.
std::optional<QString> switchValue(const QString &name, const QStringList &arguments, qsizetype index)
{
    const QString &argument = arguments.at(index);
    const int sign = switchSignLength(argument);
    if (sign == 0)
        return std::nullopt;
    const QString body = argument.mid(sign);
    if (!body.startsWith(name, Qt::CaseInsensitive))
        return std::nullopt;
    QString rest = body.mid(name.size());
    if (!rest.isEmpty()) {
        // "-name:value", "--name=value", or a value glued to the name: "-namevalue".
        if (rest.startsWith(QLatin1Char(':')) || rest.startsWith(QLatin1Char('=')))
            rest.remove(0, 1);
        return rest;
    }
    if (index + 1 < arguments.size() && !isSwitch(arguments.at(index + 1)))
        return arguments.at(index + 1);
    return QString();
}

} // namespace

QStringList CommandLineArguments()
{
    if (overriddenArguments())
        return *overriddenArguments();
    if (programArguments())
        return *programArguments();
    return QCoreApplication::arguments();
}

void KeepProgramArguments(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    programArguments() = arguments;
}

void SetCommandLineArguments(const QStringList &arguments)
{
    overriddenArguments() = arguments;
}

void ResetCommandLineArguments()
{
    overriddenArguments().reset();
}

std::optional<QString> FindCmdLineSwitchValue(const QString &name)
{
    return FindSwitchValue(CommandLineArguments(), name);
}

std::optional<QString> FindSwitchValue(const QStringList &arguments, const QString &name)
{
    // The first argument is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (auto value = switchValue(name, arguments, i))
            return value;
    }
    return std::nullopt;
}

namespace {

const QRegularExpression &variablePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(%([A-Za-z_][A-Za-z0-9_]*)%|\$\{([A-Za-z_][A-Za-z0-9_]*)\}|\$([A-Za-z_][A-Za-z0-9_]*))"));
    return pattern;
}

QString variableName(const QRegularExpressionMatch &match)
{
    for (int form = 1; form <= 3; ++form)
        if (!match.captured(form).isEmpty())
            return match.captured(form);
    return QString();
}

} // namespace

QString ExpandEnvironmentVariables(const QString &text)
{
    QString result;
    qsizetype last = 0;
    auto matches = variablePattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += text.mid(last, match.capturedStart() - last);
        const QByteArray key = variableName(match).toLocal8Bit();
        if (qEnvironmentVariableIsSet(key.constData()))
            result += qEnvironmentVariable(key.constData());
        else
            result += match.captured(0);
        last = match.capturedEnd();
    }
    result += text.mid(last);
    return result;
}

QStringList UnsetEnvironmentVariables(const QString &text)
{
    QStringList unset;
    auto matches = variablePattern().globalMatch(text);
    while (matches.hasNext()) {
        const QString name = variableName(matches.next());
        if (!qEnvironmentVariableIsSet(name.toLocal8Bit().constData()) && !unset.contains(name))
            unset << name;
    }
    return unset;
}

} // namespace Sys
