#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

#include "Platform/Sys/Program/VdError.h"

// A schema script that could not be read, or moved after its run.
class SchemaScriptError : public VdError {
public:
    using VdError::VdError;
};

// The driver id a connection stands for: "SQLite" (QSQLITE), "PG" (QPSQL), "MySQL" (QMYSQL,
// QMARIADB), "ODBC" (QODBC); any other driver by its own name.
QString DriverIdOfConnection(const QSqlDatabase &db);

// Whether the table exists, asked of the catalogue of an SQLite connection (letter case as the
// catalogue holds it). False for every other driver, without a statement. A failing catalogue
// query raises Data::SqlScriptError.
bool TableExistsOnConnection(const QSqlDatabase &db, const QString &tableName);

// Per-table schema scripts of the small per-computer databases, kept in
// <data folder>/<driver id>/<database file name>/Schema.

// Runs <table>_Create.sql when the table is missing; returns whether the table exists
// afterwards. A script that fails is ignored (the answer then says the table is missing).
bool CreateTableFromSchemaScript(const QSqlDatabase &db, const QString &tableName);

// Runs <table>_Alter.sql once when the table exists: afterwards the script is renamed to
// <table>_Alter.<32 hex digits>, or, when the engine refused it, to <table>_Alter.error holding
// "-- " and the engine's message, an empty line and the script. Raises SchemaScriptError when
// the script cannot be read or renamed (also when an earlier .error file is in the way); the
// script then keeps its name. A file another program holds past the wait raises the engine's
// refusal and leaves the script as it is, to run at the next opening.
void RunAlterSchemaScript(const QSqlDatabase &db, const QString &tableName);

#include "Platform/Data/Dataset/FieldType.h"

namespace Data {
class Connection;
class Dataset;
class Field;
class Macro;
class Query;
} // namespace Data

// ---- Dataset helpers ----

// Results of ApplyAndCommitUpdates besides 0 (applied and committed) and a count of failed rows
// (which the reconcile handler has seen). A failure is never 0, and each kind has its own value.
constexpr int ApplyNotCached = -1;  // the dataset does not cache its changes; nothing was sent
constexpr int ApplyFailed = -2;     // the apply failed outside a row (session, transaction, commit); nothing was written
constexpr int ApplySaveFailed = -3; // written and committed, but the persistent file could not be saved

// Applies a dataset's cached changes (stopping after maxErrors failed rows) and, when none
// failed, commits its change log and saves a persistent dataset to its file. On a failure the
// engine's (or the file's) message goes to *errorMessage when given, and the engine's error code
// (DbError::nativeCode, empty for other failures) to *errorCode.
int ApplyAndCommitUpdates(Data::Dataset *dataset, int maxErrors, QString *errorMessage = nullptr, QString *errorCode = nullptr);
// Runs an apply (a dataset's, or several datasets' together) as ApplyAndCommitUpdates runs its
// own: the count of refused rows it returns, or ApplyFailed with the message (and the engine's
// code) of what it raised: a failure outside a row, an abandoned apply.
int RunApply(const std::function<int()> &apply, QString *errorMessage = nullptr, QString *errorCode = nullptr);
// The same, but 0 for a null dataset or one that does not cache its changes.
int TryApplyAndCommitUpdates(Data::Dataset *dataset, int maxErrors, QString *errorMessage = nullptr, QString *errorCode = nullptr);

// Appends a row whose first two fields take the texts (converted to their types) and posts it.
void AppendRecordValues(Data::Dataset *dataset, const QString &first, const QString &second);

// Copies every row of the source statement into the target statement's table, field by field by
// name, in one transaction: a source that cannot be opened, a row that cannot be written, or a
// target that does not end with the copied rows raises, and nothing is copied then. A value that
// a target field cannot take leaves that field as the append left it.
void CopyQueryRows(Data::Connection *connection, const QString &sourceSql, const QString &targetSql);

// Whether the table exists, for connections whose driver name is exactly "ASA" or "SQLite";
// false for every other driver, without a statement. Errors of the catalogue query are raised.
bool TableExistsOnConnection(Data::Connection *connection, const QString &tableName);

// Whether the table has the column, on SQL Server, SQL Anywhere and SQLite; false for other
// engines and on any error.
bool ColumnExists(Data::Connection *connection, const QString &tableName, const QString &columnName);

// The precision of a floating-point, currency or BCD field; 0 for other fields.
int GetFieldPrecision(const Data::Field *field);

// The query's macro of that name, made when it has none.
Data::Macro &FindOrAddMacro(Data::Query *dataset, const QString &macroName);
// Adds a parameter of that name and type when the query has none.
void AddParamIfMissing(Data::Query *dataset, const QString &paramName, Data::FieldType type);

// Points a query's persistent file at <engine SQL folder>/<sub-folder>/<query name>.xml; other
// datasets are left alone. Whether the dataset is persistent is not changed.
void SetPersistentFileName(Data::Dataset *dataset, const QString &subFolder);
