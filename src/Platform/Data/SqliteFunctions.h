#pragma once

struct sqlite3;

namespace Data {

// Scalar functions that every SQLite connection of the program gets beside the built-in ones,
// so that trigger scripts can do arithmetic the way the program does it:
// - vd_trunc_mul(x, y): x times y in extended precision, truncated toward zero to a 32-bit
//   whole number; a NULL reads as 0, a product outside the 32-bit range is an error;
// - vd_round_product(x, y, digits): x times y in extended precision, rounded to the digits
//   after the point with ties to even; a NULL reads as 0.
// The server engines get functions of the same names from the schema scripts.
void RegisterSqliteNumericFunctions(sqlite3 *db);

// The same arithmetic for the program's own use.
bool TruncatedProduct(double x, double y, int &result);
double RoundedProduct(double x, double y, int digits);

} // namespace Data
