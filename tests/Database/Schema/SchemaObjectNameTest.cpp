#include <gtest/gtest.h>

#include "Database/Schema/SchemaRunner.h"
#include "Platform/Data/Sql/SqlDialect.h"

namespace {

using Data::Engine;

const QString longTable = QStringLiteral("site_north_quarry_outbound_tickets_y2026"); // 40 characters
const QString weights = QStringLiteral("trigger_iu_before_00_calc_ticket_weights");

struct NameCase {
    const char *what;
    Engine engine;
    QString table;
    QString suffix;
    QString expected;
};

// The names the schema scripts give the objects of a table. Every name an engine keeps as it is
// given stays the name it always was, so a later DROP ... IF EXISTS finds the object made by
// an earlier version; only a name an engine refuses is cut, the same way on every start.
TEST(SchemaObjectName, NamesThatFitStayAndTooLongOnesAreCutTheSameWayEveryTime)
{
    const QString sixtyFour = QString(40, QLatin1Char('a')) + QLatin1Char('_') + QString(23, QLatin1Char('x'));
    const QString sixtyFive = sixtyFour + QLatin1Char('x');
    const NameCase cases[] = {
        {"a short name on SQLite", Engine::SQLite, "tickets", weights, "tickets_" + weights},
        {"a short name on PostgreSQL", Engine::PostgreSQL, "tickets_a", weights, "tickets_a_" + weights},
        {"a short name on MariaDB", Engine::MySQL, "tickets_a", weights, "tickets_a_" + weights},
        {"SQLite has no limit", Engine::SQLite, longTable, weights, longTable + "_" + weights},
        {"PostgreSQL cuts long names itself, as it always has", Engine::PostgreSQL, longTable, weights, longTable + "_" + weights},
        {"MariaDB takes exactly 64", Engine::MySQL, sixtyFour.left(40), sixtyFour.mid(41), sixtyFour},
        {"MariaDB refuses 65", Engine::MySQL, sixtyFive.left(40), sixtyFive.mid(41),
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa_xxxxxxxxxxxxxx_39b7589b"},
        {"MariaDB: a long trigger name", Engine::MySQL, longTable, weights, "site_north_quarry_outbound_tickets_y2026_trigger_iu_bef_5b83e9aa"},
        {"MariaDB: a name that begins alike", Engine::MySQL, longTable, "trigger_iu_before_01_date",
         "site_north_quarry_outbound_tickets_y2026_trigger_iu_bef_62ece3e8"},
        {"SQL Server takes 128", Engine::MSSQL, longTable, weights, longTable + "_" + weights},
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = TSchemaRunner::ObjectName(c.engine, c.table, c.suffix);
        EXPECT_EQ(name, c.expected);
        const Data::SqlDialect &dialect = Data::SqlDialect::of(c.engine);
        if (dialect.refusesLongIdentifiers()) {
            EXPECT_LE(name.size(), dialect.identifierLimit());
        }
    }
}

} // namespace
