/*
 * Subtracts the second weight from the first: 500 and 800 give -300 with FirstLessSecond and 300
 * with EitherWay.
 */
#include "Tickets/Settings/WeighingNet.h"

#include <cstdlib>

std::optional<int> NetOfWeighing(int first, int second, NetSides sides)
{
    if (first < 1 || second < 1)
        return std::nullopt;
    // Both weights are at least 1 here, so the subtraction cannot overflow.
    const int difference = first - second;
    return sides == NetSides::EitherWay ? std::abs(difference) : difference;
}

QString NetText(const std::optional<int> &net)
{
    return net ? QString::number(*net) : QString();
}
