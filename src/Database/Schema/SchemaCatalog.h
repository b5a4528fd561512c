#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include "Platform/Data/Sql/SqlDialect.h"

namespace Data {
class Connection;
}

// What the connected engine's catalogue says about the schema: whether a base table or a view
// exists, where the database file is, and how an object is dropped.

// A base table of that name (letter case ignored where the engine folds names); views do not
// count. An ODBC source of an unknown engine is asked through its driver's table list.
bool ConnectionHasTable(Data::Connection *connection, const QString &tableName);
bool ConnectionHasView(Data::Connection *connection, const QString &viewName);
// Every base table's name, in lower case, from one read of the catalogue (a check of many tables
// at once); empty when the connection is not open.
QSet<QString> ConnectionTableNames(Data::Connection *connection);
// Whether every one of the names is a base table: one read of the catalogue on a server; on
// SQLite each is asked as ConnectionHasTable asks, which does not wait for a file another
// program holds whole (a screen checks its tables as it opens).
bool ConnectionHasTables(Data::Connection *connection, const QStringList &tableNames);

// The file of the connected database (SQL Server, SQL Anywhere, SQLite); empty on the other
// engines and when the connection is not open.
QString GetDatabaseFileName(Data::Connection *connection);

enum class SchemaObjectKind { Trigger, View, Index, ForeignKey };
// The engine's statement that drops the object of the table, names quoted.
QString DropObjectStatement(Data::Engine engine, SchemaObjectKind kind, const QString &objectName, const QString &tableName);
