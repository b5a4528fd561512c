#pragma once

#include <QString>
#include <functional>
#include <vector>

struct TSideWork;

namespace Data {
class Query;
}

// Storing a screen's cached changes beside the window, as every writer that may meet rows another
// computer holds ends it: the changes go in over a session of their own with the progress window
// and Cancel (TApplyBeside), `alongside` in the same transaction once they went in. Cancel and a
// change another computer held past the lock wait leave nothing stored and nothing pending (the
// rows show what is stored); any other refusal keeps the changes pending for the caller, with the
// engine's text and code.
namespace ChangesBeside {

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
    // What the apply returned: 0 once stored, the refused rows, or ApplyFailed when it was given
    // up outside a row (the message says why).
    int applied = 0;
    // Stored, but what the module read after the store (the list read again, the row read back)
    // waited in vain for another computer's lock: the list does not show the change yet.
    bool readAfterHeld = false;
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
// The same where the query's own apply (a module's after-post step: its apply, the row read back,
// what follows a stored row) is `apply`, which returns what ApplyAndCommitUpdates returns: every
// apply of the query it starts is sent beside the window, with `alongside`.
Result ApplyThrough(Data::Query &query, const QString &title, const QString &text, const std::function<int()> &apply,
                    const std::function<void(TSideWork &)> &alongside = {});

} // namespace ChangesBeside
