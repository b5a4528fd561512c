#include "Database/Lookups/TicketTablesCaughtUp.h"

#include <QAction>
#include <QDebug>
#include <exception>

#include "Database/DMDatabase.h"
#include "Database/FirstListReads.h"
#include "Database/Helpers/Dbhelpers.h"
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

// The query of a list as the lookup cache reads it: its module's script, its labels and settings,
// and for the printers this computer's id (every computer's on a database of one computer).
Data::Query &prepared(Data::Query &list, const char *name, const char *moduleFolder)
{
    list.setObjectName(QLatin1String(name));
    list.setConnection(DMDatabase->GetConnection());
    list.setSelectOnly(true);
    const QString folder = QLatin1String(moduleFolder);
    LoadQuerySQL(folder, &list);
    if (list.sql().trimmed().isEmpty())
        throw VdError(QStringLiteral("The query script %1.sql of the folder %2 was found in no SQL folder.").arg(list.objectName(), folder));
    if (Data::Param *machine = list.findParam(QStringLiteral("machine_id")))
        machine->setAsString(DMDatabase->IsNetworkServer() ? DMDatabase->GetMachineID() : QStringLiteral("%"));
    QObject::connect(&list, &Data::Dataset::afterOpen, &list, [&list, folder] {
        LoadFieldLabels(&list, folder);
        LoadFieldSettings(&list, folder);
    });
    return list;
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
    if (!DMLookupTables || !DMDatabase || !DMDatabase->IsConnected() || !DMLookupTables->ReadOver(DMDatabase->GetConnection())
        || LookupsHearOtherComputers())
        return;
    // Quiet: the screen's own reads tell a held table, once; the lists keep their rows. The
    // printers after the tables: a printer row names its table.
    Data::Query tables;
    Data::Query printers;
    try {
        TFirstListReads reads(TFirstListReads::Held::Quiet);
        if (!reads.Open(prepared(tables, "QueryTicketNumber", "DMTicketNumber"), QStringLiteral("Reading the ticket tables..."))
            || !reads.Open(prepared(printers, "QueryTicketPrinter", "DMTicketPrinter"), QStringLiteral("Reading the ticket printers...")))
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
