#include "Devices/Scale/IndicatorPresets.h"

namespace {

// Markers that read each continuous format:
// - a polarity, seven weight digits, L/K, G/N and a status of M (motion) or blank, framed by STX
//   and CR LF (Condec, IQplus);
// - CR, a polarity, six digits, a status of m (motion), "lb", g/n, ETX (Cardinal);
// - STX and three status bytes, then six weight and six tare digits and CR (Mettler-Toledo): the
//   second status byte (the frame's third character) carries net (bit 0), below zero (bit 1),
//   motion (bit 3) and kilograms (bit 4);
// - a header of ST/US (stable, moving) and GS/NT, the signed weight and its units, with no start
//   character (AD-432x);
// - a blank, G/N, a polarity, six digits, the units, CR LF (Weigh-tronix): a net frame carries
//   no G, so a frame starts with the packet.
const IndicatorPreset IndicatorPresets[] = {
    {2400, 1, 7, 1, "", "^J", 1, 1, "GS", "US", "-", "lb", "kg"},                   // AD-432x
    {9600, 2, 7, 2, "^B", "^J", 1, 1, nullptr, nullptr, nullptr, nullptr, nullptr}, // Analogic
    {9600, 0, 8, 1, "^B", "^J", 1, 1, nullptr, nullptr, nullptr, nullptr, nullptr}, // Astec
    {1200, 4, 7, 2, "^M", "^C", 1, 1, " g", "m", "-", "lb", "kg"},                  // Cardinal
    {9600, 2, 7, 1, "^B", "^J", 1, 1, "G", "M", "-", "L", "K"},                     // Condec
    {2400, 0, 7, 2, "^B", "^J", 1, 1, nullptr, nullptr, nullptr, nullptr, nullptr}, // NTX-20x
    {9600, 0, 8, 1, "^B", "^J", 1, 1, nullptr, nullptr, nullptr, nullptr, nullptr}, // Custom
    {9600, 0, 8, 1, "^B", "^J", 1, 1, nullptr, nullptr, nullptr, nullptr, nullptr}, // GSE
    {9600, 0, 8, 1, "^B", "^J", 1, 1, "G", "M", "-", "L", "K"},                     // IQplus
    {9600, 1, 7, 1, "^B", "^M", 5, 10, "@3!01", "@3&08", "@3&02", "@3!10", "@3&10"}, // Mettler-Toledo
    {9600, 0, 8, 1, "", "^J", 1, 1, "G", nullptr, "-", "lb", "kg"},                 // Weigh-tronix
    {9600, 0, 8, 1, "^B", "^J", 1, 1, nullptr, nullptr, nullptr, nullptr, nullptr}, // Western (DF1000)
    {9600, 0, 8, 1, "^B", "^J", 1, 1, nullptr, nullptr, nullptr, nullptr, nullptr}, // Western (DF2000)
    {9600, 0, 8, 1, "^B", "^J", 1, 1, nullptr, nullptr, nullptr, nullptr, nullptr}, // Western (DF2500 Mode 6)
    {9600, 0, 8, 1, "^B", "^J", 1, 1, "G", "M", "-", "L", "K"},                     // IQplus (Command)
    {9600, 0, 8, 1, "^B", "^J", 1, 1, nullptr, nullptr, nullptr, nullptr, nullptr}, // User Defined
};

} // namespace

const IndicatorPreset &IndicatorPresetOf(int typeId)
{
    return IndicatorPresets[typeId >= 0 && typeId <= 15 ? typeId : 15];
}
