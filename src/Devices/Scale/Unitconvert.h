#pragma once

#include <QtGlobal>

// Rounding of weights in ticket units and of conversion previews.

// To the nearest multiple of ten, halves away from zero for positive values; negative values
// are truncated toward zero after adding 5 (-15 gives -10).
qint32 RoundToNearestTen(qint32 value);

// To a multiple of ten increments, halves upward; 0 when the increment is (nearly) 0.
long double RoundToIncrement(double value, double increment);
