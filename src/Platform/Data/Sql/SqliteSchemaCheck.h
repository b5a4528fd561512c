#pragma once

#include <QString>

namespace Data {

class Connection;

// Whether the file of a SQLite session names a table (or a view) so called. Read from the file
// where it is free at once; where another program holds it whole (a writer in the middle of its
// work), told from the schema the session read last instead of waiting the busy time: a screen
// checks its tables as it opens, on the window's thread. The program's own changes to the schema
// are in that at once; another program's show from the session's next statement on.
bool SqliteSchemaHolds(Connection &connection, const QString &name, bool view);

// Whether a write could begin on the file of a SQLite session at once: false where another
// program holds its writes (a writer in the middle of its work). Asked without waiting the busy
// time, so that the window's thread can ask it. True on a session in the middle of its own write.
bool SqliteFileTakesWritesNow(Connection &connection);

// Whether another program holds the file of a SQLite session whole just now (no read begins on
// it), asked without waiting the busy time. A session that read the schema before another
// computer added a table or column, and cannot read it again while the file is held, says
// "no such table" of the new one: that failure is the held file's.
bool SqliteFileHeldWhole(Connection &connection);

} // namespace Data
