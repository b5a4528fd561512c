#pragma once

#include <QSqlDatabase>
#include <QString>

#include "Platform/Sys/VdError.h"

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
// script then keeps its name.
void RunAlterSchemaScript(const QSqlDatabase &db, const QString &tableName);
