/*
 * Fills in the driver and dialog settings once, in the constructor, and shows the user how a
 * SQLite backup ended. The settings are plain public data for other code to read; nothing here
 * acts on them. The backup object reports through two signals, one leading to a "complete" box and
 * the other to a box with the error text. The global pointer starts null, and the constructor does
 * not set it.
 */
#include "Database/DMFireDACDrivers.h"

#include "Platform/Data/Sql/SqliteBackup.h"
#include "Platform/Sys/Desktop/OdbcDataSources.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

TDMFireDACDrivers *DMFireDACDrivers = nullptr;

TDMFireDACDrivers::TDMFireDACDrivers(QObject *owner)
    : QObject(owner), FDSQLiteBackup1(new Data::SqliteBackup(this))
{
    setObjectName(QStringLiteral("DMFireDACDrivers"));
    FDSQLiteBackup1->setObjectName(QStringLiteral("FDSQLiteBackup1"));
    connect(FDSQLiteBackup1, &Data::SqliteBackup::afterExecute, this, &TDMFireDACDrivers::FDSQLiteBackup1AfterExecute);
    // The signal passes the backup object first, while the slot takes only the text, so the lambda
    // drops the sender.
    connect(FDSQLiteBackup1, &Data::SqliteBackup::error, this,
            [this](Data::SqliteBackup *, const QString &message) { FDSQLiteBackup1Error(message); });

    FDGUIxLoginDialog1.Caption = QStringLiteral("Database Login");
    FDGUIxAsyncExecuteDialog1.Caption = QStringLiteral("Working...");
    FDGUIxAsyncExecuteDialog1.Prompt = QStringLiteral("Please wait, data is being retrieved...");
    FDGUIxAsyncExecuteDialog1.ShowDelay = 5000;

    FDPhysASADriverLink1.ODBCDriver = QStringLiteral("Adaptive Server Anywhere 8.0");
    FDPhysMSSQLDriverLink1.ODBCDriver = QStringLiteral("ODBC Driver 17 for SQL Server");
    FDPhysPgDriverLink1.VendorHome = QStringLiteral(".");
    FDGUIxErrorDialog1.Enabled = false;
}

TDMFireDACDrivers::~TDMFireDACDrivers()
{
    // Destroying an instance the global does not point at leaves the global as it is.
    if (DMFireDACDrivers == this)
        DMFireDACDrivers = nullptr;
}

QStringList TDMFireDACDrivers::ODBCDriverNames() const
{
    return Sys::InstalledOdbcDrivers();
}

void TDMFireDACDrivers::FDSQLiteBackup1AfterExecute()
{
    Ui::MessageDlg(QStringLiteral("Backup complete."), Ui::MsgDlgType::Information, Ui::mbOK);
}

void TDMFireDACDrivers::FDSQLiteBackup1Error(const QString &message)
{
    Ui::MessageDlg(message, Ui::MsgDlgType::Error, Ui::mbOK);
}
