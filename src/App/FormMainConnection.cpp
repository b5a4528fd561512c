// The main window's database connection: logging in and out, the connection's messages on the
// status bar and in the log, and what a connect owes the site (the import files still to write).
#include "App/FormMain.h"

#include "Accounting/PostTickets/PendingImportFiles.h"
#include "App/FormMainParts.h"
#include "App/MainFormDatabase.h"
#include "Database/DMDatabase.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Navigation/StatusBar.h"

using namespace MainFormMessages;
using namespace FormMainParts;

void TFormMain::FileDataSourceLogInExecute()
{
    Execute(FileDataSourceLogOut);
    TMainFormDatabase &database = MainFormDatabase();
    if (database.ModuleExists())
        return;
    database.CreateModule(QStringLiteral("DataSource"), this);
    // Told at once, while the recovery question is still to come.
    database.OnSessionLost(this, [this] { showConnectionStatus(QStringLiteral("Disconnected")); });
    database.Connect();
    // A failed connect posts no message of its own; after the connecting message that is
    // still queued, the status says so, and Log In is there to try again.
    if (!database.IsConnected())
        QMetaObject::invokeMethod(this, &TFormMain::showNotConnected, Qt::QueuedConnection);
}

void TFormMain::showNotConnected()
{
    if (MainFormDatabase().IsConnected())
        return;
    showConnectionStatus(QStringLiteral("Not connected"));
    RefreshTileAvailability();
    FileDataSourceLogIn->setEnabled(true);
}

void TFormMain::FileDataSourceLogOutExecute()
{
    TMainFormDatabase &database = MainFormDatabase();
    if (!database.ModuleExists())
        return;
    database.Disconnect();
    if (database.HasOpenDatasets())
        return;
    FileDataSourceLogOut->setEnabled(false);
    database.FreeModule(this);
}

void TFormMain::ActionDatabaseOnConnectExecute()
{
    dxStatusBar1->textPanel(PanelConnection)->setPanelText(MainFormDatabase().GetDataSourceCaption());
    RefreshTileAvailability();
    TellOwedImportFiles();
    if (!FFirstShowRoadQueued)
        queueFirstStartRoad();
}

// Posted invoices whose accounting import file was never written (the program stopped between
// the two, or the file failed) are told at every start, until their files are made.
void TFormMain::TellOwedImportFiles()
{
    if (!DMDatabase || !DMDatabase->IsConnected())
        return;
    QString told;
    try {
        // A run whose file this computer wrote just before it stopped owes none.
        PendingImportFiles::Settle(*DMDatabase->GetConnection());
        told = PendingImportFiles::Notice(PendingImportFiles::List(*DMDatabase->GetConnection()));
    } catch (const std::exception &) {
        // A database that cannot list them now lists them at the next start or in the tile.
        return;
    }
    if (!told.isEmpty())
        Ui::MessageDlg(told, Ui::MsgDlgType::Warning, Ui::mbOK);
}

void TFormMain::ActionDatabaseOnDisconnectExecute()
{
    dxStatusBar1->textPanel(PanelConnection)->setPanelText(QStringLiteral("Disconnected"));
    RefreshTileAvailability();
}

void TFormMain::logConnectionEvent(const QString &handler)
{
    MainFormDatabase().AddLogEntry(QStringLiteral("Database"), QStringLiteral("Connection"), handler + QStringLiteral("()"),
                                   objectName(), QString());
}

void TFormMain::handleMessage(Sys::WindowMessage &message)
{
    switch (message.msg) {
    case WM_DB_CONNECTING:
        showConnectionStatus(QStringLiteral("Connecting"));
        logConnectionEvent(QStringLiteral("WMOnConnecting"));
        break;
    case WM_DB_CONNECT:
        if (!Ui::IsTerminating())
            Execute(ActionDatabaseOnConnect);
        logConnectionEvent(QStringLiteral("WMOnConnect"));
        MainFormDatabase().InitializeLookupTables();
        break;
    case WM_DB_DISCONNECTING:
        showConnectionStatus(QStringLiteral("Disconnecting"));
        logConnectionEvent(QStringLiteral("WMOnDisconnecting"));
        break;
    case WM_DB_DISCONNECT:
        if (!Ui::IsTerminating())
            Execute(ActionDatabaseOnDisconnect);
        logConnectionEvent(QStringLiteral("WMOnDisconnect"));
        break;
    case WM_DB_LOST:
        showConnectionStatus(QStringLiteral("Disconnected"));
        RefreshTileAvailability();
        logConnectionEvent(QStringLiteral("WMOnLost"));
        break;
    case WM_DB_RECOVER:
        showConnectionStatus(QStringLiteral("Recovering"));
        RefreshTileAvailability();
        logConnectionEvent(QStringLiteral("WMOnRecover"));
        break;
    case WM_DB_RESTORED:
        if (!Ui::IsTerminating())
            dxStatusBar1->textPanel(PanelConnection)->setPanelText(MainFormDatabase().GetDataSourceCaption());
        RefreshTileAvailability();
        logConnectionEvent(QStringLiteral("WMOnRestored"));
        break;
    case WM_DB_PING_FAIL:
        showConnectionStatus(QStringLiteral("Disconnected"));
        logConnectionEvent(QStringLiteral("WMOnPingFail"));
        break;
    case WM_SKIN_CHANGED:
        Execute(ActionSkinForm);
        MainFormDatabase().AddLogEntryAt(QDateTime::currentDateTime(), QStringLiteral("WMSkinForm()"), objectName(),
                                         MainFormDatabase().GetSkinName());
        break;
    default:
        break;
    }
}
