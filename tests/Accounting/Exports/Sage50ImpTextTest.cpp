#include <gtest/gtest.h>

#include "Accounting/Exports/DMSage50Retail.h"
#include "Accounting/Exports/Sage50ImpText.h"
#include "Platform/Data/Dataset/DisplayFormat.h"
#include "Platform/Data/Dataset/MemTable.h"

namespace {

using namespace Sage50ImpText;

// Exact half cents: a line of 4.50 at 15 % is 0.675 and one of 17.50 is 2.625, which binary
// doubles hold a little below the half. Wholesale rounds halves away from zero, retail to even.
TEST(Sage50ImpText, TaxesOfExactHalfCentsFollowEachFilesRule)
{
    struct Case {
        const char *amount;
        Data::RoundingMode mode;
        const char *group;
    };
    const Case cases[] = {
        {"4.50", Data::RoundingMode::HalfAwayFromZero, ",\"HST\",\"0\",\"0\",\"15.00\",\"0.68\""},
        {"17.50", Data::RoundingMode::HalfAwayFromZero, ",\"HST\",\"0\",\"0\",\"15.00\",\"2.63\""},
        {"4.50", Data::RoundingMode::HalfEven, ",\"HST\",\"0\",\"0\",\"15.00\",\"0.68\""},
        {"17.50", Data::RoundingMode::HalfEven, ",\"HST\",\"0\",\"0\",\"15.00\",\"2.62\""},
    };
    for (const Case &c : cases) {
        Data::MemTable taxes;
        DefineTaxTable(&taxes, true);
        taxes.appendRecord({"HST", 0, 0, 0, 0.15, QVariant()});
        ResetTaxAmounts(&taxes);
        const NumberRules rules{c.mode, QLatin1Char('.'), true};
        const Data::Decimal amount = *Data::Decimal::parse(QString::fromLatin1(c.amount));
        EXPECT_EQ(LineTaxGroups(&taxes, amount, "HST", rules, "1"), QString::fromLatin1(c.group)) << c.amount;
        EXPECT_EQ(TaxTotal(&taxes).toString(), QString::fromLatin1(c.group).section('"', -2, -2)) << "the line's tax joins the total";
    }
}

TEST(Sage50ImpText, CleanupsOfEmptyFields)
{
    EXPECT_EQ(RemoveEmptyQuotes(R"("","a","","",x"")"), R"("","a",,,x"")");
    EXPECT_EQ(StripEmptyQuotes(R"("","a","","")"), R"(,"a",,)");
    EXPECT_TRUE(NamesTax("GST", "ST")) << "a substring test";
    EXPECT_FALSE(NamesTax("GST", "gst"));
    EXPECT_FALSE(NamesTax("GST", ""));
}

TEST(Sage50ImpText, WholesaleNumbersKeepThePointUnderAnyLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Data::FormatFloat("###0.00;(-###0.00)", -12.5, QLatin1Char('.')), "(-12.50)");
    EXPECT_EQ(Data::FormatFloat("#0.00", -12.5, QLatin1Char('.')), "-12.50");
    EXPECT_EQ(Data::FormatFloat("#,##0.00", 1234.5, QLatin1Char('.')), "1,234.50") << "grouping never takes the decimal point";
    EXPECT_EQ(Data::FormatFloat("#0.0000", 2.5), "2,5000") << "the locale's separator without the argument";
    QLocale::setDefault(QLocale::c());
}

// Two-digit years of the short date format lie within 50 years of today, as the Windows date
// conversion reads them, not in the 1900s as Qt does.
TEST(Sage50ImpText, RetailDatesReadTwoDigitYearsAroundToday)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const int base = QDate::currentDate().year() - 50;
    const int yy = base % 100;
    EXPECT_EQ(ReadShortDate("3/7/25"), QDate(2025, 3, 7));
    EXPECT_EQ(ReadShortDate(QStringLiteral("1/2/%1").arg(yy, 2, 10, QLatin1Char('0'))), QDate(base, 1, 2)) << "the window's first year";
    EXPECT_EQ(ReadShortDate(QStringLiteral("1/2/%1").arg((yy + 99) % 100, 2, 10, QLatin1Char('0'))), QDate(base + 99, 1, 2));
    EXPECT_THROW(ReadShortDate("2025-03-07"), VdError);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(ReadShortDate("2025-03-07"), QDate(2025, 3, 7)) << "the C locale writes its short dates in the ISO form";
}

} // namespace
