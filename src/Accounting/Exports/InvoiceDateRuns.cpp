#include "Accounting/Exports/InvoiceDateRuns.h"

#include "Accounting/InvoiceQueries.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"

#include <QObject>

namespace InvoiceDateRuns {

std::vector<TInvoiceDateRun> Split(int first, int last, const std::vector<std::pair<int, QDate>> &known)
{
    std::vector<TInvoiceDateRun> runs;
    for (const auto &[number, date] : known) {
        if (number < first || number > last)
            continue;
        if (runs.empty()) {
            runs.push_back({first, number, date});
        } else if (runs.back().Date == date) {
            runs.back().Last = number;
        } else {
            runs.back().Last = number - 1;
            runs.push_back({number, number, date});
        }
    }
    if (runs.empty())
        return {{first, last, QDate()}};
    runs.back().Last = last;
    return runs;
}

std::vector<TInvoiceDateRun> Read(const QString &tableName, int first, int last)
{
    QObject owner;
    Data::Query *query = InvoiceQueries::Make(&owner, "QueryInvoiceDates", true);
    LoadQuerySQLFromFile(query, QStringLiteral("DMInvoice"), QStringLiteral("QueryInvoiceDates.sql"));
    query->paramByName(QStringLiteral("table_name")).setAsString(tableName);
    query->paramByName(QStringLiteral("invoice_number_first")).setAsInteger(first);
    query->paramByName(QStringLiteral("invoice_number_last")).setAsInteger(last);
    query->open();
    std::vector<std::pair<int, QDate>> known;
    for (query->first(); !query->eof(); query->next()) {
        const Data::Field *date = query->fieldByName(QStringLiteral("invoice_date"));
        // A row without a date keeps the date the module was given.
        known.emplace_back(query->fieldByName(QStringLiteral("invoice_number"))->asInteger(), date->isNull() ? QDate() : date->asDate());
    }
    return Split(first, last, known);
}

QDate DateOf(const std::vector<TInvoiceDateRun> &runs, int invoiceNumber)
{
    for (const TInvoiceDateRun &run : runs)
        if (invoiceNumber >= run.First && invoiceNumber <= run.Last)
            return run.Date;
    return {};
}

} // namespace InvoiceDateRuns
