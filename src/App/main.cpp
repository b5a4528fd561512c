#include <QApplication>

#include "App/ProgramStartup.h"
#include "BuildInfo.h"
#include "Platform/Sys/InstanceMarker.h"
#include "Platform/Ui/Application.h"
#include "Settings/AppSettings.h"
#include "Settings/DBSettings.h"
#include "Settings/DMFolderUtils.h"
#include "Settings/FDConnectionSettings.h"
#include "Settings/ShippedFiles.h"

namespace {

// The data folder gets the shipped files it lacks, then the settings store its groups.
void PrepareDataFolder()
{
    TDMFolderUtils folders;
    for (const QString &file : InstallShippedFiles(ShippedDataFolder(), folders.GetDataFolder()))
        qWarning("Cannot install %s", qPrintable(file));
    GetAppSettings();
    TDBSettings dbSettings;
    TFDConnectionSettings dataSource(QStringLiteral("DataSource"));
}

} // namespace

int main(int argc, char *argv[])
{
    Ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(VENDREL_PRODUCT_NAME));
    QApplication::setApplicationVersion(QStringLiteral(VENDREL_PRODUCT_VERSION));
    // Marks that the program runs; a second instance still starts.
    Sys::InstanceMarker marker(QStringLiteral(VENDREL_PRODUCT_NAME VENDREL_PRODUCT_VERSION));

    try {
        PrepareDataFolder();
    } catch (const std::exception &error) {
        qCritical("%s", error.what());
        FreeAppSettings();
        return 1;
    }
    return RunProgram();
}
