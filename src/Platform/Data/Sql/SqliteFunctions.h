#pragma once

struct sqlite3;

namespace Data {

// Scalar functions that every SQLite connection of the program gets beside the built-in ones,
// so that trigger scripts do their arithmetic exactly, in decimals, as the program does it
// (Data::Decimal; a floating value counts as its shortest decimal text, a NULL as 0):
// - vd_trunc_mul(x, y): x times y, cut toward zero to a 32-bit whole number; a product outside
//   the 32-bit range is an error;
// - vd_round_product(x, y, digits): x times y, rounded to the digits after the point with an
//   exact half going to the even neighbour, as a floating value (the weights in ticket units);
// - vd_round_money(x, y, digits): the same rounded by the rule of money (Data::RoundedMoney,
//   an exact half away from zero): a quantity times a price.
// The server engines get functions of the same names, in numeric arithmetic, from the schema
// scripts.
void RegisterSqliteNumericFunctions(sqlite3 *db);

} // namespace Data
