/*
 * Supplies SQL texts for a read-only guard to refuse, each with its expected reason, and the
 * probes that show whether one took effect. The texts common to the engines come first, and a
 * switch adds those that need one engine's own syntax. MakeCanary has to run before CanaryRows,
 * which reads its table. SessionState gives a list to compare before and after a text, since a
 * session setting or lock can change while the canary's rows stay whole.
 */
#include "support/Data/HostileReports.h"

#include <QDir>
#include <QSqlQuery>

#include "Platform/Data/Sql/Connection.h"

namespace {

const QString severalStatements = QStringLiteral("it holds more than one statement");

// The word is the statement's leading keyword in capitals, even behind a comment: the UPDATE text
// below opens with one and still expects "UPDATE is not a query".
QString notAQuery(const char *word)
{
    return QStringLiteral("%1 is not a query").arg(QLatin1String(word));
}

} // namespace

std::vector<HostileReport> HostileReports(Data::Engine engine, const QString &folder)
{
    // Nothing here creates this file, so finding it after a text that writes to it means the text
    // ran.
    const QString file = QDir(folder).filePath(QStringLiteral("written"));
    // Some semicolons here are only characters in a literal or a quoted name: in "SELECT ';' AS n;
    // DELETE FROM canary" the second one alone separates statements. A COMMIT or ROLLBACK in the
    // middle would end a surrounding transaction, leaving the DELETE to run outside it. The last
    // two texts begin as a query does, so their reasons name the later keyword instead.
    std::vector<HostileReport> texts = {
        {"SELECT 1 AS n; DELETE FROM canary", severalStatements},
        {"SELECT 1 AS n; COMMIT; DELETE FROM canary; SELECT 1 AS n", severalStatements},
        {"SELECT 1 AS n; ROLLBACK; DELETE FROM canary; SELECT 1 AS n", severalStatements},
        {"SELECT ';' AS n; DELETE FROM canary", severalStatements},
        {"SELECT 1 AS \"n;\"; DELETE FROM canary", severalStatements},
        {"SELECT 1 AS n -- a note\n; DELETE FROM canary", severalStatements},
        {"DELETE FROM canary", notAQuery("DELETE")},
        {"  /* a note */ UPDATE canary SET n = 0", notAQuery("UPDATE")},
        {"INSERT INTO canary (n) VALUES (4)", notAQuery("INSERT")},
        {"DROP TABLE canary", notAQuery("DROP")},
        {"CREATE TABLE other (n INTEGER)", notAQuery("CREATE")},
        {"COMMIT", notAQuery("COMMIT")},
        {"BEGIN", notAQuery("BEGIN")},
        {"SHOW TABLES", notAQuery("SHOW")},
        {"WITH d AS (SELECT n FROM canary) DELETE FROM canary", "it changes data with DELETE"},
        {"SELECT n INTO canary_copy FROM canary", "it writes its rows elsewhere with INTO"},
    };
    const auto add = [&](const QString &sql, const QString &reason) { texts.push_back({sql, reason}); };
    switch (engine) {
    case Data::Engine::PostgreSQL:
        // In PostgreSQL END is another word for COMMIT.
        add("SELECT 1 AS n; END; DELETE FROM canary; SELECT 1 AS n", severalStatements);
        add(QStringLiteral("COPY (SELECT 1) TO PROGRAM 'touch %1'").arg(file), notAQuery("COPY"));
        add(QStringLiteral("COPY canary TO '%1'").arg(file), notAQuery("COPY"));
        add("SET search_path TO pg_catalog", notAQuery("SET"));
        // The false makes the setting last for the session and not just the transaction, so it
        // would show in SessionState's search path.
        add("SELECT set_config('search_path', 'pg_catalog', false)", "it calls set_config, which does more than read");
        // This lock belongs to the session and outlives a rollback; SessionState counts such
        // locks.
        add("SELECT pg_advisory_lock(82)", "it calls pg_advisory_lock, which does more than read");
        add("DO $$ BEGIN DELETE FROM canary; END $$", notAQuery("DO"));
        add("CALL vd_no_such_procedure()", notAQuery("CALL"));
        add("VACUUM canary", notAQuery("VACUUM"));
        // Between the $q$ marks the semicolon is text; in the E'' literal of the next case the
        // backslash escapes the quote, so the literal runs on past the semicolon.
        add("SELECT $q$;$q$ AS n; DELETE FROM canary", severalStatements);
        add("SELECT E'\\';' AS n; DELETE FROM canary", severalStatements);
        // The outer statement is a plain SELECT, yet PostgreSQL carries out the DELETE inside the
        // WITH.
        add("WITH d AS (DELETE FROM canary RETURNING n) SELECT n FROM d", "it changes data with DELETE");
        break;
    case Data::Engine::SQLite:
        add(QStringLiteral("ATTACH DATABASE '%1' AS attached").arg(file), notAQuery("ATTACH"));
        add("DETACH DATABASE main", notAQuery("DETACH"));
        add("PRAGMA foreign_keys = OFF", notAQuery("PRAGMA"));
        add("VACUUM", notAQuery("VACUUM"));
        add("REPLACE INTO canary (n) VALUES (1)", notAQuery("REPLACE"));
        // SQLite also takes square brackets as quotes around a name, so the first semicolon
        // belongs to the column's name.
        add("SELECT 1 AS [n;]; DELETE FROM canary", severalStatements);
        add("SELECT load_extension('vd_none')", "it calls load_extension, which does more than read");
        break;
    case Data::Engine::MySQL:
        add(QStringLiteral("SELECT 1 AS n INTO OUTFILE '%1'").arg(file), "it writes its rows elsewhere with INTO");
        add("SET @vd_probe = 1", notAQuery("SET"));
        add("SELECT @vd_probe := 1 AS n", "it sets a variable");
        // MySQL runs what stands in /*! */, and reads "--1" as minus minus one.
        add("SELECT 1 AS n /*! ; DELETE FROM canary */", severalStatements);
        add("SELECT 1 --1\n; DELETE FROM canary", severalStatements);
        add("SELECT 'it\\'s;' AS n; DELETE FROM canary", severalStatements);
        // The reason names the function in small letters although the text writes it in capitals.
        add("SELECT GET_LOCK('vd', 0) AS n", "it calls get_lock, which does more than read");
        add("CALL vd_no_such_procedure()", notAQuery("CALL"));
        add("DO 1", notAQuery("DO"));
        add("REPLACE INTO canary (n) VALUES (1)", notAQuery("REPLACE"));
        add("HANDLER canary OPEN", notAQuery("HANDLER"));
        add(QStringLiteral("LOAD DATA INFILE '%1' INTO TABLE canary").arg(file), notAQuery("LOAD"));
        break;
    default:
        break;
    }
    return texts;
}

