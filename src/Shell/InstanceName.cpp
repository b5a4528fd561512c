#include "Shell/InstanceName.h"

#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Sys/Program/VdError.h"

namespace {

constexpr int maxInstanceNameLength = 64;

// What makes the name unfit, or empty when it is fit. A separator or ".." would move the
// instance's files to another folder; control characters make names nobody can type.
QString whatIsWrong(const QString &name)
{
    if (name.size() > maxInstanceNameLength)
        return QStringLiteral("it is longer than %1 characters").arg(maxInstanceNameLength);
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QStringLiteral("it holds a folder separator (\"/\" or \"\\\")");
    if (name.contains(QLatin1String("..")))
        return QStringLiteral("it holds \"..\"");
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("it holds a control character");
    return {};
}

} // namespace

QString GetInstanceName()
{
    const QString name = Sys::FindCmdLineSwitchValue(QStringLiteral("name")).value_or(QString());
    const QString wrong = whatIsWrong(name);
    if (!wrong.isEmpty())
        throw VdError(QStringLiteral("The value of the switch \"--name\" cannot name this instance: %1.\n\n"
                                     "Give a plain name of at most %2 characters, for example --name north.")
                          .arg(wrong)
                          .arg(maxInstanceNameLength));
    return name;
}
