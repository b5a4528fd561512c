#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

class TContainerGrid;
class TDMTruck;
class TSignatureCapture;
struct TTicketCompanionRows;
namespace Data {
class Dataset;
class Query;
}

// Storing a weighing's ticket row beside the window, as every weighing screen stores it: the row
// with its signature, snapshots, containers (and the weighed-in load it weighs out) goes in over
// a session of its own in one transaction, with the progress window and Cancel. Another computer
// holding the ticket (or, on SQLite, the file) makes the save wait there, not the window.
namespace TicketSave {

// The companion rows of a weighing, gathered on the window's thread before the save: the
// driver's signature (the truck's own, of the truck list's row, when it takes it as its own),
// the snapshots taken and the container lines of the grid.
TTicketCompanionRows CompanionRowsOf(TSignatureCapture *signature, TDMTruck *trucks, const Data::Dataset *truckRow,
                                     const TContainerGrid *containers, QList<QByteArray> snapshots);

// Posts the row (its query's after-post handler applies it) and stores it with the companions
// beside the window. `weighing` ("weigh-in", "weigh-out", "ticket") and the truck name the
// progress window's text and the in-use words. A serial number not above 0 is read back by the
// uuid inside the transaction. Cancel or a ticket held past the lock wait (told in the
// operator's words) leave `stored` false, nothing stored and nothing pending; any other refusal
// raises. Stored but not found again, `stored` is true and the error raised.
void StoreRowBeside(Data::Query &row, const QString &weighing, const QString &truck, const QString &tableName, const QVariant &uuid,
                    const TTicketCompanionRows &companions, int &serial, bool &stored);

// What the screens show after the companions went in: the truck list's missing-signature mark
// read again once a truck took the signature as its own.
void CompanionRowsStored(const TTicketCompanionRows &companions, TDMTruck *trucks);

} // namespace TicketSave
