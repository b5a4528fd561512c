#pragma once

#include <QHash>
#include <QList>
#include <QVariant>
#include <map>
#include <optional>
#include <vector>

#include "Platform/Data/Dataset/Decimal.h"
#include "Tickets/ModuleParts/TodaysTotalsKey.h"

namespace Data {
class Dataset;
class MemTable;
}

// Today's totals of the agricultural screen, kept ticket by ticket: every ticket of the list adds
// one load, its net_3 and its net after shrink to its group of each of the six groupings (by
// material, customer, truck, order, Location 1 and Location 2, each under the ticket's day and
// the unit of its net_3).
// The net after shrink is what the farmer is paid on: net_3 less the shrink its ticket prints
// (the shrinkage's share of it, to the hundredth, an exact half to the even neighbour); a load
// without a grade keeps its whole net. A stored ticket is
// taken out and counted again as it now is, so a save costs a few groups, not a pass over the
// day's list.
//
// The groups are those of a GROUP BY over the list's rows left-joined to the material, customer
// and truck lists, as the screen has always shown them: one row per group, ordered by its key
// (null first, then numbers, then texts in the order of their characters' code points, days by
// date), the joined list's shown column empty where it has no row of the key.
class AgriTodaysTotals {
public:
    // The lists the first three groupings join (null: none, the shown column stays empty).
    struct Lists {
        Data::Dataset *materials = nullptr;
        Data::Dataset *customers = nullptr;
        Data::Dataset *trucks = nullptr;
        // The unit of the quantities of tickets without a ticket unit.
        QString invoiceUnit;
    };
    // The tables the groupings fill, in the order above.
    using Tables = std::vector<Data::MemTable *>;

    // Every ticket of the list counted afresh.
    void Recount(Data::Dataset &tickets, const Lists &lists);
    // Those tickets counted again from `rows` as it holds them now (a ticket it has no row of
    // leaves the totals); false when nothing was counted before (the caller counts the list).
    bool Recount(const QList<qint64> &serialNumbers, Data::Dataset &rows, const Lists &lists);
    // The groupings whose groups changed since the last fill are written to their tables; the
    // column types follow the list's columns and the joined lists' shown columns. The quantities'
    // captions name the invoice unit given, the unit of the tickets' net_3.
    void Fill(const Tables &tables, Data::Dataset &tickets, const Lists &lists, const QString &invoiceUnit = {});
    // The quantities' captions of tables filled before the unit was known name it.
    static void NameQuantityUnit(const Tables &tables, const QString &invoiceUnit);

    struct Sum {
        qint64 loads = 0;
        Data::Decimal quantity;
        qint64 quantities = 0; // tickets with a net_3: none gives a null quantity
        Data::Decimal afterShrink;
    };
    using Key = std::vector<TodaysTotals::KeyValue>;
    struct KeyLess {
        bool operator()(const Key &a, const Key &b) const;
    };

private:
    struct Contribution {
        std::vector<Key> keys; // one per grouping
        std::optional<Data::Decimal> quantity;
        Data::Decimal afterShrink; // with the quantity only
    };
    struct Columns;
    // The joined list's shown column by key, kept while the list has not changed.
    struct Shown {
        const Data::Dataset *list = nullptr;
        quint64 version = 0;
        bool built = false;
        QHash<QString, QVariant> byKey;
    };
    void addUp(const Contribution &contribution, int sign);
    void count(Data::Dataset &rows, int row, const Columns &columns);
    void drop(qint64 serialNumber);
    const QHash<QString, QVariant> &shownOf(int joined, const Lists &lists);

    std::vector<std::map<Key, Sum, KeyLess>> m_sums;
    // Per grouping: whether a group came or went since the last fill (the table is filled
    // whole), else the groups whose sums changed (their rows are written in place).
    std::vector<bool> m_reshaped;
    std::vector<std::vector<Key>> m_touched;
    QHash<qint64, Contribution> m_bySerial;
    Shown m_shown[3];
    bool m_counted = false;
};
