#include "Tickets/Data/SchemaPassTicketTables.h"

#include <QAction>

#include "Database/DMDatabase.h"
#include "Database/FirstListReads.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Component.h"
#include "Tickets/Data/DMTicketNumber.h"

std::unique_ptr<Data::MemTable> TicketTablesOfTheSchemaPass()
{
    auto tables = std::make_unique<Data::MemTable>();
    tables->setObjectName(QStringLiteral("SchemaPassTicketTables"));
    if (DMLookupTables && DMDatabase && DMLookupTables->ReadOver(DMDatabase->GetConnection()) && DMLookupTables->FDMemTableTicketNumber->isActive()) {
        DMLookupTables->CopyTicketTablesTo(tables.get());
    } else {
        if (!DMDatabase || !DMDatabase->IsConnected())
            return nullptr;
        const std::unique_ptr<TDMTicketNumber> ticketRegister(Ui::Create<TDMTicketNumber>(nullptr));
        Data::Query &rows = *ticketRegister->QueryTicketNumber;
        if (!TFirstListReads().Open(rows, QStringLiteral("Reading the ticket tables...")))
            return nullptr;
        tables->copyDataSet(&rows);
    }
    if (!tables->isActive())
        tables->open();
    return tables;
}
