#pragma once

namespace Data {
class Query;
}

// Writing a new ticket row through an insert-only query, for every ticket screen's module.
namespace TicketInsert {
// Posts the row and writes it to the database at once; raises with the engine's message when
// the database refused it (nothing is stored then).
void PostAndApply(Data::Query *row);
// Writes a row already posted; the same refusal.
void ApplyPosted(Data::Query *row);
// Drops an unposted row and closes the query.
void Abandon(Data::Query *row);
} // namespace TicketInsert
