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

    // Makes the SQL Anywhere driver available to the connections.
    TDriverLink FDPhysASADriverLink1{QStringLiteral("ASA"), QString(), QString()};
    // Makes the SQLite driver available to the connections.
    TDriverLink FDPhysSQLiteDriverLink1{QStringLiteral("SQLite"), QString(), QString()};
    // Makes the SQL Server driver available to the connections.
    TDriverLink FDPhysMSSQLDriverLink1{QStringLiteral("MSSQL"), QString(), QString()};
    // Makes the PostgreSQL driver available to the connections.
    TDriverLink FDPhysPgDriverLink1{QStringLiteral("PG"), QString(), QString()};
    // Makes the MySQL and MariaDB driver available to the connections.
    TDriverLink FDPhysMySQLDriverLink1{QStringLiteral("MySQL"), QString(), QString()};
    // Makes the ODBC driver available to the connections.
    TDriverLink FDPhysODBCDriverLink1{QStringLiteral("ODBC"), QString(), QString()};
    // Copies a SQLite database file to a backup file.
    Data::SqliteBackup *FDSQLiteBackup1;
    // The login, when the data-access layer asks for one itself, shows the user name and the
    // password only, and keeps no history of what was typed.
    TDataDialogSettings FDGUIxLoginDialog1;
    // Shows that a long query is running and lets the user stop it.
    TDataDialogSettings FDGUIxAsyncExecuteDialog1;
    // Shows the database's error messages.
    TDataDialogSettings FDGUIxErrorDialog1;

public slots:
    void FDSQLiteBackup1AfterExecute();
    void FDSQLiteBackup1Error(const QString &message);
};

extern TDMFireDACDrivers *DMFireDACDrivers;
