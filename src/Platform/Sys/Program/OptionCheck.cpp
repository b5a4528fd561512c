#include "Platform/Sys/Program/OptionCheck.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <cstdio>

namespace Sys {
namespace {

// The toolkit's own switches, which it takes from the arguments when the application starts.
const QList<QCommandLineOption> &toolkitOptions()
{
    static const QList<QCommandLineOption> options = [] {
        QList<QCommandLineOption> list;
        for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
                                 "qwindowtitle", "style", "stylesheet", "session", "display", "geometry", "title", "fn", "font",
                                 "bg", "background", "fg", "foreground", "btn", "button", "visual", "ncols", "cmap", "im",
                                 "inputstyle", "qmljsdebugger"})
            list << QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        for (const char *name : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
            list << QCommandLineOption(QString::fromLatin1(name));
        for (QCommandLineOption &option : list)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        return list;
    }();
    return options;
}

int switchSignLength(const QString &argument)
{
    if (argument.startsWith(QLatin1String("--")))
        return argument.size() > 2 ? 2 : 0;
    if (argument.startsWith(QLatin1Char('-')))
        return argument.size() > 1 ? 1 : 0;
    return 0;
}

struct Named {
    QString name;
    bool takesValue = false;
};

// Whether the switch's text is the name, or starts with it: a word without regard to case
// ("-Log-Folder/srv"), a letter ("-v") as it is and only alone or before its value's sign
// ("-v:1"), so that "-verbose" is no "-v".
bool startsWithName(const QString &body, const QString &name)
{
    if (name.size() >= 2)
        return body.startsWith(name, Qt::CaseInsensitive);
    return body.startsWith(name) && (body.size() == 1 || body.at(1) == QLatin1Char(':') || body.at(1) == QLatin1Char('='));
}

// The switch's name as the parser is told it: its longest spelling, "-v" as "--version".
QString fullName(const QCommandLineOption &option)
{
    QString longest;
    for (const QString &name : option.names())
        if (name.size() > longest.size())
            longest = name;
    return longest;
}

// The longest known name that the switch's text starts with.
std::optional<Named> knownNameAt(const QString &body, const QList<QCommandLineOption> &options, QString *written = nullptr)
{
    std::optional<Named> found;
    qsizetype foundSize = 0;
    for (const QCommandLineOption &option : options) {
        for (const QString &name : option.names()) {
            if (!startsWithName(body, name) || (found && name.size() <= foundSize))
                continue;
            found = Named{fullName(option), !option.valueName().isEmpty()};
            foundSize = name.size();
            if (written)
                *written = body.left(name.size());
        }
    }
    return found;
}

} // namespace

QStringList NormalizedOptionArguments(const QStringList &arguments, const QList<QCommandLineOption> &options)
{
    QStringList normalized;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const int sign = switchSignLength(argument);
        if (i == 0 || optionsEnded || sign == 0) {
            optionsEnded = optionsEnded || (i > 0 && argument == QLatin1String("--"));
            normalized << argument;
            continue;
        }
        const QString body = argument.mid(sign);
        QString written;
        const std::optional<Named> known = knownNameAt(body, options, &written);
        if (!known) {
            normalized << argument;
            continue;
        }
        const QString rest = body.mid(written.size());
        const QString name = QStringLiteral("--") + known->name;
        if (rest.isEmpty())
            normalized << name;
        else if (rest.startsWith(QLatin1Char(':')) || rest.startsWith(QLatin1Char('=')))
            normalized << name + QLatin1Char('=') + rest.mid(1);
        else if (sign == 1 && known->takesValue)
            normalized << name + QLatin1Char('=') + rest; // "-settings-folder/srv/site"
        else
            normalized << argument; // "--names": no switch of ours
    }
    return normalized;
}

namespace {

// A value switch written with its sign and nothing after it ("--log-folder=", "-log-folder:").
bool endsWithEmptyValue(const QString &normalized, const QList<QCommandLineOption> &options)
{
    if (!normalized.startsWith(QLatin1String("--")) || !normalized.endsWith(QLatin1Char('=')))
        return false;
    const QString name = normalized.mid(2, normalized.size() - 3);
    const std::optional<Named> named = knownNameAt(name, options);
    return named && named->takesValue && named->name.size() == name.size();
}

QString refusedChoice(const QCommandLineParser &parser, const QHash<QString, QStringList> &choices)
{
    for (auto it = choices.begin(); it != choices.end(); ++it) {
        if (!parser.isSet(it.key()))
            continue;
        for (const QString &value : parser.values(it.key())) {
            if (!it.value().contains(value))
                return QStringLiteral("Unknown value '%1' for '--%2' (%3).").arg(value, it.key(), it.value().join(QStringLiteral(", ")));
        }
    }
    return QString();
}

bool isWholeNumberIn(const QString &text, NumberRange range)
{
    bool whole = false;
    const qint64 number = text.toLongLong(&whole);
    return whole && number >= range.least && number <= range.most;
}

// The first value of a switch in `ranges` that `fits` refuses, told as `told` says ("Value '%1'
// for '--%2' is not ... from %3 to %4.").
QString refusedValue(const QCommandLineParser &parser, const QHash<QString, NumberRange> &ranges,
                     const std::function<bool(const QString &, NumberRange)> &fits, const char *told)
{
    for (auto it = ranges.begin(); it != ranges.end(); ++it) {
        if (!parser.isSet(it.key()))
            continue;
        for (const QString &value : parser.values(it.key())) {
            if (!fits(value, it.value()))
                return QString::fromLatin1(told).arg(value, it.key()).arg(it.value().least).arg(it.value().most);
        }
    }
    return QString();
}

// A switch given twice with two values ("--log-folder=/a --log-folder=/b", as a shortcut and
// the line typed after it make it): the parser would take the first and leave the other
// unsaid, so which folder is meant is the site's to say. A switch whose help says it repeats
// (a simulator's strings, a probe's conditions) takes each value in turn.
QString repeatedWithAnotherValue(const QCommandLineParser &parser, const QList<QCommandLineOption> &options)
{
    for (const QCommandLineOption &option : options) {
        if (option.valueName().isEmpty() || option.description().contains(QLatin1String(RepeatableOption)))
            continue;
        const QStringList values = parser.values(fullName(option));
        for (const QString &value : values) {
            if (value != values.constFirst())
                return QStringLiteral("Option '--%1' is given twice with different values ('%2' and '%3').")
                    .arg(fullName(option), values.constFirst(), value);
        }
    }
    return QString();
}

} // namespace

