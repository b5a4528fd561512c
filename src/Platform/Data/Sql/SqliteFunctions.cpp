#include "Platform/Data/Sql/SqliteFunctions.h"

#include <QString>
#include <limits>
#include <sqlite3.h>

#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Money.h"

namespace Data {

namespace {

Decimal argument(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return Decimal(qint64(sqlite3_value_int64(value)));
    case SQLITE_FLOAT: return Decimal::fromDouble(sqlite3_value_double(value));
    default: {
        // A number kept as text is read as the text says; anything else as SQLite reads it.
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        if (const std::optional<Decimal> parsed = Decimal::parse(QString::fromUtf8(text ? text : "")))
            return *parsed;
        return Decimal::fromDouble(sqlite3_value_double(value));
    }
    }
}

void fail(sqlite3_context *context, const std::exception &error)
{
    sqlite3_result_error(context, error.what(), -1);
}

void truncMul(sqlite3_context *context, int, sqlite3_value **argv)
{
    try {
        const qint64 product = (argument(argv[0]) * argument(argv[1])).toInt64(RoundingMode::TowardZero);
        if (product < std::numeric_limits<qint32>::min() || product > std::numeric_limits<qint32>::max()) {
            sqlite3_result_error(context, "integer out of range", -1);
            return;
        }
        sqlite3_result_int(context, int(product));
    } catch (const std::exception &error) {
        fail(context, error);
    }
}

void roundProduct(sqlite3_context *context, int, sqlite3_value **argv)
{
    try {
        const Decimal product = argument(argv[0]) * argument(argv[1]);
        sqlite3_result_double(context, product.rounded(sqlite3_value_int(argv[2]), RoundingMode::HalfEven).toDouble());
    } catch (const std::exception &error) {
        fail(context, error);
    }
}

void roundMoney(sqlite3_context *context, int, sqlite3_value **argv)
{
    try {
        const Decimal product = argument(argv[0]) * argument(argv[1]);
        sqlite3_result_double(context, Data::RoundedMoney(product, sqlite3_value_int(argv[2])).toDouble());
    } catch (const std::exception &error) {
        fail(context, error);
    }
}

} // namespace

void RegisterSqliteNumericFunctions(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "vd_trunc_mul", 2, flags, nullptr, &truncMul, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "vd_round_product", 3, flags, nullptr, &roundProduct, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "vd_round_money", 3, flags, nullptr, &roundMoney, nullptr, nullptr, nullptr);
}

} // namespace Data
