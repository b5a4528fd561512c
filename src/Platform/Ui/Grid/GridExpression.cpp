/*
 * Evaluates an arithmetic text against one dataset row, computing while it reads, with no tree
 * built in between. The order of precedence lies in the calls: sum reads products, product reads
 * factors, and a factor goes back to sum for parentheses and function arguments. All steps share
 * one position that only moves forward, so a reader serves a single read. A failure travels up as
 * an empty optional and leaves as a null QVariant.
 */
#include "Platform/Ui/Grid/GridExpression.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Field.h"

namespace Ui {

namespace {

// A recursive-descent reader; every step yields no value once anything failed.
class ExpressionReader {
public:
    ExpressionReader(const QString &text, Data::Dataset *dataset, int row) : m_text(text), m_dataset(dataset), m_row(row) {}

    std::optional<double> read()
    {
        std::optional<double> value = sum();
        skipSpaces();
        // Text left over makes the whole result empty: "2 3" reads 2, stops before the 3 and gives
        // no value.
        return m_pos == m_text.size() ? value : std::nullopt;
    }

private:
    std::optional<double> sum()
    {
        std::optional<double> value = product();
        while (value && (peek('+') || peek('-'))) {
            const QChar op = m_text[m_pos++];
            const std::optional<double> right = product();
            // Works from left to right, so 10-4-3 goes 10, 6, 3. A failed right side empties the
            // value, which also ends the loop.
            value = right ? std::optional<double>(op == '+' ? *value + *right : *value - *right) : std::nullopt;
        }
        return value;
    }

    std::optional<double> product()
    {
        std::optional<double> value = factor();
        while (value && (peek('*') || peek('/'))) {
            const QChar op = m_text[m_pos++];
            const std::optional<double> right = factor();
            // A zero divisor gives no value instead of an infinity that would be carried into the
            // rest of the sum.
            if (!right || (op == '/' && *right == 0))
                return std::nullopt;
            value = op == '*' ? *value * *right : *value / *right;
        }
        return value;
    }

    std::optional<double> factor()
    {
        // The minus binds to the next factor only, so -2*3 negates the 2 first, and both 2*-3 and
        // --2 are accepted. There is no such branch for a leading plus, which ends up in
        // function() and fails.
        if (peek('-')) {
            ++m_pos;
            const std::optional<double> value = factor();
            return value ? std::optional<double>(-*value) : std::nullopt;
        }
        if (peek('(')) {
            ++m_pos;
            const std::optional<double> value = sum();
            return expect(')') ? value : std::nullopt;
        }
        if (peek('['))
            return fieldValue();
        // The peeks above have already skipped the spaces, so m_pos stands on the first character
        // of the token here.
        if (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == '.'))
            return number();
        return function();
    }

    std::optional<double> fieldValue()
    {
        // The label runs to the first closing bracket, so a label that contains one cannot be
        // named. Spaces just inside the brackets are dropped, and of several fields with the same
        // label the first one in fields() counts.
        const qsizetype end = m_text.indexOf(QLatin1Char(']'), m_pos);
        if (end < 0 || !m_dataset)
            return std::nullopt;
        const QString label = m_text.mid(m_pos + 1, end - m_pos - 1).trimmed();
        m_pos = end + 1;
        for (const Data::Field *field : m_dataset->fields())
            if (field->displayLabel().compare(label, Qt::CaseInsensitive) == 0) {
                const QVariant value = m_dataset->valueAt(m_row, field);
                bool ok = false;
                const double number = value.toDouble(&ok);
                // An empty field is not taken as 0: it leaves the whole expression without a
                // value.
                return value.isNull() || !ok ? std::nullopt : std::optional<double>(number);
            }
        return std::nullopt;
    }

    std::optional<double> number()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == '.'))
            ++m_pos;
        // The loop takes digits and points in any order; the conversion then refuses 1.2.3.
        // Exponents are not read: 1e5 stops after the 1, and read() refuses the rest.
        bool ok = false;
        const double value = m_text.mid(start, m_pos - start).toDouble(&ok);
        return ok ? std::optional<double>(value) : std::nullopt;
    }

    std::optional<double> function()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos].isLetter())
            ++m_pos;
        const QString name = m_text.mid(start, m_pos - start).toUpper();
        // A character that starts no other factor also gets here, with an empty name, and usually
        // fails at this parenthesis.
        if (!expect('('))
            return std::nullopt;
        const std::optional<double> argument = sum();
        if (name == QStringLiteral("ABS"))
            return argument && expect(')') ? std::optional<double>(std::fabs(*argument)) : std::nullopt;
        if (name == QStringLiteral("ROUND")) {
            // The digits may be left out, which rounds to whole numbers: ROUND(2.5) gives 3.
            std::optional<double> digits = expect(',') ? sum() : std::optional<double>(0);
            if (!argument || !digits || !expect(')'))
                return std::nullopt;
            // In decimals, the value taken as its shortest text: 1.005 is 1.005 and rounds to
            // 1.01 (scaled as a double it is 100.4999... and would round down).
            const int places = int(std::round(std::clamp(*digits, -30.0, 30.0)));
            try {
                return Data::Decimal::fromDouble(*argument).rounded(places, Data::RoundingMode::HalfAwayFromZero).toDouble();
            } catch (const Data::DecimalError &) {
                // A value that Decimal refuses ends like other failures, without a result, so the
                // callers need not catch DecimalError.
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    void skipSpaces()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    bool peek(char c)
    {
        // Skipping here allows spaces between tokens. It moves m_pos even when the character does
        // not match.
        skipSpaces();
        return m_pos < m_text.size() && m_text[m_pos] == QLatin1Char(c);
    }
    bool expect(char c)
    {
        if (!peek(c))
            return false;
        ++m_pos;
        return true;
    }

    // Only a reference: the text must outlive the reader.
    const QString &m_text;
    Data::Dataset *m_dataset;
    int m_row;
    qsizetype m_pos = 0;
};

} // namespace

QVariant EvaluateGridExpression(const QString &expression, Data::Dataset *dataset, int row)
{
    // Checked before anything is read, so even a constant such as 1+1 is null without an open
    // dataset.
    if (!dataset || !dataset->isActive() || row < 0)
        return {};
    const std::optional<double> value = ExpressionReader(expression, dataset, row).read();
    return value ? QVariant(*value) : QVariant();
}

} // namespace Ui
