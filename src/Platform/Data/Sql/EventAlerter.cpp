/*
 * Turns database events into one alert signal, either from notifications the connection subscribes
 * to or by polling a change table on a timer. start() chooses the way from the kind and the
 * engine, and stop() undoes whatever start() got done, even part way. Changing the connection, the
 * names or the kind ends the listening without starting it again, so the caller activates it anew
 * afterwards. What has to be undone is remembered apart from the settings, in m_listeningOn,
 * m_subscribed and m_links.
 */
#include "Platform/Data/Sql/EventAlerter.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "Platform/Data/Sql/Connection.h"

namespace Data {

namespace {

const QString KindNotifies = QStringLiteral("Notifies");
const QString KindEvents = QStringLiteral("Events");
const QString KindQueryNotifies = QStringLiteral("QueryNotifies");
const QString KindMessage = QStringLiteral("Message");

// Runs a change-table statement on the session itself, beside the connection's statements: a
// failure here only ends the listening, so it neither alerts the user nor starts a recovery.
QSqlQuery runQuiet(Connection &connection, const QString &sql, const QVariantList &paramValues)
{
    const PreparedSql prepared = connection.prepareSql(sql);
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    if (!query.prepare(prepared.text))
        throw DbError::fromSqlError(query.lastError());
    // One value for each marker in the text's order, so a parameter used twice is bound twice;
    // hence the binding by position below.
    const QVariantList bound = MarkerValues(prepared, paramValues, connection.rdbmsKind());
    for (int i = 0; i < bound.size(); ++i)
        query.bindValue(i, bound[i]);
    if (!query.exec())
        throw DbError::fromSqlError(query.lastError());
    return query;
}

} // namespace

EventAlerter::EventAlerter(QObject *parent) : QObject(parent)
{
    // In milliseconds; the timer runs only while a change table is read.
    m_pollTimer.setInterval(1000);
    connect(&m_pollTimer, &QTimer::timeout, this, &EventAlerter::poll);
}

EventAlerter::~EventAlerter()
{
    // The connection counts its subscriptions by name, so those still held are given back here.
    stop();
}

void EventAlerter::setConnection(Connection *connection)
{
    if (connection == m_connection)
        return;
    stop();
    m_connection = connection;
}

void EventAlerter::setNames(const QStringList &names)
{
    if (names == m_names)
        return;
    stop();
    m_names = names;
}

void EventAlerter::setKind(const QString &kind)
{
    if (kind == m_kind)
        return;
    stop();
    m_kind = kind;
}

void EventAlerter::setActive(bool active)
{
    if (active == m_active)
        return;
    if (active)
        start();
    else
        stop();
}

QString EventAlerter::DefaultKind(Engine engine)
{
    switch (engine) {
    case Engine::MSSQL: return KindQueryNotifies;
    case Engine::ASA: return KindMessage;
    case Engine::SQLite: return KindEvents;
    case Engine::PostgreSQL: return KindNotifies;
    default: return QString();
    }
}

// An empty kind takes the engine's default. "Notifies" and "Events" are each tied to one engine,
// while "QueryNotifies" and "Message" are accepted on any, as they only need the change-table
// statements: "Message" on PostgreSQL polls, "Events" there throws.
EventAlerter::Mode EventAlerter::modeForKind() const
{
    const Engine engine = m_connection->rdbmsKind();
    const QString kind = m_kind.isEmpty() ? DefaultKind(engine) : m_kind;
    if (kind.compare(KindNotifies, Qt::CaseInsensitive) == 0 && engine == Engine::PostgreSQL)
        return Mode::Subscriptions;
    if (kind.compare(KindEvents, Qt::CaseInsensitive) == 0 && engine == Engine::SQLite)
        return Mode::Subscriptions;
    if (kind.compare(KindQueryNotifies, Qt::CaseInsensitive) == 0 || kind.compare(KindMessage, Qt::CaseInsensitive) == 0)
        return Mode::ChangeTable;
    if (kind.isEmpty())
        throw DbError(QStringLiteral("The database engine of the connection has no event alerter."));
    throw DbError(QStringLiteral("The event alerter kind \"%1\" is not available on this database engine.").arg(kind));
}

void EventAlerter::start()
{
    if (!m_connection || !m_connection->isConnected())
        throw DbError(QStringLiteral("The event alerter needs an open connection."), {}, DbError::Kind::ConnectionLost);
    m_mode = modeForKind();
    // Set before anything is subscribed, since stop() in the handler below gives names back
    // through it.
    m_listeningOn = m_connection;
    try {
        if (m_mode == Mode::Subscriptions)
            startSubscriptions();
        else
            startChangeTable();
    } catch (...) {
        stop();
        throw;
    }
    m_links << connect(m_connection, &Connection::afterDisconnect, this, [this] { stop(); });
    m_active = true;
}

void EventAlerter::startSubscriptions()
{
    for (const QString &name : std::as_const(m_names)) {
        // Noted before the call, because Connection::subscribe() counts a name even when it
        // returns false. With names A and B and B refused, stop() then gives back both.
        m_subscribed << name;
        if (!m_listeningOn->subscribe(name))
            throw DbError(QStringLiteral("The database refused to report the event \"%1\".").arg(name));
    }
    m_links << connect(m_listeningOn, &Connection::notification, this, &EventAlerter::onNotification);
}

void EventAlerter::startChangeTable()
{
    if (m_statements.start.isEmpty() || m_statements.poll.isEmpty())
        throw DbError(QStringLiteral("The event alerter has no statements to read its change table with."));
    if (!m_statements.purge.isEmpty()) {
        try {
            runQuiet(*m_listeningOn, m_statements.purge, {});
        } catch (const DbError &) {
            // Old events only take room; the listening works without the purge.
        }
    }
    QSqlQuery newest = runQuiet(*m_listeningOn, m_statements.start, {});
    // The listening begins after the newest event already there: if the start statement gives 40,
    // the first poll is bound to 40. No row, or a null as from a maximum over an empty table,
    // counts as 0.
    m_lastEventId = newest.next() && !newest.value(0).isNull() ? newest.value(0) : QVariant(0);
    m_pollTimer.start();
}

// Works from any state, also after a start that failed half way: with nothing linked or
// subscribed, its steps do nothing.
void EventAlerter::stop()
{
    m_pollTimer.stop();
    for (const QMetaObject::Connection &link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    if (m_listeningOn) {
        for (const QString &name : std::as_const(m_subscribed))
            m_listeningOn->unsubscribe(name);
    }
    m_subscribed.clear();
    m_listeningOn = nullptr;
    m_active = false;
}

bool EventAlerter::listensTo(const QString &name) const
{
    return m_names.contains(name, Qt::CaseInsensitive);
}

void EventAlerter::onNotification(const QString &name, const QString &payload)
{
    // The connection emits this signal for other listeners' names too, so they are filtered here.
    if (m_active && listensTo(name))
        emit alert(this, name, payload);
}

void EventAlerter::poll()
{
    if (!m_active || !m_listeningOn || !m_listeningOn->isConnected()) {
        stop();
        return;
    }
    struct Arrival {
        QString name;
        QVariant argument;
    };
    QList<Arrival> arrivals;
    try {
        QSqlQuery rows = runQuiet(*m_listeningOn, m_statements.poll, {m_lastEventId});
        // The poll statement gives the event's id, its name and, optionally, an argument as third
        // column.
        const bool hasArgument = rows.record().count() > 2;
        while (rows.next()) {
            // Moved on for events nobody here listens to as well, so they are not fetched again.
            // The last row's id is what stays, so the statement must return ids in ascending
            // order: 41, 42, 43 leaves 43 for the next poll.
            m_lastEventId = rows.value(0);
            arrivals.append({rows.value(1).toString(), hasArgument ? rows.value(2) : QVariant()});
        }
    } catch (const DbError &) {
        // A session that went away, or a table that went: the listening ends, as it does when
        // the server drops a registration; whoever activated it may activate it again.
        stop();
        return;
    }
    // The receivers run after the read is complete, so that one of them may use the connection.
    for (const Arrival &arrival : std::as_const(arrivals)) {
        // A receiver may have ended the listening; the remaining arrivals are then not told.
        if (!m_active)
            break;
        if (listensTo(arrival.name))
            emit alert(this, arrival.name, arrival.argument);
    }
}

} // namespace Data
