/*
 * Counts a site's tickets through the program's own data modules instead of through SQL of its
 * own, so the figures are those the weighing screen would show. The modules reach one another
 * through global pointers, so they are built in order, used for one ticket list a day, and taken
 * down again. Failures and message texts come back inside the result.
 */
#include "SiteTotals.h"

#include <QDate>
#include <memory>

#include "App/ProgramStartup.h"
#include "Database/DMDatabase.h"
#include "Database/DMFireDACDrivers.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Component.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "support/Operator/Dialogs.h"

namespace {

// The clause of the screen's daily list: the tickets of one day.
const QString dayClause = QStringLiteral("WHERE { fn CONVERT(t1.ticket_date_date, DATE) } = { fn CONVERT(:ticket_date_date, DATE) }");

void addUp(TDMTicketsPrint &print, const QString &tableName, const QDate &day, DayTotals &totals)
{
    Data::Query *list = print.QueryTicket;
    // The one query serves every day, so it is closed before its macros and parameter change.
    list->close();
    list->macroByName(QStringLiteral("table_name")).setAsIdentifier(tableName);
    list->macroByName(QStringLiteral("where_clause")).setAsRaw(dayClause);
    list->paramByName(QStringLiteral("ticket_date_date")).setValue(day.toString(QStringLiteral("yyyy-MM-dd")));
    list->open();
    Data::MemTable *byMaterial = print.FDMemTableTodaysTotalsByMaterial;
    // This table is never opened here; it is read as it stands once the list is open. Sums carry
    // over between calls: 3 loads on one day and 2 on the next leave 5.
    for (byMaterial->first(); !byMaterial->eof(); byMaterial->next()) {
        totals.loads += byMaterial->fieldByName(QStringLiteral("loads_today"))->asInteger();
        totals.quantity += byMaterial->fieldByName(QStringLiteral("quantity_today"))->asFloat();
    }
    list->close();
}

} // namespace

DayTotals ReadDayTotalsSince(const QString &tableName, const QDate &firstDay)
{
    DayTotals totals;
    DialogAnswerer answerer(Ui::mbOK);
    InstallModuleMakers();
    DMAlertWindowHelpers = new TDMAlertWindowHelpers;
    DMFireDACDrivers = new TDMFireDACDrivers;
    try {
        std::unique_ptr<TDMDatabase> database(Ui::Create<TDMDatabase>(nullptr, QStringLiteral("DataSource")));
        DMDatabase = database.get();
        database->ActionDatabaseConnectExecute();
        if (!database->IsConnected()) {
            totals.error = QStringLiteral("the site's database does not connect");
        } else {
            DMLookupTables = new TDMLookupTables;
            DMLookupTables->LoadTicketTables();
            std::unique_ptr<TDMTicketsPrint> print(Ui::Create<TDMTicketsPrint>(nullptr));
            // Both ends count; a first day after today reads nothing and leaves zeros without an
            // error.
            for (QDate day = firstDay; day <= QDate::currentDate(); day = day.addDays(1))
                addUp(*print, tableName, day, totals);
            print.reset();
            delete DMLookupTables;
            DMLookupTables = nullptr;
        }
        database.reset();
    } catch (const std::exception &error) {
        // Days added before the failure stay in the totals, so look at the error first.
        totals.error = QString::fromUtf8(error.what());
    }
    DMDatabase = nullptr;
    delete DMFireDACDrivers;
    DMFireDACDrivers = nullptr;
    FreeDMAlertWindowHelpers();
    // Taken last, so messages shown during the teardown are included.
    totals.messages = answerer.texts();
    return totals;
}
