#pragma once

#include <memory>

#include "Platform/Data/Sql/Connection.h"

// A session of another computer on the database the given connection is open to, open.
inline std::unique_ptr<Data::Connection> OpenSecondSession(const Data::Connection &mine)
{
    auto other = std::make_unique<Data::Connection>();
    other->setDriverName(mine.driverName());
    other->setConnectionDefName(mine.connectionDefName());
    other->params() = mine.params();
    other->open();
    return other;
}

// Another computer that holds rows until it lets go: on SQLite the file's write lock (another
// computer saving), on the servers the rows that a query selects FOR UPDATE (its text without
// the FOR UPDATE).
class HeldByOtherComputer {
public:
    explicit HeldByOtherComputer(const Data::Connection &mine) : m_session(OpenSecondSession(mine)) {}
    ~HeldByOtherComputer() { letGo(); }
    HeldByOtherComputer(const HeldByOtherComputer &) = delete;
    HeldByOtherComputer &operator=(const HeldByOtherComputer &) = delete;

    Data::Connection &session() { return *m_session; }
    void hold(const QString &selection)
    {
        if (m_session->rdbmsKind() == Data::Engine::SQLite) {
            m_session->execSQL(QStringLiteral("BEGIN IMMEDIATE"));
        } else {
            m_session->startTransaction();
            m_session->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM (%1 FOR UPDATE) held").arg(selection));
        }
        m_holding = true;
    }
    // Holds what a new row of the table must wait for: on SQLite the file's write lock, on
    // PostgreSQL the table (a share lock), on MariaDB a locking read over the table, which holds
    // its end.
    void holdTable(const QString &table)
    {
        switch (m_session->rdbmsKind()) {
        case Data::Engine::SQLite:
            m_session->execSQL(QStringLiteral("BEGIN IMMEDIATE"));
            break;
        case Data::Engine::PostgreSQL:
            m_session->startTransaction();
            m_session->execSQL(QStringLiteral("LOCK TABLE %1 IN SHARE MODE").arg(table));
            break;
        default:
            m_session->startTransaction();
            m_session->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM %1 FOR UPDATE) held").arg(table));
            break;
        }
        m_holding = true;
    }
    void letGo()
    {
        if (!m_holding)
            return;
        m_holding = false;
        if (m_session->rdbmsKind() == Data::Engine::SQLite)
            m_session->execSQL(QStringLiteral("ROLLBACK"));
        else
            m_session->rollback();
    }

private:
    std::unique_ptr<Data::Connection> m_session;
    bool m_holding = false;
};
