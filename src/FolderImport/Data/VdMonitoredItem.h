#pragma once

#include <QDateTime>
#include <QFileDevice>
#include <QObject>
#include <QString>
#include <memory>

#include "Helper/Monitor/FileSystemMonitor.h"

namespace Data {
class DataSource;
class Dataset;
class Query;
} // namespace Data

// The state of a file that a monitored item records: its permissions and whether it is hidden.
struct TFileAttributes {
    QFileDevice::Permissions Permissions;
    bool Hidden = false;
    bool operator==(const TFileAttributes &other) const = default;
};

// One SQL file of the monitored folder as an open query on the shared database: the query is
// named after the file, may only read, and while it is open the item watches its file through
// a monitor of its own and records the file's attributes, last write time and size.
class TVdMonitoredItem : public QObject {
    Q_OBJECT
public:
    static const QString ScriptFolderName; // "DMFolderMonitor"

    TVdMonitoredItem();
    ~TVdMonitoredItem() override;

    // Names the query and its data source after the file (raising VdError for a name that is no
    // identifier), records the file's state and loads the query text from the module's script
    // folder.
    void SetFileName(const QString &path);
    void FileChanged(IFileSystemMonitor *sender, const QString &path, TFileChangeType changeType);

    QString FileName;
    Data::DataSource *DataSource;
    Data::Query *Query;
    QString WhereClause;
    TFileAttributes FileAttributes;
    QDateTime FileLastWriteTime;
    qint64 FileSize = -1;
    std::shared_ptr<IFileSystemMonitor> Monitor;

public slots:
    void QueryBeforeOpen(Data::Dataset *dataset);
    void QueryAfterOpen(Data::Dataset *dataset);
    void QueryBeforeClose(Data::Dataset *dataset);

private:
    TMonitorChangeHandler handler() { return TMonitorChangeHandler(this, &TVdMonitoredItem::FileChanged); }
};
