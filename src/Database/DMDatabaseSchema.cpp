/*
 * Brings the module's own tables up to date by script, keeps the schema register in step with
 * edits made through QuerySysTab, and passes other schema requests on. FSchemaRunner runs the
 * scripts and gives access to the register, FSchemaDropper drops objects, and a TDatabaseCreator
 * made for each call creates a whole database. An edit posted in QuerySysTab invalidates the
 * register; a deletion made directly in the register makes an open QuerySysTab read its rows
 * again. Progress texts pass through showDatabaseAlert, which turns them to the log while a
 * TQuietSchemaNotices object lives.
 */
#include "Database/DMDatabase.h"

#include <QDir>

#include "Database/ConnectionDefBuilder.h"
#include "Database/DMEventAlerter.h"
#include "Database/DMFireDACDrivers.h"
#include "Database/Log/DMLog.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Schema/DatabaseCreator.h"
#include "Database/DatabaseMaintenance.h"
#include "Database/EngineFacts.h"
#include "Database/EngineInfo.h"
#include "Database/EnginePreparation.h"
#include "Database/Schema/SchemaCatalog.h"
#include "Database/Schema/SchemaDropper.h"
#include "Database/Schema/SchemaRunner.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqliteBackup.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/FDConnectionSettings.h"


// ---- the module's own schema ----

void TDMDatabase::UpdateDbModuleSchema()
{
    // Asked before the create scripts run, because they may make this very table. Asked later, the
    // answer could no longer tell a new table from an old one. On a database without the table
    // this is false, so the step at the end receives true.
    const bool hadMeasurementUnits = ConnectionHasTable(FDConnection1, QStringLiteral("vndrel30_measurement_unit"));
    const QString folder = moduleFolder();
    // The order matters: alter scripts and triggers need their tables, and a trigger can call a
    // function that must exist by then.
    RunCreateScripts(folder, DMDbModuleFolderName, QString());
    RunAlterScripts(folder, DMDbModuleFolderName, QString());
    RunFunctionScripts(folder, DMDbModuleFolderName, QString());
    RunTriggerScripts(folder, DMDbModuleFolderName, QString());
    RunMeasurementUnitStep(*this, !hadMeasurementUnits, true);
}

void TDMDatabase::CreateRequiredTable(const QString &tableName)
{
    // A table that exists is left as it is, whatever its columns, so calling this again does
    // nothing.
    if (ConnectionHasTable(FDConnection1, tableName))
        return;
    Data::Query query;
    // The object name picks the script: for a table "abc" the query is named "abc_Create" and the
    // text is expected in abc_Create.sql. The name must therefore be set before LoadQuerySQL.
    query.setObjectName(tableName + QStringLiteral("_Create"));
    query.setConnection(FDConnection1);
    LoadQuerySQL(DMDbModuleFolderName, &query);
    // A script of nothing but blanks counts as missing. Throwing here keeps the caller from going
    // on without its table.
    if (query.sql().trimmed().isEmpty())
        throw VdError(QStringLiteral("The script %1.sql of the folder %2 is missing, so the table %3 cannot be made.")
                          .arg(query.objectName(), QDir::toNativeSeparators(moduleFolder()), tableName));
    FSchemaRunner->ExecuteScriptText(query.sql(), query.objectName() + QStringLiteral(".sql"));
}

void TDMDatabase::QuerySysTabAfterPost(Data::Dataset *dataset)
{
    // Each post is sent on at once, not gathered for a later save.
    applyRegisterChanges(dataset, QStringLiteral("AfterPost"));
}

void TDMDatabase::QuerySysTabAfterDelete(Data::Dataset *dataset)
{
    applyRegisterChanges(dataset, QStringLiteral("AfterDelete"));
}

void TDMDatabase::applyRegisterChanges(Data::Dataset *dataset, const QString &event)
{
    QString message;
    const int result = ApplyAndCommitUpdates(dataset, 0, &message);
    // Done whatever the result, and before any report, so the register does not go on answering
    // from what it read before the edit.
    FSchemaRunner->Register().Invalidate();
    // A refused row was told by the reconcile handler; what failed outside a row is told here.
    if (result < 0)
        reportRegisterWriteFailure(event, message);
}

