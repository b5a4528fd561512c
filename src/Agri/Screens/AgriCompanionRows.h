#pragma once

#include "Tickets/Screen/Save/TicketSaveSteps.h"

class TFrameTicketAgri;

// The rows the agricultural screen stores with a completed ticket, through its data module's
// insert queries: the driver's signature (the truck's own when it keeps one and has none yet),
// a snapshot of every active camera of its camera frame, and its container lines, whose
// quantities then start again at 0.
class AgriCompanionRows : public TicketSave::CompanionRows {
public:
    explicit AgriCompanionRows(TFrameTicketAgri &screen) : FScreen(screen) {}
    void SaveDriverSignature(int serialNumber, const QString &tableName, QIODevice *signatureJpeg) override;
    void SaveSnapshots(int serialNumber, const QString &tableName) override;
    void SaveContainers(int serialNumber, const QString &tableName) override;
    // How many snapshots were stored with the ticket.
    int SnapshotsTaken() const { return FSnapshots; }

private:
    TFrameTicketAgri &FScreen;
    int FSnapshots = 0;
};
