#pragma once

// A day of tickets like a busy site's, for the benchmarks of the weighing screen: today holds
// exactly `count` complete tickets of shipment_ticket, spread over 20 materials, 60 customers,
// 150 trucks, 30 orders, ten Location 1 values (none on every seventh ticket), three Location 2
// values (on every fifth) and the hours of a working day; the ticket table's triggers weigh them.
// The material, customer and truck lists the totals join have a row for each.

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>

namespace DayOfTickets {

constexpr int Materials = 20, Customers = 60, Trucks = 150, Orders = 30;

inline QString Today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// The day's tickets in place of every ticket of the table; false where the engine refused a row
// (the query then holds its error). On PostgreSQL each ticket is stored in a transaction of its
// own, as the weighing screen saves them one by one: the table's trigger stamps last_modified
// with the transaction's time, so a day stored in one transaction would carry one stamp in every
// row, which no site's day does. SQLite's triggers stamp no new ticket, so there the day is
// stored in one transaction, which gives the same rows.
inline bool Make(QSqlDatabase db, int count, QSqlQuery &q)
{
    const bool ticketByTicket = db.driverName() == QLatin1String("QPSQL");
    db.transaction();
    q.exec(QStringLiteral("DELETE FROM shipment_ticket"));
    q.prepare(QStringLiteral("INSERT INTO shipment_ticket (ml_uuid, parent_serial_number, ticket_date, ticket_date_date, truck_id, customer_id, "
                             "contract_id, material_code, item, placed_at, station, gross, tare, ticket_unit, item_uom, driver_on_scale) "
                             "VALUES (?, -2, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 12000, 'kg', 'MT', 1)"));
    for (int i = 0; i < count; ++i) {
        const int hour = 6 + i * 12 / std::max(count, 1);
        q.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
        q.addBindValue(QStringLiteral("%1 %2:%3:00").arg(Today()).arg(hour, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')));
        q.addBindValue(Today());
        q.addBindValue(QStringLiteral("T%1").arg(i % Trucks));
        q.addBindValue(QStringLiteral("C%1").arg(i % Customers));
        q.addBindValue(QStringLiteral("O%1").arg(i % Orders));
        q.addBindValue(QStringLiteral("M%1").arg(i % Materials));
        q.addBindValue(QStringLiteral("M%1").arg(i % Materials));
        q.addBindValue(i % 7 == 0 ? QString() : QStringLiteral("Site %1").arg(i % 10));
        q.addBindValue(i % 5 == 0 ? QStringLiteral("Gate %1").arg(i % 3) : QString());
        q.addBindValue(20000 + (i * 37) % 20000);
        if (!q.exec()) {
            db.rollback();
            return false;
        }
        if (ticketByTicket && !(db.commit() && db.transaction()))
            return false;
    }
    return db.commit();
}

// The rows of the lists the totals join, on a database that has none of them yet.
inline bool MakeLists(QSqlDatabase db, QSqlQuery &q)
{
    db.transaction();
    bool made = true;
    for (int i = 0; i < Materials; ++i)
        made = made && q.exec(QStringLiteral("INSERT INTO vndrel30_material (material_code, description) VALUES ('M%1', 'Material %1')").arg(i));
    for (int i = 0; i < Customers; ++i)
        made = made && q.exec(QStringLiteral("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C%1', 'Customer %1')").arg(i));
    for (int i = 0; i < Trucks; ++i)
        made = made && q.exec(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, owner) VALUES ('T%1', 'Owner %1')").arg(i));
    return db.commit() && made;
}

} // namespace DayOfTickets
