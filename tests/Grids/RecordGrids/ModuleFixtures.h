#pragma once

#include <QObject>

#include "MasterData/Modules/DMOrder.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"

// The inspectors recognise data modules by class; the tests give them the program's real modules
// (trucks, orders, tickets), holding what each test adds as child components.
