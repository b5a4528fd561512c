// A weighing's ticket row and the rows stored with it go in beside the window: another computer
// holding the ticket (or, on SQLite, the file) makes the save wait there, not the window.
#include "Cameras/Screens/FormIPCamera.h"
#include "Database/SideSessionWork.h"
#include "Media/SignatureCapture.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/Data/Writing/TicketChangesBeside.h"
#include "Tickets/Data/Writing/TicketCompanionRows.h"
#include "Tickets/Data/Writing/TicketDriverSignature.h"
#include "Tickets/Data/Writing/TicketSaveFailure.h"
#include "Tickets/Data/Writing/TicketSerialByUuid.h"
#include "Tickets/Data/Writing/TicketTransaction.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Frame/FrameTicketParts.h"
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
    TTicketCompanionRows rows;
    if (signature && signature->GetPictureWidth() != 0) {
        if (QIODevice *jpeg = signature->GetSignatureJpegStream()) {
            jpeg->seek(0);
            rows.Signature = jpeg->readAll();
        }
        if (screen.DataModule())
            rows.SignatureTruck = TicketDriverSignature::TruckTakingSignature(screen.DataModule()->DMTruck, TicketTruckRow(screen));
    }
    screen.SnapshotsTaken = 0;
    // Snapshots come from the camera window; without it open there are none.
    if (screen.IPCameraForm) {
        screen.IPCameraForm->CaptureImages(operation, 1, 2);
        rows.Snapshots = screen.IPCameraForm->Images;
        screen.SnapshotsTaken = int(rows.Snapshots.size());
    }
    if (screen.cxGridContainer)
        for (const TContainerGrid::Line &line : screen.cxGridContainer->Lines())
            rows.Containers.append({line.description, line.tare, line.quantity});
    return rows;
}

void StoreBeside(TFrameTicket &screen, Data::Query &row, const QString &weighing, const QString &tableName, const QVariant &uuid,
                 const TTicketCompanionRows &companions, int &serial, bool &stored)
{
    stored = false;
    const QString truck = screen.FieldTruckID ? screen.FieldTruckID->asString().trimmed() : QString();
    const QString text = truck.isEmpty() ? QStringLiteral("Saving the %1...").arg(weighing)
                                         : QStringLiteral("Saving the %1 of truck %2...").arg(weighing, truck);
    const bool withCompanions = !companions.Signature.isEmpty() || !companions.Snapshots.isEmpty() || !companions.Containers.isEmpty();
    QString notFoundAgain;
    const TicketChangesBeside::Outcome outcome = TicketChangesBeside::PostBeside(row, text, [&](TSideWork &work) {
        if (serial <= 0) {
            try {
                serial = ReadSerialNumberByUuid(&work.Connection, tableName, uuid);
            } catch (const std::exception &error) {
                // Rows to go with it need its serial number; a ticket alone is stored all the same.
                if (withCompanions)
                    throw;
                notFoundAgain = QString::fromUtf8(error.what());
                return;
            }
        }
        TTicketTransaction::BeforeCompanionRows();
        companions.Store(work.Connection, tableName, serial);
    });
    if (outcome == TicketChangesBeside::Outcome::InUse)
        Ui::MessageDlg(TicketSaveFailure::InUseText(weighing, truck), Ui::MsgDlgType::Error, Ui::mbOK);
    if (outcome != TicketChangesBeside::Outcome::Stored)
        return;
    stored = true;
    if (!notFoundAgain.isEmpty()) {
        // The row as the database read it back when it went in: what is printed and shown.
        const Data::Field *number = row.findField(QStringLiteral("serial_number"));
        serial = number && !number->isNull() ? number->asInteger() : -1;
        throw VdError(notFoundAgain);
    }
    if (!companions.Containers.isEmpty())
        screen.ClearContainerQuantities();
    if (companions.SignatureTruck > 0 && screen.DataModule())
        if (Data::Dataset *missing = screen.DataModule()->DMTruck->DataSourceDriverSignatureNull->dataSet(); missing && missing->isActive())
            missing->refresh();
}

} // namespace TicketSave
