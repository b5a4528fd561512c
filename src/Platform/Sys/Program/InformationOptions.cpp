#include "Platform/Sys/Program/InformationOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

namespace Sys {
namespace {

enum class Asked { Nothing, Help, Version };

// The first of --help and --version asked for, in any of the spellings the parser takes.
Asked askedFor(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        for (const char *help : {"-h", "--help", "-help", "-?", "--help-all"})
            if (argument == QLatin1String(help))
                return Asked::Help;
        for (const char *version : {"-v", "--version", "-version"})
            if (argument == QLatin1String(version))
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
    parser.parse(arguments);
    // Both end the program. A parser without a version option leaves --version to the program,
    // which refuses it as it refuses any unknown option.
    if (asked == Asked::Help)
        parser.showHelp(0);
    const QStringList found = parser.optionNames();
    if (found.contains(QLatin1String("version")) || found.contains(QLatin1String("v")))
        parser.showVersion();
}

} // namespace Sys
