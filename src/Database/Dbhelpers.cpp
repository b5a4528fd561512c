#include "Database/Dbhelpers.h"

namespace {

// Written and read on the main thread only.
QString currentSQLFolder;
QString currentCommonSQLFolder;

} // namespace

QString CurrentSQLFolder()
{
    return currentSQLFolder;
}

void SetCurrentSQLFolder(const QString &folder)
{
    currentSQLFolder = folder;
}

QString CurrentCommonSQLFolder()
{
    return currentCommonSQLFolder;
}

void SetCurrentCommonSQLFolder(const QString &folder)
{
    currentCommonSQLFolder = folder;
}
