#pragma once

#include <QString>

// The words every screen uses for a reading the scale refused for its unit, so that an operator
// and a driver read the same units named the same way.

// A weight unit as a person at the scale reads it: its name and the label the indicator shows
// ("pounds (lb)"); another unit as it came.
QString WeightUnitWords(const QString &unit);

// Why a reading in another unit than the scale's, which the unit table cannot convert, gives no
// weight: "The scale is sending its weight in kilograms (kg), but this scale is set up for pounds
// (lb)." Without a sent unit (a frame that names none, on a scale set up for another unit than
// the database's), that the weight names no unit. Each screen adds what its reader is to do.
QString UnitMismatchText(const QString &sentUnit, const QString &scaleUnit);

// The refusal an operator at the scale office reads (a weighing screen's save, the truck
// editor's tare): the mismatch, then how to get a weight to store.
QString ScaleUnitRefusedText(const QString &sentUnit, const QString &scaleUnit);
