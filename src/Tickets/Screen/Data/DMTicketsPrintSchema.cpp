// Construction's schema pass: every registered ticket table with its companions, the cash-sale
// table, the scratch pad and the weighed-in attachment table, each created when missing and
// brought up to date by its alter scripts.
#include "Platform/Data/Dataset/MemTable.h"
#include "Tickets/Data/SchemaPassTicketTables.h"
#include "Tickets/Screen/Data/DMTicketsPrintPrivate.h"
#include "Tickets/Tables/TicketModuleSchema.h"

using namespace TicketsPrint;

void TDMTicketsPrint::ensureTicketTables()
{
    // The register as the program knows it: the screen's own list of it is read with its others.
    const std::unique_ptr<Data::MemTable> tables = TicketTablesOfTheSchemaPass();
    if (tables)
        TicketModuleSchema::Run(tables.get(), TicketModuleSchema::Pass{{ModuleFolderName}, true});
}
