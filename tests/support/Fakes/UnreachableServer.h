#pragma once

class TFDConnectionSettings;

// A loopback port where nothing listens (it was free a moment ago), never one handed out before
// in this process, so it can stand for a dead peer or be given to a test's own server.
unsigned short ClosedLoopbackPort();

// Points the data source at a PostgreSQL server that is down: the loopback address and a
// closed port.
void PointAtUnreachablePostgres(TFDConnectionSettings &dataSource, unsigned short port);
