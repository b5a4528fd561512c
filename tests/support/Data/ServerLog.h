#pragma once

#include <QString>
#include <QStringList>

// The errors that the PostgreSQL test server logged for one database: each "ERROR:" line whose
// prefix names the database (the test script starts the server with db=%d in every line's
// prefix), with the statement line the server logged after it. Empty when the server's log is
// not known (VENDREL_TEST_PG_LOG unset). A road on the program fails on any of them: an error the
// program caused on a normal connection hides the real ones in a site's server log.
QStringList PostgresServerLogErrors(const QString &database);
