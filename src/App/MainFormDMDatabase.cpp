#include "App/MainFormDMDatabase.h"

#include <QAction>

#include "Accounting/DMInvoice.h"
#include "Accounting/PostTickets/PendingImportFiles.h"
#include "Database/DMDatabase.h"
#include "Database/DataSourceKey.h"
#include "Database/Log/DMLog.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Helper/Services/DMSkinController.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/Core/Component.h"
#include "Tickets/Data/DMTicketNumber.h"

bool TMainFormDMDatabase::ModuleExists() const
{
    return DMDatabase != nullptr;
}

void TMainFormDMDatabase::CreateModule(const QString &dataSourceName, QObject *connectionWindow)
{
    // An error of making the module goes to the caller; DMDatabase stays empty then.
    DMDatabase = Ui::Create<TDMDatabase>(nullptr, dataSourceName);
    DMDatabase->AddConnectionWindow(connectionWindow);
}

void TMainFormDMDatabase::Connect()
{
    // The module reports its own connection failures; anything else goes to the caller.
    if (DMDatabase && DMDatabase->ActionDatabaseConnect->isEnabled())
        DMDatabase->ActionDatabaseConnectExecute();
}

void TMainFormDMDatabase::Disconnect()
{
    if (DMDatabase && DMDatabase->ActionDatabaseDisconnect->isEnabled())
        DMDatabase->ActionDatabaseDisconnectExecute();
}

bool TMainFormDMDatabase::HasOpenDatasets() const
{
    return DMDatabase && DMDatabase->GetConnection()->openDataSetCount() > 0;
}

void TMainFormDMDatabase::FreeModule(QObject *connectionWindow)
{
    if (!DMDatabase)
        return;
    DMDatabase->RemoveConnectionWindow(connectionWindow);
    delete DMDatabase;
    DMDatabase = nullptr;
}

void TMainFormDMDatabase::RemoveConnectionWindow(QObject *window)
{
    if (DMDatabase)
        DMDatabase->RemoveConnectionWindow(window);
}

void TMainFormDMDatabase::OnSessionLost(QObject *context, std::function<void()> handler)
{
    if (DMDatabase)
        QObject::connect(DMDatabase, &TDMDatabase::SessionLost, context, std::move(handler));
}

bool TMainFormDMDatabase::IsConnected() const
{
    return DMDatabase && DMDatabase->IsConnected();
}

QString TMainFormDMDatabase::GetDataSourceCaption() const
{
    return ::GetDataSourceCaption();
}

QString TMainFormDMDatabase::GetDataSourceKey() const
{
    return ::GetDataSourceKey();
}

QString TMainFormDMDatabase::GetMachineID() const
{
    return TDMDatabase::GetMachineID();
}

void TMainFormDMDatabase::SetLogMachineID(const QString &machineID)
{
    if (DMLog)
        DMLog->SetMachineID(machineID);
}

void TMainFormDMDatabase::AddLogEntry(const QString &category, const QString &type, const QString &message1,
                                      const QString &message2, const QString &message3)
{
    if (!DMLog)
        return;
    DMLog->Add(category, type, message1, message2, message3);
    DMLog->Flush();
}

void TMainFormDMDatabase::AddLogEntryAt(const QDateTime &when, const QString &message1, const QString &message2,
                                        const QString &message3)
{
    if (!DMLog)
        return;
    DMLog->AddEntryAt(when, message1, message2, message3);
    DMLog->Flush();
}

void TMainFormDMDatabase::InitializeLookupTables()
{
    // The lists read the master-data tables, the orders, the ticket table register and the ticket
    // printers, which a new database gets here first, with the ticket and invoice tables that
    // the terminals, the designers and the posting may open before any weighing screen did.
    if (DMDatabase && DMDatabase->IsConnected()) {
        UpdateMasterDataSchemas();
        const QString ticketTables = QStringLiteral("vndrel30_ticket_number");
        const bool newRegister = !DMDatabase->TableExists(ticketTables);
        UpdateModuleSchema(QStringLiteral("DMTicketNumber"));
        if (newRegister && DMDatabase->TableExists(ticketTables))
            GiveNewTicketTablesTheSiteInvoiceLayout();
        UpdateModuleSchema(QStringLiteral("DMTicketPrinter"));
        EnsureRegisteredTicketTables();
        TDMInvoice::UpdateSchema();
        PendingImportFiles::PrepareTable();
    }
    // The first connect loads the lists; later connects find them loaded and current.
    if (DMLookupTables)
        DMLookupTables->Initialize();
}

QString TMainFormDMDatabase::GetSkinName() const
{
    return DMSkinController ? DMSkinController->GetSkinName() : QString();
}

void TMainFormDMDatabase::AddSkinChangeWindow(QObject *window)
{
    if (DMSkinController)
        DMSkinController->AddSkinChangeWindow(window);
}

void TMainFormDMDatabase::RemoveSkinChangeWindow(QObject *window)
{
    if (DMSkinController)
        DMSkinController->RemoveSkinChangeWindow(window);
}
