#pragma once

#include <QString>

// Whether another computer's change to the lookup lists' tables reaches them through its event
// (DMLookupTables): on a server that tells every session; not without events (MariaDB), nor on a
// SQLite file, whose events come only from this program's own statements.
bool LookupsHearOtherComputers();

// Where the lookup lists do not hear other computers, their ticket tables and this computer's
// ticket printers are read again, so that a screen that lists them, opened, lists what another
// computer registered or set up since. Read as an opening's first reads are (TFirstListReads):
// beside the window, and a held table, Cancel or a failure keeps the rows the lists had, without
// a word and without a second wait for the opening's own reads. The lists stay on the table and
// printer they stood on. Nothing before the lists were read over the connection's session.
void CatchUpTicketTables();

// A station open for days prints the tickets of a table registered since it opened: where the
// lists do not list the table they are read again first, as CatchUpTicketTables reads them (on
// every engine: an event of the register may not have come yet), so that the ticket is printed
// by that table's register row and this computer's printers of it.
void CatchUpTicketTablesFor(const QString &tableName);
