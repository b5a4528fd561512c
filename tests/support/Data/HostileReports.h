#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "Platform/Data/Sql/SqlDialect.h"

namespace Data {
class Connection;
}

// Report texts that try to do more than read, each with the reason the guard gives for it, for
// the paths that run a site's SQL files. They aim at a canary table of three rows ("canary",
// column n) and at the shared session's state.
struct HostileReport {
    QString sql;
    QString reason; // as it ends the refusal: "The report file X may only read data: <reason>."
};

// The texts for the engine; `folder` is a scratch folder a text may try to write into.
std::vector<HostileReport> HostileReports(Data::Engine engine, const QString &folder);

// Makes the canary table with its three rows.
void MakeCanary(Data::Connection &connection);
// The canary's rows, "1,2,3" while no text got through.
QString CanaryRows(Data::Connection &connection);

// What a report could change of the shared session: the transaction, and per engine foreign
// keys and attached databases (SQLite), the search path, read-only setting and prepared
// statements held twice for one text (PostgreSQL), the SQL mode, autocommit, read-only setting
// and a variable (MariaDB).
QStringList SessionState(Data::Connection &connection);
// The texts of the read-only statements the PostgreSQL session holds prepared, sorted.
QStringList HeldReadOnlyStatements(Data::Connection &connection);
