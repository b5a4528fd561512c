#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>

// Another program's hold on a SQLite file: while it lives, no other connection writes to it (nor
// reads it, unless only its writes are held: another computer in the middle of a save).
class SqliteFileLock {
public:
    enum class Holds { Everything, Writes };
    // Each file is held on a connection of its own: two files can be held at once.
    explicit SqliteFileLock(const QString &file, Holds holds = Holds::Everything) : Name(QStringLiteral("station-test-locker ") + file)
    {
        QSqlDatabase locker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
        locker.setDatabaseName(file);
        m_held = locker.open() && QSqlQuery(locker).exec(holds == Holds::Writes ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~SqliteFileLock() { release(); }
    SqliteFileLock(const SqliteFileLock &) = delete;
    SqliteFileLock &operator=(const SqliteFileLock &) = delete;

    bool held() const { return m_held; }
    void release()
    {
        if (!QSqlDatabase::contains(Name))
            return;
        {
            QSqlDatabase locker = QSqlDatabase::database(Name, false);
            if (m_held)
                QSqlQuery(locker).exec(QStringLiteral("ROLLBACK"));
            locker.close();
        }
        QSqlDatabase::removeDatabase(Name);
        m_held = false;
    }

private:
    const QString Name;
    bool m_held = false;
};
