#include <QApplication>

#include "App/ProgramStartup.h"
#include "App/UiProbe.h"
#include "BuildInfo.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/Core/Application.h"

int main(int argc, char *argv[])
{
    // Before Qt sees them: under X11 it takes "-name" and its value as its own option.
    Sys::KeepProgramArguments(argc, argv);
    Ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(VENDREL_PRODUCT_NAME));
    QApplication::setApplicationVersion(QStringLiteral(VENDREL_PRODUCT_VERSION));
    // Off unless a test that drives the program names a socket for it.
    UiProbe probe;
    probe.ListenWhereTheEnvironmentSays();
    return RunProgram();
}
