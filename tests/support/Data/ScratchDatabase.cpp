/*
 * Creates a uniquely named database over an administrative connection and drops it over the same
 * one. That connection stays registered for the object's life, while open() adds further
 * connections, which are the caller's to remove. Failing to connect or create throws; a failing
 * drop is passed over in silence.
 */
#include "support/Data/ScratchDatabase.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <stdexcept>

namespace {

QString driverOf(ScratchDatabase::Engine engine)
{
    return engine == ScratchDatabase::Engine::PostgreSQL ? QStringLiteral("QPSQL") : QStringLiteral("QMYSQL");
}

QString uniqueName()
{
    // Id128 gives 32 hexadecimal digits without hyphens; 20 are kept, so the name has 24
    // characters and needs no quoting in SQL.
    return QStringLiteral("vdt_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(20));
}

void execOrThrow(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
}

} // namespace

// m_name has to stay declared before m_adminConnection, which is built from it.
ScratchDatabase::ScratchDatabase(Engine engine, const TestEnvironment::ServerAddress &server)
    : m_engine(engine), m_server(server), m_name(uniqueName()), m_adminConnection(m_name + QStringLiteral("_admin"))
{
    QSqlDatabase admin = adminConnection();
    if (!admin.open())
        throw std::runtime_error(admin.lastError().text().toStdString());
    // As the program makes a MariaDB database (its servers may default to Latin 1).
    execOrThrow(admin, QStringLiteral("CREATE DATABASE %1%2").arg(m_name, m_engine == Engine::PostgreSQL ? QString() : QStringLiteral(" CHARACTER SET utf8mb4")));
}

ScratchDatabase::~ScratchDatabase()
{
    {
        // The handles live in an inner block because removeDatabase needs them gone first.
        QSqlDatabase admin = QSqlDatabase::database(m_adminConnection);
        if (admin.isOpen()) {
            QSqlQuery query(admin);
            // PostgreSQL refuses to drop a database with sessions connected; FORCE ends them.
            if (m_engine == Engine::PostgreSQL)
                query.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
            else
                query.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_name));
        }
        admin.close();
    }
    QSqlDatabase::removeDatabase(m_adminConnection);
}

QSqlDatabase ScratchDatabase::adminConnection() const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(driverOf(m_engine), m_adminConnection);
    db.setHostName(m_server.host);
    db.setPort(m_server.port);
    db.setUserName(m_server.user);
    db.setPassword(m_server.password);
    // A PostgreSQL session must name an existing database, and the new one does not exist yet;
    // MariaDB can connect without one.
    db.setDatabaseName(m_engine == Engine::PostgreSQL ? QStringLiteral("postgres") : QString());
    return db;
}

QSqlDatabase ScratchDatabase::open(const QString &connectionName) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(driverOf(m_engine), connectionName);
    db.setHostName(m_server.host);
    db.setPort(m_server.port);
    db.setUserName(m_server.user);
    db.setPassword(m_server.password);
    db.setDatabaseName(m_name);
    if (!db.open())
        throw std::runtime_error(db.lastError().text().toStdString());
    return db;
}
