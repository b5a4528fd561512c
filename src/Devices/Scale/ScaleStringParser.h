#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <utility>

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

// Reads indicator strings with one scale's settings. An indicator sends a string every 50 ms or
// faster, and its settings change only on the settings screen: what the settings mean (which
// marker is a status byte's bits, which one stands at a position, how a frame is cut) is worked
// out once, when the parser is made from them, not at every string.
//
// The cut string runs from the start marker to the first end marker after it; the weight is the
// run of digits that ends at the last digit before the units marker (a tare, a scale number or a
// time may follow the units), or at the last digit of the cut string when no units follow a
// number, or of its sub-range, which then is all number; a "-" is put before it when the negative
// marker is present, wherever the indicator writes its sign. Status markers are looked for over
// the whole cut string. Some indicators send the sign of a weight below zero before the start
// character: a negative marker of "-" that stands there (blanks may follow it) counts too.
//
// parse() returns false, touching nothing, when the markers are not both found or the packet is
// noise. A reading that is not a whole number (7.650, 12,340) gives no weight text, but its
// status bits; a whole number written with decimals (100.000) is that number. A parser made
// without settings reads nothing.
//
// A frame damaged on the line is no reading either: a weight field that holds anything but
// digits, a sign, separators and spaces (a letter or a byte above 127 among the digits or glued
// to them, a position range that is cut short or whose digits are split) would otherwise give
// the digits after the damage as the weight. read() tells such a frame apart, so that it can
// be counted; parse() takes it as no reading.
class ScaleStringParser {
public:
    // Ambiguous: a frame with several numbers whose settings name neither a units marker nor the
    // weight's positions; which number is the weight is the site's to set, not the parser's to
    // guess.
    enum class Frame : quint8 { None, Damaged, Ambiguous, Reading };

    ScaleStringParser() = default;
    explicit ScaleStringParser(const ScaleParseSettings &settings);

    bool parse(QStringView text, QString &weightText, qint32 &status) const
    {
        return read(text, weightText, status) == Frame::Reading;
    }
    Frame read(QStringView text, QString &weightText, qint32 &status) const;
    // Whether the units marker is a status byte's bits: then every frame says its unit, the
    // scale's own with the units bit of its status, the other one without it.
    bool unitsInStatusBits() const { return m_units.kind == Marker::Kind::Bits; }
    // Whether the settings name a units marker at all: without one every frame reads with the
    // units bit set, which then says nothing of the frame's unit.
    bool unitsMarked() const { return m_units.kind != Marker::Kind::Absent; }

    // A marker as the settings give it, told apart once.
    struct Marker {
        // OneCharacter: a single character (below U+0100) that may stand anywhere, seen in the
        // pass that cuts the frame.
        enum class Kind : quint8 { Absent, Bits, AtPosition, Anywhere, OneCharacter };
        Kind kind = Kind::Absent;
        QString text;
        qsizetype at = 0; // the character of the cut string: of the bits, or where the text stands
        int mask = 0;
        bool set = true; // the bits: any of them set, or all of them clear
        quint8 role = 0;  // OneCharacter: its bit in the parser's table of characters
    };

private:
    enum class StartKind : quint8 { StartOfPacket, Control, Printable, OneControlCharacterEach };

    struct Cut {
        qsizetype from = -1; // where the cut string begins, or -1
        qsizetype end = -1;  // where the end marker stands, or -1
        quint8 roles = 0;    // the one-character markers seen in the cut string
    };
    void addRole(Marker &marker, quint8 role);
    Cut cutOf(QStringView text) const;
    quint8 rolesIn(QStringView cut) const;
    bool found(const Marker &marker, QStringView cut, quint8 roles) const;
    qsizetype lastDigitOfWeight(QStringView field, bool &unitsSeen, qsizetype &unitsAt) const;
    bool isMarkerCharacter(char16_t c) const;
    bool damagedAround(QStringView field, qsizetype before, qsizetype last, qsizetype unitsAt) const;
    bool damagedRange(QStringView field) const;
    qint32 statusBits(QStringView cut, quint8 roles, bool unitsSeen) const;
    bool signBeforeStart(QStringView text, qsizetype from) const;

    bool m_readable = false;
    StartKind m_startKind = StartKind::StartOfPacket;
    QString m_start;
    QString m_end;
    bool m_ranged = false;
    qsizetype m_rangeFrom = 0;
    qsizetype m_rangeLength = 0;
    Marker m_gross;
    Marker m_motion;
    Marker m_negative;
    Marker m_units;
    bool m_markersRequired = false;
    // For each character below U+0100, the bits of the one-character markers it is.
    std::array<quint8, 256> m_roles{};
    bool m_anyRoles = false;
    // The characters of the text markers: status letters that may stand beside the weight.
    QString m_markerCharacters;
};
