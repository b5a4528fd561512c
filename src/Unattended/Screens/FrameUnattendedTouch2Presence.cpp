// The terminal's sense of the truck: the wait timers with the lamps and the card reader, the
// operation time-out and the cancel question, the lost and restored database connection.
#include "Unattended/Screens/FrameUnattendedTouch2.h"

#include <QTimer>

#include "Platform/Data/Dataset.h"

#include "Devices/DMCardReader2.h"
#include "Devices/Seamaxhelpers.h"
#include "Media/Screens/FrameIPCamera.h"
#include "Platform/Ui/ActivityIndicator.h"
#include "Platform/Ui/ImageSlider.h"
#include "Platform/Ui/LayoutControl.h"
#include "Platform/Ui/MessageDialog.h"
#include "Platform/Ui/WizardControl.h"

// The vehicle timer compares the weight with FMinimumWeight and opens or closes the card reader to
// match, so the port's own state serves as the memory between ticks. A time-out or a cancel action
// runs one modal question, which a second timer closes if nobody answers. Unless the answer is No,
// the station returns to waiting for zero. A lost connection stops the timers and closes the
// devices; a restored one reopens the scale and goes back to that same wait.
void TFrameUnattendedTouch2::TimerWaitForZeroTimer()
{
    FlashEnterLamp(QStringLiteral("TimerWaitForZeroTimer()"));
}

void TFrameUnattendedTouch2::TimerWaitForVehicleTimer()
{
    // The limit itself counts as a vehicle: with FMinimumWeight at 500, a weight of 500 opens the
    // reader and 499 closes it.
    const bool vehicle = FWeight >= FMinimumWeight;
    if (!vehicle) {
        if (FDMCardReader2->IsPortOpen())
            closeCardReader(tr("Waiting"));
    } else if (!FDMCardReader2->IsPortOpen()) {
        // A reader that does not open is tried again at the next tick while the vehicle stays.
        FDMCardReader2->NotifyWindow = this;
        FDMCardReader2->PortConnect->trigger();
        const bool open = FDMCardReader2->IsPortOpen();
        setCardReaderState(open ? 1 : 0, open ? tr("Ready") : tr("Closed"));
        // Cleared at each attempt, whether or not the port opened, so a number read earlier is not
        // taken for this vehicle's. Later ticks find the port open and leave a newly read number
        // alone.
        FCardNumber.clear();
    }
    if (SeaMAXIsDeviceOpen())
        setProcessState(vehicle ? tr("Waiting for user...") : tr("Waiting for vehicle..."));
    HoldEnterLamp(QStringLiteral("TimerWaitForVehicleTimer()"));
}

// Callers pass 1 for a port that opened, 0 for one that did not, and 2 for one closed on purpose.
void TFrameUnattendedTouch2::setCardReaderState(int image, const QString &caption)
{
    dxImageSliderCardReader->setItemIndex(image);
    dxLayoutItemCardReader->setCaption(caption);
}

void TFrameUnattendedTouch2::closeCardReader(const QString &caption)
{
    FDMCardReader2->NotifyWindow = nullptr;
    FDMCardReader2->PortDisconnect->trigger();
    setCardReaderState(2, caption);
}

void TFrameUnattendedTouch2::TimerOperationTimeoutTimer()
{
    TimerOperationTimeout->stop();
    dxActivityIndicator1->setActive(false);
    // Must be set before the trigger, since the question is built from it while the cancel action
    // runs.
    FCancelMessage = tr("[B]The system has timed out waiting for user input.[/B]\n\n") + tr("Do you want to cancel this operation?\n\n");
    ActionCancel->trigger();
}

// The last line states the time the dialog itself waits before it cancels: its close timer's
// interval, in minutes when it is a whole number of them, else in seconds.
QString TFrameUnattendedTouch2::CancelQuestion() const
{
    QString message = FCancelMessage;
    // The weight is looked at once, when the question is built; the warning does not follow a
    // truck that moves while the dialog is open.
    if (!FTestMode && OutsideZeroRange(FWeight))
        message += tr("[B]If you click Yes, you must move off the scale.[/B]\n\n");
    const int interval = TimerCloseCancelDialog->interval();
    // 120000 ms reads "2 minutes", while 90000 ms is no whole number of minutes and reads "90
    // seconds".
    if (interval >= 60000 && interval % 60000 == 0) {
        const int minutes = interval / 60000;
        message += tr("If you do not choose Yes or No, the operation will be canceled automatically in %1 minute%2.")
                       .arg(minutes)
                       .arg(minutes > 1 ? QStringLiteral("s") : QString());
    } else {
        // Rounded up to full seconds: 1500 ms gives 2, and an interval of 0 is still stated as 1.
        const int seconds = qMax(1, (interval + 999) / 1000);
        message += tr("If you do not choose Yes or No, the operation will be canceled automatically in %1 second%2.")
                       .arg(seconds)
                       .arg(seconds > 1 ? QStringLiteral("s") : QString());
    }
    return message;
}

