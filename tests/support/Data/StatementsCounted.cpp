#include "support/Data/StatementsCounted.h"

#include <QFile>
#include <QMutex>
#include <QRegularExpression>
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

struct StatementsCounted::Postgres {
    QString database;
    const ScratchDatabase *scratch = nullptr;
    qint64 from = 0;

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
    static qint64 logSize()
    {
        QFile log(qEnvironmentVariable("VENDREL_TEST_PG_LOG"));
        return log.exists() ? log.size() : 0;
    }
    // Each statement the database's sessions ran since `from`: a prepared one by the text its
    // execution's detail names.
    QStringList run(QStringList *sessions = nullptr) const
    {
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

StatementsCounted::StatementsCounted(const ScratchDatabase &database) : m_postgres(std::make_unique<Postgres>())
{
    m_postgres->database = database.name();
    m_postgres->scratch = &database;
    m_postgres->exec(QStringLiteral("ALTER DATABASE \"%1\" SET log_statement = 'all'").arg(database.name()));
    restart();
}

StatementsCounted::~StatementsCounted()
{
    if (m_postgres)
        return;
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&traceConnection));
    const QMutexLocker lock(&SqliteRunGuard);
    SqliteTracing = false;
    SqliteRun.clear();
    SqliteSessions.clear();
}

void StatementsCounted::restart()
{
    if (m_postgres) {
        // A statement of our own, logged, marks where the count starts.
        const QString mark = QStringLiteral("SELECT 'statements counted from %1'").arg(QUuid::createUuid().toString(QUuid::Id128));
        m_postgres->from = Postgres::logSize();
        QTest::qWaitFor(
            [&] {
                m_postgres->exec(mark);
                return m_postgres->run().contains(mark);
            },
            10000);
        m_postgres->from = Postgres::logSize();
        return;
    }
    const QMutexLocker lock(&SqliteRunGuard);
    SqliteTracing = true;
    SqliteRun.clear();
    SqliteSessions.clear();
}

QStringList StatementsCounted::run() const
{
    if (m_postgres)
        return m_postgres->run();
    const QMutexLocker lock(&SqliteRunGuard);
    return SqliteRun;
}

QStringList StatementsCounted::sessionsOf(const QString &text) const
{
    QStringList sessions;
    QStringList statements;
    if (m_postgres) {
        statements = m_postgres->run(&sessions);
    } else {
        const QMutexLocker lock(&SqliteRunGuard);
        statements = SqliteRun;
        sessions = SqliteSessions;
    }
    const QString wanted = comparable(text);
    QStringList ran;
    for (qsizetype i = 0; i < statements.size(); ++i)
        if (comparable(statements[i]) == wanted)
            ran << sessions.value(i);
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
    const QVariant handle = connection.database().driver()->handle();
    sqlite3 *db = handle.isValid() ? *static_cast<sqlite3 *const *>(handle.constData()) : nullptr;
    return QString::number(quintptr(db));
}

bool StatementsCounted::watching() const
{
    return !m_postgres || !qEnvironmentVariable("VENDREL_TEST_PG_LOG").isEmpty();
}
