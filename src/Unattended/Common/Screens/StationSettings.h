#pragma once

class QTimer;
class TFrameUnattendedKiosk;
namespace Ui {
class WizardControl;
}

// The site's settings a station's visit follows, taken as the station starts: how long an
// operation may stand before it is cancelled (minutes; 0 is no time-out) and how long the message
// of a completed ticket stands (seconds), the wizard's page transition (2 fade, 3 slide, else
// none), and the vehicle detector's lamps shown where the site detects trucks on the scale.
class TStationSettings {
public:
    static void Apply(TFrameUnattendedKiosk &kiosk, Ui::WizardControl *wizard, QTimer *operationTimeout, QTimer *clearTicketPrinted);
};
