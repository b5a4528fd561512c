#include "Database/Lookups/TicketTablesCaughtUp.h"

#include <QAction>
#include <QDebug>
#include <exception>

#include "Database/DMDatabase.h"
#include "Database/FirstListReads.h"
#include "Database/Log/DMLog.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"

namespace {

// The key of a list's current row, to stand on it again once the list is read anew.
QVariant currentKey(const Data::MemTable *list, const char *keyField)
{
    const Data::Field *key = list->isActive() && !list->isEmpty() ? list->findField(QLatin1String(keyField)) : nullptr;
    return key ? key->value() : QVariant();
}

void standOn(Data::MemTable *list, const char *keyField, const QVariant &key)
{
    if (key.isValid() && list->isActive() && !list->isEmpty() && list->findField(QLatin1String(keyField)))
        list->locate(QLatin1String(keyField), key, Data::LocateOption::CaseInsensitive);
}

void logNotRead(const QString &message)
{
    qWarning().noquote() << "The ticket tables were not read again:" << message;
    try {
        if (DMLog)
            DMLog->Add(QStringLiteral("DMLookupTables"), QStringLiteral("Lookup"), QStringLiteral("ticket tables"), message,
                       QStringLiteral("They are read again as the next screen that lists them opens."));
    } catch (const std::exception &) {
        // The log is a help.
    }
}

void readTheTicketTablesAgain()
{
    if (!DMLookupTables || !DMDatabase || !DMDatabase->IsConnected() || !DMLookupTables->ReadOver(DMDatabase->GetConnection()))
        return;
    // Quiet: the screen's own reads tell a held table, once; the lists keep their rows. The
    // printers after the tables: a printer row names its table.
    Data::Query tables;
    Data::Query printers;
    try {
        TFirstListReads reads(TFirstListReads::Held::Quiet);
        TDMLookupTables::PrepareListQuery(tables, "QueryTicketNumber");
        TDMLookupTables::PrepareListQuery(printers, "QueryTicketPrinter");
        if (!reads.Open(tables, QStringLiteral("Reading the ticket tables..."))
            || !reads.Open(printers, QStringLiteral("Reading the ticket printers...")))
            return;
    } catch (const Data::AbortError &) {
        return;
    } catch (const std::exception &error) {
        // The screen opens on the lists as they were; what keeps them from being read is the
        // database's, which the screen's own reads meet and tell.
        const auto *own = dynamic_cast<const VdError *>(&error);
        logNotRead(own ? own->message() : QString::fromLocal8Bit(error.what()));
        return;
    }
    Data::MemTable *tableList = DMLookupTables->FDMemTableTicketNumber;
    Data::MemTable *printerList = DMLookupTables->FDMemTableTicketPrinter;
    const QVariant table = currentKey(tableList, "table_name");
    const QVariant printer = currentKey(printerList, "row_id");
    DMLookupTables->SetTicketTables(&tables);
    DMLookupTables->SetTicketPrinters(&printers);
    standOn(tableList, "table_name", table);
    standOn(printerList, "row_id", printer);
}

} // namespace

bool LookupsHearOtherComputers()
{
    // SQLite's events are raised by the triggers of the session that writes, and heard by that
    // session alone: another program writing the file is never heard.
    const Data::Connection *listening = LookupEventAlerter && LookupEventAlerter->GetActive() ? LookupEventAlerter->GetConnection() : nullptr;
    return listening && listening->rdbmsKind() != Data::Engine::SQLite;
}

void CatchUpTicketTables()
{
    if (!LookupsHearOtherComputers())
        readTheTicketTablesAgain();
}

void CatchUpTicketTablesFor(const QString &tableName)
{
    // Also where the register's event tells the lists: it may not have come yet.
    if (!tableName.isEmpty() && DMLookupTables && !DMLookupTables->TicketTableNames.contains(tableName, Qt::CaseInsensitive))
        readTheTicketTablesAgain();
}
