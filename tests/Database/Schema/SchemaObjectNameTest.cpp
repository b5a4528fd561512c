#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include "support/TestEnvironment.h"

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
        {"PostgreSQL keeps the first 63 of a long name, as it always has", Engine::PostgreSQL, longTable, weights,
         (longTable + "_" + weights).left(63)},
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
        if (dialect.identifierLimit() > 0) {
            EXPECT_LE(name.size(), dialect.identifierLimit());
        }
    }
}

// Every name the shipped scripts derive from a ticket table of the longest name the register
// allows fits each engine's limit and stays apart from the table's other names: for two tables
// whose names differ in their last character only, none is shared. Trigger names are one
// namespace per database on MariaDB and index names on PostgreSQL and SQLite.
TEST(SchemaObjectName, ShippedNamesOfTheLongestTablesFitAndStayApart)
{
    const QString first = QStringLiteral("yard_tickets_of_the_north_gravel_pit_202");
    const QString second = QStringLiteral("yard_tickets_of_the_north_gravel_pit_203");
    ASSERT_EQ(first.size(), 40);
    // The tables an alter script of the ticket folder runs for, by the script's prefix.
    const QList<QPair<QString, QStringList>> alterTables{{"ticket_table", {"", "_deleted"}},
                                                         {"ticket_item", {"_item"}},
                                                         {"ticket_image_driver_signature", {"_image_driver_signature"}},
                                                         {"ticket_payment", {"_payment"}},
                                                         {"ticket_attachment", {"_attachment", "_deleted_attachment", "_item_attachment"}},
                                                         {"ticket_container", {"_container", "_deleted_container", "_item_container"}}};
    static const QRegularExpression indexMacro(QStringLiteral("&index_(\\w+)"));
    for (const auto &[folder, engine] : {std::pair{"SQLite", Engine::SQLite}, {"PG", Engine::PostgreSQL}, {"MySQL", Engine::MySQL}}) {
        SCOPED_TRACE(folder);
        const int limit = Data::SqlDialect::of(engine).identifierLimit();
        QSet<QString> schemaNames;
        for (const QString &table : {first, second}) {
            QStringList triggers;
            for (const char *module : {"DMTickets", "DMTicketsRetail"}) {
                const QDir dir(TestEnvironment::sourceDataFolder() + "/" + folder + "/" + module);
                for (const QString &file : dir.entryList({"trigger_*.sql"}, QDir::Files))
                    triggers << TSchemaRunner::ObjectName(engine, table, file.chopped(4));
            }
            EXPECT_GE(triggers.size(), 8);
            QStringList indexes;
            const QDir dir(TestEnvironment::sourceDataFolder() + "/" + folder + "/DMTickets");
            for (const QString &file : dir.entryList({"*_Alter.sql"}, QDir::Files)) {
                QFile script(dir.filePath(file));
                ASSERT_TRUE(script.open(QIODevice::ReadOnly));
                const QString text = QString::fromUtf8(script.readAll());
                for (const auto &[prefix, suffixes] : alterTables) {
                    if (!file.startsWith(prefix + "_") || (prefix == "ticket_item" && file.startsWith("ticket_item_attachment")))
                        continue;
                    for (auto m = indexMacro.globalMatch(text); m.hasNext();) {
                        const QString suffix = m.next().captured(1);
                        for (const QString &member : suffixes) {
                            indexes << TSchemaRunner::ObjectName(engine, table + member, suffix);
                            EXPECT_EQ(indexes.last(), table + member + "_" + suffix) << "an index name fits as it is";
                        }
                    }
                }
            }
            EXPECT_GE(indexes.size(), 5);
            for (const QString &name : triggers + indexes) {
                if (limit > 0) {
                    EXPECT_LE(name.size(), limit) << name.toStdString();
                }
            }
            EXPECT_EQ(QSet<QString>(triggers.begin(), triggers.end()).size(), triggers.size()) << triggers.join(", ").toStdString();
            for (const QString &name : std::as_const(indexes)) {
                EXPECT_FALSE(schemaNames.contains(name)) << name.toStdString();
                schemaNames.insert(name);
            }
            for (const QString &name : std::as_const(triggers)) {
                EXPECT_FALSE(schemaNames.contains(name)) << name.toStdString();
                schemaNames.insert(name);
            }
        }
    }
}

} // namespace
