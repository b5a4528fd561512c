#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>

#include "App/ProgramOptions.h"
#include "App/ProgramStartup.h"
#include "App/UiProbe.h"
#include "BuildInfo.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Sys/Program/InformationOptions.h"
#include "Platform/Sys/Program/OptionCheck.h"
#include "Platform/Ui/Core/Application.h"

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral(VENDREL_PRODUCT_NAME));
    QApplication::setApplicationVersion(QStringLiteral(VENDREL_PRODUCT_VERSION));
    // --help and --version answer before anything starts: no display, no database, no notice.
    {
        QCommandLineParser options;
        DescribeProgramOptions(options);
        Sys::AnswerInformationOptions(options, argc, argv);
    }
    // A switch the program does not know, one without its value or with a value it does not
    // take, is refused before anything starts: a mistyped folder switch would otherwise make a data folder where none was meant.
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        QCommandLineParser options;
        DescribeProgramOptions(options);
        const QString refused = Sys::RefusedArguments(options, ProgramOptions(), arguments, ProgramOptionChoices());
        if (!refused.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(QFileInfo(arguments.first()).fileName()), qPrintable(refused));
            return 2;
        }
    }
    // Before Qt sees them: under X11 it takes "-name" and its value as its own option.
    Sys::KeepProgramArguments(argc, argv);
    Ui::Application app(argc, argv);
    // Off unless a test that drives the program names a socket for it.
    UiProbe probe;
    probe.ListenWhereTheEnvironmentSays();
    return RunProgram();
}
