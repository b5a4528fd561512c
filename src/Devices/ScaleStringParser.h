#pragma once

#include <QString>

// Status bits of a weight.
constexpr qint32 ScaleStatusMotion = 0x01;
constexpr qint32 ScaleStatusNegative = 0x10;
constexpr qint32 ScaleStatusGross = 0x20;
constexpr qint32 ScaleStatusUnits = 0x40;

// What an indicator string is read with: its decoded markers, the optional sub-range of the
// cut string (used when the start position is at least 2 and the end is not before it) and the
// status markers (an empty gross or units marker counts as always present).
struct ScaleParseSettings {
    QString startString;
    QString endString;
    int startCondition = 0;
    int endCondition = 0;
    QString statusGross;
    QString statusMotion;
    QString statusNegative;
    QString statusUnits;
};

// Reads one indicator string. The part from the first start marker to the first end marker
// after it (the cut string) holds the weight: the run of digits that ends at its last digit,
// with a "-" put before it when the negative marker is present. Returns false, touching
// nothing, when the markers are not both found. A reading that is not a whole number (no digit,
// a decimal point, a thousands separator) is no reading: the weight text is empty and the
// status 0.
bool ParseIndicatorString(const QString &text, const ScaleParseSettings &settings, QString &weightText, qint32 &status);
