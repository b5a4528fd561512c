#include "App/MainFormDMDatabase.h"

#include <QAction>

#include "Database/DMDatabase.h"
#include "Platform/Data/Connection.h"
#include "Platform/Ui/Component.h"

bool TMainFormDMDatabase::ModuleExists() const
{
    return DMDatabase != nullptr;
}

void TMainFormDMDatabase::CreateModule(const QString &dataSourceName, QObject *connectionWindow)
{
    // Log-in discards any error of making the module; the program then runs without one.
    try {
        DMDatabase = Ui::Create<TDMDatabase>(nullptr, dataSourceName);
        DMDatabase->AddConnectionWindow(connectionWindow);
    } catch (const std::exception &) {
        delete DMDatabase;
        DMDatabase = nullptr;
    }
}

void TMainFormDMDatabase::Connect()
{
    if (!DMDatabase || !DMDatabase->ActionDatabaseConnect->isEnabled())
        return;
    try {
        DMDatabase->ActionDatabaseConnectExecute();
    } catch (const std::exception &) {
    }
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

bool TMainFormDMDatabase::IsConnected() const
{
    return DMDatabase && DMDatabase->IsConnected();
}

QString TMainFormDMDatabase::GetDataSourceCaption() const
{
    return ::GetDataSourceCaption();
}
