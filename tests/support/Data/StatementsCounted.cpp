#include "support/Data/StatementsCounted.h"

#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>
#include <QSqlDriver>
#include <sqlite3.h>

#include "Platform/Data/Sql/Connection.h"

namespace {

// What SQLite ran on the traced connections, from any thread.
QMutex SqliteRunGuard;
QStringList SqliteRun;
QStringList SqliteSessions;
bool SqliteTracing = false;

int traced(unsigned type, void *, void *statement, void *text)
{
    if (type != SQLITE_TRACE_STMT || !text)
        return 0;
    const QString sql = QString::fromUtf8(static_cast<const char *>(text));
    // A trigger's own statements come as comments of the statement that fired them.
    if (sql.startsWith(QLatin1String("--")))
        return 0;
    const QMutexLocker lock(&SqliteRunGuard);
    if (SqliteTracing) {
        SqliteRun << sql;
        SqliteSessions << QString::number(quintptr(sqlite3_db_handle(static_cast<sqlite3_stmt *>(statement))));
    }
    return 0;
}

int traceConnection(sqlite3 *db, const char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &traced, nullptr);
    return SQLITE_OK;
}

// The text a statement carries whatever names its placeholders and however it is spread over
// lines: PostgreSQL's driver prepares "$1" where the program wrote "?" or ":name".
QString comparable(QString sql)
{
    static const QRegularExpression prepare(QStringLiteral("^\\s*PREPARE\\s+\\S+(\\s*\\([^)]*\\))?\\s+AS\\s+"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression placeholder(QStringLiteral("\\$\\d+|\\?|(?<![:\\w]):\\w+"));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    sql.remove(prepare);
    sql.replace(placeholder, QStringLiteral("?"));
    return sql.replace(space, QStringLiteral(" ")).trimmed();
}

} // namespace

struct StatementsCounted::Server {
    QString database;
    const ScratchDatabase *scratch = nullptr;
    qint64 from = 0;
    // MariaDB keeps no log file per database: its general log, kept as a table, names each
    // session's database as it connects. The sessions are known from the log's start on, the
    // statements counted from the last restart (the server's clock).
    bool mariadb = false;
    QString loggedFrom;
    QString countedFrom;

    // A statement run as the server's administrator on the database, on a connection of its own.
    void exec(const QString &sql) const
    {
        const QString name = QStringLiteral("statements-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
        {
            QSqlDatabase db = scratch->open(name);
            QSqlQuery(db).exec(sql);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    // The server's clock, as the general log stamps its rows.
    QString serverNow() const
    {
        const QString name = QStringLiteral("statements-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
        QString now;
        {
            QSqlDatabase db = scratch->open(name);
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT DATE_FORMAT(NOW(6), '%Y-%m-%d %H:%i:%s.%f')")) && query.next())
                now = query.value(0).toString();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return now;
    }
    // The statements MariaDB ran for the database's sessions since the count started: a
    // prepared one at each execution, by the text it ran (its values in place of its markers).
    QStringList runOnMariaDB(QStringList *sessions) const
    {
        const QString name = QStringLiteral("statements-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
        QStringList statements;
        {
            QSqlDatabase db = scratch->open(name);
            QSqlQuery query(db);
            query.prepare(QStringLiteral("SELECT thread_id, command_type, CONVERT(argument USING utf8mb4), event_time >= ? FROM mysql.general_log "
                                         "WHERE event_time >= ? ORDER BY event_time"));
            query.addBindValue(countedFrom);
            query.addBindValue(loggedFrom);
            QSet<QString> ours;
            const QString connectsHere = QStringLiteral(" on %1 ").arg(database);
            if (query.exec())
                while (query.next()) {
                    const QString thread = query.value(0).toString();
                    const QString command = query.value(1).toString();
                    const QString text = query.value(2).toString();
                    if (command == QLatin1String("Connect") || command == QLatin1String("Init DB")) {
                        const bool here = command == QLatin1String("Connect") ? (text + QLatin1Char(' ')).contains(connectsHere) : text == database;
                        if (here)
                            ours.insert(thread);
                        else
                            ours.remove(thread);
                        continue;
                    }
                    if (!query.value(3).toBool() || !ours.contains(thread) || (command != QLatin1String("Query") && command != QLatin1String("Execute")))
                        continue;
                    statements << text;
                    if (sessions)
                        *sessions << thread;
                }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return statements;
    }
    static qint64 logSize()
    {
        QFile log(qEnvironmentVariable("VENDREL_TEST_PG_LOG"));
        return log.exists() ? log.size() : 0;
    }
    // Each statement the database's sessions ran since `from`: a prepared one by the text its
    // execution's detail names.
    QStringList run(QStringList *sessions = nullptr) const
    {
        if (mariadb)
            return runOnMariaDB(sessions);
        QFile log(qEnvironmentVariable("VENDREL_TEST_PG_LOG"));
        if (!log.open(QIODevice::ReadOnly | QIODevice::Text) || !log.seek(from))
            return {};
        static const QRegularExpression head(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d+ \\S+ \\[(\\d+)\\] db=(\\S*) (\\w+):  (.*)$"));
        struct Entry {
            QString session;
            QString kind;
            QString text;
        };
        QList<Entry> entries;
        bool ours = false;
        for (const QString &line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = head.match(line);
            if (match.hasMatch()) {
                ours = match.captured(2) == database;
                if (ours)
                    entries << Entry{match.captured(1), match.captured(3), match.captured(4)};
            } else if (ours && !entries.isEmpty()) {
                entries.back().text += QLatin1Char('\n') + line;
            }
        }
        QStringList statements;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const Entry &entry = entries[i];
            if (entry.kind != QLatin1String("LOG"))
                continue;
            // A statement run through the extended protocol is logged as its execution.
            static const QRegularExpression extended(QStringLiteral("^execute [^:]*: "));
            if (const QRegularExpressionMatch executed = extended.match(entry.text); executed.hasMatch()) {
                statements << entry.text.mid(executed.capturedLength());
                if (sessions)
                    *sessions << entry.session;
                continue;
            }
            if (!entry.text.startsWith(QLatin1String("statement: ")))
                continue;
            const QString text = entry.text.mid(11);
            if (text.startsWith(QLatin1String("PREPARE"), Qt::CaseInsensitive))
                continue; // run at its EXECUTE
            // A prepared statement's execution (in a read-only transaction of its own, perhaps)
            // carries the prepared text as its detail.
            if (text.contains(QLatin1String("EXECUTE "), Qt::CaseInsensitive) && i + 1 < entries.size()
                && entries[i + 1].text.startsWith(QLatin1String("prepare: "))) {
                statements << entries[i + 1].text.mid(9);
            } else {
                statements << text;
            }
            if (sessions)
                *sessions << entry.session;
        }
        return statements;
    }
};

StatementsCounted::StatementsCounted()
{
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&traceConnection));
    restart();
}

StatementsCounted::StatementsCounted(const ScratchDatabase &database) : m_server(std::make_unique<Server>())
{
    m_server->database = database.name();
    m_server->scratch = &database;
    if (database.engine() == ScratchDatabase::Engine::MariaDB) {
        m_server->mariadb = true;
        m_server->exec(QStringLiteral("SET GLOBAL log_output = 'TABLE'"));
        m_server->exec(QStringLiteral("SET GLOBAL general_log = 'ON'"));
        m_server->loggedFrom = m_server->serverNow();
    } else {
        m_server->exec(QStringLiteral("ALTER DATABASE \"%1\" SET log_statement = 'all'").arg(database.name()));
    }
    restart();
}

StatementsCounted::~StatementsCounted()
{
    if (m_server)
        return;
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&traceConnection));
    const QMutexLocker lock(&SqliteRunGuard);
    SqliteTracing = false;
    SqliteRun.clear();
    SqliteSessions.clear();
}

void StatementsCounted::restart()
{
    if (m_server && m_server->mariadb) {
        m_server->countedFrom = m_server->serverNow();
        return;
    }
    if (m_server) {
        // A statement of our own, logged, marks where the count starts.
        const QString mark = QStringLiteral("SELECT 'statements counted from %1'").arg(QUuid::createUuid().toString(QUuid::Id128));
        m_server->from = Server::logSize();
        QTest::qWaitFor(
            [&] {
                m_server->exec(mark);
                return m_server->run().contains(mark);
            },
            10000);
        m_server->from = Server::logSize();
        return;
    }
    const QMutexLocker lock(&SqliteRunGuard);
    SqliteTracing = true;
    SqliteRun.clear();
    SqliteSessions.clear();
}

QStringList StatementsCounted::run() const
{
    if (m_server)
        return m_server->run();
    const QMutexLocker lock(&SqliteRunGuard);
    return SqliteRun;
}

QStringList StatementsCounted::sessionsOf(const QString &text) const
{
    QStringList sessions;
    QStringList statements;
    if (m_server) {
        statements = m_server->run(&sessions);
    } else {
        const QMutexLocker lock(&SqliteRunGuard);
        statements = SqliteRun;
        sessions = SqliteSessions;
    }
    const QString wanted = comparable(text);
    // MariaDB logs a prepared statement's execution with its values in place of its markers.
    QString pattern = QRegularExpression::escape(wanted);
    pattern.replace(QStringLiteral("\\?"), QStringLiteral(".*?"));
    const QRegularExpression withValues(QStringLiteral("^") + pattern + QStringLiteral("$"), QRegularExpression::DotMatchesEverythingOption);
    const bool mariadb = m_server && m_server->mariadb;
    QStringList ran;
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const QString each = comparable(statements[i]);
        if (each == wanted || (mariadb && withValues.match(each).hasMatch()))
            ran << sessions.value(i);
    }
    return ran;
}

int StatementsCounted::count(const QString &text, const QString &session) const
{
    const QStringList ran = sessionsOf(text);
    return int(session.isEmpty() ? ran.size() : ran.count(session));
}

QString StatementsCounted::sessionOf(Data::Connection &connection)
{
    if (connection.rdbmsKind() == Data::Engine::PostgreSQL)
        return connection.execSQLScalar(QStringLiteral("SELECT pg_backend_pid()")).toString();
    if (connection.rdbmsKind() == Data::Engine::MySQL)
        return connection.execSQLScalar(QStringLiteral("SELECT CONNECTION_ID()")).toString();
    const QVariant handle = connection.database().driver()->handle();
    sqlite3 *db = handle.isValid() ? *static_cast<sqlite3 *const *>(handle.constData()) : nullptr;
    return QString::number(quintptr(db));
}

bool StatementsCounted::watching() const
{
    if (m_server && m_server->mariadb)
        return !m_server->loggedFrom.isEmpty();
    return !m_server || !qEnvironmentVariable("VENDREL_TEST_PG_LOG").isEmpty();
}
