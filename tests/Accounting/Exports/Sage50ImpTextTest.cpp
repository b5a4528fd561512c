#include <gtest/gtest.h>

#include "Accounting/Exports/DMSage50Retail.h"
#include "Accounting/Exports/Sage50ImpText.h"
#include "Platform/Data/Dataset/DisplayFormat.h"
#include "Platform/Data/Dataset/MemTable.h"

namespace {

using namespace Sage50ImpText;

// Exact half cents: a line of 4.50 at 15 % is 0.675 and one of 17.50 is 2.625, which binary
// doubles hold a little below the half. Each line's tax is kept to 4 decimals and the block's tax
// is their sum, rounded half away from zero: alone the lines bill 0.68 and 2.63; together 3.30,
// which the lines carry as 0.67 and 2.63, the cent too many off the first that gained one.
TEST(Sage50ImpText, TheLinesCarryTheCentsOfTheBlocksTax)
{
    struct Case {
        QStringList amounts;
        QStringList groups;
        const char *total;
    };
    const Case cases[] = {
        {{"4.50"}, {",\"HST\",\"0\",\"0\",\"15.00\",\"0.68\""}, "0.68"},
        {{"17.50"}, {",\"HST\",\"0\",\"0\",\"15.00\",\"2.63\""}, "2.63"},
        {{"4.50", "17.50"}, {",\"HST\",\"0\",\"0\",\"15.00\",\"0.67\"", ",\"HST\",\"0\",\"0\",\"15.00\",\"2.63\""}, "3.3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amounts.join(' ').toStdString());
        Data::MemTable taxes;
        DefineTaxTable(&taxes, true);
        taxes.appendRecord({"HST", 0, 0, 0, 0.15, QVariant()});
        ResetTaxAmounts(&taxes);
        const NumberRules rules{Data::RoundingMode::HalfEven, QLatin1Char('.'), true};
        std::vector<TaxedAmount> lines;
        for (const QString &amount : c.amounts)
            lines.push_back({*Data::Decimal::parse(amount), QStringLiteral("HST")});
        TaxShares shares = SpreadBlockTaxes(&taxes, lines, rules);
        QStringList groups;
        for (std::size_t i = 0; i < lines.size(); ++i)
            groups << LineTaxGroups(&taxes, shares, "HST", rules, "1");
        EXPECT_EQ(groups, c.groups);
        EXPECT_EQ(TaxTotal(&taxes).toString(), QString::fromLatin1(c.total)) << "the lines' taxes join the total";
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
