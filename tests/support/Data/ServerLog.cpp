/*
 * Scans the PostgreSQL log once, pairing errors with their statements.
 */
#include "support/Data/ServerLog.h"

#include <QFile>
#include <QTextStream>

QStringList PostgresServerLogErrors(const QString &database)
{
    QFile log(qEnvironmentVariable("VENDREL_TEST_PG_LOG"));
    if (log.fileName().isEmpty() || !log.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The closing blank keeps "db=vdt_1" from matching "db=vdt_12".
    const QString mark = QStringLiteral(" db=%1 ").arg(database);
    QStringList errors;
    QTextStream lines(&log);
    bool statementFollows = false;
    while (!lines.atEnd()) {
        const QString line = lines.readLine();
        if (!line.contains(mark)) {
            // A line without the mark ends the pairing, so a STATEMENT further down is not taken
            // for this error's.
            statementFollows = false;
            continue;
        }
        if (line.contains(QLatin1String(" ERROR: "))) {
            errors << line;
            statementFollows = true;
        } else if (statementFollows && line.contains(QLatin1String(" STATEMENT: "))) {
            errors << line;
            statementFollows = false;
        }
    }
    return errors;
}
