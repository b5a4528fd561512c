#pragma once

class PrintOutcome;

// The operator's screens (agricultural, retail) tell what became of a stored ticket's print in
// an alert that needs no answer: the next truck is not held up by a print that went well, and a
// ticket that did not print is told with its reason.
namespace PrintOutcomeAlert {

// "Ticket <number> has been printed." and the like; a warning when nothing went on paper or
// into a file.
void Tell(const PrintOutcome &outcome, int ticketNumber);

} // namespace PrintOutcomeAlert
