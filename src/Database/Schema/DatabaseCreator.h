#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QProcess;
class TFDConnectionSettings;

// Makes sure the database of a data source exists before the shared connection opens to it,
// each engine its own way, over a short-lived connection of its own.
class TDatabaseCreator {
public:
    using ReportError = std::function<void(const QString &message)>;

    TDatabaseCreator(const TFDConnectionSettings &settings, QString applicationNameLine);

    // True when the database exists, already or once made over a connection to the database
    // "postgres" (owned by the data source's user). When that connection cannot be had, the
    // open itself is left to find out. A refused creation is reported and gives false.
    bool CreatePostgreSqlDatabase(const ReportError &reportError) const;
    // Creates the database (character set utf8mb4) when the server lacks it; errors are left to
    // the open that follows.
    void CreateMySqlDatabase(const QString &databaseName) const;
    // Creates the database over a connection to "master" when the server lacks it.
    void CreateSqlServerDatabase(const QString &databaseName, const QString &odbcDriver) const;
    // False when the name has no file part; true when the file exists. Otherwise starts the SQL
    // Anywhere engine that belongs to the ODBC driver (kept in `engine`) and creates the file
    // through its utility database, waiting for the engine beside the window with a progress
    // window and Cancel; whether the file exists afterwards. An engine that cannot be started,
    // stops or makes no file is reported; Cancel stops the engine, is reported and raises
    // AbortError.
    bool CreateSqlAnywhereDatabase(const QString &databaseFile, const QString &odbcDriver, QProcess *&engine,
                                   const ReportError &reportError) const;

    // The statements, as text.
    static QString PostgreSqlCreateStatement(const QString &databaseName, const QString &owner);
    static QString MySqlCreateStatement(const QString &databaseName);
    static QString SqlServerCreateStatement(const QString &databaseName);
    static QString SqlAnywhereCreateStatement(const QString &databaseFile);
    // The engine program and its arguments for an ODBC driver name ("SQL Anywhere 17" gives
    // dbeng17); empty when the name carries no version.
    static QStringList SqlAnywhereEngineCommand(const QString &odbcDriver);

private:
    const TFDConnectionSettings &m_settings;
    QString m_applicationNameLine;
};