std::optional<QSize> SizeFromText(const QString &text, NumberRange side)
{
    const QStringList sides = text.split(QLatin1Char('x'));
    if (sides.size() != 2 || !isWholeNumberIn(sides.at(0), side) || !isWholeNumberIn(sides.at(1), side))
        return std::nullopt;
    return QSize(sides.at(0).toInt(), sides.at(1).toInt());
}

QString RefusedArguments(QCommandLineParser &parser, const QList<QCommandLineOption> &options, const QStringList &arguments,
                         const QHash<QString, QStringList> &choices, Positional positional, const QHash<QString, NumberRange> &numbers,
                         const QHash<QString, NumberRange> &sizes)
{
    // The toolkit's switches that no option of the program's own shadows ("--title" of a tool).
    QList<QCommandLineOption> toolkit;
    for (const QCommandLineOption &option : toolkitOptions())
        if (std::none_of(options.begin(), options.end(), [&option](const QCommandLineOption &own) { return own.names().contains(option.names().constFirst()); }))
            toolkit << option;
    QList<QCommandLineOption> known = options;
    known << toolkit;
    // The parser's own answers take no value: "-version:x" is told as a value too many.
    // In every spelling the parser takes, so that "-v:1" is told as "-version:2" is.
    known << QCommandLineOption(QStringList{QStringLiteral("version"), QStringLiteral("v")})
          << QCommandLineOption(QStringList{QStringLiteral("help"), QStringLiteral("h"), QStringLiteral("?")});
    parser.addOptions(toolkit);
    const QStringList normalized = NormalizedOptionArguments(arguments, known);
    // The parser would take the next switch as the value ("--log-folder --name x" as a folder
    // named "--name"); the program's own look-up takes it as missing.
    for (qsizetype i = 1; i < normalized.size(); ++i) {
        const QString &argument = normalized.at(i);
        if (argument == QLatin1String("--"))
            break;
        if (endsWithEmptyValue(argument, options))
            return QStringLiteral("Missing value after '%1'.").arg(arguments.at(i));
        if (!argument.startsWith(QLatin1String("--")) || argument.contains(QLatin1Char('=')))
            continue;
        const std::optional<Named> named = knownNameAt(argument.mid(2), options);
        if (!named || !named->takesValue || named->name.size() != argument.size() - 2)
            continue;
        // An empty word after it (a shortcut's variable that is not set) is no value either, as
        // "--settings-folder=" is none.
        if (i + 1 == normalized.size() || switchSignLength(normalized.at(i + 1)) > 0 || normalized.at(i + 1).isEmpty())
            return QStringLiteral("Missing value after '%1'.").arg(arguments.at(i));
    }
    if (!parser.parse(normalized))
        return parser.errorText();
    if (const QString refused = repeatedWithAnotherValue(parser, options); !refused.isEmpty())
        return refused;
    if (const QStringList stray = parser.positionalArguments(); !stray.isEmpty() && positional == Positional::Refused)
        return QStringLiteral("Unexpected argument '%1'.").arg(stray.first());
    if (const QString refused = refusedChoice(parser, choices); !refused.isEmpty())
        return refused;
    if (const QString refused = refusedValue(parser, numbers, isWholeNumberIn, "Value '%1' for '--%2' is not a whole number from %3 to %4.");
        !refused.isEmpty())
        return refused;
    const auto isSize = [](const QString &value, NumberRange side) { return SizeFromText(value, side).has_value(); };
    return refusedValue(parser, sizes, isSize, "Value '%1' for '--%2' is not WIDTHxHEIGHT, each from %3 to %4.");
}

bool ArgumentsRefused(QCommandLineParser &parser, const QList<QCommandLineOption> &options, int argc, char **argv,
                      const QHash<QString, QStringList> &choices, Positional positional, const QHash<QString, NumberRange> &numbers,
                      const QHash<QString, NumberRange> &sizes)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // "-name" is one switch, not the four letters n, a, m and e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QString refused = RefusedArguments(parser, options, arguments, choices, positional, numbers, sizes);
    if (refused.isEmpty())
        return false;
    std::fprintf(stderr, "%s: %s\n", qPrintable(QFileInfo(arguments.value(0)).fileName()), qPrintable(refused));
    return true;
}

} // namespace Sys
