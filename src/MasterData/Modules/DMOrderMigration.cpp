// The one-time move of the previous version's order tables into the vndrel30_ tables.
#include "MasterData/Modules/DMOrder.h"

#include <QAction>

#include "Database/DMDatabase.h"
#include "MasterData/Modules/Support/LegacyTableMigration.h"

namespace {

// "{IF ASA}"dba".{FI}"<table>"": the table a statement reads, changes or renames.
QString target(const char *table)
{
    return QStringLiteral("{IF ASA}\"dba\".{FI}\"%1\"").arg(QLatin1String(table));
}

// The order of a migrated row of `table`, found by its order number, for rows that have none yet.
QStringList orderLinkAndOrphans(const char *table)
{
    return {QStringLiteral("UPDATE %1 SET \"contract_row_id\" = (SELECT MAX(\"row_id\") FROM \"vndrel30_contract\" WHERE "
                           "\"vndrel30_contract\".\"contract_id\" = \"%2\".\"contract_id\") WHERE \"contract_row_id\" IS NULL")
                .arg(target(table), QLatin1String(table)),
            QStringLiteral("DELETE FROM %1 WHERE \"contract_row_id\" IS NULL").arg(target(table))};
}

TLegacyTableMigration migration(const char *table, const char *notice, const char *filter, const char *orderBy, QStringList fixUps)
{
    TLegacyTableMigration step;
    step.Table = QLatin1String(table);
    step.Notice = QLatin1String(notice);
    step.SourceFilter = QLatin1String(filter);
    step.OrderBy = QLatin1String(orderBy);
    step.AfterCopy = std::move(fixUps);
    return step;
}

} // namespace

// Each table moves on its own, all or nothing, and its fix-ups run in the same step: a table
// that failed stays under its old name and moves at a later start. The fix-ups touch only the
// rows they complete (an empty link, an empty tax), so rows the program wrote since are kept.
QList<TLegacyTableMigration> TDMOrder::LegacyMigrations()
{
    const QString orders = target("vndrel30_contract");
    const QStringList orderFixUps = {
        // The old table bears its vndrel15_ name once the rows are copied.
        QStringLiteral("UPDATE %1 SET \"material_taxes_payable\" = (SELECT MAX(\"taxes\") FROM \"vndrel15_contract\" WHERE "
                       "\"vndrel15_contract\".\"contract_id\" = \"vndrel30_contract\".\"contract_id\") WHERE \"material_taxes_payable\" IS NULL")
            .arg(orders),
        QStringLiteral("UPDATE %1 SET \"delivery_taxes_payable\" = \"material_taxes_payable\" WHERE \"delivery_taxes_payable\" IS NULL").arg(orders),
        QStringLiteral("UPDATE %1 SET \"customer_row_id\" = (SELECT MAX(\"row_id\") FROM \"vndrel30_customer\" WHERE "
                       "\"vndrel30_customer\".\"customer_id\" = \"vndrel30_contract\".\"customer_id\") WHERE \"customer_row_id\" IS NULL")
            .arg(orders),
        QStringLiteral("UPDATE %1 SET \"owner\" = (SELECT MAX(\"name\") FROM \"vndrel30_customer\" WHERE "
                       "\"vndrel30_customer\".\"customer_id\" = \"vndrel30_contract\".\"customer_id\") WHERE \"owner\" IS NULL OR \"owner\" = ''")
            .arg(orders),
        QStringLiteral("UPDATE %1 SET \"description\" = \"owner\" WHERE \"description\" IS NULL OR \"description\" = ''").arg(orders),
    };
    QStringList itemFixUps = orderLinkAndOrphans("vndrel30_contract_item");
    itemFixUps << QStringLiteral("UPDATE %1 SET \"material_row_id\" = (SELECT MAX(\"row_id\") FROM \"vndrel30_material\" WHERE "
                                 "\"vndrel30_material\".\"material_code\" = \"vndrel30_contract_item\".\"material_code\") WHERE \"material_row_id\" IS NULL")
                      .arg(target("vndrel30_contract_item"))
               << QStringLiteral("UPDATE %1 SET \"taxes_payable\" = (SELECT MAX(\"material_taxes_payable\") FROM \"vndrel30_contract\" WHERE "
                                 "\"vndrel30_contract\".\"row_id\" = \"vndrel30_contract_item\".\"contract_row_id\") WHERE \"taxes_payable\" IS NULL")
                      .arg(target("vndrel30_contract_item"));
    QStringList zoneFixUps = orderLinkAndOrphans("vndrel30_haul_rate");
    zoneFixUps << QStringLiteral("UPDATE %1 SET \"taxes_payable\" = (SELECT MAX(\"delivery_taxes_payable\") FROM \"vndrel30_contract\" WHERE "
                                 "\"vndrel30_contract\".\"row_id\" = \"vndrel30_haul_rate\".\"contract_row_id\") WHERE \"taxes_payable\" IS NULL")
                      .arg(target("vndrel30_haul_rate"));
    return {
        migration("contract", "Migrating the Order Table", "\"customer_id\" IS NOT NULL", "\"customer_id\", \"contract_id\"", orderFixUps),
        migration("contract_item", "Migrating the Order Item Table", "\"material_code\" IS NOT NULL", "\"contract_id\", \"item\"", itemFixUps),
        migration("haul_rate", "Migrating the Order Zone Table", "\"zone\" IS NOT NULL AND \"vehicle_type\" IS NOT NULL",
                  "\"contract_id\", \"zone\", \"vehicle_type\"", zoneFixUps),
        migration("placed_at", "Migrating the Placed At Table", "LENGTH(\"description\") > 0", "\"contract_id\", \"description\"",
                  orderLinkAndOrphans("vndrel30_placed_at")),
        migration("station", "Migrating the Station Table", "LENGTH(\"description\") > 0", "\"contract_id\", \"description\"",
                  orderLinkAndOrphans("vndrel30_station")),
    };
}

void TDMOrder::MigrateTables()
{
    if (!DMDatabase)
        return;
    for (const TLegacyTableMigration &step : LegacyMigrations()) {
        if (step.IsDue(*DMDatabase))
            step.Run(*DMDatabase);
    }
}
