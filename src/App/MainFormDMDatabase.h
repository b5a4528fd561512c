#pragma once

#include "App/MainFormDatabase.h"

// The main window's services from the database module: log-in makes the module in DMDatabase,
// log-out frees it. The log, the lookup cache and the skin controller join later; until then
// their services do nothing.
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
    QString GetDataSourceCaption() const override;
    void InitializeLookupTables() override {}
    void AddLogEntry(const QString &, const QString &, const QString &, const QString &, const QString &,
                     const QDateTime &) override
    {
    }
    QString GetSkinName() const override { return QString(); }
    void AddSkinChangeWindow(QObject *) override {}
    void RemoveSkinChangeWindow(QObject *) override {}
};
