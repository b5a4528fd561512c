#pragma once

#include <QString>
#include <functional>

class QObject;

namespace Data {
class Query;
} // namespace Data

// Opens the one-row pad a weighing screen composes its new ticket in, for the ticket table
// `ticketTable` its ticket is stored in. Its statement reads no row, yet it reads a table: where
// another computer holds it (on SQLite another program the whole file; on a server the ticket
// table itself, read first for no row) the window would wait the whole lock wait. So it is read
// as a screen's first list is (TFirstListReads): beside the window, the hold told once, the pad
// left closed and read again by itself once free, `onceOpen` then run (the screen's new ticket
// begun on it) while `screen` lives. True where the pad is open; false where it was left closed.
bool OpenTicketScratchPad(Data::Query &pad, const QString &ticketTable, const QObject *screen, std::function<void()> onceOpen);

// Whether the pad was left closed by a held table and waits for it to be free.
bool TicketScratchPadWaits(const Data::Query &pad);
