/*
 * Keeps an SQL file's query and a record of the file's state together. SetFileName names the
 * query, records the state and loads the text; opening the query then fills in its where clause,
 * loads field labels and settings and starts the file watch, and closing it ends the watch. While
 * the watch runs, FileChanged refreshes the recorded state.
 */
#include "FolderImport/Data/VdMonitoredItem.h"

#include <QFileInfo>

#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqlPreprocessor.h"

const QString TVdMonitoredItem::ScriptFolderName = QStringLiteral("DMFolderMonitor");

namespace {

TFileAttributes attributesOf(const QFileInfo &info)
{
    return TFileAttributes{info.permissions(), info.isHidden()};
}

} // namespace

TVdMonitoredItem::TVdMonitoredItem()
{
    Query = new Data::Query(this);
    DataSource = new Data::DataSource(Query, this);
    Monitor = CreateFileSystemMonitor();
    // This condition matches no row, so a query that uses the macro opens empty until WhereClause
    // is replaced.
    WhereClause = QStringLiteral("WHERE 1 = 2");
    connect(Query, &Data::Dataset::beforeOpen, this, &TVdMonitoredItem::QueryBeforeOpen);
    connect(Query, &Data::Dataset::afterOpen, this, &TVdMonitoredItem::QueryAfterOpen);
    connect(Query, &Data::Dataset::beforeClose, this, &TVdMonitoredItem::QueryBeforeClose);
    // The files are the site's own: only what reads may run.
    Query->setSelectOnly(true);
}

TVdMonitoredItem::~TVdMonitoredItem()
{
    // Closing an open query runs QueryBeforeClose, which still needs Monitor to end the watch, so
    // the monitor is released afterwards.
    Query->close();
    Monitor.reset();
}

void TVdMonitoredItem::SetFileName(const QString &path)
{
    FileName = path;
    const QFileInfo file(path);
    const QString name = file.completeBaseName();
    // The names become component names, which must be identifiers.
    if (!Data::SqlPreprocessor::isIdentifier(name))
        throw VdError(QStringLiteral("\"%1\" is not a valid name for a query.").arg(name));
    DataSource->setObjectName(QStringLiteral("DataSource") + name);
    Query->setObjectName(name);
    FileAttributes = attributesOf(file);
    FileLastWriteTime = file.lastModified();
    // -1 marks a missing file, which keeps it apart from an existing empty one with size 0.
    FileSize = file.exists() ? file.size() : -1;
    LoadQuerySQLFromFile(Query, ScriptFolderName, file.fileName());
}

void TVdMonitoredItem::QueryBeforeOpen(Data::Dataset *)
{
    // A query text without this macro opens unfiltered, whatever WhereClause holds.
    if (Data::Macro *macro = Query->findMacro(QStringLiteral("where_clause")))
        macro->setAsRaw(WhereClause);
}

void TVdMonitoredItem::QueryAfterOpen(Data::Dataset *dataset)
{
    LoadFieldLabels(dataset, ScriptFolderName);
    LoadFieldSettings(dataset, ScriptFolderName);
    Monitor->AddFile(FileName, handler(), nfAttributes | nfLastWrite);
}

void TVdMonitoredItem::QueryBeforeClose(Data::Dataset *)
{
    // Uses the same path and handler as AddFile, so FileName has to stay unchanged while the query
    // is open.
    Monitor->RemoveFile(FileName, handler());
}

void TVdMonitoredItem::FileChanged(IFileSystemMonitor *, const QString &path, TFileChangeType changeType)
{
    if (changeType != fcModified)
        return;
    const QFileInfo file(path);
    // A file that is gone leaves the state it had.
    if (!file.exists())
        return;
    FileAttributes = attributesOf(file);
    FileLastWriteTime = file.lastModified();
    FileSize = file.size();
}
