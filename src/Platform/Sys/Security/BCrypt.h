#pragma once

#include <QString>

// Password hashes in the standard bcrypt form: "$2a$", the two-digit cost, "$", 22 characters of
// salt and 31 of hash (60 characters in all), each with a fresh 16-byte salt from the system's
// random source. The cost is chosen once per run by timing one hash at cost 5 and scaling it to
// about a tenth of a second, never below 11; the string carries its own cost.
class TBCrypt {
public:
    static QString HashPassword(const QString &password);
    static QString HashPassword(const QString &password, int cost);
    // The cost HashPassword uses.
    static int Cost();

    static constexpr int MinimumCost = 11;
};
