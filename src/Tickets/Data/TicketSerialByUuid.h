#pragma once

#include <QString>
#include <QVariant>

namespace Data {
class Connection;
}

// The serial number of the one row of a ticket table that carries the identifier, read on the
// given connection. The identifier is found whatever other computers insert meanwhile; an empty
// identifier, a table name that is no ticket table's, or anything but exactly one row raises.
int ReadTicketSerialByUuid(Data::Connection *connection, const QString &tableName, const QVariant &uuid);

// The printed ticket number of the row with that serial number, read on the given connection with
// the serial number as a parameter; null when the table has no such row (or the row no number).
// A table name that is no ticket table's raises before anything is read.
QVariant ReadTicketNumberBySerial(Data::Connection *connection, const QString &tableName, int serialNumber);
