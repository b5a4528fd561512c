#pragma once

#include <QString>

class TDMDatabase;
namespace Data {
class Connection;
}

// What the database module does after its connection opened, per engine: the server facts,
// the session settings, the schema `dba`, the schema register and the module's own scripts.

// SQL Server, MySQL and PostgreSQL; a SQL Anywhere network server.
bool QueryIsNetworkServer(TDMDatabase &module);
// Whether the server runs on this computer; always for SQLite and ODBC sources.
bool QueryServerIsLocal(TDMDatabase &module);

// The settings of the engine's session that a new session does not have of itself: the SQL
// Anywhere statement and cursor limits of a personal server, MySQL's ANSI quotes, the PostgreSQL
// date style. Run after every connect and again on the session of every restore.
void PrepareEngineSession(TDMDatabase &module, Data::Connection &connection);

void PrepareSqlAnywhereConnection(TDMDatabase &module, Data::Connection &connection);
void PrepareSqlServerConnection(TDMDatabase &module, Data::Connection &connection);
void PrepareMySqlConnection(TDMDatabase &module, Data::Connection &connection);
void PreparePostgreSqlConnection(TDMDatabase &module, Data::Connection &connection);
void PrepareSQLiteConnection(TDMDatabase &module);

// The locale's measurement-unit scripts and the default measurement system, once per database:
// the step's own register row says whether it is done, so that a first start ended half-way
// (after the unit table was made, before its units) completes at the next one.
extern const QString MeasurementUnitStepName;
void RunMeasurementUnitStep(TDMDatabase &module, bool tableWasNew, bool applyDefaultSystem);

// The folder of the database as the server reports it; "<Unknown>" for an ODBC source,
// "Unable to determine folder name" when asking fails, empty when not connected.
QString QueryDatabaseFolder(Data::Connection *connection);

// The steps the preparations ignore when they fail run quietly: what they cannot do is no error
// to show the user at every connect.

// Appends ANSI_QUOTES to the session's SQL mode (keeping strict mode and the rest).
extern const QString MySqlAnsiQuotesStatement;
