#pragma once

#include <memory>

namespace Data {
class MemTable;
}

// The registered ticket tables a screen's schema pass walks as the screen opens: a copy of the
// program's cache of the register (DMLookupTables), which is read beside the window as the program
// starts and again on each change of the register. The window's thread does not read the register
// itself: on SQLite another program may hold the whole file, and the window would wait the busy
// time at each opening. Where the cache was not read over this session (held as the program
// started, another database just connected to, or no cache),
// the register is read as the screen's first read (TFirstListReads): told once where it is held.
// Null then, and the pass is left for the next opening.
std::unique_ptr<Data::MemTable> TicketTablesOfTheSchemaPass();
