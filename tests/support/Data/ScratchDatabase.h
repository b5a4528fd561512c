#pragma once

#include <QSqlDatabase>
#include <QString>

#include "support/TestEnvironment.h"

// A database of its own for one test on a loopback server, created with a unique name and
// dropped again at the end, so that tests can run side by side on one server.
class ScratchDatabase {
public:
    enum class Engine { PostgreSQL, MariaDB };

    ScratchDatabase(Engine engine, const TestEnvironment::ServerAddress &server);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase &) = delete;
    ScratchDatabase &operator=(const ScratchDatabase &) = delete;

    QString name() const { return m_name; }
    Engine engine() const { return m_engine; }
    const TestEnvironment::ServerAddress &server() const { return m_server; }

    // A new open QtSql connection to the scratch database under the given connection name.
    QSqlDatabase open(const QString &connectionName) const;

private:
    QSqlDatabase adminConnection() const;

    Engine m_engine;
    TestEnvironment::ServerAddress m_server;
    QString m_name;
    QString m_adminConnection;
};
