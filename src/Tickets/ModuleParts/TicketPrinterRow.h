#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace Data {
class Dataset;
}

// Reading the current row of a ticket printer list as the printing routines need it.
namespace TicketPrinterRow {

// The column's value (null when the list lacks the column or stands on no row).
QVariant Value(const Data::Dataset *rows, const char *column);
// The column's value as an integer (0 when the list lacks the column or holds null).
int Integer(const Data::Dataset *rows, const char *column);
bool Flag(const Data::Dataset *rows, const char *column);
QString Text(const Data::Dataset *rows, const char *column);

// The row's ticket layout: `report_file_name` in the folder `report_path` (an absolute file name
// as it is). Raises VdError "Invalid characters in path" for a name that no path may hold.
QString LayoutPath(const Data::Dataset *rows);

} // namespace TicketPrinterRow
