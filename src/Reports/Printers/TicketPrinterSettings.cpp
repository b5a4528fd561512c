/*
 * Chooses the printer list's machine filter; without a DMDatabase the answer is "%", as on one
 * computer.
 */
#include "Reports/Printers/TicketPrinterSettings.h"

#include <QAction>

#include "Database/DMDatabase.h"

namespace TicketPrinterSettings {

QString MachineIdParameter()
{
    const bool network = DMDatabase && DMDatabase->IsNetworkServer();
    return network ? TDMDatabase::GetMachineID() : QStringLiteral("%");
}

} // namespace TicketPrinterSettings
