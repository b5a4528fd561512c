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
        {"another refusal", "disk I/O error", "10", QStringLiteral("disk I/O error")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.engine);
        EXPECT_EQ(RefusalText(&trucks, DbError(QString::fromUtf8(c.message), QString::fromLatin1(c.code))), c.told);
    }
}

} // namespace
