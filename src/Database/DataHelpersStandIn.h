#pragma once

// STAND-IN: the script loader and dataset helpers are being finished on the data branch. Until
// they are merged, the database module uses these few with the same names and meaning. Delete
// this file pair once the real ones are in Dbhelpers and Fdhelpers.

#include <QString>
#include <QVariant>

namespace Data {
class Connection;
class DataSource;
class Dataset;
}

// Replaces the query's SQL by <Name>.sql of the module folder: engine SQL folder first, then the
// common SQL folder, each with its "Custom" sub-folder first. Empty SQL when no file is found.
void LoadQuerySQL(const QString &moduleFolder, Data::Dataset *dataset);

// Applies the cached changes (stopping after maxErrors failures) and commits the change log;
// the number of failed rows, or -1 when the dataset keeps no cached updates or applying failed.
int ApplyAndCommitUpdates(Data::Dataset *dataset, int maxErrors);

// The database user of the connection as the engine names it; empty when not connected.
QString GetConnectionUserName(Data::Connection *connection);

// Makes the first row whose key fields equal the values (text compared without regard to case)
// current; false when the data source has no open, non-empty dataset or nothing matches.
bool LocateInDataSource(Data::DataSource *source, const QString &keyFields, const QVariant &keyValues);
