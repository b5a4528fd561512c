#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include "Platform/Data/Sql/SqlDialect.h"

namespace Data {

class Connection;

// Listens, while active, for the named events that a database's triggers raise, and reports
// each arrival from the event loop of the main thread. How it listens is its kind:
// - "Notifies": PostgreSQL LISTEN/NOTIFY;
// - "Events": SQLite, the function pg_notify(name, payload) that triggers call on this
//   connection (one computer, one process);
// - "QueryNotifies" (SQL Server) and "Message" (SQL Anywhere): these engines give QtSql no
//   notification, so the triggers insert the event's name into a change table, which the alerter
//   reads every poll interval with the statements it was given.
// An empty kind takes the engine's own (DefaultKind); the engines without one (MySQL, other ODBC
// sources) fail to activate.
class EventAlerter : public QObject {
    Q_OBJECT
public:
    // The statements of a change table, in the query-script dialect of the connection.
    struct ChangeTableStatements {
        QString purge; // run when listening starts, to drop events nobody will read; may be empty
        QString start; // one value: the id of the newest event (null when there is none)
        QString poll;  // the events after the parameter last_event_id, oldest first: id, name[, argument]
    };

    explicit EventAlerter(QObject *parent = nullptr);
    ~EventAlerter() override;

    // The kind an engine listens with: "QueryNotifies" on SQL Server, "Message" on SQL Anywhere,
    // "Events" on SQLite, "Notifies" on PostgreSQL; empty for the engines without one.
    static QString DefaultKind(Engine engine);

    Connection *connection() const { return m_connection; }
    // Another connection (or none) ends the listening.
    void setConnection(Connection *connection);

    // The names listened for; the events' names are compared without regard to case. Changing
    // them ends the listening: it starts again only when activated again.
    QStringList names() const { return m_names; }
    void setNames(const QStringList &names);

    QString kind() const { return m_kind; }
    void setKind(const QString &kind);
    void setChangeTableStatements(const ChangeTableStatements &statements) { m_statements = statements; }
    int pollInterval() const { return m_pollTimer.interval(); }
    void setPollInterval(int milliseconds) { m_pollTimer.setInterval(milliseconds); }

    bool isActive() const { return m_active; }
    // Starts or ends the listening. Starting needs a connected connection and a kind that its
    // engine has; when it cannot start it raises DbError and stays inactive. Ending never raises.
    // The listening also ends when the connection closes, or when a change table cannot be read.
    void setActive(bool active);

signals:
    void alert(Data::EventAlerter *alerter, const QString &name, const QVariant &argument);

private:
    enum class Mode { Subscriptions, ChangeTable };
    Mode modeForKind() const;
    void start();
    void stop();
    void startSubscriptions();
    void startChangeTable();
    void poll();
    bool listensTo(const QString &name) const;
    void onNotification(const QString &name, const QString &payload);

    QPointer<Connection> m_connection;
    QStringList m_names;
    QString m_kind;
    ChangeTableStatements m_statements;
    QTimer m_pollTimer;

    bool m_active = false;
    Mode m_mode = Mode::Subscriptions;
    QPointer<Connection> m_listeningOn;
    QStringList m_subscribed;
    QList<QMetaObject::Connection> m_links;
    QVariant m_lastEventId;
};

} // namespace Data
