#pragma once

#include <QString>

// A ticket printed on a computer that has no ticket printer row for its table yet (a new site,
// before anyone opened the Ticket Printers tile) gets the row the Ticket Printers tile would
// make: this computer, its default printer, the layout of the table's industry, a PDF copy.
namespace FirstPrintRow {

// Makes this computer's row of the table when it has none and reloads the program's list of
// ticket printer rows; true when a row was made. The row prints the operations given (the bits
// of `ticket_operation`: a station that prints weigh-ins and completed tickets asks for both),
// else the Ticket Printers tile's default.
bool Ensure(const QString &tableName, int ticketOperations = 0);

// The bits of `ticket_operation` that a weighing station prints: weigh-ins (1) and completed or
// one-pass tickets (2).
inline constexpr int StationOperations = 3;

} // namespace FirstPrintRow
