/*
 * Turns the stored settings into timer intervals, a page transition and the visibility of two
 * lamps.
 */
#include "Unattended/Common/Screens/StationSettings.h"

#include <QTimer>

#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Screens/FrameUnattendedKiosk.h"

void TStationSettings::Apply(TFrameUnattendedKiosk &kiosk, Ui::WizardControl *wizard, QTimer *operationTimeout, QTimer *clearTicketPrinted)
{
    const TWeighOutSettings &settings = *kiosk.WeighOutSettings();
    // Minutes become milliseconds: 5 gives 300000, and a negative setting counts as 0. Only the
    // interval is set; the timer is not started here.
    operationTimeout->setInterval(qMax(0, settings.OperationTimeout) * 60000);
    clearTicketPrinted->setInterval(qMax(0, settings.OperationCompleteMessageDuration) * 1000);
    // An effect number without a case of its own shows pages without a transition.
    switch (settings.PageTransitionEffect) {
    case 2: wizard->setTransition(Ui::WizardControl::Transition::Fade); break;
    case 3: wizard->setTransition(Ui::WizardControl::Transition::Slide); break;
    default: wizard->setTransition(Ui::WizardControl::Transition::None); break;
    }
    kiosk.dxLayoutItemInput1->setVisible(settings.DetectOnOffScale != 0);
    kiosk.dxLayoutItemInput2->setVisible(settings.DetectOnOffScale != 0);
}
