#pragma once

// The number rules of pricing, invoicing and the cash sale: amounts and quantities are doubles,
// rounded to 2 or 4 places with halves away from zero (through the exact decimal type, so that
// 1.005 is a half and rounds to 1.01), and compared with a tolerance of 1e-12.
namespace Data {
class Decimal;
}

namespace AmountRules {

constexpr double Tolerance = 1e-12;

double R2(double value);
double R4(double value);
// The same on an exact sum or product, so that 0.50 x 2.01 is the half 1.005 and rounds to 1.01.
Data::Decimal R2(const Data::Decimal &value);
Data::Decimal R4(const Data::Decimal &value);
// |value| <= 1e-12.
bool IsZero(double value);
// Within max(1e-12, 1e-12 times the smaller magnitude) of each other.
bool SameValue(double a, double b);
// a < b and the two are not the same within the tolerance.
bool LessThan(double a, double b);

} // namespace AmountRules
