/*
 * Looks for a ticket table's row in the shared list, reloads that list when none is found, and
 * creates the row only if the fresh list lacks it too. The search moves the shared list's cursor,
 * so it puts it back afterwards.
 */
#include "Reports/Printers/FirstPrintRow.h"

#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Reports/Printers/DMTicketPrinter.h"

namespace {

bool hasRowOf(Data::Dataset *rows, const QString &tableName)
{
    if (!rows->isActive())
        return false;
    const Data::Field *table = rows->findField(QStringLiteral("table_name"));
    if (!table)
        return false;
    const auto bookmark = rows->recNo();
    bool found = false;
    for (rows->first(); !rows->eof() && !found; rows->next())
        found = table->asString().compare(tableName, Qt::CaseInsensitive) == 0;
    if (bookmark > 0)
        rows->setRecNo(bookmark);
    return found;
}

} // namespace

namespace FirstPrintRow {

bool Ensure(const QString &tableName, int ticketOperations)
{
    if (tableName.isEmpty() || !DMLookupTables)
        return false;
    Data::Dataset *rows = DMLookupTables->FDMemTableTicketPrinter;
    if (!rows->isActive())
        DMLookupTables->LoadTicketPrinters();
    if (hasRowOf(rows, tableName))
        return false;
    // The Ticket Printers tile may have made it since the list was read.
    DMLookupTables->LoadTicketPrinters();
    if (hasRowOf(rows, tableName))
        return false;
    CreateTicketPrinterForOperations(tableName, ticketOperations);
    DMLookupTables->LoadTicketPrinters();
    // Looks again instead of assuming success, so a row that did not reach the reloaded list gives
    // false, the same answer as for one that already existed.
    return hasRowOf(rows, tableName);
}

} // namespace FirstPrintRow
