/*
 * Asks the questions that can stop a weighing before it is saved, and tells the operator how a
 * failed save ended. The confirm functions return true to go on; on a refusal they have already
 * shown the reason, so the caller just leaves. ReportFailure turns an exception into a message and
 * a serial number, where -1 means there is no ticket to print. The signature functions build the
 * line shown to the driver and run the capture. The lookup, log and alert modules are reached
 * through globals and checked for null before use.
 */
#include "Tickets/Screen/Save/TicketSaveSteps.h"

#include <QApplication>

#include "Database/DMDatabase.h"
#include "Database/Log/DMLog.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/WeightUnitWords.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Media/SignatureCapture.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/Data/Writing/TicketSaveFailure.h"
#include "Tickets/Screen/Shared/WeightDisplay.h"

namespace {

constexpr int SignatureCancelledImage = 1;

// Reads the row the unit lookup stands on and does not search, so the lookup must already be on
// the ticket's unit. A closed or empty lookup, or one without the column, gives an empty text.
QString ticketUnitDescription()
{
    Data::Dataset *units = DMLookupTables ? DMLookupTables->DataSourceMeasurementUnit->dataSet() : nullptr;
    const Data::Field *description = units && units->isActive() && !units->isEmpty() ? units->findField(QStringLiteral("description")) : nullptr;
    return description ? description->asString() : QString();
}

void showError(const QString &text)
{
    Ui::MessageDlg(text, Ui::MsgDlgType::Error, Ui::mbOK);
}

// A weighing the lost connection kept from the database goes into the program's log beside the
// connection's own losses: whichever session the server ended (the program's own, or the one
// the save went over beside the window), the office reads there what was not stored and why.
void logNotSaved(const QString &weighing, const QString &truck, const std::exception &error)
{
    if (!DMLog)
        return;
    try {
        DMLog->Add(QStringLiteral("Database"), QStringLiteral("Connection"), QStringLiteral("SaveTicket()"),
                   TicketSaveFailure::WeighingOf(weighing, truck) + QStringLiteral(" was not saved"), QString::fromUtf8(error.what()));
        // Flushed inside the same try, so a failed write is swallowed just like a failed add.
        DMLog->Flush();
    } catch (const std::exception &) {
        // A log that cannot take the entry does not keep the operator from being told.
    }
}

} // namespace

namespace TicketSave {

void TellWeighingRefused(const QString &text)
{
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowMessage(QString(), text, OverloadRefusedImage, false);
    // Sounds even when there is no alert window to show the text.
    QApplication::beep();
}

// Checks run from flat refusals to the one question the operator may answer. A missing scale, a
// manual weight or a locked weight passes at once, ahead of the checks on the live reading.
bool ConfirmScaleReading(const TDMScale *scale)
{
    if (!scale || scale->ManualWeight || scale->WeightLocked)
        return true;
    if (scale->LastFrameDamaged) {
        showError(DamagedReadingText);
        return false;
    }
    if (scale->UnitRefused) {
        showError(ScaleUnitRefusedText(scale->RefusedUnit, scale->ScaleUnit));
        return false;
    }
    // A weight without the gross flag is refused as net, even while in motion, so the motion
    // question is never reached for it. A reading without weight skips this check.
    if (scale->HasWeight() && (scale->Status & ScaleStatusGross) == 0) {
        showError(NetReadingText);
        return false;
    }
    if ((scale->Status & ScaleStatusMotion) == 0)
        return true;
    // No is the default button, and only an explicit Yes lets a moving weight through.
    return Ui::MessageDlg(WeightInMotionQuestion, Ui::MsgDlgType::Warning, Ui::mbYes | Ui::mbNo, 0, Ui::mbNo) == Ui::mrYes;
}

// An empty unit or a missing lookup module passes; only a named unit without factors is refused.
bool ConfirmTicketUnitListed(const QString &ticketUnit)
{
    if (!DMLookupTables || ticketUnit.isEmpty() || DMLookupTables->FactorsOfUnit(ticketUnit))
        return true;
    showError(TDMLookupTables::MissingUnitText(ticketUnit));
    return false;
}

// The result steers the caller: the weigh-in prints and starts a new ticket only for a number
// above 0. Not stored gives -1, stored with serial 0 gives -1, stored with serial 1234 gives 1234.
int ReportFailure(const std::exception &error, bool stored, int serialNumber, const QString &tableName, const QString &truck,
                  const QString &weighing, const QString &failedStep)
{
    if (!stored) {
        const Data::Connection *connection = DMDatabase ? DMDatabase->GetConnection() : nullptr;
        const bool connectionLost = TicketSaveFailure::IsConnectionLost(error, connection);
        // The lost connection wording needs the name of the weighing; without one the general text
        // is used, though the loss is still logged.
        const QString told = !weighing.isEmpty() && connectionLost ? TicketSaveFailure::ConnectionLostText(weighing, truck)
                                                                   : TicketSaveFailure::NotSavedText(error, connection);
        // Logged before the dialog opens, so the entry does not wait for the operator to answer.
        if (connectionLost)
            logNotSaved(weighing, truck, error);
        showError(told);
        return -1;
    }
    // The weigh-in sets its serial to 0 before storing, so a row stored without its number being
    // read back ends here.
    if (serialNumber <= 0) {
        showError(QStringLiteral("The ticket was saved in %1, but it could not be found again to be printed:\n\n%2")
                      .arg(tableName, QString::fromUtf8(error.what())));
        return -1;
    }
    // The row is stored: the ticket must be printed, not weighed a second time.
    showError(QStringLiteral("The ticket was saved (serial number %1), but %2 failed:\n\n%3")
                  .arg(serialNumber)
                  .arg(failedStep.isEmpty() ? StepAfterSaving : failedStep, QString::fromUtf8(error.what())));
    return serialNumber;
}

// With 30000, "Tare: ", 12000, 18000 and the unit "lb" this gives "Scale Weight: 30000  Tare:
// 12000  Net: 18000  lb". The caption brings its own colon and space.
QString SignatureSummary(int weight, const QString &secondCaption, int second, int net, int allowedWeight, int overUnder,
                         const QString &overUnderText)
{
    QString summary = QStringLiteral("Scale Weight: %1  %2%3  Net: %4  %5").arg(weight).arg(secondCaption).arg(second).arg(net).arg(ticketUnitDescription());
    // An allowed weight of 0 leaves this part out. The sign of overUnder picks only the word, with
    // 0 counting as under; the figure is the caller's text.
    if (allowedWeight != 0)
        summary += (overUnder > 0 ? QStringLiteral("  Over: ") : QStringLiteral("  Under: ")) + overUnderText;
    return summary;
}

// Null has two meanings, told apart by cancelled: false means no signature was needed or possible,
// true means the capture was broken off.
std::unique_ptr<TSignatureCapture> CaptureDriverSignature(const std::function<bool()> &required, const QString &summary, bool &cancelled)
{
    cancelled = false;
    // The control is tested first, so required() is not called on a machine that cannot capture.
    if (!IsSigCtlInstalled() || !required())
        return nullptr;
    auto capture = std::make_unique<TSignatureCapture>();
    capture->Why = summary;
    if (capture->CaptureSignature())
        return capture;
    cancelled = true;
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowAlert(QString(), QStringLiteral("Signature capture cancelled"), SignatureCancelledImage, false);
    return nullptr;
}

} // namespace TicketSave
