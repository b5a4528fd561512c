#pragma once

#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Connection.h"

// The pounds and kilograms of the unit table as the first connect of a computer set up in pounds
// makes them (pounds of factor 1; kilograms 0.45359237, tonnes 0.00045359237 as second measure),
// and the lookups read again as the main window reads them.
inline void UseTheImperialUnitTable(Data::Connection &db)
{
    db.execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id IN ('lb', 'kg')");
    const QString insert = QStringLiteral("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, unit_label_1, "
                                          "conversion_factor_1, unit_label_2, conversion_factor_2) VALUES (:u, :d, 1, :u, :f, :l, :g)");
    db.execSQL(insert, {QStringLiteral("lb"), QStringLiteral("Pounds"), 1.0, QStringLiteral("ton"), 0.0005});
    db.execSQL(insert, {QStringLiteral("kg"), QStringLiteral("Kilograms"), 0.45359237, QStringLiteral("MT"), 0.00045359237});
    DMLookupTables->LoadMeasurementUnits();
    DMLookupTables->CopyUnitLookups();
}

// The scale set up for kilograms, as its settings page sets it: a gross marker "G" and a units
// condition "kg", so that a frame of the indicator in pounds ("30000lbG") is converted.
inline void SetUpTheScaleForKilograms(Data::Dataset *conditions)
{
    for (const auto &[description, condition] : {std::pair{"Gross", "G"}, std::pair{"Units", "kg"}}) {
        conditions->append();
        conditions->fieldByName(QStringLiteral("description"))->setValue(QLatin1String(description));
        conditions->fieldByName(QStringLiteral("condition_str"))->setValue(QLatin1String(condition));
        conditions->fieldByName(QStringLiteral("enabled"))->setValue(1);
        conditions->post();
    }
}
