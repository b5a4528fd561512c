// The driver's signature at a weigh-out: drawn before the ticket is written, stored with it.
#include <QLabel>

#include "Database/Lookups/DMLookupTables.h"
#include "Helper/DMAlertWindowHelpers.h"
#include "Media/FrameSigCapture.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/Dataset.h"
#include "Platform/Data/Field.h"
#include "Tickets/Data/TicketTransaction.h"
#include "Tickets/Screen/FrameTicket.h"
#include "Tickets/Screen/FrameTicketParts.h"

namespace {

constexpr int SignatureCancelledImage = 1;

QString ticketUnitDescription()
{
    Data::Dataset *units = DMLookupTables ? DMLookupTables->DataSourceMeasurementUnit->dataSet() : nullptr;
    const Data::Field *description = units && units->isActive() && !units->isEmpty() ? units->findField(QStringLiteral("description")) : nullptr;
    return description ? description->asString() : QString();
}

} // namespace

namespace TicketSave {

QString SignatureSummary(TFrameTicket &screen, int weight, const QString &secondCaption, int second, int net)
{
    QString summary = QStringLiteral("Scale Weight: %1  %2%3  Net: %4  %5").arg(weight).arg(secondCaption).arg(second).arg(net).arg(ticketUnitDescription());
    if (screen.AllowedWeight != 0)
        summary += (screen.OverUnder > 0 ? QStringLiteral("  Over: ") : QStringLiteral("  Under: ")) + screen.LabelOverUnderValue->text();
    return summary + QLatin1Char(' ');
}

std::unique_ptr<TFrameSigCapture> CaptureDriverSignature(TFrameTicket &screen, const QString &summary, bool &cancelled)
{
    cancelled = false;
    if (!IsSigCtlInstalled() || !screen.DriverSignatureRequired())
        return nullptr;
    auto capture = std::make_unique<TFrameSigCapture>();
    capture->Why = summary;
    if (capture->CaptureSignature())
        return capture;
    cancelled = true;
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowAlert(QString(), QStringLiteral("Signature capture cancelled"), SignatureCancelledImage, false);
    return nullptr;
}

void SaveCompanionRows(TFrameTicket &screen, TFrameSigCapture *signature, int serialNumber, const QString &tableName)
{
    if (signature && signature->GetPictureWidth() != 0)
        screen.SaveDriverSignature(serialNumber, tableName, signature->GetSignatureJpegStream());
    screen.SnapshotsTaken = 0;
    screen.SaveSnapshots(serialNumber, 2, tableName);
    screen.SaveContainers(serialNumber, tableName);
}

bool EndFailedSave(TTicketTransaction *transaction, bool rowWritten, TFrameSigCapture *signature, bool withSnapshots)
{
    if (!transaction || !transaction->IsOpen())
        return rowWritten;
    const bool signed_ = signature && signature->GetPictureWidth() != 0;
    if (!rowWritten || signed_ || withSnapshots) {
        transaction->Rollback();
        return false;
    }
    try {
        transaction->Commit();
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

} // namespace TicketSave
