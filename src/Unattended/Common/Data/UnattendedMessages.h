#pragma once

#include "Database/DMEventAlerter.h"

// The change events an unattended terminal listens for, each with the window message it arrives
// as (the numbers every module listening to the same events uses), in the order of registration.
TEventNameList UnattendedEventNames();
// The change events the fuel-depot kiosk listens for, in the order of registration.
TEventNameList UnattendedQOVEventNames();
