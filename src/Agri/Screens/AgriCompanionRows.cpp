/*
 * Collects what is stored beside a weighing's ticket, and resets the screen afterwards. Gather
 * returns everything as one value, which the caller keeps through the save and then hands to
 * Stored. Both pass a null truck list when the screen has no data module.
 */
#include "Agri/Screens/AgriCompanionRows.h"

#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "Cameras/Screens/FrameDevExpressCamera.h"
#include "Cameras/Screens/VdDevExCameraControl.h"
#include "Tickets/Screen/Save/TicketStoreBeside.h"

namespace AgriCompanionRows {

TTicketCompanionRows Gather(TFrameTicketAgri &screen, TSignatureCapture *signature)
{
    QList<QByteArray> snapshots;
    // A camera frame of another kind, or none, gives no snapshots; inactive cameras and empty
    // pictures are skipped.
    if (auto *cameras = qobject_cast<TFrameDevExpressCamera *>(screen.CameraFrame.data()))
        for (int index = 0; index < cameras->GetCameraCount(); ++index)
            if (TVdDevExCameraControl *camera = cameras->GetCameraControl(index); camera && camera->GetActive())
                if (const QByteArray picture = camera->CaptureJpeg(); !picture.isEmpty())
                    snapshots.append(picture);
    TDMTicketsAgriPrint *module = screen.DataModule();
    return TicketSave::CompanionRowsOf(signature, module ? module->DMTruck : nullptr, screen.TicketTruckRow(), screen.cxGridContainer,
                                       std::move(snapshots));
}

void Stored(TFrameTicketAgri &screen, const TTicketCompanionRows &rows)
{
    // Without stored container lines the quantities on the screen stay.
    if (!rows.Containers.isEmpty())
        screen.ResetContainerQuantities();
    TDMTicketsAgriPrint *module = screen.DataModule();
    TicketSave::CompanionRowsStored(rows, module ? module->DMTruck : nullptr);
}

} // namespace AgriCompanionRows
