#pragma once

#include <QDateTime>
#include <QStringList>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"

// A small ticket table: serial numbers 1 to `rows`, customers cycling through three names,
// net weights that rise with the serial number.
inline void FillTickets(Data::MemTable &table, int rows)
{
    table.addFieldDef(QStringLiteral("serial_number"), Data::FieldType::Integer);
    table.addFieldDef(QStringLiteral("ticket_date"), Data::FieldType::DateTime);
    table.addFieldDef(QStringLiteral("customer_id"), Data::FieldType::String, 20);
    table.addFieldDef(QStringLiteral("net"), Data::FieldType::Integer);
    table.open();
    const QStringList customers = {QStringLiteral("ACME"), QStringLiteral("BETA"), QStringLiteral("CORA")};
    const QDateTime start(QDate(2024, 3, 5), QTime(6, 0));
    for (int i = 1; i <= rows; ++i)
        table.appendRecord({i, start.addSecs(3600 * i), customers[(i - 1) % 3], 1000 * i});
    table.first();
}
