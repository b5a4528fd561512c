#pragma once

#include <QString>
#include <QVariant>

class QIODevice;
class TDMTruck;

namespace Data {
class Connection;
class Dataset;
class Query;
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

// The signature drawn at a weighing, kept under the stored ticket. The truck's first signature
// becomes its own instead (no row for the ticket) when the ticket's truck row (null without a
// truck) uses a stored signature image and the truck module's signature-null row says it has
// none; that row is read again afterwards. Otherwise one row of the ticket table's signature
// table through the insert-only signature query. Whether the truck took it.
// The row id of the truck that takes the signature drawn at a weighing as its own, as
// SaveDriverSignature decides it; 0 when the ticket keeps it.
int TruckTakingSignature(TDMTruck *trucks, const Data::Dataset *truckRow);

bool SaveDriverSignature(TDMTruck *trucks, Data::Dataset *truckRow, Data::Query *signatureRows, int serialNumber,
                         const QString &tableName, QIODevice *signatureJpeg);

} // namespace TicketDriverSignature
