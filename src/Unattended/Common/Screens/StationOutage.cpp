/*
 * Shuts down a station's devices and timers in one call and brings back some of them in another,
 * both working from the same bundle of pointers.
 */
#include "Unattended/Common/Screens/StationOutage.h"

#include <QAction>
#include <QTimer>

#include "Cameras/Screens/FrameIPCamera.h"
#include "Devices/Readers/DMCardReader2.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Controls/ActivityIndicator.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Unattended/Common/Screens/FrameUnattendedKiosk.h"

void TStationOutage::Halt(TFrameUnattendedKiosk &kiosk, const Station &station)
{
    station.signalStop->trigger();
    kiosk.TimerKeepAlive->stop();
    for (QTimer *timer : station.visitTimers)
        timer->stop();
    kiosk.dxActivityIndicator1->setActive(false);
    kiosk.CloseScale();
    if (station.cardReader->IsPortOpen())
        kiosk.CloseCardReader(station.cardReader, QObject::tr("Closed"));
    if (station.camera)
        station.camera->ActionCameraAllOff->trigger();
    station.wizard->setInfoPanelCaption(kiosk.LostConnectionCaption());
    // Paints at once instead of waiting for the event loop, so the caption shows even if the
    // thread is busy next.
    kiosk.repaint();
}

// The visit's timers and the card reader stay as Halt left them.
void TStationOutage::Resume(TFrameUnattendedKiosk &kiosk, const Station &station)
{
    kiosk.OpenScale();
    if (station.camera)
        station.camera->ActionCameraAllOn->trigger();
    if (!kiosk.IODeviceAddress().isEmpty())
        kiosk.TimerKeepAlive->start();
}
