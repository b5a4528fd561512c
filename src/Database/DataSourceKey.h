#pragma once

#include <QString>

// The status bar's "<engine> : <server> : <database>" of the shared connection names the engine
// as the site calls it ("MariaDB" where the MySQL driver reaches a MariaDB server; see
// GetDataSourceCaption). This is the same text naming the data source's driver ("MySQL" for
// MariaDB too): what a computer keeps to know the database again, unchanged by how the engine is
// shown.
QString GetDataSourceKey();

// The server part of that text, also the data source Info page's "Server:": the server as the
// site named it on the data source page (an address, a host name) where the engine is MySQL or
// MariaDB, whose own answer is the server's host name, which says little at another computer;
// else the engine's server name (PostgreSQL's is the one the connection was given, SQLite's
// "SQLite").
QString GetDataSourceServerName();
