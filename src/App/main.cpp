#include <QApplication>
#include <QCommandLineParser>

#include "App/FolderOptionCheck.h"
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
        QCommandLineParser options;
        DescribeProgramOptions(options);
        if (Sys::ArgumentsRefused(options, ProgramOptions(), argc, argv, ProgramOptionChoices()))
            return 2;
    }
    // So is a folder switch whose folder cannot be made or written to, in the same words.
    if (FolderOptionRefused(argc, argv))
        return 2;
    // Before Qt sees them: under X11 it takes "-name" and its value as its own option.
    Sys::KeepProgramArguments(argc, argv);
    Ui::Application app(argc, argv);
    // Off unless a test that drives the program names a socket for it.
    UiProbe probe;
    probe.ListenWhereTheEnvironmentSays();
    return RunProgram();
}
