#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace Data {
class SqliteBackup;
}

// The settings one engine's driver gets: its driver id and, for the ODBC-based engines, the ODBC
// driver name, which the database module sets to the data source's before each connect.
struct TDriverLink {
    QString DriverID;
    QString ODBCDriver;
    QString VendorHome;
};

// Settings of the platform's dialogs that the program's connections and datasets share.
struct TDataDialogSettings {
    QString Caption;
    QString Prompt;
    int ShowDelay = 0; // milliseconds before a wait dialog shows
    bool Enabled = true;
};

// The program's one module of driver settings and the SQLite online backup, made at start-up
// before any connection opens and kept until the end.
class TDMFireDACDrivers : public QObject {
    Q_OBJECT
public:
    explicit TDMFireDACDrivers(QObject *owner = nullptr);
    ~TDMFireDACDrivers() override;

    // The ODBC drivers installed on this computer.
    QStringList ODBCDriverNames() const;

    TDriverLink FDPhysASADriverLink1{QStringLiteral("ASA"), QString(), QString()};
    TDriverLink FDPhysSQLiteDriverLink1{QStringLiteral("SQLite"), QString(), QString()};
    TDriverLink FDPhysMSSQLDriverLink1{QStringLiteral("MSSQL"), QString(), QString()};
    TDriverLink FDPhysPgDriverLink1{QStringLiteral("PG"), QString(), QString()};
    TDriverLink FDPhysMySQLDriverLink1{QStringLiteral("MySQL"), QString(), QString()};
    TDriverLink FDPhysODBCDriverLink1{QStringLiteral("ODBC"), QString(), QString()};
    Data::SqliteBackup *FDSQLiteBackup1;
    // The login, when the data-access layer asks for one itself, shows the user name and the
    // password only, and keeps no history of what was typed.
    TDataDialogSettings FDGUIxLoginDialog1;
    TDataDialogSettings FDGUIxAsyncExecuteDialog1;
    TDataDialogSettings FDGUIxErrorDialog1;

public slots:
    void FDSQLiteBackup1AfterExecute();
    void FDSQLiteBackup1Error(const QString &message);
};

extern TDMFireDACDrivers *DMFireDACDrivers;
