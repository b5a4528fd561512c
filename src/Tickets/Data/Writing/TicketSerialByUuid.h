#pragma once

#include <QString>
#include <QVariant>

class TReadsAhead;

namespace Data {
class Connection;
}

// The serial number of the one row of a ticket table that carries the identifier, read on the
// given connection, on every engine we run (PostgreSQL compares it as a uuid, SQL Server as a
// GUID, the others as text). The identifier is found whatever other computers insert meanwhile;
// an empty identifier, a table name that is no ticket table's, or anything but exactly one row
// raises.
int ReadSerialNumberByUuid(Data::Connection *connection, const QString &tableName, const QVariant &uuid);

// The printed ticket number of the row with that serial number, read on the given connection with
// the serial number as a parameter; null when the table has no such row (or the row no number).
// A table name that is no ticket table's raises before anything is read.
QVariant ReadTicketNumberBySerial(Data::Connection *connection, const QString &tableName, int serialNumber);

// The same read beside the window where the program's connection can read there (ReadBesideTheWindow,
// its progress window after showAfterMs; a station shows none): just after a store another
// computer may take the ticket table, and the window must go on answering. Cancel raises
// Data::AbortError.
// A number read ahead for the same ticket (ReadAheadOfTicketNumber, while its trip lives) is taken
// as it was read.
QVariant ReadTicketNumberBesideTheWindow(Data::Connection &program, const QString &tableName, int serialNumber, int showAfterMs = 500);
// Adds the ticket's number to a trip that reads ahead of a print.
void ReadAheadOfTicketNumber(TReadsAhead &ahead, const QString &tableName, int serialNumber);

// The same number as a whole number; raises, naming the ticket, when the row has none (or the
// table no such row).
int GetTicketNumberBySerial(Data::Connection *connection, const QString &tableName, int serialNumber);
