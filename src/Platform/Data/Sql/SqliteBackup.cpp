#include "Platform/Data/Sql/SqliteBackup.h"

#include <sqlite3.h>

#include "Platform/Data/Dataset/DataError.h"

namespace Data {

namespace {

// Closes a database handle when it goes out of scope.
struct Handle {
    sqlite3 *db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
    QString message() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"); }
};

} // namespace

SqliteBackup::SqliteBackup(QObject *parent) : QObject(parent) {}

void SqliteBackup::backup()
{
    QString failure;
    {
        Handle source, dest;
        if (sqlite3_open_v2(m_database.toUtf8().constData(), &source.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            failure = source.message();
        } else if (sqlite3_open_v2(m_destDatabase.toUtf8().constData(), &dest.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                   != SQLITE_OK) {
            failure = dest.message();
        } else if (sqlite3_backup *run = sqlite3_backup_init(dest.db, m_destCatalog.toLower().toUtf8().constData(), source.db,
                                                             m_catalog.toLower().toUtf8().constData())) {
            int rc;
            do {
                rc = sqlite3_backup_step(run, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    sqlite3_sleep(50);
            } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
            sqlite3_backup_finish(run);
            if (rc != SQLITE_DONE)
                failure = dest.message();
        } else {
            failure = dest.message();
        }
    }
    if (!failure.isEmpty()) {
        emit error(this, failure);
        throw StorageError(failure);
    }
    emit afterExecute(this);
}

} // namespace Data