void TFrameUnattendedTouch2::ActionCancelExecute()
{
    const QString routine = QStringLiteral("ActionCancelExecute()");
    FCancelDialog->setMessage(CancelQuestion());
    // Stopped before the dialog opens, or the time-out could fire underneath it and trigger a
    // second cancel.
    TimerOperationTimeout->stop();
    Log(routine, QStringLiteral("ShowModal()"));
    // Has to start before exec(), which returns only once the dialog is closed.
    TimerCloseCancelDialog->start();
    dxActivityIndicator1->setActive(true);
    // Modal, while the event loop goes on: weights, card reads and the wait timers are handled
    // underneath it.
    int result = FCancelDialog->exec();
    // A Qt dialog that is rejected, for instance with Escape, returns 0; it is counted as a cancel
    // like the automatic close.
    if (result == 0)
        result = Ui::mrCancel;
    if (result == Ui::mrCancel)
        Log(routine, QStringLiteral("ShowModal()"), QStringLiteral("Cancel"), QString::number(result));
    else
        Log(routine, QStringLiteral("ShowModal()"), result == Ui::mrNo ? QStringLiteral("No") : QStringLiteral("Yes"), QString::number(result));
    TimerCloseCancelDialog->stop();
    FCancelMessage = tr("Are you sure you want to cancel this operation?\n\n");
    // Only No keeps the operation; Yes, the automatic close and a dismissed dialog all go on to
    // the wait for zero.
    if (result == Ui::mrNo) {
        // Events handled during the dialog may have started this timer again, so it is stopped
        // before the decision to restart it.
        TimerOperationTimeout->stop();
        if (FOperationStarted && TimerOperationTimeout->interval() > 0)
            TimerOperationTimeout->start();
        dxActivityIndicator1->setActive(FOperationStarted);
        return;
    }
    FZeroInstructionsEnabled = true;
    FZeroCompleteEnabled = false;
    SetWaitForZero(true);
}

void TFrameUnattendedTouch2::TimerCloseCancelDialogTimer()
{
    Log(QStringLiteral("TimerCloseCancelDialogTimer()"), QString());
    TimerCloseCancelDialog->stop();
    // The dialog may already be closed when this tick is handled; otherwise done() ends exec()
    // with mrCancel.
    if (FCancelDialog && FCancelDialog->isVisible())
        FCancelDialog->done(Ui::mrCancel);
}

void TFrameUnattendedTouch2::ActionSignalStopExecute()
{
    SetSignalLamp(LampRed, SignalRed, QStringLiteral("ActionSignalStopExecute()"));
}

void TFrameUnattendedTouch2::ActionSignalEnterExecute()
{
    SetSignalLamp(LampGreen, SignalGreen, QStringLiteral("ActionSignalEnterExecute()"));
}

void TFrameUnattendedTouch2::WMOnLost()
{
    ActionSignalStop->trigger();
    // Left running, the vehicle timer would reopen the reader at its next tick with a truck on the
    // scale.
    for (QTimer *timer : {TimerKeepAlive, TimerOperationTimeout, TimerWaitForVehicle, TimerWaitForZero})
        timer->stop();
    dxActivityIndicator1->setActive(false);
    CloseScale();
    if (FDMCardReader2->IsPortOpen())
        closeCardReader(tr("Closed"));
    if (FFrameIPCamera)
        FFrameIPCamera->ActionCameraAllOff->trigger();
    dxWizardControl1->setInfoPanelCaption(FProfile.lostConnectionText);
    // Paints the lost-connection text at once instead of waiting for the event loop.
    repaint();
}

void TFrameUnattendedTouch2::WMOnRestored()
{
    OpenScale();
    if (FFrameIPCamera)
        FFrameIPCamera->ActionCameraAllOn->trigger();
    if (!FIODeviceAddress.isEmpty())
        TimerKeepAlive->start();
    // The reader is not reopened here; a vehicle tick does that once the weight reaches
    // FMinimumWeight.
    SetWaitForZero(true);
}
