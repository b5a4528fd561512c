#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>

class ScratchDatabase;
namespace Data {
class Connection;
}

// The site's database as another computer reaches it while the program runs: the test server's
// database when there is one, else the embedded SQLite file of the data folder.
class SiteDatabase {
public:
    explicit SiteDatabase(const ScratchDatabase *server = nullptr);
    ~SiteDatabase();

    // Runs a statement through the database's own triggers; the engine's message when refused.
    QString exec(const QString &sql);
    // The first column of the first row; null when there is none.
    QVariant scalar(const QString &sql);
    // A QtSql connection of that name to the site's database, for plain SELECTs: the server's
    // database, else the SQLite file of the data folder. Opened once, then the same.
    static QSqlDatabase Reader(const QString &name, const ScratchDatabase *server, const QString &dataFolder);

private:
    Data::Connection &file();

    const ScratchDatabase *m_server;
    std::unique_ptr<Data::Connection> m_file;
};
