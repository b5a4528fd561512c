#pragma once

#include <QString>
#include <vector>

class QObject;
namespace Data {
class ParamList;
class Query;
} // namespace Data

// What the invoice line builders do alike to their lists of query files.
namespace InvoiceQueries {

// A query on the shared connection; a read-only one allows no insert, update or delete.
Data::Query *Make(QObject *owner, const char *name, bool readOnly);
// Sets the macro on every query whose text uses it: as an identifier (a table or view name,
// checked) or as raw program-built SQL.
void SetMacro(const std::vector<Data::Query *> &queries, const QString &name, const QString &value, bool identifier);
// The caller's invoice_number, when it has one, to every query; a query whose text lacks the
// parameter fails the call.
void AssignInvoiceNumber(const std::vector<Data::Query *> &queries, Data::ParamList &params);
// Opens a query of an invoice's lines or of its layout on rows read beside the window: they all
// read the ticket table, which another computer may take right after a store, and the window
// must not wait on it. Their rows are only read, never stored from.
void OpenBeside(Data::Query &query);

} // namespace InvoiceQueries
