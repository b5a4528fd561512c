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
