#include <gtest/gtest.h>

#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Dataset/RefusalText.h"

using namespace Data;

namespace {

// Each engine's words for a refused truck row, and what the operator who saved it reads.
TEST(RefusalText, NamesTheFieldAsTheScreenLabelsItInEveryEnginesRefusal)
{
    MemTable trucks;
    trucks.addFieldDef(QStringLiteral("truck_id"), FieldType::String, 24);
    trucks.addFieldDef(QStringLiteral("name"), FieldType::String, 40);
    trucks.createDataSet();
    trucks.fieldByName(QStringLiteral("truck_id"))->setDisplayLabel(QStringLiteral("Truck ID"));
    trucks.append();
    trucks.fieldByName(QStringLiteral("truck_id"))->setAsString(QStringLiteral("T17"));

    const QString taken = QStringLiteral("The record was not saved: another record already has Truck ID \"T17\".");
    const QString someValue = QStringLiteral("The record was not saved: another record already has one of its values, and each may be used only once.");
    const QString lacking = QStringLiteral("The record was not saved: the database lacks part of what this program keeps there. It may have "
                                           "been made by an older version of the program, or been damaged. Ask whoever looks after the "
                                           "database to check it, or restore a backup; the program's log names the missing part.");
    const QString refused = QStringLiteral("The record was not saved: the database does not let this computer's login change these "
                                           "records. Ask whoever looks after the database to give the login the rights it needs; the "
                                           "program's log names the records refused.");
    const struct {
        const char *engine;
        const char *message;
        const char *code;
        QString told;
    } cases[] = {
        {"SQLite", "UNIQUE constraint failed: vndrel30_truck.truck_id", "2067", taken},
        {"SQLite, two columns", "UNIQUE constraint failed: vndrel30_truck.truck_id, vndrel30_truck.name", "2067", someValue},
        {"PostgreSQL", "ERROR:  duplicate key value violates unique constraint \"vndrel30_truck_truck_id_key\"\nDETAIL:  Key (truck_id)=(T17) already exists.", "23505", taken},
        {"PostgreSQL, no detail", "duplicate key value violates unique constraint \"vndrel30_truck_truck_id_key\"", "23505", taken},
        {"MariaDB", "Duplicate entry 'T17' for key 'truck_id'", "1062", taken},
        {"MySQL", "Duplicate entry 'T17' for key 'vndrel30_truck.truck_id'", "1062", taken},
        {"a key of another name", "Duplicate entry 'T17' for key 'one_truck_per_site'", "1062", someValue},
        {"an empty id", "NOT NULL constraint failed: vndrel30_truck.truck_id", "1299", QStringLiteral("The record was not saved: Truck ID must have a value.")},
        {"SQLite, no table", "no such table: vndrel30_truck", "1", lacking},
        {"PostgreSQL, no column", "ERROR:  column \"truck_name\" of relation \"vndrel30_truck\" does not exist", "42703", lacking},
        {"MariaDB, no table", "Table 'site.vndrel30_truck' doesn't exist", "1146", lacking},
        {"PostgreSQL, no right", "ERROR:  permission denied for table vndrel30_truck", "42501", refused},
        {"MariaDB, no right", "UPDATE command denied to user 'scale'@'localhost' for table 'vndrel30_truck'", "1142", refused},
        {"another refusal", "disk I/O error", "10", QStringLiteral("disk I/O error")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.engine);
        EXPECT_EQ(RefusalText(&trucks, DbError(QString::fromUtf8(c.message), QString::fromLatin1(c.code))), c.told);
    }
}

// Each engine's words for a table or column it does not have, or one the login may not read: the
// screen that could not open tells the site what it is and what to do, without the engine's words.
TEST(RefusalText, AScreenThatCannotOpenItsRecordsTellsWhyInTheSitesWordsOnEveryEngine)
{
    const QString lacking = QStringLiteral("Zones cannot be opened: the database lacks part of what this program keeps there.");
    const QString refused = QStringLiteral("Zones cannot be opened: the database does not let this computer's login read these records.");
    const struct {
        const char *engine;
        const char *message;
        const char *code;
        const char *missing; // the table or column the engine names
        QString told;
    } cases[] = {
        {"SQLite, table", "no such table: vndrel30_zone", "1", "vndrel30_zone", lacking},
        {"SQLite, table of a schema", "no such table: main.vndrel30_zone", "1", "vndrel30_zone", lacking},
        {"SQLite, column", "no such column: vndrel30_zone.zone_name", "1", "zone_name", lacking},
        {"PostgreSQL, table", "ERROR:  relation \"vndrel30_zone\" does not exist\nLINE 1: SELECT * FROM vndrel30_zone", "42P01", "vndrel30_zone", lacking},
        {"PostgreSQL, column", "ERROR:  column \"zone_name\" does not exist", "42703", "zone_name", lacking},
        {"PostgreSQL, column of a table", "ERROR:  column \"zone_name\" of relation \"vndrel30_zone\" does not exist", "42703", "zone_name", lacking},
        {"PostgreSQL, rights", "ERROR:  permission denied for table vndrel30_zone", "42501", "", refused},
        {"MariaDB, table", "Table 'site.vndrel30_zone' doesn't exist", "1146", "vndrel30_zone", lacking},
        {"MariaDB, column", "Unknown column 'zone_name' in 'field list'", "1054", "zone_name", lacking},
        {"MariaDB, rights", "SELECT command denied to user 'scale'@'localhost' for table 'vndrel30_zone'", "1142", "", refused},
        {"another refusal", "disk I/O error", "10", "", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.engine);
        const DbError error(QString::fromUtf8(c.message), QString::fromLatin1(c.code));
        const QString told = OpeningRefusalText(QStringLiteral("Zones"), error);
        EXPECT_EQ(told.section(QLatin1Char('.'), 0, 0) + (told.isEmpty() ? QString() : QStringLiteral(".")), c.told) << told.toStdString();
        if (!told.isEmpty()) {
            EXPECT_TRUE(told.contains(QLatin1String("Ask whoever looks after the database"))) << told.toStdString();
            EXPECT_FALSE(told.contains(QLatin1String("vndrel30_")) || told.contains(QLatin1String("zone_name"))) << told.toStdString();
        }
        const QString named = error.tableRefusedAsMissing().isEmpty() ? error.columnRefusedAsMissing() : error.tableRefusedAsMissing();
        EXPECT_EQ(named, QLatin1String(c.missing));
    }
}

// A row the user deleted that the database kept: told as not deleted, in the site's words where the
// table is gone or the login may not delete; any other refusal in the engine's words.
TEST(RefusalText, ADeleteTheDatabaseRefusedIsToldAsNotDeletedOnEveryEngine)
{
    const QString lacking = QStringLiteral("The record was not deleted: the database lacks part of what this program keeps there.");
    const QString refused = QStringLiteral("The record was not deleted: the database does not let this computer's login delete these records.");
    const struct {
        const char *engine;
        const char *message;
        const char *code;
        QString told;
    } cases[] = {
        {"SQLite, table", "no such table: vndrel30_zone", "1", lacking},
        {"PostgreSQL, table", "ERROR:  relation \"vndrel30_zone\" does not exist", "42P01", lacking},
        {"PostgreSQL, rights", "ERROR:  permission denied for table vndrel30_zone", "42501", refused},
        {"MariaDB, table", "Table 'site.vndrel30_zone' doesn't exist", "1146", lacking},
        {"MariaDB, rights", "DELETE command denied to user 'scale'@'localhost' for table 'vndrel30_zone'", "1142", refused},
        {"another refusal", "FOREIGN KEY constraint failed", "787", QStringLiteral("FOREIGN KEY constraint failed")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.engine);
        const QString told = DeleteRefusalText(DbError(QString::fromUtf8(c.message), QString::fromLatin1(c.code)));
        EXPECT_EQ(told.section(QLatin1Char('.'), 0, 0) + QStringLiteral("."), c.told.section(QLatin1Char('.'), 0, 0) + QStringLiteral("."))
            << told.toStdString();
        EXPECT_FALSE(told.contains(QLatin1String("vndrel30_"))) << told.toStdString();
    }
}

} // namespace
