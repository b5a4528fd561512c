#pragma once

#include <QString>

// Status bits of a weight.
constexpr qint32 ScaleStatusMotion = 0x01;
constexpr qint32 ScaleStatusNegative = 0x10;
constexpr qint32 ScaleStatusGross = 0x20;
constexpr qint32 ScaleStatusUnits = 0x40;

// What an indicator string is read with: its decoded markers, the optional sub-range of the
// cut string that holds the weight (used when the start position is at least 2 and the end is
// not before it) and the status markers (an empty gross or units marker counts as always
// present). A marker's position, when at least 1, is where it must stand in the cut string
// (the first character of the start marker being 1); 0 lets it stand anywhere. A marker written
// "@3&08" is the bits 08 (hexadecimal) of the third character of the cut string, any of them set;
// "@3!01" the bits 01 all clear: the status bytes of indicators that pack gross/net, sign,
// motion and units into one character.
struct ScaleParseSettings {
    QString startString; // empty: a packet starts with its first character
    QString endString;
    int startCondition = 0;
    int endCondition = 0;
    QString statusGross;
    QString statusMotion;
    QString statusNegative;
    QString statusUnits;
    int grossPosition = 0;
    int motionPosition = 0;
    int negativePosition = 0;
    int unitsPosition = 0;
    // Set when the scale names the gross or the units marker of its frames: a packet that holds
    // neither is line noise, not a reading.
    bool markersRequired = false;
};

// Reads one indicator string. The cut string runs from the start marker to the first end
// marker after it; the weight is the run of digits that ends at the last digit before the units
// marker (a tare, a scale number or a time may follow the units), or at the last digit of the
// cut string when no units follow a number, or of its sub-range, which then is all number; a
// "-" is put before it when the negative marker is present, wherever the indicator writes its
// sign. Status markers are looked for over the whole cut string.
//
// Returns false, touching nothing, when the markers are not both found or the packet is noise.
// A reading that is not a whole number (7.650, 12,340) gives no weight text, but its status
// bits; a whole number written with decimals (100.000) is that number.
bool ParseIndicatorString(const QString &text, const ScaleParseSettings &settings, QString &weightText, qint32 &status);
