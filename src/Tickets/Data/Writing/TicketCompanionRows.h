#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace Data {
class Connection;
}

// The rows a weighing stores with its ticket, gathered on the window's thread before the save
// (the signature drawn, the cameras' snapshots, the container lines) and written over the
// save's own session inside the ticket's transaction: stored with the ticket or not at all.
struct TTicketCompanionRows {
    struct Container {
        QString Description;
        double Tare = 0;
        double Quantity = 0;
    };

    // The driver's signature as a JPEG picture, empty for none; a truck that takes it as its own
    // (its row id, 0 for none) keeps it instead of the ticket.
    QByteArray Signature;
    int SignatureTruck = 0;
    QList<QByteArray> Snapshots;
    QList<Container> Containers;
    // The weighed-in load (its row_id) the ticket weighs out, invalid for none: it takes the
    // ticket's serial number and leaves the list. A load another computer weighed out
    // meanwhile is refused, so it is never weighed out twice.
    QVariant WeighedInLoad;

    // Writes them for the stored ticket of the table, over the connection, in this order:
    // signature, snapshots, containers, the weighed-in load's mark.
    void Store(Data::Connection &connection, const QString &tableName, int serialNumber) const;
};