void TDMDatabase::QuerySysTabReconcileError(Data::Dataset *, const Data::DbError &error, Data::UpdateKind kind,
                                            Data::ReconcileAction &)
{
    // Indexed by the numeric value of the update kind, so the order must follow the enum: value 1
    // gives "Modify".
    static const char *const kinds[] = {"Insert", "Modify", "Delete"};
    reportRegisterWriteFailure(QString::fromLatin1(kinds[int(kind)]), error.message());
}

void TDMDatabase::reportRegisterWriteFailure(const QString &what, const QString &message)
{
    if (DMLog) {
        // A log that fails must not keep the user from seeing the message below.
        try {
            DMLog->Add(objectName(), QStringLiteral("Database"), QuerySysTab->objectName(), what, message);
            DMLog->Flush();
        } catch (const std::exception &) {
            // The log that cannot take it has told the user itself.
        }
    }
    // The connection's error event may have shown the same text already.
    if (message != FLastShownError && DMAlertWindowHelpers) {
        // Remembered so that a text repeated in a row is shown once. Going by this method alone,
        // the messages A, A, B, A show A, B, A.
        FLastShownError = message;
        DMAlertWindowHelpers->ShowError(QString(), message, false);
    }
}

// ---- schema runners ----

void TDMDatabase::RunCreateScripts(const QString &folder, const QString &name, const QString &prefix)
{
    FSchemaRunner->RunCreateScripts(folder, name, prefix);
}

void TDMDatabase::RunAlterScripts(const QString &folder, const QString &name, const QString &prefix)
{
    FSchemaRunner->RunAlterScripts(folder, name, prefix);
}

void TDMDatabase::RunTriggerScripts(const QString &folder, const QString &name, const QString &prefix)
{
    FSchemaRunner->RunTriggerScripts(folder, name, prefix);
}

void TDMDatabase::RunFunctionScripts(const QString &folder, const QString &name, const QString &prefix)
{
    FSchemaRunner->RunFunctionScripts(folder, name, prefix);
}

void TDMDatabase::RunProcedureScripts(const QString &folder, const QString &name, const QString &prefix)
{
    FSchemaRunner->RunProcedureScripts(folder, name, prefix);
}

void TDMDatabase::RunViewScripts(const QString &folder, const QString &name, const QString &prefix)
{
    FSchemaRunner->RunViewScripts(folder, name, prefix);
}

bool TDMDatabase::TableExists(const QString &tableName)
{
    return ConnectionHasTable(FDConnection1, tableName);
}

bool TDMDatabase::ViewExists(const QString &viewName)
{
    return ConnectionHasView(FDConnection1, viewName);
}

bool TDMDatabase::CreateTableIfMissing(const QString &moduleFolderName, const QString &tableName)
{
    // Callers name only the module's folder, which is resolved below the SQL folder;
    // QDir::filePath would leave an absolute path unchanged.
    return FSchemaRunner->CreateTableIfMissing(QDir(GetSQLFolderName()).filePath(moduleFolderName), tableName);
}

bool TDMDatabase::CreateTableFromTemplate(const QString &moduleFolderName, const QString &scriptFileName, const QString &tableName)
{
    return FSchemaRunner->CreateTableFromTemplate(QDir(GetSQLFolderName()).filePath(moduleFolderName), scriptFileName, tableName);
}

void TDMDatabase::DeleteSysTabRowsByType(int objectType)
{
    FSchemaRunner->Register().DeleteByType(objectType);
    // The rows went without the dataset taking part, so an open one would still show them. A
    // closed one reads afresh when it is opened.
    if (QuerySysTab->isActive())
        QuerySysTab->refresh();
}

void TDMDatabase::DeleteSysTabRowsByTableName(const QString &name)
{
    FSchemaRunner->Register().DeleteByTableName(name);
    if (QuerySysTab->isActive())
        QuerySysTab->refresh();
}

