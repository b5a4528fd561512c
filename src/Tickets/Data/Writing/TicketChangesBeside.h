#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "Database/ChangesBeside.h"

struct TSideWork;

namespace Data {
class Query;
}

// The post of the ticket row being written at a weighing, beside the window; the ticket's other
// cached changes (its detail rows) go through the shared store beside the window (ChangesBeside).
namespace TicketChangesBeside {

// Posts the ticket row being written at a weighing (its query's after-post handler applies it, as
// every later apply of it) with its changes and `alongside` sent beside the window in one
// transaction. Cancel and a lock time-out end as Apply ends them (nothing stored or pending);
// any other failure of the post is raised again. `post` posts the row the screen's own way (its
// save action); row.post() when none is given.
ChangesBeside::Outcome PostBeside(Data::Query &row, const QString &text, const std::function<void(TSideWork &)> &alongside,
                   const std::function<void()> &post = {});

} // namespace TicketChangesBeside
