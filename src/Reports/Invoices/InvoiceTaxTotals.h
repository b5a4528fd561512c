#pragma once

#include <QStringList>

namespace Data {
class Dataset;
class MemTable;
} // namespace Data

// The tax totals of an invoice's surcharge and tax lines (categories above 4): the lines of one
// invoice that agree in the grouping columns summed into one row, quantity and amount each
// rounded to cents once, after summing, by the rule of money: the sum is taken in the lines'
// order in floating point, and its shortest decimal rounded to the cent. Rows come by invoice, then category, and within those in the
// order of the grouping columns, as the engine's GROUP BY and ORDER BY Invoice, Other2 gave them.
class InvoiceTaxTotals {
public:
    // Replaces the target's fields and rows with the groups of `lines`: the grouping columns
    // (from Invoice, Item, Material ID, Description, Price, Other2) in the lines' field types,
    // then Quantity and Item Total as floating-point numbers, in the order the layouts read them.
    static void Group(Data::Dataset &lines, const QStringList &groupedBy, Data::MemTable &target);

    // A floating-point sum to the cent (Data::RoundedMoney of its shortest decimal).
    static double RoundedToCents(double value);
};
