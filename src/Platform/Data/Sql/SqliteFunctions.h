#pragma once

class QSqlDatabase;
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

// SQLite's lower() works on UTF-8: in a database that keeps its texts in UTF-16 it converts
// every text it is given to UTF-8 and its result back. This lower() of the same meaning (ASCII
// letters to lower case, everything else as it is) works on the UTF-16 text itself; SQLite
// chooses it for such a database. For a QtSql SQLite connection.
void RegisterSqliteUtf16Lower(const QSqlDatabase &database);

} // namespace Data