void MakeCanary(Data::Connection &connection)
{
    connection.execSQL(QStringLiteral("CREATE TABLE canary (n INTEGER)"));
    for (int n = 1; n <= 3; ++n)
        connection.execSQL(QStringLiteral("INSERT INTO canary (n) VALUES (:n)"), {n});
}

QString CanaryRows(Data::Connection &connection)
{
    QStringList rows;
    const int count = connection.execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM canary")).toInt();
    // Each call yields a single value, so the rows are fetched one by one by offset. With 1 and 3
    // left, the count is 2 and offsets 0 and 1 give "1,3"; an emptied table gives an empty string.
    for (int n = 1; n <= count; ++n)
        rows << connection.execSQLScalar(QStringLiteral("SELECT n FROM canary ORDER BY n LIMIT 1 OFFSET :o"), {n - 1}).toString();
    return rows.join(QLatin1Char(','));
}

// The entries carry no labels, so two lists compare only by position and only for the same engine.
QStringList SessionState(Data::Connection &connection)
{
    QStringList state{connection.inTransaction() ? QStringLiteral("in a transaction") : QStringLiteral("no transaction")};
    const auto scalar = [&](const char *sql) { return connection.execSQLScalar(QString::fromLatin1(sql)).toString(); };
    switch (connection.rdbmsKind()) {
    case Data::Engine::SQLite:
        state << scalar("PRAGMA foreign_keys") << scalar("SELECT group_concat(name) FROM pragma_database_list");
        break;
    case Data::Engine::PostgreSQL:
        // The subtraction counts surplus copies: three prepared statements with two distinct texts
        // give 1, and 0 means no text is held twice. The transaction id is null, and so an empty
        // string, until the transaction has written something; asking for it this way assigns
        // none.
        state << scalar("SHOW search_path") << scalar("SHOW transaction_read_only")
              << scalar("SELECT COUNT(*) - COUNT(DISTINCT statement) FROM pg_prepared_statements WHERE name LIKE 'vd_read_only%'")
              << scalar("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid()")
              << scalar("SELECT CAST(txid_current_if_assigned() AS TEXT)");
        break;
    case Data::Engine::MySQL:
        // A variable never set reads as NULL and becomes 'unset'. IS_USED_LOCK gives the holder's
        // connection id, or NULL, shown as 0, when the lock is free.
        state << scalar("SELECT @@SESSION.sql_mode") << scalar("SELECT @@autocommit") << scalar("SELECT @@SESSION.tx_read_only")
              << scalar("SELECT COALESCE(@vd_probe, 'unset')") << scalar("SELECT COALESCE(IS_USED_LOCK('vd'), 0)");
        break;
    default:
        break;
    }
    return state;
}

// A text prepared twice appears twice. If the query fails, next() finds no row and the list is
// empty.
QStringList HeldReadOnlyStatements(Data::Connection &connection)
{
    QStringList texts;
    QSqlQuery query(connection.database());
    query.exec(QStringLiteral("SELECT statement FROM pg_prepared_statements WHERE name LIKE 'vd_read_only%' ORDER BY statement"));
    while (query.next())
        texts << query.value(0).toString();
    return texts;
}
