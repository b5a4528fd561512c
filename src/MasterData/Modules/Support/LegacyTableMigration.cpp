/*
 * Moves old module tables to their new names as part of the schema step, with the database's own
 * table names as the only record of progress. The module's create scripts run first, each
 * migration that is due then copies its rows and renames the old table, and the remaining scripts
 * and the views follow. Run does not ask IsDue itself, so its caller must. An exception from a
 * migration passes through after its cleanup and ends the whole step before the later scripts and
 * the views.
 */
#include "MasterData/Modules/Support/LegacyTableMigration.h"

#include <QAction>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Schema/SchemaRunner.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "MasterData/Modules/Support/DMReferenceTable.h"
#include "Platform/Data/Sql/Connection.h"

namespace {

void notice(const QString &text)
{
    // Without the alert window helpers the migration runs all the same, only unannounced.
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowMessage(QString(), text, ReferenceTableImages::Information, false);
}

} // namespace

QString TLegacyTableMigration::CopySourceSql(const QString &from) const
{
    // With Table "truck", OrderBy "truck_id" and no filter this gives SELECT * FROM, the qualified
    // truck, ORDER BY truck_id. Filter and order are spliced in as raw SQL, and OrderBy must not
    // be empty, since ORDER BY is always written.
    QString sql = QStringLiteral("SELECT * FROM ") + QualifiedTableName(from);
    if (!SourceFilter.isEmpty())
        sql += QStringLiteral(" WHERE ") + SourceFilter;
    return sql + QStringLiteral(" ORDER BY ") + OrderBy;
}

QString QualifiedTableName(const QString &table)
{
    return QStringLiteral("{IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}") + table;
}

bool TLegacyTableMigration::IsDue(TDMDatabase &database) const
{
    // A finished migration has renamed the old table, so both tests then fail and it is not run
    // twice. On a new database the first test fails.
    return database.TableExists(Table) && !database.TableExists(LegacyName(Table));
}

void TLegacyTableMigration::Run(TDMDatabase &database) const
{
    Data::Connection *connection = database.GetConnection();
    const Data::SqlDialect &dialect = connection->dialect();
    notice(Notice);
    if (connection->rdbmsKind() == Data::Engine::ASA)
        connection->execSQL(QStringLiteral("MESSAGE 'Migrating %1'").arg(Table));
    const QString renameOld = dialect.renameTableStatement(Table, LegacyName(Table));
    // The source name is a parameter because the two paths below read the same rows under
    // different names: "truck" before the rename, "vndrel15_truck" after it. Both write to
    // "vndrel30_truck".
    auto copyRows = [&](const QString &from) {
        CopyQueryRows(connection, CopySourceSql(from), QStringLiteral("SELECT * FROM %1").arg(QualifiedTableName(NewName(Table))));
    };
    auto afterCopy = [&] {
        for (const QString &statement : AfterCopy)
            connection->execSQL(statement);
    };

    // Here the rename belongs to the same transaction as the copy, so the rows can be read under
    // the old name first and one rollback undoes everything.
    if (dialect.transactionalDdl()) {
        connection->startTransaction();
        try {
            copyRows(Table);
            if (DropForeignKeys)
                database.DropForeignKeys(Table);
            connection->execSQL(renameOld);
            afterCopy();
            connection->commit();
        } catch (...) {
            connection->rollback();
            throw;
        }
        return;
    }

    if (DropForeignKeys)
        database.DropForeignKeys(Table);
    connection->execSQL(renameOld);
    try {
        connection->startTransaction();
        copyRows(LegacyName(Table));
        afterCopy();
        connection->commit();
    } catch (...) {
        // The failure may have come when no transaction was open, for instance from starting one,
        // so rollback is called only if one is.
        if (connection->inTransaction())
            connection->rollback();
        // Giving the table its old name back makes IsDue true again. It comes after the rollback
        // so that it is not part of the failed transaction.
        connection->execSQL(dialect.renameTableStatement(LegacyName(Table), Table));
        throw;
    }
}

void CreateCompatibilityViews(TDMDatabase &database, const QStringList &tables)
{
    QStringList missing;
    for (const QString &table : tables) {
        if (!database.ViewExists(table))
            missing << table;
    }
    if (missing.isEmpty())
        return;
    // The views keep the tables' old names working; the site is told the update, as the scripts
    // tell it, not the module.
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowDatabaseProgress(TSchemaRunner::UpdatingNotice(), TDMAlertWindowHelpers::ImageDatabase);
    // For "truck" this creates a view truck that selects from vndrel30_truck.
    for (const QString &table : std::as_const(missing))
        database.GetConnection()->execSQL(
            QStringLiteral("CREATE VIEW %1 AS SELECT * FROM %2").arg(table, QualifiedTableName(TLegacyTableMigration::NewName(table))));
}

void UpdateMigratingModuleSchema(const QString &moduleFolder, const QList<TLegacyTableMigration> &migrations, const QStringList &views,
                                 bool withProcedures)
{
    if (!DMDatabase || !DMDatabase->SchemaUpdateEnabled)
        return;
    TDMDatabase &database = *DMDatabase;
    const QString folder = database.GetSQLFolderName() + QLatin1Char('/') + moduleFolder;
    // The create scripts come before the migrations because the copy selects from the new table,
    // which must exist by then.
    database.RunCreateScripts(folder, moduleFolder, QString());
    for (const TLegacyTableMigration &migration : migrations) {
        if (migration.IsDue(database))
            migration.Run(database);
    }
    database.RunAlterScripts(folder, moduleFolder, QString());
    database.RunTriggerScripts(folder, moduleFolder, QString());
    if (withProcedures)
        database.RunProcedureScripts(folder, moduleFolder, QString());
    // The views come last because they take the old tables' names, which are free only once the
    // migrations have renamed those tables.
    CreateCompatibilityViews(database, views);
}
