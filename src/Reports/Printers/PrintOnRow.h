#pragma once

#include <QString>
#include <functional>

class PrintOutcome;

// One printer row's print (or preview) of a prepared ticket, told as it happened, the same on
// every screen and station that prints tickets.
namespace PrintOnRow {

// Who hears of a printer that did not take the ticket besides the outcome.
enum class Told { Operator, OutcomeOnly };

// Runs the row's output: `output` prints the copies, or shows the preview, and says whether it
// did (false: nothing went to the printer, as when no page was chosen). What became of it goes
// into the outcome; only a print that went out counts as printed. A printer that did not take
// the ticket (gone, its print server not answering, the print cancelled) is the row's reason,
// told to the operator in the driver's words where one is at the screen, and the other rows
// go on.
void Run(PrintOutcome &outcome, const QString &printer, bool preview, Told told, const std::function<bool()> &output);

} // namespace PrintOnRow
