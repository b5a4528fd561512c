/*
 * Checks report expressions from their source to the printed value, and the formats that turn
 * values into text. FixedContext stands in for the report's data with a few set fields and one
 * variable; evaluated parses a text, works it out against such a context and returns the result as
 * text. Further tests cover bad expressions, text with expressions in brackets, display formats
 * and money.
 */
#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>

#include "Platform/Report/Layout/Expression.h"
#include "Platform/Report/Layout/ValueFormat.h"

using namespace Report;

namespace {

class FixedContext : public ExpressionContext {
public:
    QVariant fieldValue(const QString &dataSet, const QString &field) override
    {
        if (dataSet == QLatin1String("Ticket") && field == QLatin1String("net"))
            return qint64(25930);
        if (dataSet == QLatin1String("Ticket") && field == QLatin1String("rate"))
            return 18.5;
        if (dataSet == QLatin1String("Ticket") && field == QLatin1String("name"))
            return QStringLiteral("O'Neil Gravel");
        if (dataSet == QLatin1String("Ticket") && field == QLatin1String("date"))
            return QDateTime(QDate(2025, 3, 4), QTime(14, 5, 9));
        // An unknown field gives an invalid QVariant and no error. In a sum it counts as 0, so the
        // missing field plus 5 makes 5.
        return {};
    }
    bool variable(const QString &name, QVariant &value) override
    {
        if (name == QLatin1String("Line#")) {
            value = 3;
            return true;
        }
        return false;
    }
    // The fixed 99 shows that SUM takes its result from the context, as no sum of the net field,
    // 25930, would give it.
    QVariant aggregate(const ExpressionNode &) override { return 99; }
};

QString evaluated(const QString &text)
{
    FixedContext context;
    return ValueText(Expression(text).evaluate(context));
}

TEST(ExpressionTest, EvaluatesWhatLayoutsWrite)
{
    // 25930 less 930 is 25000, and div gives the whole 25, whereas / keeps the fraction in 25.93.
    // Two quotes inside a string stand for one, #32 is the character with code 32, a space, and
    // Copy counts from 1, so it takes gra.
    const QList<QPair<const char *, const char *>> cases = {
        {"<Ticket.\"net\">", "25930"},
        {"Ticket.\"net\" / 1000", "25.93"},
        {"(<Ticket.\"net\"> - 930) div 1000", "25"},
        {"<Ticket.\"net\"> mod 1000", "930"},
        {"<Ticket.\"rate\"> * 2", "37"},
        {"'Net: ' + <Ticket.\"net\">", "Net: 25930"},
        {"<Ticket.\"name\">", "O'Neil Gravel"},
        {"'It''s' + #32 + 'ok'", "It's ok"},
        {"IIF(<Ticket.\"net\"> > 20000, 'heavy', 'light')", "heavy"},
        {"(<Ticket.\"net\"> > 1) and not (<Ticket.\"rate\"> = 18.5)", "False"},
        {"<Ticket.\"missing\"> + 5", "5"},
        {"FormatFloat('#,##0.00', <Ticket.\"rate\">)", "18.50"},
        {"Format('%d kg of %s', [<Ticket.\"net\">, 'sand'])", "25930 kg of sand"},
        {"FormatDateTime('yyyy-mm-dd hh:nn', <Ticket.\"date\">)", "2025-03-04 14:05"},
        {"UpperCase(Copy('gravel', 1, 3))", "GRA"},
        {"<Line#> + 1", "4"},
        {"SUM(<Ticket.\"net\">, MasterData1)", "99"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(evaluated(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
}

TEST(ExpressionTest, BadExpressionsRaiseNamingThemselves)
{
    for (const char *text : {"<Ticket.\"net\"", "1 +", "NoSuchFunction(1)", "1 / 0", "'open"}) {
        // Parsing and evaluating both sit in the try, as the error may come from either. Only
        // LayoutError is taken; another type of exception fails the test.
        try {
            FixedContext context;
            Expression(QString::fromUtf8(text)).evaluate(context);
            ADD_FAILURE() << text << " did not raise";
        } catch (const LayoutError &) {
        }
    }
}

TEST(ExpressionTest, SplitsTextAtItsDelimiters)
{
    // Brackets inside a quoted string do not end the expression: the second one runs past '[x]' to
    // the bracket after its closing parenthesis.
    const auto parts = SplitText(QStringLiteral("Net [<Ticket.\"net\">] kg [IIF(1 = 1, '[x]', '')]!"));
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[0].literal, QStringLiteral("Net "));
    EXPECT_EQ(parts[1].expression->text(), QStringLiteral("<Ticket.\"net\">"));
    EXPECT_EQ(parts[2].literal, QStringLiteral(" kg "));
    EXPECT_EQ(parts[3].expression->text(), QStringLiteral("IIF(1 = 1, '[x]', '')"));
    EXPECT_EQ(parts[4].literal, QStringLiteral("!"));
    // An opening delimiter without its close is text.
    const auto open = SplitText(QStringLiteral("Gross [kg"));
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].literal, QStringLiteral("Gross [kg"));
}

TEST(ExpressionTest, DisplayFormatsOfTextObjects)
{
    DisplayFormat numeric{DisplayFormat::Numeric, QStringLiteral("%2.2n"), {}, {}};
    EXPECT_EQ(FormatDisplayValue(1234.5, numeric), QStringLiteral("1,234.50"));
    EXPECT_EQ(FormatDisplayValue(QStringLiteral("Tonne"), numeric), QStringLiteral("Tonne"));
    DisplayFormat own{DisplayFormat::Numeric, QStringLiteral("%2.2n"), QStringLiteral(","), QStringLiteral(" ")};
    EXPECT_EQ(FormatDisplayValue(1234.5, own), QStringLiteral("1 234,50"));
    // The part after the semicolon is for negative numbers and brings its own sign, so -1234.5
    // gets parentheses and no minus.
    DisplayFormat pattern{DisplayFormat::Numeric, QStringLiteral("#,##0.00;(#,##0.00)"), {}, {}};
    EXPECT_EQ(FormatDisplayValue(-1234.5, pattern), QStringLiteral("(1,234.50)"));
    // After hh, mm means minutes: 10:02:10 gives 02, where the month would give 06.
    DisplayFormat time{DisplayFormat::DateTime, QStringLiteral("hh:mm:ss"), {}, {}};
    EXPECT_EQ(FormatDisplayValue(QDateTime(QDate(2025, 6, 2), QTime(10, 2, 10)), time), QStringLiteral("10:02:10"));
    // The text for false comes first, so true picks the second, Yes.
    DisplayFormat yesNo{DisplayFormat::Boolean, QStringLiteral("No,Yes"), {}, {}};
    EXPECT_EQ(FormatDisplayValue(true, yesNo), QStringLiteral("Yes"));
    EXPECT_EQ(FormatDisplayValue(QVariant(), numeric), QString());

    EXPECT_EQ(FormatValues(QStringLiteral("%5d|%-5s|%.3f|%x"), {42, QStringLiteral("ab"), 2.5, 255}),
              QStringLiteral("   42|ab   |2.500|FF"));
    EXPECT_THROW(FormatValues(QStringLiteral("%d %d"), {1}), LayoutError);
}

// Money carries its currency sign in every locale, dollars where the locale names none (a service
// or a fresh install in the C locale), and a negative amount has one form: the minus first.
TEST(ValueFormat, MoneyCarriesItsSignAndOneNegativeForm)
{
    // QLocale::setDefault works on the whole process, so the locale found here is put back at the
    // end. The loop uses EXPECT because a failed ASSERT would return early and skip that.
    const QLocale before;
    // At two places -0.001 rounds to zero, and a zero carries no minus, so the text is $0.00 and
    // not -$0.00.
    const struct {
        QLocale locale;
        double value;
        const char *text;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), 1234.5, "$1,234.50"},
        {QLocale(QLocale::English, QLocale::UnitedStates), -20.0, "-$20.00"},
        {QLocale(QLocale::English, QLocale::UnitedStates), -0.001, "$0.00"},
        {QLocale(QLocale::English, QLocale::Canada), -13.52, "-$13.52"},
        {QLocale::c(), 300.0, "$300.00"},
        {QLocale::c(), -1.0, "-$1.00"},
    };
    for (const auto &c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(FormatValues(QStringLiteral("%2.2m"), {c.value}).toStdString(), c.text) << c.locale.name().toStdString();
    }
    QLocale::setDefault(before);
}

} // namespace
