/*
 * Fills a stamp from the store's file name, the file's metadata and the write count; a missing
 * file leaves size at -1.
 */
#include "Settings/Store/SettingsFileStamp.h"

#include <QFileInfo>

#include "Settings/Store/DMAppSettings.h"

SettingsFileStamp SettingsFileStamp::Current()
{
    SettingsFileStamp stamp;
    stamp.fileName = TDMAppSettings::StoreFileName();
    const QFileInfo file(stamp.fileName);
    if (file.exists()) {
        stamp.size = file.size();
        stamp.changed = file.lastModified();
    }
    stamp.writes = TDMAppSettings::WriteCount();
    return stamp;
}
