#pragma once

#include <QString>

// The schema pass of the ticket print modules over one script folder under the engine SQL
// folder ("DMTickets" for the standard screens, "DMTicketsAgri" for the agricultural ones).
// Unlike the family pass of the ticket editors, it takes over a ticket table that exists
// without a schema-register row: the table is recorded once and loses its foreign keys, indexes
// and triggers, which its scripts then make anew. A template the folder lacks is taken from the
// standard folder, so a folder holds only what its tables do differently.
namespace TicketSchemaPass {

// The script folder of the module folder name under the engine SQL folder.
QString ModuleFolder(const QString &moduleFolderName);

// The cash-sale table, made when missing and brought up to date by the folder's alter scripts.
void EnsureCashSaleTable(const QString &moduleFolderName);

// One registered ticket table T: T taken over or made, its alter, function, trigger, view and
// procedure scripts, T + "_deleted" the same way with its alter scripts, then the five
// companions (item, signature, payment, attachment, container). Raises VdError for a name
// that is no ticket table's.
void EnsureRegisteredTable(const QString &moduleFolderName, const QString &table);

// The five companions of T, each made from its template when missing and upgraded.
void EnsureCompanions(const QString &moduleFolderName, const QString &table);

// The table made from the template when missing, then its alter scripts with the prefix.
void CreateAndUpgrade(const QString &moduleFolderName, const QString &table, const QString &script, const QString &alterPrefix);

extern const QString TicketTemplate;
extern const QString TicketAlterPrefix;

} // namespace TicketSchemaPass
