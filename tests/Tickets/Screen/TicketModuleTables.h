#pragma once

#include <QStringList>

#include "Database/DMDatabase.h"
#include "MasterData/Modules/DMCarrier.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "MasterData/Modules/DMSource.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Ui/Core/Component.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "Tickets/Settings/DMTicketSettings.h"
#include "Tickets/Tables/TicketTableFamily.h"

// The tables the standard ticket module reads, made by the modules that own them (with the
// schema pass on), and the ticket tables and scratch pad it saves through. Afterwards the schema
// pass is off, so the ticket module builds without a pass of its own.
inline void MakeTicketModuleTables(const QStringList &ticketTables)
{
    // The master tables the program makes at its start; the ticket's print reads them.
    UpdateMasterDataSchemas();
    for (const QString &table : ticketTables)
        TicketTableFamily::UpdateFamily(table);
    if (!DMDatabase->TableExists(QStringLiteral("ticket_scratch_pad")))
        DMDatabase->CreateTableFromTemplate(QStringLiteral("DMTickets"), QStringLiteral("ticket_Create.sql"), QStringLiteral("ticket_scratch_pad"));
    for (QObject *owner : {static_cast<QObject *>(Ui::Create<TDMTruck>(nullptr, 0)), static_cast<QObject *>(Ui::Create<TDMCarrier>(nullptr)),
                           static_cast<QObject *>(Ui::Create<TDMSource>(nullptr)), static_cast<QObject *>(Ui::Create<TDMTicketSettings>(nullptr)),
                           static_cast<QObject *>(Ui::Create<TDMTicketPrinter>(nullptr))})
        delete owner;
    DMDatabase->SchemaUpdateEnabled = false;
}
