#pragma once

#include <QDate>
#include <QString>

// The earliest and the latest date in a date column of a ticket table, over the shared
// connection; today when the column holds no date. Errors of the database reach the caller.
QDate GetTicketDateAggregate(const QString &tableName, const QString &columnName, bool latest);
// The same as date text in the short date format of the user's locale.
QString GetMaxTicketDate(const QString &tableName, const QString &columnName);
QString GetMinTicketDate(const QString &tableName, const QString &columnName);
