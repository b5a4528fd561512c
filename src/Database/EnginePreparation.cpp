#include "Database/EnginePreparation.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "Database/DMDatabase.h"
#include "Database/DMEventAlerter.h"
#include "Database/DMFireDACDrivers.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Helpers/LockWait.h"
#include "Database/EngineFacts.h"
#include "Database/Schema/SchemaCatalog.h"
#include "Database/Schema/SchemaRegister.h"
#include "Database/Schema/SchemaRunner.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/System/VersionHelpers.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqlDialect.h"
#include "Platform/Data/Sql/SqliteBackup.h"
#include "Platform/Data/Sql/Statement.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Store/FDConnectionSettings.h"

const QString MySqlAnsiQuotesStatement = QStringLiteral(
    "SET SESSION sql_mode = IF(FIND_IN_SET('ANSI_QUOTES', @@SESSION.sql_mode) > 0, @@SESSION.sql_mode, "
    "TRIM(BOTH ',' FROM CONCAT(@@SESSION.sql_mode, ',ANSI_QUOTES')))");

namespace {

void showConnectedAlert(const QString &text)
{
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowMessage(ConnectionCaption, text, TDMAlertWindowHelpers::ImageEditConnection, false);
}

QString moduleScriptFolder(TDMDatabase &module)
{
    return QDir(module.GetSQLFolderName()).filePath(DMDbModuleFolderName);
}

// Closes the register query, makes its table when missing and opens the query again.
void prepareSchemaRegister(TDMDatabase &module)
{
    module.QuerySysTab->close();
    module.CreateRequiredTable(TSchemaRegister::TableName);
    module.QuerySysTab->open();
}

// The folder of a file as the server writes it (its own delimiters), without a trailing one.
QString folderPart(const QString &fileName)
{
    const qsizetype last = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    QString folder = last < 0 ? QString() : fileName.left(last);
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder.isEmpty() && last == 0 ? fileName.left(1) : folder;
}

// The locale folder of the measurement-unit scripts. A locale without a folder of its own (the C
// locale of many Linux machines, en-GB, de-DE) takes the set of its measurement system: the
// imperial (US) set of en-US or the metric set of en-CA. Without one a new database was left
// without units until someone chose a system.
QString measurementUnitFolder(TDMDatabase &module)
{
    const QDir scripts(moduleScriptFolder(module));
    const QString locale = QLocale().language() == QLocale::C ? QString() : GetUserLocaleName();
    if (!locale.isEmpty() && scripts.exists(locale))
        return scripts.filePath(locale);
    return scripts.filePath(LocaleUsesUSMeasurement() ? QStringLiteral("en-US") : QStringLiteral("en-CA"));
}

} // namespace

const QString MeasurementUnitStepName = QStringLiteral("measurement units");

void RunMeasurementUnitStep(TDMDatabase &module, bool tableWasNew, bool applyDefaultSystem)
{
    TSchemaRegister &schemaRegister = module.SchemaRunner().Register();
    if (schemaRegister.Find(DMDbModuleFolderName, SchemaObjectType::AlterScript, MeasurementUnitStepName))
        return;
    // A database of an earlier version has its units but no row for the step: its units stay
    // as the site made them. A start that was ended before the unit scripts were done left
    // the table empty.
    const bool pending = tableWasNew
        || QuietScalar(module.FDConnection1, QStringLiteral("SELECT COUNT(*) FROM vndrel30_measurement_unit")).toInt() == 0;
    if (pending) {
        module.RunAlterScripts(measurementUnitFolder(module), DMDbModuleFolderName, QString());
        if (applyDefaultSystem) {
            ApplyDefaultMeasurementSystem();
            module.NewDatabaseMade = true;
        }
    }
    schemaRegister.Record(DMDbModuleFolderName, SchemaObjectType::AlterScript, MeasurementUnitStepName, QStringLiteral("1"),
                          QDateTime::currentDateTime(), GetUserLocaleName());
}

void PrepareEngineSession(TDMDatabase &module, Data::Connection &connection)
{
    switch (connection.rdbmsKind()) {
    case Data::Engine::ASA:
        try {
            if (!module.NetworkServer) {
                connection.execSQL(QStringLiteral("SET TEMPORARY OPTION MAX_STATEMENT_COUNT = 400"));
                connection.execSQL(QStringLiteral("SET TEMPORARY OPTION MAX_CURSOR_COUNT = 400"));
            }
        } catch (const std::exception &error) {
            Ui::MessageDlg(QString::fromUtf8(error.what()), Ui::MsgDlgType::Error, Ui::mbOK);
        }
        break;
    case Data::Engine::MySQL:
        try {
            connection.execSQL(MySqlAnsiQuotesStatement);
        } catch (const Data::DbError &error) {
            Ui::MessageDlg(error.message(), Ui::MsgDlgType::Error, Ui::mbOK);
        }
        break;
    case Data::Engine::PostgreSQL:
        try {
            SetPostgreSqlDateStyle(&connection);
        } catch (const std::exception &) {
        }
        break;
    default: break;
    }
    // What the window reads over this session (the lists a screen opens as it is built) waits a
    // table another computer holds for the lock wait at most, then the user is told.
    try {
        TLockWait::BoundForTheProgram(connection);
    } catch (const Data::DbError &) {
        // A server without such a setting waits as it always does.
    }
}

