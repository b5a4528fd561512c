#pragma once

#include <optional>

#include <QString>

// The net of a weighing, as every weighing screen shows it beside the gauge and as its save
// stores it: one rule, so that what the operator reads before a save is what the ticket keeps.
//
// A net is made of two weights (the gross and the tare, or the weight a load came in with and
// the one it leaves with) and exists only once both do. A weight below 1 is none: an empty
// scale, an indicator that stopped sending, a truck whose tare is not known yet. Until then the
// panel's "Net:" stays empty instead of showing the one weight it has, or that weight negated.

// Which way the two weights make the net.
enum class NetSides {
    // Whichever weighs more is the gross (gross/tare detection, a sale loading or unloading):
    // the difference, never negative.
    EitherWay,
    // The first is the gross: a first weight lighter than the second gives a negative net, which
    // the save refuses ("Negative Net weight") and the panel shows so before it is tried.
    FirstLessSecond,
};

// The net of the two weights, or none while either is missing.
std::optional<int> NetOfWeighing(int first, int second, NetSides sides);

// The net as the weight panel's "Net:" shows it: the whole number, or nothing.
QString NetText(const std::optional<int> &net);
