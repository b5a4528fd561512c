#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Data/Writing/TicketChangedElsewhere.h"
#include "support/WaitFor.h"

// A second computer on the database of the test: a session of its own, and one ticket read the
// way the program's ticket lists read it (cached changes, found by serial number, written only
// while its state and edit count are as read).
class OtherComputer {
public:
    explicit OtherComputer(const Data::Connection &mine)
    {
        m_connection.setObjectName(QStringLiteral("OtherComputer"));
        m_connection.setDriverName(mine.driverName());
        m_connection.setConnectionDefName(mine.connectionDefName());
        m_connection.params() = mine.params();
        m_connection.open();
        m_ticket.setObjectName(QStringLiteral("OtherComputerTicket"));
        m_ticket.setConnection(&m_connection);
        m_ticket.setCachedUpdates(true);
        m_ticket.updateOptions().keyFields = QStringLiteral("serial_number");
        m_ticket.updateOptions().versionFields = TicketChangedElsewhere::VersionFields;
    }

    // Reads the ticket; the caller writes its fields, then saves.
    Data::Query &read(const QString &table, int serialNumber)
    {
        m_ticket.close();
        m_ticket.setSql(QStringLiteral("SELECT t1.* FROM \"%1\" t1 WHERE t1.serial_number = :serial_number").arg(table));
        m_ticket.paramByName(QStringLiteral("serial_number")).setValue(serialNumber);
        m_ticket.open();
        EXPECT_EQ(m_ticket.recordCount(), 1) << "ticket " << serialNumber;
        m_ticket.edit();
        return m_ticket;
    }
    void set(const char *column, const QVariant &value) { m_ticket.fieldByName(QString::fromLatin1(column))->setValue(value); }

    // What its weighing screen writes when the truck weighs out on this computer's scale.
    void complete(const QString &table, int serialNumber, int gross, int tare)
    {
        read(table, serialNumber);
        set("gross", gross);
        set("tare", tare);
        set("total_tare", tare);
        set("net", gross - tare);
        set("parent_serial_number", -2);
        save();
    }
    void save()
    {
        m_ticket.post();
        ASSERT_EQ(m_ticket.applyUpdates(0), 0) << m_ticket.applyErrors().join(QLatin1Char(' ')).toStdString();
        m_ticket.commitUpdates();
    }
    void remove(const QString &table, int serialNumber)
    {
        read(table, serialNumber);
        m_ticket.cancel();
        m_ticket.deleteRecord();
        ASSERT_EQ(m_ticket.applyUpdates(0), 0) << m_ticket.applyErrors().join(QLatin1Char(' ')).toStdString();
        m_ticket.commitUpdates();
    }
    Data::Connection &connection() { return m_connection; }

private:
    Data::Connection m_connection;
    Data::Query m_ticket;
};

// "serial:value" of each row of a list, sorted: the tickets a list holds and one column of each.
inline QStringList SerialsWith(Data::Dataset *list, const char *column)
{
    QStringList rows;
    const Data::Field *serial = list->fieldByName(QStringLiteral("serial_number"));
    const Data::Field *value = list->fieldByName(QString::fromLatin1(column));
    for (int row = 0; row < list->recordCount(); ++row)
        rows << QStringLiteral("%1:%2").arg(list->valueAt(row, serial).toLongLong()).arg(list->valueAt(row, value).toString());
    rows.sort();
    return rows;
}

// The list comes to hold the tickets the statement reads (serial_number and the column) as the
// database has them now; on SQLite a write tells its own connection's lists from the event loop.
inline void ExpectListComesToBeStored(Data::Dataset *list, Data::Connection &database, const QString &select, const char *column)
{
    Data::Query stored;
    stored.setConnection(&database);
    stored.setSql(select);
    stored.open();
    const QStringList expected = SerialsWith(&stored, column);
    EXPECT_TRUE(WaitFor([&] { return SerialsWith(list, column) == expected; }, 10000))
        << "listed " << SerialsWith(list, column).join(' ').toStdString() << ", stored " << expected.join(' ').toStdString();
}
