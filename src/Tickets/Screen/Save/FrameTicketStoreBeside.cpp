// The weighing screen's saves beside the window, on the road every weighing screen shares.
#include "Cameras/Screens/FormIPCamera.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Data/Writing/TicketCompanionRows.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Frame/FrameTicketParts.h"
#include "Tickets/Screen/Save/TicketStoreBeside.h"
#include "Tickets/Screen/Shared/ContainerGrid.h"

void TFrameTicket::ClearContainerQuantities()
{
    // The lines stay for the next truck; only their quantities go.
    if (cxGridContainer)
        for (int line = 0; line < cxGridContainer->Lines().size(); ++line)
            cxGridContainer->SetQuantity(line, 0);
    ContainerTare = 0;
}

namespace TicketSave {

TTicketCompanionRows GatherCompanionRows(TFrameTicket &screen, TSignatureCapture *signature, int operation)
{
    screen.SnapshotsTaken = 0;
    QList<QByteArray> snapshots;
    // Snapshots come from the camera window; without it open there are none.
    if (screen.IPCameraForm) {
        screen.IPCameraForm->CaptureImages(operation, 1, 2);
        snapshots = screen.IPCameraForm->Images;
        screen.SnapshotsTaken = int(snapshots.size());
    }
    return CompanionRowsOf(signature, screen.DataModule() ? screen.DataModule()->DMTruck : nullptr, TicketTruckRow(screen), screen.cxGridContainer,
                           std::move(snapshots));
}

void StoreBeside(TFrameTicket &screen, Data::Query &row, const QString &weighing, const QString &tableName, const QVariant &uuid,
                 const TTicketCompanionRows &companions, int &serial, bool &stored)
{
    const QString truck = screen.FieldTruckID ? screen.FieldTruckID->asString().trimmed() : QString();
    StoreRowBeside(row, weighing, truck, tableName, uuid, companions, serial, stored);
    if (!stored)
        return;
    if (!companions.Containers.isEmpty())
        screen.ClearContainerQuantities();
    CompanionRowsStored(companions, screen.DataModule() ? screen.DataModule()->DMTruck : nullptr);
}

} // namespace TicketSave
