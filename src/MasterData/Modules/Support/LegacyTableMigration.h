#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TDMDatabase;

// Moves a table of the previous version (unprefixed, "truck") into its vndrel30_ table: the rows
// are copied, the old table's foreign keys dropped and the old table renamed to vndrel15_<name>,
// all or nothing. Where the engine commits each schema statement on its own, the rename goes
// first and is undone when the copy fails, so a failure leaves the old table to migrate at the
// next start and never copies its rows twice.
struct TLegacyTableMigration {
    QString Table;              // the old table's name
    QString OrderBy;            // the copy's order, as SQL ("truck_id")
    QString SourceFilter;       // the old rows that are copied, as SQL (empty: every row)
    QString Notice;             // shown before the migration starts
    bool DropForeignKeys = true;
    // Statements on the new table after the copy, in the same transaction where the engine allows.
    QStringList AfterCopy;

    static QString NewName(const QString &table) { return QStringLiteral("vndrel30_") + table; }
    static QString LegacyName(const QString &table) { return QStringLiteral("vndrel15_") + table; }

    // The statement that reads the rows to copy from the table (its old or its vndrel15_ name).
    QString CopySourceSql(const QString &from) const;

    // The old table exists as a base table (a compatibility view of its name does not count) and
    // the vndrel15_ table does not.
    bool IsDue(TDMDatabase &database) const;
    void Run(TDMDatabase &database) const;
};

// Creates, for each table that lacks one, the view of its old name over its vndrel30_ table, so
// that older queries, reports and tools that name the old table keep working. The notice is the
// database update's, in the site's words; nothing is shown when every view exists.
void CreateCompatibilityViews(TDMDatabase &database, const QStringList &tables);

// The schema step of a module whose tables had an earlier version, when schema update is on: the
// module folder's create scripts, each migration that is due, the alter and trigger scripts (and
// the procedure scripts when asked), then the views of the old names (the module folder's name
// is the module's component name in the notice).
void UpdateMigratingModuleSchema(const QString &moduleFolder, const QList<TLegacyTableMigration> &migrations, const QStringList &views,
                                 bool withProcedures = false);

// "{IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}<table>": the table as the scripts qualify it.
QString QualifiedTableName(const QString &table);
