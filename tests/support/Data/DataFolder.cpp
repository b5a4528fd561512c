/*
 * Asks the program's folder utilities for the data folder, installs the shipped files there and
 * returns its path.
 */
#include "support/Data/DataFolder.h"

#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/ShippedFiles.h"
#include "support/TestEnvironment.h"

QString PrepareTestDataFolder()
{
    const QString dataFolder = TDMFolderUtils().GetDataFolder();
    InstallShippedFiles(TestEnvironment::sourceDataFolder(), dataFolder);
    return dataFolder;
}
