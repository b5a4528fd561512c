/*
 * Rounds by adding half a step and truncating toward zero.
 */
#include "Devices/Scale/Unitconvert.h"

#include <cmath>

qint32 RoundToNearestTen(qint32 value)
{
    // Widened to 64 bits so adding 5 cannot overflow.
    return qint32((qint64(value) + 5) / 10 * 10);
}

long double RoundToIncrement(double value, double increment)
{
    if (std::fabs(increment) <= 1e-12)
        return 0;
    const long double step = 10.0L * increment;
    return step * std::trunc((value + 5.0L * increment) / step);
}
