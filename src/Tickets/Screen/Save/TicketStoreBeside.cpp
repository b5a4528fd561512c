/*
 * What the window holds (signature picture, snapshots, container lines) is first copied into a
 * plain struct of values, and that struct then goes with the ticket row into one callback that
 * PostBeside runs over its side session. The callback leaves its results in captured variables:
 * the serial number, and the text of a failed lookup, which is raised only after the row is known
 * to be stored. The truck list is refreshed in a separate last step.
 */
#include "Tickets/Screen/Save/TicketStoreBeside.h"

#include "Database/SideSessionWork.h"
#include "MasterData/Modules/DMTruck.h"
#include "Media/SignatureCapture.h"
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
#include "Tickets/Screen/Shared/ContainerGrid.h"

namespace TicketSave {

TTicketCompanionRows CompanionRowsOf(TSignatureCapture *signature, TDMTruck *trucks, const Data::Dataset *truckRow,
                                     const TContainerGrid *containers, QList<QByteArray> snapshots)
{
    TTicketCompanionRows rows;
    if (signature && signature->GetPictureWidth() != 0) {
        if (QIODevice *jpeg = signature->GetSignatureJpegStream()) {
            // Read from the beginning, wherever an earlier reader left the stream's position.
            jpeg->seek(0);
            rows.Signature = jpeg->readAll();
        }
        if (trucks)
            rows.SignatureTruck = TicketDriverSignature::TruckTakingSignature(trucks, truckRow);
    }
    rows.Snapshots = std::move(snapshots);
    if (containers)
        for (const TContainerGrid::Line &line : containers->Lines())
            rows.Containers.append({line.description, line.tare, line.quantity});
    return rows;
}

void StoreRowBeside(Data::Query &row, const QString &weighing, const QString &truck, const QString &tableName, const QVariant &uuid,
                    const TTicketCompanionRows &companions, int &serial, bool &stored)
{
    // Cleared before anything can fail, so that an early return or an error from PostBeside leaves
    // the caller with false.
    stored = false;
    const QString text = truck.isEmpty() ? QStringLiteral("Saving the %1...").arg(weighing)
                                         : QStringLiteral("Saving the %1 of truck %2...").arg(weighing, truck);
    const bool withCompanions = !companions.Signature.isEmpty() || !companions.Snapshots.isEmpty() || !companions.Containers.isEmpty()
                                || companions.WeighedInLoad.isValid();
    QString notFoundAgain;
    const ChangesBeside::Outcome outcome = TicketChangesBeside::PostBeside(row, text, [&](TSideWork &work) {
        // A serial number of 1042 is used as it is; 0 or -1 is looked up by the uuid.
        if (serial <= 0) {
            try {
                serial = ReadSerialNumberByUuid(&work.Connection, tableName, uuid);
            } catch (const std::exception &error) {
                // Rows to go with it need its serial number; a ticket alone is stored all the same.
                if (withCompanions)
                    throw;
                // Kept instead of thrown, because an error leaving this callback would refuse the
                // save; the text is raised below, after the outcome is known.
                notFoundAgain = QString::fromUtf8(error.what());
                return;
            }
        }
        TTicketTransaction::BeforeCompanionRows();
        companions.Store(work.Connection, tableName, serial);
    });
    if (outcome == ChangesBeside::Outcome::InUse)
        Ui::MessageDlg(TicketSaveFailure::InUseText(weighing, truck), Ui::MsgDlgType::Error, Ui::mbOK);
    // An outcome other than Stored ends here without an error, and a serial number the callback
    // may have read by then is left in `serial`.
    if (outcome != ChangesBeside::Outcome::Stored)
        return;
    // Set before the throw below: this is how the caller tells a stored ticket it could not find
    // again from one that was refused.
    stored = true;
    if (!notFoundAgain.isEmpty()) {
        // The row as the database read it back when it went in: what is printed and shown.
        const Data::Field *number = row.findField(QStringLiteral("serial_number"));
        // -1 when the row has no such field or the field is null.
        serial = number && !number->isNull() ? number->asInteger() : -1;
        throw VdError(notFoundAgain);
    }
}

void CompanionRowsStored(const TTicketCompanionRows &companions, TDMTruck *trucks)
{
    if (companions.SignatureTruck > 0 && trucks)
        trucks->RefreshDriverSignatureList();
}

} // namespace TicketSave
