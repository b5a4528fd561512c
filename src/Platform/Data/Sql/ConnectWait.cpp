/*
 * Routes a connect's work through the one waiter kept for the whole process, looked up at each
 * call; an empty one counts as none installed.
 */
#include "Platform/Data/Sql/ConnectWait.h"

#include <utility>

namespace Data {

namespace {
ConnectWaiter &installedWaiter()
{
    static ConnectWaiter waiter;
    return waiter;
}
} // namespace

void SetConnectWaiter(ConnectWaiter waiter)
{
    installedWaiter() = std::move(waiter);
}

bool WaitForConnect(const QString &text, const std::function<void()> &work)
{
    const ConnectWaiter &waiter = installedWaiter();
    if (!waiter) {
        work();
        return true;
    }
    return waiter(text, work);
}

} // namespace Data
