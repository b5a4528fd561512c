/*
 * Asks the database for the smallest or largest date of one column and turns the answer into a
 * QDate or into text of the user's locale. Both text functions go through GetTicketDateAggregate,
 * which fills a script's macros and runs it; dateOf then copes with the different shapes in which
 * a database may return the date.
 */
#include "Accounting/MinMaxTicketDate.h"

#include <QAction>
#include <QLocale>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/ListsReadBeside.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"

namespace {

// The first column as a date: three columns of year, month and day (SQLite), else a date or
// date-time value, or its text.
QDate dateOf(Data::Query &query)
{
    const QList<Data::Field *> &fields = query.fields();
    // MIN and MAX over no values give NULL, so an empty ticket table ends here, and the invalid
    // date makes the caller fall back to today.
    if (fields.isEmpty() || query.isEmpty() || fields.first()->isNull())
        return QDate();
    if (fields.size() >= 3)
        return QDate(fields.at(0)->asInteger(), fields.at(1)->asInteger(), fields.at(2)->asInteger());
    const QVariant value = fields.first()->value();
    if (value.canConvert<QDateTime>() && value.toDateTime().isValid())
        return value.toDateTime().date();
    const QString text = value.toString();
    // Ten characters are the length of an ISO date: "2024-03-05 14:30" is cut to "2024-03-05".
    // Other text is tried in the locale's short format.
    const QDate iso = QDate::fromString(text.left(10), Qt::ISODate);
    return iso.isValid() ? iso : QLocale().toDateTime(text, QLocale::ShortFormat).date();
}

} // namespace

QDate GetTicketDateAggregate(const QString &tableName, const QString &columnName, bool latest)
{
    if (!DMDatabase)
        throw VdError(QStringLiteral("There is no database connection."));
    Data::Query query;
    query.setConnection(DMDatabase->GetConnection());
    query.setSelectOnly(true);
    query.updateOptions().readOnly = true;
    LoadQuerySQLFromFile(&query, QStringLiteral("MinMaxTicketDate"), QStringLiteral("QueryTicketDateAggregate.sql"));
    // The aggregate is one of two fixed words, so it can go in raw; the names come from the caller
    // and go in as identifiers.
    query.macroByName(QStringLiteral("aggregate_name")).setAsRaw(latest ? QStringLiteral("MAX") : QStringLiteral("MIN"));
    query.macroByName(QStringLiteral("col_name")).setAsIdentifier(columnName);
    query.macroByName(QStringLiteral("table_name")).setAsIdentifier(tableName);
    // Beside the window: another computer may hold the ticket table just then.
    OpenBesideTheWindow(query, QStringLiteral("Reading the ticket dates..."));
    const QDate date = dateOf(query);
    query.close();
    return date.isValid() ? date : QDate::currentDate();
}

QString GetMaxTicketDate(const QString &tableName, const QString &columnName)
{
    return QLocale().toString(GetTicketDateAggregate(tableName, columnName, true), QLocale::ShortFormat);
}

QString GetMinTicketDate(const QString &tableName, const QString &columnName)
{
    return QLocale().toString(GetTicketDateAggregate(tableName, columnName, false), QLocale::ShortFormat);
}
