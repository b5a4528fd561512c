#pragma once

#include <QList>

class QAction;
class QTimer;
class TDMCardReader2;
class TFrameIPCamera;
class TFrameUnattendedKiosk;
namespace Ui {
class WizardControl;
}

// What a station does while its database connection is lost. On the loss: the light to stop, the
// keep-alive and the visit's timers stopped, the activity indicator off, the scale and an open
// card reader closed, the cameras off and the lost-connection text (with what the loss did to the
// visit) on the wizard's panel at once. On the restore: the scale opened, the cameras on again
// and the keep-alive running again where there is an I/O module; the station then starts its wait
// for zero as its own pages need.
class TStationOutage {
public:
    struct Station {
        QAction *signalStop = nullptr;
        // The station's timers of the visit: the operation's time-out, the waits for a vehicle
        // and for zero.
        QList<QTimer *> visitTimers;
        TDMCardReader2 *cardReader = nullptr;
        // None where the station has no cameras.
        TFrameIPCamera *camera = nullptr;
        Ui::WizardControl *wizard = nullptr;
    };
    static void Halt(TFrameUnattendedKiosk &kiosk, const Station &station);
    static void Resume(TFrameUnattendedKiosk &kiosk, const Station &station);
};
