#include "MasterData/Modules/Support/OrderItemRecount.h"

#include <QDir>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/Lookups/TicketTablesCaughtUp.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/SqlPreprocessor.h"
#include "Platform/Data/Sql/SqlScript.h"

namespace {

QString orderScript(const QString &fileName)
{
    return ReadScriptText(QDir(QDir(DMDatabase->GetSQLFolderName()).filePath(QStringLiteral("DMOrder"))).filePath(fileName));
}

} // namespace

QStringList ExistingTicketTables()
{
    QStringList tables;
    if (!DMDatabase || !DMLookupTables)
        return tables;
    for (const QString &table : std::as_const(DMLookupTables->TicketTableNames))
        if (Data::SqlPreprocessor::isIdentifier(table) && DMDatabase->TableExists(table))
            tables << table;
    return tables;
}

TOrderItemRecount TOrderItemRecount::OfItem(const QString &contractId, const QString &item)
{
    return TOrderItemRecount(QString(), contractId, item, false);
}

TOrderItemRecount TOrderItemRecount::OfUnit(const QString &unitId)
{
    return TOrderItemRecount(unitId, QString(), QString(), false);
}

TOrderItemRecount TOrderItemRecount::OfEveryItem()
{
    return TOrderItemRecount(QString(), QString(), QString(), true);
}

TOrderItemRecount::TOrderItemRecount(const QString &unitId, const QString &contractId, const QString &item, bool everyItem)
    : FParams{unitId, contractId, item, everyItem ? 1 : 0}
{
    if (!DMDatabase)
        return;
    FSelectedItems = Data::SplitSqlScript(orderScript(QStringLiteral("order_item_recount_items.sql"))).value(0);
    // A ticket table another computer registered since the lists were read counts too.
    CatchUpTicketTables();
    // An empty name selects no item, or at most those without a unit, which count alike again.
    FStatements << Data::SplitSqlScript(orderScript(QStringLiteral("order_item_recount_reset.sql")));
    // The statements keep their parameters for the session that runs them; the table's name is
    // put in here, an identifier of the register checked as such.
    const QStringList perTable = Data::SplitSqlScript(orderScript(QStringLiteral("order_item_recount_table.sql")));
    for (const QString &table : ExistingTicketTables())
        for (QString statement : perTable)
            FStatements << statement.replace(QLatin1String("&table_name"), table);
}

void TOrderItemRecount::Run(Data::Connection &connection) const
{
    // A site without orders has no item to count; its ticket tables are not read for one.
    if (!FSelectedItems.isEmpty() && connection.execSQLScalar(FSelectedItems, FParams).toInt() == 0)
        return;
    for (const QString &statement : FStatements)
        connection.execSQL(statement, FParams);
}
