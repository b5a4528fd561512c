// Construction's schema pass: every registered ticket table with its companions, the cash-sale
// table, the scratch pad and the weighed-in attachment table, each created when missing and
// brought up to date by its alter scripts.
#include "Database/DMDatabase.h"
#include "Platform/Data/Query.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/PrintModules/DMTicketsPrintPrivate.h"
#include "Tickets/Tables/TicketSchemaPass.h"
#include "Tickets/Tables/TicketTableFamily.h"

using namespace TicketsPrint;

void TDMTicketsPrint::ensureTicketTables()
{
    TicketSchemaPass::EnsureCashSaleTable(ModuleFolderName);

    Data::Query *tables = DMTicketNumber->QueryTicketNumber;
    tables->open();
    Data::Field *tableName = tables->fieldByName(QStringLiteral("table_name"));
    for (tables->first(); !tables->eof(); tables->next())
        if (TicketTableFamily::IsUsableRegisteredName(tableName->asString()))
            TicketSchemaPass::EnsureRegisteredTable(ModuleFolderName, tableName->asString());
    tables->close();

    TicketSchemaPass::CreateAndUpgrade(ModuleFolderName, ScratchPadTableName, TicketSchemaPass::TicketTemplate, TicketSchemaPass::TicketAlterPrefix);
    TicketSchemaPass::EnsureCompanions(ModuleFolderName, ScratchPadTableName);

    TicketTableFamily::EnsureWeighedInTable();
    TicketSchemaPass::CreateAndUpgrade(ModuleFolderName, TicketTableFamily::WeighedInTableName + QStringLiteral("_attachment"),
                                       QStringLiteral("ticket_attachment_Create.sql"), QStringLiteral("ticket_attachment"));
}
