#include "Platform/Data/SqliteFunctions.h"

#include <cfenv>
#include <cmath>
#include <QtGlobal>
#include <limits>
#include <sqlite3.h>

namespace Data {

bool TruncatedProduct(double x, double y, int &result)
{
    const long double product = static_cast<long double>(x) * static_cast<long double>(y);
    const long double truncated = std::trunc(product);
    if (!(truncated >= std::numeric_limits<qint32>::min() && truncated <= std::numeric_limits<qint32>::max()))
        return false;
    result = int(truncated);
    return true;
}

double RoundedProduct(double x, double y, int digits)
{
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double scale = std::pow(10.0L, digits);
    const long double rounded = std::nearbyint(static_cast<long double>(x) * static_cast<long double>(y) * scale);
    std::fesetround(previous);
    return double(rounded / scale);
}

namespace {

double argument(sqlite3_value *value)
{
    return sqlite3_value_type(value) == SQLITE_NULL ? 0.0 : sqlite3_value_double(value);
}

void truncMul(sqlite3_context *context, int, sqlite3_value **argv)
{
    int result = 0;
    if (!TruncatedProduct(argument(argv[0]), argument(argv[1]), result)) {
        sqlite3_result_error(context, "integer out of range", -1);
        return;
    }
    sqlite3_result_int(context, result);
}

void roundProduct(sqlite3_context *context, int, sqlite3_value **argv)
{
    sqlite3_result_double(context, RoundedProduct(argument(argv[0]), argument(argv[1]), sqlite3_value_int(argv[2])));
}

} // namespace

void RegisterSqliteNumericFunctions(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "vd_trunc_mul", 2, flags, nullptr, &truncMul, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "vd_round_product", 3, flags, nullptr, &roundProduct, nullptr, nullptr, nullptr);
}

} // namespace Data
