#pragma once

#include <memory>

#include "Tickets/Screen/Data/DMTicketsPrint.h"

class TDMTruck;

// The order side of a ticket module, taken from the order module that the truck module owns
// (with its customer, material and zone modules); none when the truck module has no order module.
std::unique_ptr<TTicketOrderLists> OrderModuleLists(TDMTruck *truck);

// Makes every ticket module built from now on take its order side from its truck module.
void InstallOrderModuleLists();
