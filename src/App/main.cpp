#include <QApplication>

#include "App/ProgramStartup.h"
#include "BuildInfo.h"
#include "Platform/Ui/Application.h"

int main(int argc, char *argv[])
{
    Ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(VENDREL_PRODUCT_NAME));
    QApplication::setApplicationVersion(QStringLiteral(VENDREL_PRODUCT_VERSION));
    return RunProgram();
}
