#pragma once

#include <QString>
#include <QVariant>

namespace Data {
class Connection;
class Dataset;
}

// The driver's signature of a stored ticket: captured on the signature pad into the ticket row
// that shows it, and kept in the ticket table's signature table once the ticket is stored.
namespace TicketDriverSignature {

// Puts a browsed ticket into edit state and captures the driver's signature with the text
// "Weight: " and ticket_tare + ticket_net, storing the pad's 320 x 120 rendering as a PNG in
// `image_driver_signature`. The row is not posted. Nothing without a pad, on a closed list,
// when the driver cancels or when the pad renders no picture; whether a signature was taken.
bool Capture(Data::Dataset *ticket);

// Replaces the signature of the ticket in the signature table of the ticket table (none when
// the picture is empty), in one transaction.
void Store(Data::Connection *connection, const QString &ticketTable, int serialNumber, const QVariant &picture);

} // namespace TicketDriverSignature
