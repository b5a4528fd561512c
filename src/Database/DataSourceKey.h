#pragma once

#include <QString>

// The status bar's "<engine> : <server> : <database>" of the shared connection names the engine
// as the site calls it ("MariaDB" where the MySQL driver reaches a MariaDB server; see
// GetDataSourceCaption). This is the same text naming the data source's driver ("MySQL" for
// MariaDB too): what a computer keeps to know the database again, unchanged by how the engine is
// shown.
QString GetDataSourceKey();
