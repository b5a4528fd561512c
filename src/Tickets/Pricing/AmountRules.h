#pragma once

// The number rules of pricing, invoicing and the cash sale: amounts and quantities are doubles,
// rounded to 2 or 4 places with halves away from zero (through the exact decimal type, so that
// 1.005 is a half and rounds to 1.01), and compared with a tolerance of 1e-12.
namespace AmountRules {

constexpr double Tolerance = 1e-12;

double R2(double value);
double R4(double value);
// |value| <= 1e-12.
bool IsZero(double value);
// Within max(1e-12, 1e-12 times the smaller magnitude) of each other.
bool SameValue(double a, double b);
// a < b and the two are not the same within the tolerance.
bool LessThan(double a, double b);

} // namespace AmountRules
