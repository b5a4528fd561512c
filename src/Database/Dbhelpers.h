#pragma once

#include <QString>

// The two folders the script loader searches, per data module, for query scripts and field
// files: the engine SQL folder of the current data source and the common SQL folder. Both are
// empty until the data source's connection settings publish theirs.
QString CurrentSQLFolder();
void SetCurrentSQLFolder(const QString &folder);
QString CurrentCommonSQLFolder();
void SetCurrentCommonSQLFolder(const QString &folder);
