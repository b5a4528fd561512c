// The terminal's sense of the truck: the wait timers with the lamps and the card reader, the
// operation time-out and the cancel question, the lost and restored database connection.
#include "Unattended/ReferenceTerminal/Screens/FrameUnattendedTouch2.h"

#include <QTimer>

#include "Platform/Data/Dataset/Dataset.h"

#include "Devices/Readers/DMCardReader2.h"
#include "Devices/DigitalIO/Seamaxhelpers.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Platform/Ui/Controls/ActivityIndicator.h"
#include "Platform/Ui/Controls/ImageSlider.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Navigation/WizardControl.h"

// Timer ticks, reader events and connection messages end here in shared helpers, which the frame
// feeds with its own members. The vehicle timer polls the reader and refreshes the state text, and
// an availability change refreshes that same text between ticks. The operation time-out cancels
// nothing by itself: it swaps FCancelMessage and triggers the cancel action, so both ways into a
// cancel ask through one question. Any answer but No, and a restored connection, lead to
// SetWaitForZero(true).
void TFrameUnattendedTouch2::TimerWaitForZeroTimer()
{
    FlashEnterLamp(QStringLiteral("TimerWaitForZeroTimer()"));
}

void TFrameUnattendedTouch2::TimerWaitForVehicleTimer()
{
    const bool vehicle = WatchCardReader(FDMCardReader2.get(), FMinimumWeight, FCardNumber);
    if (SeaMAXIsDeviceOpen())
        setProcessState(ReaderWaitText(vehicle));
    HoldEnterLamp(QStringLiteral("TimerWaitForVehicleTimer()"));
}

void TFrameUnattendedTouch2::CardReaderAvailabilityChanged()
{
    // Told at once while the station waits at the reader, not at the vehicle timer's next tick.
    if (TimerWaitForVehicle->isActive() && SeaMAXIsDeviceOpen())
        setProcessState(ReaderWaitText(FWeight >= FMinimumWeight));
}

void TFrameUnattendedTouch2::TimerOperationTimeoutTimer()
{
    TimerOperationTimeout->stop();
    dxActivityIndicator1->setActive(false);
    // Set before the trigger, because CancelQuestion() reads FCancelMessage when the question is
    // built.
    FCancelMessage = tr("[B]The system has timed out waiting for user input.[/B]\n\n") + tr("Do you want to cancel this operation?\n\n");
    ActionCancel->trigger();
}

QString TFrameUnattendedTouch2::CancelQuestion() const
{
    return CancelQuestionText(FCancelMessage, FTestMode);
}

void TFrameUnattendedTouch2::ActionCancelExecute()
{
    TimerOperationTimeout->stop();
    const int result = AskCancelQuestion(CancelQuestion());
    // The question has been asked, so the time-out wording is dropped; otherwise the next cancel
    // would claim a time-out too.
    FCancelMessage = tr("Are you sure you want to cancel this operation?\n\n");
    if (result == Ui::mrNo) {
        TimerOperationTimeout->stop();
        // An interval of 0 means no time-out: a QTimer started with 0 fires as soon as the event
        // loop is idle, which would bring the question straight back.
        if (FOperationStarted && TimerOperationTimeout->interval() > 0)
            TimerOperationTimeout->start();
        dxActivityIndicator1->setActive(FOperationStarted);
        return;
    }
    FZeroInstructionsEnabled = true;
    FZeroCompleteEnabled = false;
    SetWaitForZero(true);
}


void TFrameUnattendedTouch2::ActionSignalStopExecute()
{
    SetSignalLamp(LampRed, SignalRed, QStringLiteral("ActionSignalStopExecute()"));
}

void TFrameUnattendedTouch2::ActionSignalEnterExecute()
{
    SetSignalLamp(LampGreen, SignalGreen, QStringLiteral("ActionSignalEnterExecute()"));
}

TStationOutage::Station TFrameUnattendedTouch2::OutageParts() const
{
    // Halt and Resume work on this same set, so a part added here takes part in both.
    return {ActionSignalStop, {TimerOperationTimeout, TimerWaitForVehicle, TimerWaitForZero}, FDMCardReader2.get(), FFrameIPCamera, dxWizardControl1};
}

void TFrameUnattendedTouch2::WMOnLost()
{
    TStationOutage::Halt(*this, OutageParts());
}

void TFrameUnattendedTouch2::WMOnRestored()
{
    TStationOutage::Resume(*this, OutageParts());
    SetWaitForZero(true);
}
