#pragma once

#include <QString>
#include <QStringList>

class TFDConnectionSettings;

// What one open of the shared connection is given: the private definition's parameters, and the
// connection's own parameters beside them.
struct TConnectionDefinition {
    QStringList lines;
    // The connection's own Database, User_Name and Password (ODBC keeps them in the definition).
    bool setsOwnParams = true;
    QString database;
    QString userName;
    QString password;
    bool loginPrompt = false;
};

// Turns a data source's settings into the connection definition of its engine: which lines, in
// which order, with which fixed values. It only builds text; the side effects of an open (the
// database made ready, driver links, folders) are the database module's.
class TConnectionDefBuilder {
public:
    TConnectionDefBuilder(const TFDConnectionSettings &settings, bool monitorEnabled, QString monitorBy,
                          QString applicationName);

    TConnectionDefinition SqlAnywhere() const;
    TConnectionDefinition SqlServer() const;
    TConnectionDefinition MySql() const;
    TConnectionDefinition PostgreSql() const;
    TConnectionDefinition SQLite(const QString &databaseFile) const;
    TConnectionDefinition ODBC() const;

    // "ApplicationName=<product name and version>-<computer>".
    static QString ApplicationNameLine(const QString &productNameAndVersion, const QString &computerName);
    // Items of a ";"-separated text with double quotes; unless strict, blanks outside quotes end
    // an item too. Empty items are dropped.
    static QStringList SplitDelimited(const QString &text, bool strict);

private:
    void addMonitorLine(QStringList &lines) const;
    // true when the user name or the password is not stored.
    bool commonLoginPrompt() const;
    TConnectionDefinition withOwnParams(QStringList lines, const QString &database) const;

    const TFDConnectionSettings &m_settings;
    bool m_monitorEnabled;
    QString m_monitorBy;
    QString m_applicationNameLine;
};
