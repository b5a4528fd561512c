#pragma once

#include <QString>

#include "Devices/Scale/DMScale.h"

// The readings every attended weighing screen refuses to store, with the words the operator
// reads: a frame damaged over the line, a whole frame in the unit the scale is not set up for,
// which the site's unit table cannot convert, and a frame naming no unit on a scale set up for
// another unit than the database's.
struct RefusedReading {
    QString frame;
    QString told;
    bool otherUnit = false;

    // The scale has taken this frame in: damaged frames beyond `damagedBefore`, or the other unit.
    bool takenBy(const TDMScale &scale, int damagedBefore) const
    {
        return otherUnit ? scale.UnitRefused && !scale.LastFrameDamaged : scale.DamagedFrames > damagedBefore && scale.LastFrameDamaged;
    }
};

inline const QString DamagedFrameTold = QStringLiteral("The scale is not sending a weight: its last reading came damaged over the line.\n\n"
                                                       "Wait until the scale shows a good weight, then try again.");
inline const QString KilogramsOnAPoundScaleTold =
    QStringLiteral("The scale is sending its weight in kilograms (kg), but this scale is set up for pounds (lb).\n\n"
                   "Set the indicator to send pounds (lb), then try again.");
inline const QString PoundsOnAKilogramScaleTold =
    QStringLiteral("The scale is sending its weight in pounds (lb), but this scale is set up for kilograms (kg).\n\n"
                   "Set the indicator to send kilograms (kg), then try again.");
inline const QString NoUnitOnAPoundScaleTold = QStringLiteral(
    "The scale sends its weight without a unit, but this scale is set up for pounds (lb) and the database keeps its weights in "
    "kilograms (kg).\n\nSet the indicator to send its unit, or set this scale's measurement system to the database's, then try again.");
inline const QString NoUnitOnAKilogramScaleTold = QStringLiteral(
    "The scale sends its weight without a unit, but this scale is set up for kilograms (kg) and the database keeps its weights in "
    "pounds (lb).\n\nSet the indicator to send its unit, or set this scale's measurement system to the database's, then try again.");