namespace {
// A count, not a flag, so that quiet scopes can nest: with two open it is 2, and when the inner
// one ends it is 1, still quiet.
int quietSchemaNotices = 0;
}

TQuietSchemaNotices::TQuietSchemaNotices()
{
    ++quietSchemaNotices;
}

TQuietSchemaNotices::~TQuietSchemaNotices()
{
    // Runs on an exception too, so a failed schema step does not leave the notices muted.
    --quietSchemaNotices;
}

bool TQuietSchemaNotices::Active()
{
    return quietSchemaNotices > 0;
}

void TDMDatabase::showDatabaseAlert(const QString &text)
{
    if (TQuietSchemaNotices::Active()) {
        if (DMLog)
            DMLog->Add(objectName(), QStringLiteral("Schema"), text, QString(), QString());
        // Without a log the text is dropped here; it does not fall back to the screen.
        return;
    }
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowDatabaseProgress(text, TDMAlertWindowHelpers::ImageDatabase);
}

void TDMDatabase::DropTriggers(const QString &tableName)
{
    FSchemaDropper->DropTriggers(tableName);
}

void TDMDatabase::DropViews(const QString &tableName)
{
    FSchemaDropper->DropViews(tableName);
}

void TDMDatabase::DropIndexes(const QString &tableName)
{
    FSchemaDropper->DropIndexes(tableName);
}

void TDMDatabase::DropForeignKeys(const QString &tableName)
{
    FSchemaDropper->DropForeignKeys(tableName);
}

void TDMDatabase::DropAllTriggers()
{
    TSchemaRegister &schemaRegister = FSchemaRunner->Register();
    // The register supplies the table names, so triggers on a table it does not list are not
    // reached. Its rows go only after the loop: if a drop throws, DeleteTriggerRows is not run.
    for (const QString &table : schemaRegister.TriggerTableNames())
        DropTriggers(table);
    schemaRegister.DeleteTriggerRows();
    if (QuerySysTab->isActive()) {
        QuerySysTab->close();
        QuerySysTab->open();
    }
}

bool TDMDatabase::CreateSqlAnywhereDatabase(const QString &databaseFile)
{
    // The driver link's value comes first; the setting serves only when the drivers module does
    // not exist.
    const QString driver = DMFireDACDrivers ? DMFireDACDrivers->FDPhysASADriverLink1.ODBCDriver : ConnectionSettings->ODBCDriver;
    return TDatabaseCreator(*ConnectionSettings, applicationNameLine())
        .CreateSqlAnywhereDatabase(databaseFile, driver, EngineProcess, [](const QString &message) {
            if (DMAlertWindowHelpers)
                DMAlertWindowHelpers->ShowError(QString(), message, false);
        });
}

void TDMDatabase::CreateSqlServerDatabase(const QString &databaseName)
{
    QString driver = ConnectionSettings->ODBCDriver;
    if (DMFireDACDrivers) {
        // Must come before the link's driver is read on the next line, since this call may set it.
        setOdbcDriverOfLink(DMFireDACDrivers->FDPhysMSSQLDriverLink1.ODBCDriver);
        driver = DMFireDACDrivers->FDPhysMSSQLDriverLink1.ODBCDriver;
    }
    TDatabaseCreator(*ConnectionSettings, applicationNameLine()).CreateSqlServerDatabase(databaseName, driver);
}

void TDMDatabase::CreateMySqlDatabase(const QString &databaseName)
{
    TDatabaseCreator(*ConnectionSettings, applicationNameLine()).CreateMySqlDatabase(databaseName);
}

bool TDMDatabase::CreatePostgreSqlDatabase(const TFDConnectionSettings &settings)
{
    // Works from the caller's settings, not from ConnectionSettings as the other three do, so the
    // database can be made for a connection that is not the current one.
    return TDatabaseCreator(settings, applicationNameLine()).CreatePostgreSqlDatabase([](const QString &message) {
        if (DMAlertWindowHelpers)
            DMAlertWindowHelpers->ShowError(QString(), message, false);
    });
}
