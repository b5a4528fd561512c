#pragma once

#include <QString>
#include <functional>
#include <vector>

struct TSideWork;

namespace Data {
class Query;
}

// Storing a ticket's cached changes (its row, its detail rows) beside the window, as every ticket
// writer ends it: the changes go in over a session of their own with the progress window and
// Cancel (ApplyAndCommitBeside), `alongside` in the same transaction once they went in. Cancel
// and a change another computer held past the lock wait leave nothing stored and nothing pending
// (the rows show what is stored); any other refusal keeps the changes pending for the caller,
// with the engine's text and code.
namespace TicketChangesBeside {

enum class Outcome {
    Stored,
    Cancelled, // the operator pressed Cancel
    InUse,     // another computer held a row past the lock wait
    Refused,   // any other refusal: message and code say why
};

struct Result {
    Outcome outcome = Outcome::Stored;
    QString message;
    QString code;
};

// `beforeRefusal` runs before the changes are dropped for a failure that is not a Cancel (it may
// raise an error of its own). The database module's own report of the failure is held back: the
// caller tells it, once.
// `title` heads the progress window.
Result Apply(Data::Query &query, const QString &text, const std::function<void(TSideWork &)> &alongside = {},
             const std::function<void()> &beforeRefusal = {}, const QString &title = QStringLiteral("Saving"));
// The same for the changes of several queries stored together (a ticket and its cash sale): one
// session, one transaction, all of them or none; Cancel and a lock time-out leave none pending.
Result Apply(const std::vector<Data::Query *> &queries, const QString &text, const std::function<void(TSideWork &)> &alongside = {},
             const std::function<void()> &beforeRefusal = {}, const QString &title = QStringLiteral("Saving"));

// Posts the ticket row being written at a weighing (its query's after-post handler applies it, as
// every later apply of it) with its changes and `alongside` sent beside the window in one
// transaction. Cancel and a lock time-out end as Apply ends them (nothing stored or pending);
// any other failure of the post is raised again. `post` posts the row the screen's own way (its
// save action); row.post() when none is given.
Outcome PostBeside(Data::Query &row, const QString &text, const std::function<void(TSideWork &)> &alongside,
                   const std::function<void()> &post = {});

} // namespace TicketChangesBeside
