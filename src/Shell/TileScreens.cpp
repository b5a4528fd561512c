/*
 * Keeps one process-wide table from screen class name to the functions that open and leave that
 * screen; registering a name again replaces its entry.
 */
#include "Shell/TileScreens.h"

#include <QHash>

namespace {

QHash<QString, TTileScreen> &registry()
{
    // Built on first use, so registration works even during static initialisation.
    static QHash<QString, TTileScreen> screens;
    return screens;
}

} // namespace

namespace TileScreens {

void Register(const QString &screenClass, TTileScreen screen)
{
    registry().insert(screenClass, std::move(screen));
}

void Unregister(const QString &screenClass)
{
    registry().remove(screenClass);
}

// The pointer leads into the table; use it before the next Register or Unregister.
const TTileScreen *Find(const QString &screenClass)
{
    const auto it = registry().constFind(screenClass);
    return it == registry().constEnd() || !it->create ? nullptr : &*it;
}

} // namespace TileScreens

QString NotAvailableText()
{
    return QStringLiteral("Not available in this version");
}

QString NotAvailableTileText()
{
    return QStringLiteral("Not available");
}
