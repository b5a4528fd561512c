#pragma once

#include "App/MainFormDatabase.h"

// The main window's services from the program's modules: log-in makes the database module in
// DMDatabase and log-out frees it; log entries go to DMLog. The skin services are the skin
// controller's (none without one).
class TMainFormDMDatabase : public TMainFormDatabase {
public:
    bool ModuleExists() const override;
    void CreateModule(const QString &dataSourceName, QObject *connectionWindow) override;
    void Connect() override;
    void Disconnect() override;
    bool HasOpenDatasets() const override;
    void FreeModule(QObject *connectionWindow) override;
    void RemoveConnectionWindow(QObject *window) override;
    bool IsConnected() const override;
    void OnSessionLost(QObject *context, std::function<void()> handler) override;
    QString GetDataSourceCaption() const override;
    QString GetDataSourceKey() const override;
    void InitializeLookupTables() override;
    QString GetMachineID() const override;
    void SetLogMachineID(const QString &machineID) override;
    void AddLogEntry(const QString &category, const QString &type, const QString &message1, const QString &message2,
                     const QString &message3) override;
    void AddLogEntryAt(const QDateTime &when, const QString &message1, const QString &message2,
                       const QString &message3) override;
    QString GetSkinName() const override;
    void AddSkinChangeWindow(QObject *window) override;
    void RemoveSkinChangeWindow(QObject *window) override;
};
