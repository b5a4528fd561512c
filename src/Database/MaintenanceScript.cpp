/*
 * Keeps a script's text as it was read and builds the filled-in text afresh at each call of Text.
 * HasMacro, SetMacro and Text find placeholders with the same expression, so a macro that SetMacro
 * accepts is one that Text replaces. Macro names are compared without regard to case.
 */
#include "Database/MaintenanceScript.h"

#include <QDir>
#include <QRegularExpression>

#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Sys/Program/VdError.h"

namespace {

const QRegularExpression &placeholder()
{
    // A name is taken as long as it runs: "&10" is argument 10, not argument 1 before a zero,
    // while "&1a" is argument 1 followed by the letter a.
    static const QRegularExpression expression(QStringLiteral("&([A-Za-z_][A-Za-z0-9_]*|[0-9]+)"));
    return expression;
}

} // namespace

TMaintenanceScript::TMaintenanceScript(const QString &sqlFolder, const QString &fileName)
    : FFileName(Path(sqlFolder, fileName)), FSource(ReadScriptText(FFileName))
{
}

QString TMaintenanceScript::Path(const QString &sqlFolder, const QString &fileName)
{
    return QDir(QDir(sqlFolder).filePath(QStringLiteral("System"))).filePath(fileName);
}

QString TMaintenanceScript::ServerFolderText(const QString &folder)
{
    QString text = folder;
    // The folder C:\it's comes out as C:\\it''s.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return text;
}

bool TMaintenanceScript::HasMacro(const QString &name) const
{
    QRegularExpressionMatchIterator it = placeholder().globalMatch(FSource);
    while (it.hasNext()) {
        if (it.next().captured(1).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void TMaintenanceScript::SetMacro(const QString &name, const QString &value)
{
    if (!HasMacro(name))
        throw VdError(QStringLiteral("The script %1 has no macro %2.").arg(FFileName, name));
    // Stored in lower case because Text looks it up so; a second call for the same name replaces
    // the value.
    FMacros.insert(name.toLower(), value);
}

QString TMaintenanceScript::Text() const
{
    QString text;
    qsizetype done = 0;
    QRegularExpressionMatchIterator it = placeholder().globalMatch(FSource);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(1);
        QString value = match.captured(0);
        bool isNumber = false;
        const int position = name.toInt(&isNumber);
        // Arguments count from 1: with two added, "&2" takes FArguments.at(1), while "&0" and "&3"
        // stay as written.
        if (isNumber && position >= 1 && position <= FArguments.size())
            value = FArguments.at(position - 1);
        else if (!isNumber && FMacros.contains(name.toLower()))
            value = FMacros.value(name.toLower());
        // The pieces between placeholders come from the source, so a value that itself contains
        // "&1" is not expanded again.
        text += QStringView(FSource).mid(done, match.capturedStart() - done);
        text += value;
        done = match.capturedEnd();
    }
    text += QStringView(FSource).mid(done);
    return text;
}
