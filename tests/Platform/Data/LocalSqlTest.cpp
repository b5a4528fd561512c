#include <gtest/gtest.h>

#include "Platform/Data/Connection.h"
#include "Platform/Data/LocalSql.h"
#include "Platform/Data/MemTable.h"
#include "Platform/Data/Query.h"

using namespace Data;

namespace {

// Today's totals are worked out by SQL over lists already loaded.
TEST(LocalSql, JoinsAndGroupsTwoMemoryTables)
{
    MemTable tickets;
    tickets.setObjectName(QStringLiteral("QueryTicket"));
    tickets.addFieldDef(QStringLiteral("material_code"), FieldType::String, 10);
    tickets.addFieldDef(QStringLiteral("net"), FieldType::Integer);
    tickets.addFieldDef(QStringLiteral("parent_serial_number"), FieldType::Integer);
    tickets.addFieldDef(QStringLiteral("ticket_date"), FieldType::DateTime);
    tickets.open();
    const QDate day(2024, 3, 5);
    tickets.appendRecord({QStringLiteral("G1"), 1000, -2, QDateTime(day, QTime(6, 10))});
    tickets.appendRecord({QStringLiteral("G1"), 1500, 0, QDateTime(day, QTime(6, 50))});
    tickets.appendRecord({QStringLiteral("S2"), 700, -2, QDateTime(day, QTime(9, 5))});
    tickets.appendRecord({QStringLiteral("S2"), 9999, -1, QDateTime(day, QTime(9, 30))}); // weighed in only

    MemTable materials;
    materials.setObjectName(QStringLiteral("MemTableMaterial"));
    materials.addFieldDef(QStringLiteral("material_code"), FieldType::String, 10);
    materials.addFieldDef(QStringLiteral("description"), FieldType::String, 30);
    materials.open();
    materials.appendRecord({QStringLiteral("G1"), QStringLiteral("Gravel")});
    materials.appendRecord({QStringLiteral("S2"), QStringLiteral("Sand")});

    Connection local;
    local.setDriverName(QStringLiteral("SQLite"));
    local.open();
    LocalSql engine(&local);
    engine.addDataSet(&tickets);
    engine.addDataSet(&materials);

    Query totals;
    totals.setConnection(&local);
    totals.setSql(QStringLiteral("SELECT t2.description c1, COUNT(*) loads_today, SUM(t1.net) quantity_today FROM QueryTicket t1 "
                                 "JOIN MemTableMaterial t2 ON t2.material_code = t1.material_code "
                                 "WHERE t1.parent_serial_number = 0 OR t1.parent_serial_number = -2 GROUP BY c1 ORDER BY c1"));
    totals.open();
    ASSERT_EQ(totals.recordCount(), 2);
    EXPECT_EQ(totals.fieldByName(QStringLiteral("c1"))->asString(), QStringLiteral("Gravel"));
    EXPECT_EQ(totals.fieldByName(QStringLiteral("loads_today"))->asInteger(), 2);
    EXPECT_EQ(totals.fieldByName(QStringLiteral("quantity_today"))->asInteger(), 2500);

    // A change of a list shows in the next statement.
    tickets.last();
    tickets.edit();
    tickets.fieldByName(QStringLiteral("parent_serial_number"))->setAsInteger(-2);
    tickets.post();
    totals.refresh();
    totals.last();
    EXPECT_EQ(totals.fieldByName(QStringLiteral("quantity_today"))->asInteger(), 10699);

    Query hours;
    hours.setConnection(&local);
    hours.setSql(QStringLiteral("SELECT { fn HOUR(t1.ticket_date) } [Group Name], COUNT(*) loads_today FROM QueryTicket t1 "
                                "GROUP BY [Group Name] ORDER BY 1"));
    hours.open();
    ASSERT_EQ(hours.recordCount(), 2);
    EXPECT_EQ(hours.fieldByName(QStringLiteral("Group Name"))->asInteger(), 6);
    EXPECT_EQ(hours.fieldByName(QStringLiteral("loads_today"))->asInteger(), 2);

    MemTable copy;
    copy.copyDataSet(&totals, MemTable::CopyStructure | MemTable::CopyData | MemTable::CopyRestart);
    EXPECT_EQ(copy.recordCount(), 2);
    EXPECT_EQ(copy.fieldByName(QStringLiteral("c1"))->asString(), QStringLiteral("Gravel"));
}

} // namespace
