#pragma once

#include <QString>
#include <QVariant>
#include <exception>

namespace Data {
class Dataset;
class Query;
}

// Writing a new ticket row through an insert-only query, for every ticket screen's module.
namespace TicketInsert {
// Opens the insert query empty on the table (WHERE 1 = 2); one left open empty on it is taken
// as it is.
void OpenEmpty(Data::Query *insertQuery, const QString &tableName);
// The insert query made ready, open empty, on the table the next ticket goes to: read where the
// screen or station reads its lists of that table, so that the write itself reads nothing in the
// window's thread (a file another program holds whole would keep the window waiting on the
// read). A table that cannot be read now leaves the query closed, to be read by the write,
// which tells what it meets (a script without a column the screen writes).
void Ready(Data::Query *insertQuery, const QString &tableName);
// Opens the insert query empty on the table and appends a row holding the source row's values
// (the scratch pad, or a weighed-in load), copied column by column by name. A table name that
// is no plain identifier raises before anything is opened.
Data::Query *Begin(Data::Query *insertQuery, const QString &tableName, const Data::Dataset *source);
// The new row's identifier: a GUID value on SQL Server, the database's text elsewhere.
QVariant NewUuid();
// On SQLite an empty item takes the material code.
void FillItemFromMaterial(Data::Query *row);
// Posts the row and writes it to the database at once; raises with the engine's message when
// the database refused it (nothing is stored then).
void PostAndApply(Data::Query *row);
// Writes a row already posted; the same refusal.
void ApplyPosted(Data::Query *row);
// The stored row leaves the query, which stays open empty on its table for the next ticket's
// Begin (a query with changes still to write is closed instead).
void Done(Data::Query *row);
// Drops the row that was not stored (Cancel, a ticket held elsewhere): the query stays open
// empty on its table, so that the next Begin reads nothing in the window's thread (a file another
// program still holds). A query that cannot be emptied is closed.
void Abandon(Data::Query *row);
// The same after a save that raised; after a lost connection the query is closed, to be opened
// afresh by the next Begin.
void Abandon(Data::Query *row, const std::exception &error);
} // namespace TicketInsert
