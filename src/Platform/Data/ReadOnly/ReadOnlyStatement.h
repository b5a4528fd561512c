#pragma once

#include <QString>

#include "Platform/Data/Sql/SqlDialect.h"

namespace Data {

// The test a text must pass before it runs where it may only read (report files, the SQL files
// that sites keep for their lists): exactly one statement, a SELECT or a WITH ... SELECT, that
// changes no data (no INSERT, UPDATE, DELETE or MERGE inside, no SELECT ... INTO), sets no
// variable and calls none of the few functions that reach past the transaction (session
// settings and locks, files on the server, extensions). Transaction control, COPY, ATTACH,
// DETACH, PRAGMA, SET, CALL, DO, VACUUM and every other statement are refused.
//
// Returns why the text is refused, in the user's words ("it holds more than one statement"),
// or an empty text when it may run. The read-only transaction around the statement and the
// engine's own single-statement protocol remain as further walls behind this one.
QString ReadOnlyRefusal(const QString &text, Engine engine);

// The message of a refusal: "The report file Loads.sql may only read data: <reason>."; "The
// report ..." for a report not saved to a file yet, "The query <name> ..." for other texts.
QString ReadOnlyRefusalMessage(const QString &fileKind, const QString &fileName, const QString &queryName, const QString &reason);

// The text with its "?" markers written as PostgreSQL's numbered ones ($1, $2 ...), for a
// statement that PostgreSQL prepares itself. Markers inside quotes and comments stay as they are.
QString NumberedMarkers(const QString &text);

} // namespace Data
