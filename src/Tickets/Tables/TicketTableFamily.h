#pragma once

#include <QString>

class QComboBox;

namespace Data {
class Dataset;
}

// The schema pass over the ticket tables: for every registered ticket table T, T with its
// scripts (functions, procedures, triggers, views) and then its eight companion tables (ten in
// a retail family), each created from its template and upgraded by its alter scripts; before
// them the one cash-sale table and after them the upgrades of the weighed-in table. Nothing happens while schema
// update is off. Every name is checked before it goes into SQL; a failing script stops the pass
// with its error.
namespace TicketTableFamily {

// The module folder of the ticket scripts under the engine SQL folder, and that of the trigger
// scripts only retail sales have (the events of their item lines).
extern const QString ModuleFolderName;
extern const QString RetailTriggerFolderName;

// A retail family has, besides the standard members, the attachments and containers of its
// item lines, and the retail triggers, which are made before the standard ones.
enum class Family { Standard, Retail };
extern const QString CashSaleTableName;
extern const QString WeighedInTableName;
extern const QString ChangeTableName;

// The pass over every row of the list (its `table_name`); the list is left on its first row.
void Update(Data::Dataset *ticketTables, Family family = Family::Standard);
// The pass over the list only where a table of it is missing (a new database, a table dropped),
// told by one read of the catalogue: a start on a database that has them all costs no more.
void EnsureTables(Data::Dataset *ticketTables);
// The weighed-in table, made when the database lacks it and brought up to date.
void EnsureWeighedInTable();
// The change table the ticket triggers note every stored, changed or deleted ticket in, made
// when the database lacks it: the triggers of a family write into it from their first change.
void EnsureChangeTable();
// One family.
void UpdateFamily(const QString &tableName, Family family = Family::Standard);

// Raises VdError unless the name may name a ticket table.
void CheckTableName(const QString &tableName);

// Whether a register row's name may go into the schema pass. A name that may not (written by
// SQL, an import or an older version) is skipped: it is logged, and the operator is told once
// per run which table is skipped, so that every other table still works.
bool IsUsableRegisteredName(const QString &tableName);

// What a list of ticket tables shows for one: the description the site gave it, or where it has
// none (or only its name) its name in words ("shipment_ticket" as "Shipment Ticket").
QString Caption(const QString &tableName, const QString &description);
// Adds each ticket table of the list (its "table_name" and "description") to the box, by its
// caption, its name as the item's value: every box of the tables names them alike.
void AddTablesTo(QComboBox *combo, Data::Dataset *ticketTables);

// The signature table of the tickets of a ticket table, or of its deleted tickets (T + "_deleted"
// shares the signatures of T, as a deleted ticket keeps its serial number).
QString SignatureTableName(const QString &tableName);

} // namespace TicketTableFamily
