#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The day's totals of one ticket table as the weighing screen counts them: the program's own
// ticket list of the day and its totals by material, read from the site's database (the data
// source this computer's settings name) after the program has closed.
struct DayTotals {
    int loads = 0;
    double quantity = 0;
    // Why nothing could be read; the texts of any message the modules showed.
    QString error;
    QStringList messages;
};

// The totals of each day from `firstDay` to today, added up: a road that began on `firstDay` and
// ran past midnight has its loads in the lists of both days, as a site's would be.
DayTotals ReadDayTotalsSince(const QString &tableName, const QDate &firstDay);
