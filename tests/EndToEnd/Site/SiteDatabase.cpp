/*
 * Runs SQL against either the test server or the embedded file, chosen by the server pointer. With
 * a server, exec and scalar share the QtSql connection name "site-seed"; without one, they go
 * through a single program connection that is opened on first use and then kept.
 */
#include "SiteDatabase.h"

#include <QSqlError>
#include <QSqlQuery>

#include "Platform/Data/Sql/Connection.h"
#include "SiteSetup.h"
#include "support/Data/ScratchDatabase.h"

SiteDatabase::SiteDatabase(const ScratchDatabase *server) : m_server(server) {}

SiteDatabase::~SiteDatabase() = default;

QString SiteDatabase::exec(const QString &sql)
{
    if (m_server) {
        QSqlDatabase server = m_server->open(QStringLiteral("site-seed"));
        QSqlQuery statement(server);
        return statement.exec(sql) ? QString() : statement.lastError().text();
    }
    try {
        // Opening the file happens inside the try as well, so an open that throws also comes back
        // as text; an empty string means success.
        file().execSQL(sql);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

QVariant SiteDatabase::scalar(const QString &sql)
{
    if (m_server) {
        QSqlDatabase server = m_server->open(QStringLiteral("site-seed"));
        QSqlQuery query(server);
        if (!query.exec(sql) || !query.next())
            return {};
        return query.value(0);
    }
    return file().execSQLScalar(sql);
}

QSqlDatabase SiteDatabase::Reader(const QString &name, const ScratchDatabase *server, const QString &dataFolder)
{
    // A name already registered wins: the server and folder passed with it are then ignored.
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    if (server)
        return server->open(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(dataFolder + QStringLiteral("/Vendrel.sqlite"));
    db.open();
    return db;
}

Data::Connection &SiteDatabase::file()
{
    if (!m_file)
        m_file = OpenTheSiteFile();
    return *m_file;
}
