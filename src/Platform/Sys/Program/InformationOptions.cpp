#include "Platform/Sys/Program/InformationOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <initializer_list>

namespace Sys {
namespace {

enum class Asked { Nothing, Help, Version };

// Whether the argument is one of the spellings. A word is compared without regard to case, as
// the program's own switches are ("--HELP" as "--Log-Folder"): read exactly it would be let
// through the check as a known switch and then start the program, or fail the tool's parser.
// A letter ("-h", "-v") is compared as it is.
bool isSpelling(const QString &argument, std::initializer_list<const char *> spellings)
{
    for (const char *spelling : spellings) {
        const QLatin1String word(spelling);
        const bool letter = word.size() <= 2;
        if (argument.compare(word, letter ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The first of --help and --version asked for, in any of the spellings the parser takes.
Asked askedFor(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        if (isSpelling(argument, {"-h", "--help", "-help", "-?", "--help-all"}))
            return Asked::Help;
        if (isSpelling(argument, {"-v", "--version", "-version"}))
            return Asked::Version;
    }
    return Asked::Nothing;
}

} // namespace

void AnswerInformationOptions(QCommandLineParser &parser, int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const Asked asked = askedFor(arguments);
    if (asked == Asked::Nothing)
        return;
    // A core application only: the help text names the program from it, and it needs no display.
    int coreArgc = argc;
    QCoreApplication core(coreArgc, argv);
    // Both end the program. A parser without a version option leaves --version to the program,
    // which refuses it as it refuses any unknown option. The switch is asked in its own
    // spelling: the parser knows no "--VERSION".
    if (asked == Asked::Help)
        parser.showHelp(0);
    if (parser.parse({arguments.first(), QStringLiteral("--version")}) && parser.isSet(QStringLiteral("version")))
        parser.showVersion();
}

} // namespace Sys
