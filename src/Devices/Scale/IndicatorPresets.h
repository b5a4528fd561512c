#pragma once

// The port, framing and status settings that suit each indicator type of the scale-type list.
struct IndicatorPreset {
    int baudRate;
    int parity;
    int dataBits;
    int stopBits;
    const char *startString; // control-string notation; empty: a frame starts with the packet
    const char *endString;
    int startCondition;
    int endCondition;
    // The status markers of the type's continuous output, in control-string notation; a type
    // whose output is not known by its published description has none (nullptr), and then its
    // scale keeps the markers it has.
    const char *gross;
    const char *motion;
    const char *negative;
    const char *unitsPounds;
    const char *unitsKilograms;
};

// By indicator type ID, 0 to 15; any other ID takes the last row.
const IndicatorPreset &IndicatorPresetOf(int typeId);
