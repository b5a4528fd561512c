#include "support/DataFolder.h"

#include "Settings/DMFolderUtils.h"
#include "Settings/ShippedFiles.h"
#include "support/TestEnvironment.h"

QString PrepareTestDataFolder()
{
    const QString dataFolder = TDMFolderUtils().GetDataFolder();
    InstallShippedFiles(TestEnvironment::sourceDataFolder(), dataFolder);
    return dataFolder;
}
