#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "FolderImport/Data/VdMonitoredItem.h"

namespace Data {
class Connection;
}

// The monitored SQL files of the fuel-depot terminal: every ".sql" file of the module's folder
// "DMFolderMonitor" (in the engine SQL folder when it has one, else in the common SQL folder)
// becomes an open query on the shared database whose file is watched. The module opens the same
// local transaction database as the RZV6000 import.
class TDMFolderMonitor : public QObject {
    Q_OBJECT
public:
    explicit TDMFolderMonitor(QObject *owner = nullptr);
    ~TDMFolderMonitor() override;
    // Make it with Ui::Create (or call AfterConstruction): loads the items.
    void AfterConstruction();

    // Makes the items anew from the SQL files of the item folder, in name order. A file that
    // does not make an item is told in a message and left out; no folder gives no items.
    void LoadMonitoredItems();
    // The folder the items come from; empty when neither folder exists.
    static QString ItemFolder();

    // The connection to the folder monitor's SQLite file.
    Data::Connection *FDConnection1;
    std::vector<std::unique_ptr<TVdMonitoredItem>> MonitoredItems;

private:
    std::unique_ptr<TVdMonitoredItem> CreateItem(const QString &path);
};