bool QueryIsNetworkServer(TDMDatabase &module)
{
    Data::Connection *connection = module.FDConnection1;
    if (!connection->isConnected())
        return false;
    switch (connection->rdbmsKind()) {
    case Data::Engine::MSSQL:
    case Data::Engine::MySQL:
    case Data::Engine::PostgreSQL: return true;
    case Data::Engine::ASA:
        return connection->execSQLScalar(QStringLiteral("SELECT LOWER(property('IsNetworkServer'))")).toString() == QLatin1String("yes");
    default: return false;
    }
}

bool QueryServerIsLocal(TDMDatabase &module)
{
    Data::Connection *connection = module.FDConnection1;
    if (!connection->isConnected())
        return false;
    Data::Statement statement(*connection);
    auto row = [&](const QString &sql) {
        statement.exec(sql, {});
        return statement.query().next();
    };
    auto column = [&](int index) { return statement.query().value(index); };
    switch (connection->rdbmsKind()) {
    case Data::Engine::MSSQL:
        if (!row(QStringLiteral("SELECT SERVERPROPERTY('MachineName'), SERVERPROPERTY('IsLocalDB'), SERVERPROPERTY('IsSingleUser')")))
            return false;
        return column(0).toString() == module.ComputerName || column(1).toInt() == 1 || column(2).toInt() == 1;
    case Data::Engine::MySQL:
        return row(QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_VARIABLES WHERE VARIABLE_NAME = 'hostname'"))
            && column(0).toString() == module.ComputerName;
    case Data::Engine::ASA: {
        if (!row(QStringLiteral("SELECT LOWER(property('MachineName'))")))
            return false;
        const QString machine = column(0).toString();
        return machine.compare(module.ComputerName, Qt::CaseInsensitive) == 0
            || machine == GetDMSystem()->JvComputerInfoEx1.LocalIPAddress();
    }
    case Data::Engine::PostgreSQL:
        if (!row(QStringLiteral("SELECT CAST(inet_client_addr() AS varchar), CAST(inet_server_addr() AS varchar)")))
            return false;
        return column(0).toString() == column(1).toString();
    default: return true;
    }
}

void PrepareSqlAnywhereConnection(TDMDatabase &module, Data::Connection &connection)
{
    TFDConnectionSettings &settings = *module.GetConnectionSettings();
    // The connected user's rights come from the database's user list, as the user-accounts
    // page shows it; a user the list does not hold has none.
    module.CurrentUserIsDBA = false;
    module.CurrentUserIsResource = false;
    try {
        if (const TUserRightsReader &reader = UserRightsReader()) {
            if (const std::optional<TUserRights> rights = reader(module)) {
                module.CurrentUserIsDBA = rights->DBA;
                module.CurrentUserIsResource = rights->Resource;
            }
        }
    } catch (const std::exception &) {
        // Without the user list the user counts as no administrator.
    }
    module.HasDBAAuthority = module.CurrentUserIsDBA;
    PrepareEngineSession(module, connection);
    {
        Data::Statement formats(connection);
        formats.exec(QStringLiteral("SELECT CONNECTION_PROPERTY('DATE_FORMAT'), CONNECTION_PROPERTY('TIME_FORMAT'), "
                                    "CONNECTION_PROPERTY('TIMESTAMP_FORMAT')"),
                     {});
        if (formats.query().next()) {
            module.DateFormat = formats.query().value(0).toString();
            module.TimeFormat = formats.query().value(1).toString();
        }
    }
    QString where = settings.Server;
    if (!module.NetworkServer)
        where = !settings.DatabaseFile.isEmpty() ? settings.DatabaseFile : !settings.Database.isEmpty() ? settings.Database : settings.Server;
    showConnectedAlert(QStringLiteral("Connected to: %1").arg(where));

    prepareSchemaRegister(module);
    const bool hadMeasurementUnits = ConnectionHasTable(&connection, QStringLiteral("vndrel30_measurement_unit"));
    const QString folder = moduleScriptFolder(module);
    module.RunCreateScripts(folder, DMDbModuleFolderName, QString());
    module.RunAlterScripts(folder, DMDbModuleFolderName, QString());
    RunMeasurementUnitStep(module, !hadMeasurementUnits, true);
}

void PrepareSqlServerConnection(TDMDatabase &module, Data::Connection &connection)
{
    module.QuerySysTab->close();
    try {
        if (QuietScalar(&connection, QStringLiteral("SELECT COUNT(*) FROM sys.schemas WHERE name = 'dba'")).toInt() == 0)
            QuietExec(&connection, QStringLiteral("CREATE SCHEMA \"dba\""));
    } catch (const std::exception &) {
        // A login without the right to make schemas works in the schemas there are.
    }
    prepareSchemaRegister(module);
    const QString folder = moduleScriptFolder(module);
    module.RunCreateScripts(folder, DMDbModuleFolderName, QString());
    module.RunAlterScripts(folder, DMDbModuleFolderName, QString());
    // This engine brings the locale's units up to date at every connect, without a notice.
    module.RunAlterScripts(measurementUnitFolder(module), DMDbModuleFolderName, QString());
}

void PrepareMySqlConnection(TDMDatabase &module, Data::Connection &connection)
{
    TFDConnectionSettings &settings = *module.GetConnectionSettings();
    showConnectedAlert(QStringLiteral("%1ed to: %2").arg(ConnectionCaption, settings.Database));
    PrepareEngineSession(module, connection);
    module.HasDBAAuthority = false;
    // Dates are written in the engine's own form, so that a file or statement that carries one
    // reads the same whatever the computer's regional settings.
    module.DateFormat = Data::SqlDialect::of(Data::Engine::MySQL).dateLiteralFormat();
    module.TimeFormat.clear();
    prepareSchemaRegister(module);
    const bool hadMeasurementUnits = ConnectionHasTable(&connection, QStringLiteral("vndrel30_measurement_unit"));
    const QString folder = moduleScriptFolder(module);
    module.RunTriggerScripts(folder, DMDbModuleFolderName, QString());
    module.RunCreateScripts(folder, DMDbModuleFolderName, QString());
    module.RunAlterScripts(folder, DMDbModuleFolderName, QString());
    RunMeasurementUnitStep(module, !hadMeasurementUnits, true);
}

void PreparePostgreSqlConnection(TDMDatabase &module, Data::Connection &connection)
{
    TFDConnectionSettings &settings = *module.GetConnectionSettings();
    showConnectedAlert(QStringLiteral("%1ed to: %2 on %3").arg(ConnectionCaption, settings.Database, settings.Server));
    module.HasDBAAuthority = false;
    try {
        if (QuietScalar(&connection, QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = 'dba'")).toInt() == 0)
            QuietExec(&connection, QStringLiteral("CREATE SCHEMA \"dba\""));
    } catch (const Data::DbError &) {
        // A user without the right to make schemas works in "public".
    }
    try {
        QuietExec(&connection, QStringLiteral("CREATE EXTENSION IF NOT EXISTS \"uuid-ossp\""));
    } catch (const std::exception &) {
        // New identifiers then come from the engine's own gen_random_uuid().
    }
    PrepareEngineSession(module, connection);
    module.DateFormat = Data::SqlDialect::of(Data::Engine::PostgreSQL).dateLiteralFormat();
    module.TimeFormat.clear();
    prepareSchemaRegister(module);
    module.UpdateDbModuleSchema();
    TDMEventAlerter *alerter = module.OwnEventAlerter();
    if (alerter) {
        alerter->SetConnection(&connection);
        alerter->SetActive(true);
    }
}

void PrepareSQLiteConnection(TDMDatabase &module)
{
    module.HasDBAAuthority = true;
    module.DateFormat = Data::SqlDialect::of(Data::Engine::SQLite).dateLiteralFormat();
    module.TimeFormat = QStringLiteral("HH:MM:SS");
    if (DMFireDACDrivers) {
        const QString file = GetDatabaseFileName(module.FDConnection1);
        DMFireDACDrivers->FDSQLiteBackup1->setDatabase(file);
        DMFireDACDrivers->FDSQLiteBackup1->setDestDatabase(file + QStringLiteral(".backup"));
    }
    prepareSchemaRegister(module);
    module.UpdateDbModuleSchema();
}

QString QueryDatabaseFolder(Data::Connection *connection)
{
    if (!connection || !connection->isConnected())
        return QString();
    // A folder the server will not tell (a user without the right to see it) is no error to show.
    auto ask = [connection](const QString &sql, const QVariantList &values = {}) {
        return QuietScalar(connection, sql, values).toString();
    };
    try {
        switch (connection->rdbmsKind()) {
        case Data::Engine::MSSQL:
            return folderPart(ask(QStringLiteral("SELECT TOP 1 mdf.physical_name FROM (SELECT * FROM sys.master_files "
                                                 "WHERE type_desc = 'ROWS' ) mdf WHERE mdf.name = :database_name"),
                                  {connection->params().value(QStringLiteral("Database"))}));
        case Data::Engine::MySQL: return ask(QStringLiteral("SELECT @@datadir"));
        case Data::Engine::ASA: return folderPart(ask(QStringLiteral("SELECT db_property('File')")));
        case Data::Engine::SQLite: return folderPart(GetDatabaseFileName(connection));
        // SHOW cannot be prepared, and the driver prepares every statement: the server refused it
        // and logged an error at each connect. The settings view answers the same, and hides the
        // row from a user without the right to see it instead of raising an error.
        case Data::Engine::PostgreSQL: {
            const QString folder = ask(QStringLiteral("SELECT setting FROM pg_settings WHERE name = 'data_directory'"));
            return folder.isEmpty() ? QStringLiteral("Unable to determine folder name") : folder;
        }
        case Data::Engine::Other: return ask(QStringLiteral("SELECT '<Unknown>'"));
        case Data::Engine::Unknown: return QString();
        }
    } catch (const std::exception &) {
        return QStringLiteral("Unable to determine folder name");
    }
    return QString();
}
