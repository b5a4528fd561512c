// The Generic industry's terminal: what the driver's taps and the timers do — the wizard's and
// the Operation page's buttons, the start over after a cycle, the tare update, Re-print,
// Refresh, the lamps, and the keyboard with the grids' find panels.
#include "Unattended/GenericTerminal/Screens/FrameUnattendedTouchXARN.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

#include "Devices/Scale/DMScale.h"
#include "Devices/DigitalIO/Seamaxhelpers.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/GridRecordCards.h"
#include "Platform/Ui/Controls/ImageSlider.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/TouchKeyboard.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Data/DMUnattended.h"

using Button = Ui::WizardControl::Button;

// The end of a cycle: the Zero page with the wait for zero, or in test mode the vehicle-type
// page at once.
void TFrameUnattendedTouchXARN::restart()
{
    CancelSettleWait();
    FOperationStarted = false;
    FCycleSerialNumber = 0;
    FCycleTable.clear();
    if (FWeighOutSettings->UnattendedTestMode != 0) {
        dxWizardControl1->setActivePageIndex(PageVehicleType);
        return;
    }
    SetWaitForZero(true);
    dxWizardControl1->setActivePageIndex(PageZero);
}

void TFrameUnattendedTouchXARN::ActionCancelExecute()
{
    restart();
}

void TFrameUnattendedTouchXARN::TimerOperationTimeoutTimer()
{
    ActionCancel->trigger();
}

void TFrameUnattendedTouchXARN::TimerClearTareUpdatedTimer()
{
    TimerClearTareUpdated->stop();
    restart();
}

void TFrameUnattendedTouchXARN::TimerClearTicketPrintedTimer()
{
    TimerClearTicketPrinted->stop();
    cxGroupBoxTicketPrinted->hide();
    restart();
}

void TFrameUnattendedTouchXARN::ActionTareExecute()
{
    const qint32 weight = FDMScale->GetWeight();
    const QString truckId = FDMUnattended->QueryTruck->fieldByName(QStringLiteral("truck_id"))->asString();
    try {
        StoreTruckTare(truckId, weight, 0);
    } catch (const std::exception &error) {
        // The driver stays on the Operation page; the office finds why in the logs.
        logFailure(QStringLiteral("ActionTareExecute"), truckId, QString::fromUtf8(error.what()));
        return;
    }
    dxWizardControl1->setPageVisible(PageTareUpdated, true);
    dxWizardControl1->setActivePageIndex(PageTareUpdated);
    TimerClearTareUpdated->start();
}

void TFrameUnattendedTouchXARN::ActionWeighOutExecute()
{
    dxWizardControl1->setPageVisible(PageTareUpdated, false);
    dxWizardControl1->setActivePageIndex(PageCustomer);
}

void TFrameUnattendedTouchXARN::ActionReprintExecute()
{
    if (FLastSerialNumber == 0)
        return;
    setReprintEnabled(false);
    dxWizardControl1->repaint();
    try {
        // The ticket's own table, wherever the lists stand now.
        locateRegisterRow(FLastTicketTable);
        PrintTicket(FLastSerialNumber);
    } catch (const std::exception &error) {
        // A slot lets no error out; Re-print stays off until the next page change.
        logFailure(QStringLiteral("ActionReprintExecute"), QString::number(FLastSerialNumber), QString::fromUtf8(error.what()));
    }
}

void TFrameUnattendedTouchXARN::ActionRefreshExecute()
{
    const int page = dxWizardControl1->activePageIndex();
    Data::Dataset *list = DatasetOfPage(page);
    if (!list)
        return;
    list->refresh();
    list->first();
    if (Ui::GridLayoutView *cards = CardViewOfPage(page))
        cards->records()->setTopRecordIndex(0);
}

void TFrameUnattendedTouchXARN::signalAction(quint8 lamp, int image, const QString &routine)
{
    if (SeaMAXIsDeviceOpen())
        SetSignalLamp(lamp, image, routine);
    else
        AddProcessLog(QStringLiteral(": %1: SeaMAX I/O: Not open").arg(routine));
}

void TFrameUnattendedTouchXARN::ActionSignalStopExecute()
{
    signalAction(LampRed, SignalRed, QStringLiteral("ActionSignalStopExecute"));
}

void TFrameUnattendedTouchXARN::ActionSignalEnterExecute()
{
    signalAction(LampGreen, SignalGreen, QStringLiteral("ActionSignalEnterExecute"));
}

void TFrameUnattendedTouchXARN::dxWizardControl1ButtonClick(int kind, bool &handled)
{
    // The driver's moves start an operation (Cancel starts the terminal again).
    switch (Button(kind)) {
    case Button::Finish:
        FOperationStarted = true;
        ActionPrint->trigger();
        handled = true;
        break;
    case Button::Cancel:
        ActionCancel->trigger();
        handled = true;
        break;
    case Button::Next:
        if (HoldNextForHiddenChoice(dxWizardControl1)) {
            handled = true;
            break;
        }
        FOperationStarted = true;
        ShowKeyboard(false);
        break;
    case Button::Back:
        FOperationStarted = true;
        break;
    case Button::Help:
        break;
    }
}

void TFrameUnattendedTouchXARN::customButtonClicked(int index)
{
    switch (index) {
    case ButtonRefresh: ActionRefresh->trigger(); break;
    case ButtonReprint: ActionReprint->trigger(); break;
    case ButtonKeyboard: ToggleKeyboard(); break;
    default: break;
    }
}

void TFrameUnattendedTouchXARN::dxLayoutGroupKeyboardExpanded()
{
    // On a low screen the status area folds away, so that the keyboard fits below the page.
    TFrameUnattendedKiosk::dxLayoutGroupKeyboardExpanded();
    if (Ui::GridLayoutView *cards = CardViewOfPage(dxWizardControl1->activePageIndex()))
        cards->showFindPanel();
}

void TFrameUnattendedTouchXARN::dxLayoutGroupKeyboardCollapsed()
{
    TFrameUnattendedKiosk::dxLayoutGroupKeyboardCollapsed();
    if (Ui::GridLayoutView *cards = CardViewOfPage(dxWizardControl1->activePageIndex()))
        cards->hideFindPanel();
}

// The keyboard follows the find panel: one that a grid opens brings it up, one that closes
// takes it away.
void TFrameUnattendedTouchXARN::FindPanelVisibilityChanged(bool visible)
{
    ShowKeyboard(visible);
}
