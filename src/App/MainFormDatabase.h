#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

#include "Database/DMDbMessages.h"
#include "Helper/Services/DMSkinController.h"
#include "Platform/Sys/Program/WindowMessages.h"

class QObject;

// What the main window asks of the database module, the application log, the lookup cache and
// the skin controller. Without them (until one is set) the main window runs without a
// database: nothing connects, nothing is logged.
class TMainFormDatabase {
public:
    virtual ~TMainFormDatabase() = default;

    // Whether the database module exists (it is made at log-in and freed at log-out).
    virtual bool ModuleExists() const = 0;
    // Makes the database module for the data source and registers the window for its
    // connection-state messages.
    virtual void CreateModule(const QString &dataSourceName, QObject *connectionWindow) = 0;
    virtual void Connect() = 0;
    virtual void Disconnect() = 0;
    // Whether datasets are still open on the connection (log-out then keeps the module).
    virtual bool HasOpenDatasets() const = 0;
    // Unregisters the window and frees the module.
    virtual void FreeModule(QObject *connectionWindow) = 0;
    virtual void RemoveConnectionWindow(QObject *window) = 0;
    virtual bool IsConnected() const = 0;
    // Runs the handler (with the context's lifetime) whenever the module finds its session lost,
    // before the recovery question; nothing without a module.
    virtual void OnSessionLost(QObject *context, std::function<void()> handler)
    {
        (void)context;
        (void)handler;
    }
    virtual QString GetDataSourceCaption() const = 0;
    // What names the database to this computer's settings; see GetDataSourceKey.
    virtual QString GetDataSourceKey() const = 0;
    virtual void InitializeLookupTables() = 0;

    // This computer's machine identifier, which stamps the log's entries.
    virtual QString GetMachineID() const = 0;
    virtual void SetLogMachineID(const QString &machineID) = 0;
    // One log entry stamped now, followed by a flush of the log.
    virtual void AddLogEntry(const QString &category, const QString &type, const QString &message1,
                             const QString &message2, const QString &message3) = 0;
    // One log entry (without category and type) at the given time, followed by a flush.
    virtual void AddLogEntryAt(const QDateTime &when, const QString &message1, const QString &message2,
                               const QString &message3) = 0;

    virtual QString GetSkinName() const = 0;
    virtual void AddSkinChangeWindow(QObject *window) = 0;
    virtual void RemoveSkinChangeWindow(QObject *window) = 0;
};

// The main window's services; a database-less stand-in until one is set.
TMainFormDatabase &MainFormDatabase();
void SetMainFormDatabase(std::unique_ptr<TMainFormDatabase> database);

// The skin controller's message. The database module's are its own (Database/DMDbMessages.h).
namespace MainFormMessages {
using SkinMessages::WM_SKIN_CHANGED;
} // namespace MainFormMessages
