#pragma once

#include <QString>

// The conversion factors of a ticket unit as the measurement-unit lookup holds them (unit ids
// compared without regard to case); 1.0 for a factor the unit lacks, and both 1.0 for a unit
// that is not listed or without the lookup.
struct TTicketUnitFactors {
    double factor1 = 1.0;
    double factor2 = 1.0;
};

TTicketUnitFactors TicketUnitFactors(const QString &unit);
