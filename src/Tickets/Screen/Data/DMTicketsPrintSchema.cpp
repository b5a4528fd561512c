// Construction's schema pass: every registered ticket table with its companions, the cash-sale
// table, the scratch pad and the weighed-in attachment table, each created when missing and
// brought up to date by its alter scripts.
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Screen/Data/DMTicketsPrintPrivate.h"
#include "Tickets/Tables/TicketModuleSchema.h"

using namespace TicketsPrint;

void TDMTicketsPrint::ensureTicketTables()
{
    Data::Query *tables = DMTicketNumber->QueryTicketNumber;
    TicketModuleSchema::Run(tables, TicketModuleSchema::Pass{{ModuleFolderName}, true});
    tables->close();
}
