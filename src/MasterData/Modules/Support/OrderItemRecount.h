#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace Data {
class Connection;
}

// An order item counts each load in the unit it is sold by at the time the ticket is stored.
// When that unit changes afterwards (the item's invoice unit, or the factor or kind of the unit
// itself), what the item counted so far is worked out again from its complete tickets in every
// ticket table, in the transaction that stores the change: the order's balance and share
// delivered then read as a ticket of today would count. Prepared on the window's thread (the
// scripts, the ticket tables), run on the session that stores the change.
class TOrderItemRecount {
public:
    // The one order item.
    static TOrderItemRecount OfItem(const QString &contractId, const QString &item);
    // Every order item sold by the unit.
    static TOrderItemRecount OfUnit(const QString &unitId);
    // Every order item, those without a unit too: after the switch of the measurement system
    // every unit's factors and every ticket's changed.
    static TOrderItemRecount OfEveryItem();

    // Nothing is read or written when no order item is selected.
    void Run(Data::Connection &connection) const;

private:
    TOrderItemRecount(const QString &unitId, const QString &contractId, const QString &item, bool everyItem);

    QString FSelectedItems; // the count of the items selected
    QStringList FStatements; // the reset, then one per ticket table
    QVariantList FParams;
};

// The registered ticket tables that exist in the database, as the lookup lists know them.
QStringList ExistingTicketTables();
