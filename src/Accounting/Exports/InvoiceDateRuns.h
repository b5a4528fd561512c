#pragma once

#include <QDate>
#include <QString>
#include <utility>
#include <vector>

// Consecutive invoices of an export range that share one date. The accounting files carry each
// invoice's own date, as its printed invoice does; a run lets a module that binds one date to its
// scripts bind it once per run instead of once for the whole range.
struct TInvoiceDateRun {
    int First = 0;
    int Last = 0;
    // Invalid when the invoice table knows none of the run's invoices: the module keeps the date
    // it was given.
    QDate Date;

    bool operator==(const TInvoiceDateRun &) const = default;
};

namespace InvoiceDateRuns {

// Splits first..last wherever the date changes between two known invoices, so the runs cover the
// whole range: a number the table lacks goes with the run before it (the first run begins at
// first). The known invoices are (number, date) ordered by number; without any there is one run
// with no date.
std::vector<TInvoiceDateRun> Split(int first, int last, const std::vector<std::pair<int, QDate>> &known);

// The runs of the range of a ticket table, read from the invoice table.
std::vector<TInvoiceDateRun> Read(const QString &tableName, int first, int last);

// The date of the run that holds the invoice; invalid outside the runs or for a run with none.
QDate DateOf(const std::vector<TInvoiceDateRun> &runs, int invoiceNumber);

} // namespace InvoiceDateRuns
