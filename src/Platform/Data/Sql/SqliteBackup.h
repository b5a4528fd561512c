#pragma once

#include <QObject>
#include <QString>

namespace Data {

// The SQLite online backup: copies a whole database, page by page, into another file while the
// database stays in use by its other connections.
class SqliteBackup : public QObject {
    Q_OBJECT
public:
    explicit SqliteBackup(QObject *parent = nullptr);

    QString database() const { return m_database; }
    void setDatabase(const QString &fileName) { m_database = fileName; }
    QString destDatabase() const { return m_destDatabase; }
    void setDestDatabase(const QString &fileName) { m_destDatabase = fileName; }
    // The schemas copied; "MAIN" is the database file itself.
    QString catalog() const { return m_catalog; }
    void setCatalog(const QString &name) { m_catalog = name; }
    QString destCatalog() const { return m_destCatalog; }
    void setDestCatalog(const QString &name) { m_destCatalog = name; }

    // Runs the backup: afterExecute when it is done; on failure error, then the error is raised
    // (a StorageError with the engine's message).
    void backup();

signals:
    void afterExecute(Data::SqliteBackup *backup);
    void error(Data::SqliteBackup *backup, const QString &message);

private:
    QString m_database;
    QString m_destDatabase;
    QString m_catalog = QStringLiteral("MAIN");
    QString m_destCatalog = QStringLiteral("MAIN");
};

} // namespace Data
