#pragma once

// Makes every ticket module built from now on take its truck, carrier and order lists from
// master-data modules of its own: a truck module (with the order module it owns, and through
// that the customer, material and zone modules) and a carrier module, made for the ticket module
// and freed with it.
void InstallTicketMasterDataModules();
