#pragma once

#include <gtest/gtest.h>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Data/Writing/TicketChangedElsewhere.h"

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
