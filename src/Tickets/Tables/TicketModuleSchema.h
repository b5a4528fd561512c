#pragma once

#include <QString>
#include <QStringList>

namespace Data {
class Dataset;
}

// The schema pass a ticket screen's data module runs when it is built: the cash-sale table,
// every registered ticket table with its deleted table and its five companions, the scratch-pad
// table with its companions, and the upgrades of the weighed-in table.
//
// The pass reads the script folders in order: every folder's alter, function, trigger, view and
// procedure scripts run for each table, and a table is made from the template of the last folder
// that has it. The standard module reads "DMTickets"; the agricultural module "DMTickets" and then
// "DMTicketsAgri", whose scripts add what only agricultural tickets carry.
namespace TicketModuleSchema {

struct Pass {
    QStringList moduleFolders;
    // The attachments of weighed-in tickets belong to the standard screen only.
    bool weighedInAttachment = true;
};

// Walks every row of the list (its `table_name`); a row whose name cannot name a table is told
// and skipped. The list is left on its first row.
void Run(Data::Dataset *ticketTables, const Pass &pass);

} // namespace TicketModuleSchema
