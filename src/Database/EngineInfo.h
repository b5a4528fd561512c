#pragma once

#include <QString>
#include <QVariant>

namespace Data {
class Connection;
}

// What the engine behind a connection answers about itself: new row identifiers and the
// server, database, schema and user names. Answers that need the connection are the text -1
// while it is closed; those the engine cannot give are "(Empty)".
class TEngineInfo {
public:
    explicit TEngineInfo(Data::Connection &connection) : m_connection(connection) {}

    // A new identifier from the engine (made here for an engine without one); none while closed.
    QVariant NewGuid();
    QString ServerName();
    QString DatabaseName();
    QString SchemaName();
    QString CurrentUser();
    // Whether the login is a PostgreSQL superuser (false elsewhere and while closed).
    bool IsSuperuser();
    // SQL Anywhere's connection number; "-1" elsewhere.
    QString ConnectionNumber();

    // The connection opened anew: what was learnt of the old session goes.
    void Reset() { m_pgGuidQuery.clear(); }

private:
    QString definitionParam(const QString &name) const;

    Data::Connection &m_connection;
    QString m_pgGuidQuery;
};
