// Database notifications on a connection: PostgreSQL's LISTEN/NOTIFY through the driver, and
// SQLite's pg_notify function that triggers call. A listener's subscription outlives the session:
// each open subscribes again what the listeners asked for.
#include "Platform/Data/Sql/Connection.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace Data {

void Connection::sqliteNotify(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    auto *connection = static_cast<Connection *>(sqlite3_user_data(context));
    auto text = [&](int i) {
        const unsigned char *t = i < argc ? sqlite3_value_text(argv[i]) : nullptr;
        return t ? QString::fromUtf8(reinterpret_cast<const char *>(t)) : QString();
    };
    const QString name = text(0), payload = text(1);
    // Delivered from the event loop, as PostgreSQL delivers its notifications: a handler run
    // inside the trigger could not use the connection.
    QMetaObject::invokeMethod(
        connection, [connection, name, payload] { connection->deliverNotification(name, payload); }, Qt::QueuedConnection);
    sqlite3_result_null(context);
}

void Connection::onDriverNotification(const QString &name, QSqlDriver::NotificationSource, const QVariant &payload)
{
    emit notification(name, payload.toString());
}

bool Connection::resubscribe()
{
    bool all = true;
    if (m_openEngine == Engine::PostgreSQL)
        for (const QString &name : std::as_const(m_subscriptions))
            all = m_db.driver()->subscribeToNotification(name) && all;
    return all;
}

bool Connection::subscribe(const QString &name)
{
    ++m_subscriptionCounts[name];
    if (!m_subscriptions.contains(name))
        m_subscriptions << name;
    const Engine engine = m_connected ? m_openEngine : driverEngine(m_params);
    if (engine == Engine::SQLite)
        return true;
    if (engine != Engine::PostgreSQL)
        return false;
    if (!m_connected || m_db.driver()->subscribedToNotifications().contains(name))
        return true;
    return m_db.driver()->subscribeToNotification(name);
}

void Connection::unsubscribe(const QString &name)
{
    const auto count = m_subscriptionCounts.find(name);
    if (count == m_subscriptionCounts.end())
        return;
    if (--*count > 0)
        return;
    m_subscriptionCounts.erase(count);
    m_subscriptions.removeAll(name);
    if (m_connected && m_openEngine == Engine::PostgreSQL)
        m_db.driver()->unsubscribeFromNotification(name);
}

void Connection::deliverNotification(const QString &name, const QString &payload)
{
    // The names are case-sensitive, as PostgreSQL channel names are.
    if (m_subscriptions.contains(name))
        emit notification(name, payload);
}

} // namespace Data
