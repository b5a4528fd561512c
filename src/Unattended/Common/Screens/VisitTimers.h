#pragma once

#include "Unattended/Common/Screens/KioskNamedParts.h"

// The timers of a touch station's visit under the names its design gives them, each tied to the
// station's handler of the same name: the wait for zero (each second), the wait for a vehicle and
// the operation's time-out at the station's own beats, and the clearing of the tare-updated and
// ticket-printed messages (five seconds each). The site's settings may set the time-out and the
// ticket message's time once the station starts.
class TVisitTimers {
public:
    struct Beats {
        int waitForVehicle;
        int operationTimeout;
    };
    template <class Station>
    static void Make(Station *station, const Beats &beats)
    {
        const auto timer = [station](const char *name, int interval, void (Station::*handler)()) {
            return TKioskNamedParts::Timer(station, name, interval, handler);
        };
        station->TimerWaitForZero = timer("TimerWaitForZero", 1000, &Station::TimerWaitForZeroTimer);
        station->TimerWaitForVehicle = timer("TimerWaitForVehicle", beats.waitForVehicle, &Station::TimerWaitForVehicleTimer);
        station->TimerOperationTimeout = timer("TimerOperationTimeout", beats.operationTimeout, &Station::TimerOperationTimeoutTimer);
        station->TimerClearTareUpdated = timer("TimerClearTareUpdated", 5000, &Station::TimerClearTareUpdatedTimer);
        station->TimerClearTicketPrinted = timer("TimerClearTicketPrinted", 5000, &Station::TimerClearTicketPrintedTimer);
    }
};
