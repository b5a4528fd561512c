#pragma once

#include <initializer_list>

#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Connection.h"
#include "Tickets/Settings/WeighOutSettings.h"

// One weight unit of the unit table: its id (also its first label), description, first factor,
// second label and second factor.
struct WeightUnitRow {
    const char *id;
    const char *description;
    double factor1;
    const char *label2;
    double factor2;
};

// The table's pounds and kilograms replaced by these rows, and the lookups read again as the
// main window reads them.
inline void UseTheseWeightUnits(Data::Connection &db, std::initializer_list<WeightUnitRow> rows)
{
    db.execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id IN ('lb', 'kg')");
    const QString insert = QStringLiteral("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, unit_label_1, "
                                          "conversion_factor_1, unit_label_2, conversion_factor_2) VALUES (:u, :d, 1, :u, :f, :l, :g)");
    for (const WeightUnitRow &row : rows)
        db.execSQL(insert, {QLatin1String(row.id), QLatin1String(row.description), row.factor1, QLatin1String(row.label2), row.factor2});
    DMLookupTables->LoadMeasurementUnits();
    DMLookupTables->CopyUnitLookups();
}

// The pounds and kilograms of the unit table as the first connect of a computer set up in pounds
// makes them (pounds of factor 1; kilograms 0.45359237, tonnes 0.00045359237 as second measure).
inline void UseTheImperialUnitTable(Data::Connection &db)
{
    UseTheseWeightUnits(db, {{"lb", "Pounds", 1.0, "ton", 0.0005}, {"kg", "Kilograms", 0.45359237, "MT", 0.00045359237}});
}

// A site of the pound's unit table that tickets in pounds and invoices by the tonne: the ticket's
// quantity is in short tons, its invoice and order items' in tonnes.
inline void TicketInPoundsInvoiceByTheTonne(Data::Connection &db)
{
    UseTheImperialUnitTable(db);
    TWeighOutSettings settings;
    settings.DefaultTicketUnit = QStringLiteral("lb");
    settings.DefaultInvoiceUnit = QStringLiteral("MT");
    settings.Save();
}

// The kilograms and pounds as a computer set up in kilograms makes them (kilograms of factor 1,
// tonnes 0.001; pounds 2.204622622, tons 0.001102311311): a database whose unit is a kilogram
// computer's own.
inline void UseTheMetricUnitTable(Data::Connection &db)
{
    UseTheseWeightUnits(db, {{"kg", "Kilograms", 1.0, "MT", 0.001}, {"lb", "Pounds", 2.204622622, "ton", 0.001102311311}});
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

