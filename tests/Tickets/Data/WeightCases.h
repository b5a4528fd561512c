#pragma once

#include <QVariantList>
#include <vector>

// The weight arithmetic of a ticket, which the database triggers and the program's own weight
// field manager must agree on.
struct WeightCase {
    const char *what;
    QVariantList weights; // gross, tare, trailer 1 tare, trailer 2 tare, factor 1, factor 2
    int totalTare, net, ticketGross, ticketTare, ticketTrailer1, ticketTotalTare, ticketNet;
    double net3;
};

inline const std::vector<WeightCase> &weightCases()
{
    static const std::vector<WeightCase> cases{
        {"factor 1", {40013, 15004, 0, 0, 1.0, 0.0005}, 15004, 25009, 40010, 15000, 0, 15000, 25010, 12.50},
        {"half factor", {40013, 15004, 2001, 0, 0.5, 0.125}, 17005, 23008, 20010, 7500, 1000, 8500, 11510, 2876.00},
        // Exact decimals: a binary product lies just below 35 and 15 and would give 30 and 10.
        {"0.7 x 50 is 35", {50, 0, 0, 0, 0.7, 1.0}, 0, 50, 40, 0, 0, 0, 40, 50.0},
        {"0.15 x 100 is 15", {100, 0, 0, 0, 0.15, 1.0}, 0, 100, 20, 0, 0, 0, 20, 100.0},
        // And a binary product lies just above these halves and would round them up.
        {"25 x 0.001 to the even hundredth", {25, 0, 0, 0, 1.0, 0.001}, 0, 25, 30, 0, 0, 0, 30, 0.02},
        {"19225 x 0.001 to the even hundredth", {19225, 0, 0, 0, 1.0, 0.001}, 0, 19225, 19230, 0, 0, 0, 19230, 19.22},
        // A factor whose shortest text has 17 digits is read by those digits, not as 3.
        {"2.9999999999999996 x 5 below the half", {5, 0, 0, 0, 2.9999999999999996, 1.0}, 0, 5, 10, 0, 0, 0, 10, 5.0},
        {"tare above gross", {5000, 15000, 0, 0, 1.0, 1.0}, 15000, 10000, 5000, 15000, 0, 15000, -10000, 10000.0},
        {"null trailer tare", {10000, 4000, 1500, QVariant(), 1.0, 1.0}, 5500, 4500, 10000, 4000, 1500, 5500, 4500, 4500.0},
        {"tie 0.125 down", {1, 0, 0, 0, 1.0, 0.125}, 0, 1, 0, 0, 0, 0, 0, 0.12},
        {"tie 0.375 up", {3, 0, 0, 0, 1.0, 0.125}, 0, 3, 0, 0, 0, 0, 0, 0.38},
        {"tie 0.625 down", {5, 0, 0, 0, 1.0, 0.125}, 0, 5, 10, 0, 0, 0, 10, 0.62},
        {"tie 0.875 up", {7, 0, 0, 0, 1.0, 0.125}, 0, 7, 10, 0, 0, 0, 10, 0.88},
    };
    return cases;
}
