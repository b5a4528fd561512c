#pragma once

#include <QString>

namespace Data {
class Query;
}

// The values that the site's own export scripts may use, each given only when the script has
// it: the table-name macros (the ticket table and its attachment, container, deleted, driver
// signature and pricing-view tables, all as checked identifiers), the ticket table's name as the
// string parameter table_name, and the invoice range as the integer parameters
// invoice_number_first and invoice_number_last.
void SetExportQueryValues(Data::Query *query, const QString &tableName, int invoiceNumberFirst, int invoiceNumberLast);
