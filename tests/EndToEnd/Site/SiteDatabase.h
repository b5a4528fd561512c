#pragma once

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

private:
    Data::Connection &file();

    const ScratchDatabase *m_server;
    std::unique_ptr<Data::Connection> m_file;
};
