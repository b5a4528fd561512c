#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "Database/ChangesBeside.h"

struct TSideWork;

namespace Data {
class Query;
}

// Storing a ticket's cached changes (its row, its detail rows) beside the window, as every ticket
// writer ends it: the shared store beside the window (ChangesBeside), and the post of the ticket
// row being written at a weighing.
namespace TicketChangesBeside {

using ChangesBeside::Apply;
using ChangesBeside::Outcome;
using ChangesBeside::Result;

// Posts the ticket row being written at a weighing (its query's after-post handler applies it, as
// every later apply of it) with its changes and `alongside` sent beside the window in one
// transaction. Cancel and a lock time-out end as Apply ends them (nothing stored or pending);
// any other failure of the post is raised again. `post` posts the row the screen's own way (its
// save action); row.post() when none is given.
Outcome PostBeside(Data::Query &row, const QString &text, const std::function<void(TSideWork &)> &alongside,
                   const std::function<void()> &post = {});

} // namespace TicketChangesBeside
