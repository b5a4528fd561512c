#pragma once

#include <QString>
#include <functional>

#include "Platform/Data/Dataset/DataError.h"

namespace Data {

// A connect to a server that did not answer within the connect time-out.
class NoAnswerError : public DbError {
public:
    using DbError::DbError;
};

// How an open of a connection waits for its server. The open itself is `work`: it holds nothing
// but what it shares with the connection, so the waiter may run it on a thread of its own while
// the caller's thread goes on (the program's window keeps answering a server that takes its time,
// up to the connect time-out). `text` says in the site's words what is waited for. The waiter
// returns false when the user gave up waiting; the work then runs to its end unwatched. Until a
// waiter is installed, the work runs in the caller's thread.
using ConnectWaiter = std::function<bool(const QString &text, const std::function<void()> &work)>;

void SetConnectWaiter(ConnectWaiter waiter);
bool WaitForConnect(const QString &text, const std::function<void()> &work);

} // namespace Data
