#include <gtest/gtest.h>

#include "Accounting/Exports/ImportFileRows.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Sys/Program/VdError.h"

namespace {

const QLocale US(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);

} // namespace

TEST(ImportFileRowsTest, ShortDatesWithTwoDigitYearsFallWithinFiftyYearsOfToday)
{
    const QDate today(2026, 12, 18);
    struct Case {
        const char *text;
        QLocale locale;
        QDate expected;
    } cases[] = {
        {"3/7/25", US, QDate(2025, 3, 7)},     {"12/31/76", US, QDate(2076, 12, 31)}, {"1/1/77", US, QDate(1977, 1, 1)},
        {"07.03.25", German, QDate(2025, 3, 7)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ImportFileRows::ReadShortDate(QString::fromLatin1(c.text), c.locale, today), c.expected);
    }
    for (const char *text : {"not a date", "", "13/40/25"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ImportFileRows::ReadShortDate(QString::fromLatin1(text), US, today), VdError);
    }
}

TEST(ImportFileRowsTest, ValuesInTheirPlainTextForm)
{
    Data::MemTable table;
    table.addFieldDef("s", Data::FieldType::String, 20);
    table.addFieldDef("i", Data::FieldType::LargeInt);
    table.addFieldDef("f", Data::FieldType::Float);
    table.addFieldDef("d", Data::FieldType::Date);
    table.addFieldDef("dt", Data::FieldType::DateTime);
    table.open();
    table.appendRecord({"Gravel 3/4", 12345678901LL, 12.50, QDate(2025, 3, 7), QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9))});
    table.appendRecord({QVariant(), QVariant(), 0.1 + 0.2, QVariant(), QDateTime(QDate(2025, 3, 7), QTime(0, 0))});
    struct Case {
        int row;
        QLocale locale;
        QStringList expected;
    } cases[] = {
        {1, US, {"Gravel 3/4", "12345678901", "12.5", "3/7/25", "3/7/25 2:05:09 PM"}},
        {1, German, {"Gravel 3/4", "12345678901", "12,5", "07.03.25", "07.03.25 14:05:09"}},
        {2, US, {"", "", "0.30000000000000004", "", "3/7/25"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " row " + std::to_string(c.row));
        table.setRecNo(c.row);
        QStringList texts;
        for (int p = 0; p < table.fieldCount(); ++p)
            texts << ImportFileRows::PlainTextAt(&table, p, c.locale);
        EXPECT_EQ(texts, c.expected);
    }
    EXPECT_THROW(ImportFileRows::PlainTextAt(&table, 5, US), VdError);
}
