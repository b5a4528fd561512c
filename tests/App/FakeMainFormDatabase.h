/*
 * Takes the place of the database behind the main window, without a server or a file. Calls that
 * change the connection are noted by name in calls and log entries in log, so that a test can
 * compare their order and arguments afterwards. CreateModule has to come before Connect, as it
 * stores the window that Connect posts to. Posted messages wait for the event loop, so a test sees
 * the window react only after it has let events run.
 */
#pragma once

#include <QDateTime>
#include <QStringList>

#include "App/MainFormDatabase.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Sys/Program/WindowMessages.h"

// A database module that connects at once, as the real one does against a reachable server:
// it posts connecting and connect to its connection window. It can also fail to be made, or
// fail to connect (then only connecting is posted).
class FakeDatabase : public TMainFormDatabase {
public:
    QStringList calls;
    // AddLogEntry stores category, type and three texts; AddLogEntryAt stores a date led by "at "
    // and three texts, so the first item tells the two apart.
    QList<QStringList> log;
    bool exists = false;
    bool connected = false;
    QObject *window = nullptr;

    bool ModuleExists() const override { return exists; }
    bool createFails = false;
    bool connectFails = false;

    void CreateModule(const QString &dataSource, QObject *connectionWindow) override
    {
        // Thrown before anything is noted: calls gets no create entry and exists keeps its value.
        if (createFails)
            throw VdError("The data source cannot be read.");
        calls << "create " + dataSource;
        exists = true;
        window = connectionWindow;
    }
    void Connect() override
    {
        calls << "connect";
        Sys::PostMessage(window, WM_DB_CONNECTING);
        if (connectFails)
            return;
        // Set before the connect message is posted, so the window's handler already finds
        // IsConnected true.
        connected = true;
        Sys::PostMessage(window, WM_DB_CONNECT);
    }
    void Disconnect() override
    {
        calls << "disconnect";
        connected = false;
    }
    bool HasOpenDatasets() const override { return false; }
    void FreeModule(QObject *) override
    {
        calls << "free";
        exists = false;
    }
    void RemoveConnectionWindow(QObject *) override {}
    bool IsConnected() const override { return connected; }
    // Kept so that a test can call it and play a lost session.
    std::function<void()> sessionLost;
    void OnSessionLost(QObject *, std::function<void()> handler) override { sessionLost = std::move(handler); }
    QString GetDataSourceCaption() const override { return "SQLite: Vendrel.sqlite"; }
    QString GetDataSourceKey() const override { return "SQLite: Vendrel.sqlite"; }
    void InitializeLookupTables() override { calls << "lookup tables"; }
    QString GetMachineID() const override { return "PC-7"; }
    void SetLogMachineID(const QString &machineID) override { calls << "log machine " + machineID; }
    void AddLogEntry(const QString &category, const QString &type, const QString &m1, const QString &m2,
                     const QString &m3) override
    {
        log.append({category, type, m1, m2, m3});
    }
    void AddLogEntryAt(const QDateTime &when, const QString &m1, const QString &m2, const QString &m3) override
    {
        log.append({"at " + when.date().toString(Qt::ISODate), m1, m2, m3});
    }
    QString GetSkinName() const override { return "WXICompact"; }
    void AddSkinChangeWindow(QObject *) override {}
    void RemoveSkinChangeWindow(QObject *) override {}
};

