#include <gtest/gtest.h>

#include "Accounting/Exports/DMSage50Retail.h"
#include "Accounting/Exports/Sage50ImpText.h"
#include "Tickets/Pricing/InvoiceTaxCents.h"
#include "Platform/Data/Dataset/DisplayFormat.h"
#include "Platform/Data/Dataset/MemTable.h"

namespace {

using namespace Sage50ImpText;

// Each line's tax is its amount times the rate rounded to the cent, halves away from zero, so
// identical lines carry identical taxes; the invoice's tax is the rate times the lines' sum, and
// where the lines' cents miss it the rounding makes up the difference.
TEST(InvoiceTaxCents, EachLineItsOwnCentsAndTheInvoiceItsRounding)
{
    struct Case {
        const char *rate;
        QStringList amounts;
        QStringList lines;
        const char *invoice, *rounding;
    };
    const Case cases[] = {
        {"0.05", {"10.10", "10.10"}, {"0.51", "0.51"}, "1.01", "-0.01"},          // 0.505 each; 20.20 x 0.05 = 1.01
        {"0.05", {"50.08", "50.39", "358.10"}, {"2.50", "2.52", "17.91"}, "22.93", "0.00"}, // 458.57 x 0.05 = 22.9285
        {"0.07", {"50.08", "50.39", "358.10"}, {"3.51", "3.53", "25.07"}, "32.10", "-0.01"}, // 32.0999
        {"0.15", {"4.50", "17.50"}, {"0.68", "2.63"}, "3.30", "-0.01"},             // 0.675, 2.625; 22.00 x 0.15
        {"0.05", {"10.50", "10.50", "10.50"}, {"0.53", "0.53", "0.53"}, "1.58", "-0.01"}, // 0.525 each; 1.575
        {"0.05", {"-25.00", "10.10"}, {"-1.25", "0.51"}, "-0.75", "-0.01"},         // -14.90 x 0.05 = -0.745
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amounts.join(' ').toStdString());
        QList<Data::Decimal> amounts;
        for (const QString &amount : c.amounts)
            amounts << *Data::Decimal::parse(amount);
        const Data::Decimal rate = *Data::Decimal::parse(QString::fromLatin1(c.rate));
        const InvoiceTaxCents::Split split = InvoiceTaxCents::SplitTax(rate, amounts);
        QStringList lines;
        Data::Decimal sum = split.Rounding;
        for (const Data::Decimal &line : split.Lines) {
            lines << line.rounded(2, Data::RoundingMode::TowardZero).toString();
            sum += line;
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(InvoiceTaxCents::InvoiceTax(rate, amounts).toString(), QString::fromLatin1(c.invoice));
        EXPECT_EQ(split.Rounding.rounded(2, Data::RoundingMode::TowardZero).toString(), QString::fromLatin1(c.rounding));
        EXPECT_EQ(sum.rounded(2, Data::RoundingMode::TowardZero).toString(), QString::fromLatin1(c.invoice)) << "lines and rounding add up";
    }
}

// The Sage 50 block: each line's tax group carries its own cents, and a block whose lines miss
// the tax on its total gets a line of the rounding, the tax's name as its item.
TEST(Sage50ImpText, TheLinesCarryTheirCentsAndTheRoundingItsOwnLine)
{
    struct Case {
        QStringList amounts;
        QStringList groups;
        QStringList roundings;
        const char *total;
    };
    const Case cases[] = {
        {{"4.50"}, {",\"HST\",\"0\",\"0\",\"15.00\",\"0.68\""}, {}, "0.68"},
        {{"17.50"}, {",\"HST\",\"0\",\"0\",\"15.00\",\"2.63\""}, {}, "2.63"},
        {{"4.50", "17.50"}, {",\"HST\",\"0\",\"0\",\"15.00\",\"0.68\"", ",\"HST\",\"0\",\"0\",\"15.00\",\"2.63\""},
         {"HST ,\"HST\",\"0\",\"0\",\"15.00\",\"-0.01\""}, "3.3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amounts.join(' ').toStdString());
        Data::MemTable taxes;
        DefineTaxTable(&taxes, true);
        taxes.appendRecord({"HST", 0, 0, 0, 0.15, QVariant()});
        ResetTaxAmounts(&taxes);
        const NumberRules rules{QLatin1Char('.'), true};
        std::vector<TaxedAmount> lines;
        for (const QString &amount : c.amounts)
            lines.push_back({*Data::Decimal::parse(amount), QStringLiteral("HST")});
        TaxShares shares = SpreadBlockTaxes(&taxes, lines, rules);
        QStringList groups;
        for (std::size_t i = 0; i < lines.size(); ++i)
            groups << LineTaxGroups(&taxes, shares, "HST", rules, "1");
        EXPECT_EQ(groups, c.groups);
        QStringList roundings;
        for (const TaxRounding &rounding : RoundingTaxGroups(&taxes, shares, rules, "1"))
            roundings << rounding.TaxName + QLatin1Char(' ') + rounding.TaxGroup;
        EXPECT_EQ(roundings, c.roundings);
        EXPECT_EQ(TaxTotal(&taxes).toString(), QString::fromLatin1(c.total)) << "the lines' taxes and the rounding join the total";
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
