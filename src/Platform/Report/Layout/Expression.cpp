/*
 * Parses the expressions in report texts into trees and evaluates them with Pascal-like operators
 * and functions. SplitText() cuts a text at its brackets; each bracket becomes an Expression,
 * whose constructor runs the Parser at once, plus a display format if a tag follows. evaluate()
 * walks the tree, asking the ExpressionContext for fields, variables and aggregates and working
 * out the rest here. Values travel as QVariant, and the helpers at the end decide what counts as a
 * number, a truth, a date or a text, so operators and functions agree. Unreadable expressions and
 * divisions by zero are thrown as LayoutError.
 */
#include "Platform/Report/Layout/Expression.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

#include "Platform/Data/Dataset/DisplayFormat.h"
#include "Platform/Report/Layout/ValueFormat.h"

namespace Report {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#');
}

using Node = ExpressionNode;
using NodePtr = std::unique_ptr<ExpressionNode>;

// Recursive descent with Pascal's ranks: comparisons bind loosest, then + - or xor, then * / div
// mod and, then signs and not. Each level reads its operands one level tighter and leaves an
// operator it does not know to its caller. So "a = 1 and b = 2" reads as (a = (1 and b)) = 2, and
// conditions joined by and need parentheses. m_pos only moves forward; there is no backtracking.
class Parser {
public:
    explicit Parser(const QString &text) : m_text(text) {}

    // An expression has to use up the whole text: "1 2" parses the 1, then fails at position 3.
    NodePtr parseAll()
    {
        NodePtr node = parseComparison();
        skip();
        if (m_pos != m_text.size())
            fail();
        return node;
    }

private:
    [[noreturn]] void fail() const
    {
        // One arg() for both: a "%2" inside the expression is the expression's own text.
        throw LayoutError(QStringLiteral("Expression \"%1\" cannot be read (at %2)").arg(m_text, QString::number(m_pos + 1)));
    }

    void skip()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    // Gives a null character past the end, so callers can look ahead without a range check. Blanks
    // are not skipped.
    QChar peek(int ahead = 0) const
    {
        return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : QChar();
    }
    // Blanks stay skipped on a mismatch, so a chain of eat() calls tries its tokens at the same
    // place.
    bool eat(QLatin1String token)
    {
        skip();
        if (QStringView(m_text).mid(m_pos).startsWith(token)) {
            m_pos += int(token.size());
            return true;
        }
        return false;
    }
    // Matches whole words in any case: "or" is not taken from "Orders", because a name character
    // follows it.
    bool eatWord(QLatin1String word)
    {
        skip();
        const QStringView rest = QStringView(m_text).mid(m_pos);
        if (rest.startsWith(word, Qt::CaseInsensitive)
            && (rest.size() == word.size() || !isNameChar(rest[word.size()]))) {
            m_pos += int(word.size());
            return true;
        }
        return false;
    }

    static NodePtr binary(const QString &op, NodePtr a, NodePtr b)
    {
        auto n = std::make_unique<Node>();
        n->kind = Node::Binary;
        n->name = op;
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }

    // The entry for nested expressions too: parentheses, array items and arguments start here
    // again.
    NodePtr parseComparison()
    {
        NodePtr left = parseAdditive();
        for (;;) {
            skip();
            QString op;
            // Two-character operators are tried first, or "<" would take the first half of "<="
            // and "<>". A "<" is a comparison here because an operand was just read; where an
            // operand is due, parsePrimary() takes it as the start of a reference.
            if (eat(QLatin1String("<>"))) op = QStringLiteral("<>");
            else if (eat(QLatin1String("<="))) op = QStringLiteral("<=");
            else if (eat(QLatin1String(">="))) op = QStringLiteral(">=");
            else if (eat(QLatin1String("="))) op = QStringLiteral("=");
            else if (eat(QLatin1String("<"))) op = QStringLiteral("<");
            else if (eat(QLatin1String(">"))) op = QStringLiteral(">");
            else return left;
            left = binary(op, std::move(left), parseAdditive());
        }
    }

    // Folding into left groups equal ranks from the left: 10 - 3 - 2 is (10 - 3) - 2 = 5.
    NodePtr parseAdditive()
    {
        NodePtr left = parseTerm();
        for (;;) {
            QString op;
            if (eat(QLatin1String("+"))) op = QStringLiteral("+");
            else if (eat(QLatin1String("-"))) op = QStringLiteral("-");
            else if (eatWord(QLatin1String("or"))) op = QStringLiteral("or");
            else if (eatWord(QLatin1String("xor"))) op = QStringLiteral("xor");
            else return left;
            left = binary(op, std::move(left), parseTerm());
        }
    }

    // The word and ranks with the products, so "a or b and c" is a or (b and c).
    NodePtr parseTerm()
    {
        NodePtr left = parseUnary();
        for (;;) {
            QString op;
            if (eat(QLatin1String("*"))) op = QStringLiteral("*");
            else if (eat(QLatin1String("/"))) op = QStringLiteral("/");
            else if (eatWord(QLatin1String("div"))) op = QStringLiteral("div");
            else if (eatWord(QLatin1String("mod"))) op = QStringLiteral("mod");
            else if (eatWord(QLatin1String("and"))) op = QStringLiteral("and");
            else return left;
            left = binary(op, std::move(left), parseUnary());
        }
    }

    // Signs and not bind to the next operand alone: "not a = b" is (not a) = b. Calling itself
    // allows chains such as "not not a"; a plus sign leaves no node.
    NodePtr parseUnary()
    {
        QString op;
        if (eat(QLatin1String("-"))) op = QStringLiteral("-");
        else if (eatWord(QLatin1String("not"))) op = QStringLiteral("not");
        else if (eat(QLatin1String("+"))) return parseUnary();
        if (op.isEmpty())
            return parsePrimary();
        auto n = std::make_unique<Node>();
        n->kind = Node::Unary;
        n->name = op;
        n->args.push_back(parseUnary());
        return n;
    }

    // Leaves m_pos behind the closing quote. 'it''s' gives it's, blanks inside are kept, and a
    // quote that is not closed fails at the end of the text.
    QString readQuoted(QChar quote)
    {
        // At the opening quote; a doubled quote stands for itself.
        QString out;
        ++m_pos;
        for (;;) {
            if (m_pos >= m_text.size())
                fail();
            const QChar c = m_text[m_pos++];
            if (c == quote) {
                if (peek() == quote) {
                    out += quote;
                    ++m_pos;
                    continue;
                }
                return out;
            }
            out += c;
        }
    }

    QString readName()
    {
        const int start = m_pos;
        while (m_pos < m_text.size() && isNameChar(m_text[m_pos]))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    // Inside <...>: Dataset."field" or a variable name.
    NodePtr parseReference()
    {
        const int close = findClose();
        const QString inner = m_text.mid(m_pos, close - m_pos).trimmed();
        m_pos = close + 1;
        auto n = std::make_unique<Node>();
        // Orders."Net" has its dot at 6 and 12 characters, so the field name is the 12 - 6 - 3 = 3
        // characters from 8 on. Without a data set before the dot the whole is taken as a
        // variable.
        const int dot = inner.indexOf(QLatin1String(".\""));
        if (dot > 0 && inner.endsWith(QLatin1Char('"'))) {
            n->kind = Node::Field;
            n->dataSet = inner.left(dot).trimmed();
            n->name = inner.mid(dot + 2, inner.size() - dot - 3);
        } else {
            n->kind = Node::Variable;
            n->name = inner;
        }
        return n;
    }

    // A ">" between double quotes belongs to a field name and does not close. m_pos is left alone,
    // so a missing close is reported where the reference begins.
    int findClose() const
    {
        bool quoted = false;
        for (int i = m_pos; i < m_text.size(); ++i) {
            if (m_text[i] == QLatin1Char('"'))
                quoted = !quoted;
            else if (!quoted && m_text[i] == QLatin1Char('>'))
                return i;
        }
        fail();
    }

    // Reads one operand, told by its first character. Blanks are passed at the start only, so the
    // dot and quote of a field must touch the name before them.
    NodePtr parsePrimary()
    {
        skip();
        const QChar c = peek();
        // The text ended where an operand is due: an empty expression, or one like "1 +".
        if (c.isNull())
            fail();
        if (c == QLatin1Char('(')) {
            ++m_pos;
            NodePtr inner = parseComparison();
            if (!eat(QLatin1String(")")))
                fail();
            return inner;
        }
        if (c == QLatin1Char('<')) {
            ++m_pos;
            return parseReference();
        }
        // An array, such as the list of values for Format(); [] is an empty one.
        if (c == QLatin1Char('[')) {
            ++m_pos;
            auto n = std::make_unique<Node>();
            n->kind = Node::Array;
            if (!eat(QLatin1String("]"))) {
                do
                    n->args.push_back(parseComparison());
                while (eat(QLatin1String(",")));
                if (!eat(QLatin1String("]")))
                    fail();
            }
            return n;
        }
        if (c == QLatin1Char('\'')) {
            auto n = std::make_unique<Node>();
            n->value = readQuoted(c);
            // Pascal writes characters as #13 between quoted parts.
            while (peek() == QLatin1Char('#') || peek() == QLatin1Char('\'')) {
                if (peek() == QLatin1Char('#')) {
                    ++m_pos;
                    n->value = n->value.toString() + QChar(readName().toInt());
                } else {
                    n->value = n->value.toString() + readQuoted(QLatin1Char('\''));
                }
            }
            return n;
        }
        // After a data set and a dot, double quotes enclose a field name; standing alone they
        // enclose a text.
        if (c == QLatin1Char('"')) {
            auto n = std::make_unique<Node>();
            n->value = readQuoted(c);
            return n;
        }
        if (c.isDigit() || (c == QLatin1Char('.') && peek(1).isDigit())) {
            const int start = m_pos;
            while (peek().isDigit())
                ++m_pos;
            bool isFloat = false;
            if (peek() == QLatin1Char('.') && peek(1).isDigit()) {
                isFloat = true;
                ++m_pos;
                while (peek().isDigit())
                    ++m_pos;
            }
            // An exponent is taken only when digits follow, so the look goes up to two characters
            // ahead. Stepping by 2 passes the e with its sign or its first digit, and the loop
            // reads what is left: "1e-3" steps over "e-" and reads 3.
            if ((peek() == QLatin1Char('e') || peek() == QLatin1Char('E'))
                && (peek(1).isDigit() || ((peek(1) == QLatin1Char('-') || peek(1) == QLatin1Char('+')) && peek(2).isDigit()))) {
                isFloat = true;
                m_pos += 2;
                while (peek().isDigit())
                    ++m_pos;
            }
            auto n = std::make_unique<Node>();
            const QString digits = m_text.mid(start, m_pos - start);
            // Whole numbers stay 64-bit integers, which hold values that a double would round.
            n->value = isFloat ? QVariant(digits.toDouble()) : QVariant(digits.toLongLong());
            return n;
        }
        if (c == QLatin1Char('#')) {
            ++m_pos;
            auto n = std::make_unique<Node>();
            n->value = QString(QChar(readName().toInt()));
            return n;
        }
        if (!isNameChar(c))
            fail();
        const QString name = readName();
        // The same field as <Orders."Net">, written without the angle brackets.
        if (peek() == QLatin1Char('.') && peek(1) == QLatin1Char('"')) {
            ++m_pos;
            auto n = std::make_unique<Node>();
            n->kind = Node::Field;
            n->dataSet = name;
            n->name = readQuoted(QLatin1Char('"'));
            return n;
        }
        // These words are checked before calls and variables, so neither can carry their names.
        if (name.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return literal(true);
        if (name.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return literal(false);
        if (name.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
            return literal(QVariant());
        auto n = std::make_unique<Node>();
        n->name = name;
        // Blanks before the parenthesis are allowed. A name without one may still be a function;
        // evaluate() settles that when the context has no such variable.
        if (eat(QLatin1String("("))) {
            n->kind = Node::Call;
            if (!eat(QLatin1String(")"))) {
                do
                    n->args.push_back(parseComparison());
                while (eat(QLatin1String(",")));
                if (!eat(QLatin1String(")")))
                    fail();
            }
        } else {
            n->kind = Node::Variable;
        }
        return n;
    }

    // kind stays at its default, which evaluate() has to find as Literal.
    static NodePtr literal(const QVariant &value)
    {
        auto n = std::make_unique<Node>();
        n->value = value;
        return n;
    }

    // Only a reference: the text must outlive the parser.
    const QString &m_text;
    int m_pos = 0;
};

bool sameName(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Returns a value below 0, 0 or above 0. Numbers come first, and a text that reads as a number
// counts as one, so '10' is greater than '9'. Two dates compare by time, anything else by its
// text, case included. A null is no number here: it equals an empty text and not 0.
int compareValues(const QVariant &a, const QVariant &b)
{
    if (IsNumberValue(a) && IsNumberValue(b)) {
        const double x = NumberValue(a), y = NumberValue(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const bool aDate = a.typeId() == QMetaType::QDateTime || a.typeId() == QMetaType::QDate;
    const bool bDate = b.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDate;
    if (aDate && bDate) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return QString::compare(ValueText(a), ValueText(b));
}

// Turns whole results back into integers: 2.5 * 2 gives the integer 5. Doubles hold each whole
// number up to 2^53, about 9.007e15, and the limit stays below that.
QVariant number(double v)
{
    if (std::floor(v) == v && std::abs(v) < 9e15)
        return QVariant(qint64(v));
    return QVariant(v);
}

QVariant binaryValue(const QString &op, const QVariant &a, const QVariant &b)
{
    if (op == QLatin1String("and"))
        return TruthValue(a) && TruthValue(b);
    if (op == QLatin1String("or"))
        return TruthValue(a) || TruthValue(b);
    if (op == QLatin1String("xor"))
        return TruthValue(a) != TruthValue(b);
    if (op == QLatin1String("="))
        return compareValues(a, b) == 0;
    if (op == QLatin1String("<>"))
        return compareValues(a, b) != 0;
    if (op == QLatin1String("<"))
        return compareValues(a, b) < 0;
    if (op == QLatin1String(">"))
        return compareValues(a, b) > 0;
    if (op == QLatin1String("<="))
        return compareValues(a, b) <= 0;
    if (op == QLatin1String(">="))
        return compareValues(a, b) >= 0;
    // A null counts as 0 in arithmetic. "+" joins texts as soon as one side is no number: 'A' + 1
    // gives A1, but '2' + '3' gives 5.
    const bool numbers = (a.isNull() || IsNumberValue(a)) && (b.isNull() || IsNumberValue(b));
    if (op == QLatin1String("+") && !numbers)
        return ValueText(a) + ValueText(b);
    if (!numbers)
        throw LayoutError(QStringLiteral("\"%1\" of values that are no numbers").arg(op));
    const double x = NumberValue(a), y = NumberValue(b);
    if (op == QLatin1String("+"))
        return number(x + y);
    if (op == QLatin1String("-"))
        return number(x - y);
    if (op == QLatin1String("*"))
        return number(x * y);
    // The quotient stays a double even when it is whole.
    if (op == QLatin1String("/")) {
        if (y == 0)
            throw LayoutError(QStringLiteral("Division by zero"));
        return x / y;
    }
    // div and mod cut both sides to whole numbers, so the cut divisor is the one to test: 7 div
    // 0.5 would divide by 0. Division goes towards zero: -7 div 2 is -3 and -7 mod 2 is -1.
    if (qint64(y) == 0)
        throw LayoutError(QStringLiteral("Division by zero"));
    if (op == QLatin1String("div"))
        return qint64(x) / qint64(y);
    return qint64(x) % qint64(y); // mod
}

// A single value counts as a list of one, so Format() can take x as well as [x].
QVariantList arrayValues(const ExpressionNode &node, ExpressionContext &context)
{
    QVariantList list;
    if (node.kind == Node::Array) {
        for (const auto &a : node.args)
            list << Expression::evaluate(*a, context);
    } else {
        list << Expression::evaluate(node, context);
    }
    return list;
}

// Finds the function by name, in any case. Arguments pass through ValueText(), NumberValue() or
// DateTimeValue() where a type is wanted, so a number may be given as text and the other way
// round.
QVariant callFunction(const ExpressionNode &node, ExpressionContext &context)
{
    const QString &f = node.name;
    // Evaluates an argument when it is asked for, and again each time. Too few arguments are an
    // error; surplus ones are not looked at.
    auto arg = [&](int i) {
        if (i >= int(node.args.size()))
            throw LayoutError(QStringLiteral("%1 needs more arguments").arg(f));
        return Expression::evaluate(*node.args[i], context);
    };
    // Only the chosen branch is evaluated, so IIF(n = 0, 0, x / n) does not divide by zero.
    if (sameName(f, "IIF"))
        return TruthValue(arg(0)) ? arg(1) : arg(2);
    if (sameName(f, "FormatFloat"))
        return Data::FormatFloat(ValueText(arg(0)), NumberValue(arg(1)));
    if (sameName(f, "FormatDateTime"))
        return Data::FormatDateTime(ValueText(arg(0)), DateTimeValue(arg(1)));
    if (sameName(f, "Format"))
        return FormatValues(ValueText(arg(0)), node.args.size() > 1 ? arrayValues(*node.args[1], context) : QVariantList());
    if (sameName(f, "IntToStr"))
        return QString::number(std::llround(NumberValue(arg(0))));
    if (sameName(f, "FloatToStr") || sameName(f, "VarToStr") || sameName(f, "Str"))
        return ValueText(arg(0));
    if (sameName(f, "StrToInt"))
        return ValueText(arg(0)).trimmed().toLongLong();
    if (sameName(f, "StrToFloat"))
        return ValueText(arg(0)).trimmed().replace(QLocale().decimalPoint(), QStringLiteral(".")).toDouble();
    if (sameName(f, "DateToStr"))
        return ShortDateText(DateTimeValue(arg(0)).date());
    if (sameName(f, "TimeToStr"))
        return LongTimeText(DateTimeValue(arg(0)).time());
    if (sameName(f, "DateTimeToStr"))
        return ValueText(DateTimeValue(arg(0)));
    if (sameName(f, "UpperCase") || sameName(f, "AnsiUpperCase"))
        return ValueText(arg(0)).toUpper();
    if (sameName(f, "LowerCase") || sameName(f, "AnsiLowerCase"))
        return ValueText(arg(0)).toLower();
    if (sameName(f, "Trim"))
        return ValueText(arg(0)).trimmed();
    if (sameName(f, "Length"))
        return qint64(ValueText(arg(0)).size());
    // Copy counts characters from 1, mid() from 0: Copy('Report', 2, 3) is mid(1, 3), "epo".
    if (sameName(f, "Copy"))
        return ValueText(arg(0)).mid(int(NumberValue(arg(1))) - 1, int(NumberValue(arg(2))));
    // The sought text comes first. Pos('b', 'abc') is 1 + 1 = 2, and a text not found gives -1 + 1
    // = 0.
    if (sameName(f, "Pos"))
        return qint64(ValueText(arg(1)).indexOf(ValueText(arg(0))) + 1);
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (sameName(f, "Round"))
        return qint64(std::llround(NumberValue(arg(0))));
    if (sameName(f, "Trunc") || sameName(f, "Int"))
        return qint64(std::trunc(NumberValue(arg(0))));
    // The sign is kept: -2.75 gives -0.75.
    if (sameName(f, "Frac"))
        return NumberValue(arg(0)) - std::trunc(NumberValue(arg(0)));
    if (sameName(f, "Abs"))
        return number(std::abs(NumberValue(arg(0))));
    // Set to midnight, which makes ValueText() print the date alone.
    if (sameName(f, "Date"))
        return QDateTime(QDate::currentDate(), QTime(0, 0));
    if (sameName(f, "Time"))
        return QTime::currentTime();
    if (sameName(f, "Now"))
        return QDateTime::currentDateTime();
    if (sameName(f, "IsNull") || sameName(f, "VarIsNull"))
        return arg(0).isNull();
    // Names that are neither a variable nor a function also end here, by way of evaluate().
    throw LayoutError(QStringLiteral("Function %1 is not known").arg(f));
}

} // namespace

// Only calls qualify, so a variable named Sum is not an aggregate.
bool ExpressionNode::isAggregate() const
{
    if (kind != Call)
        return false;
    for (const char *n : {"SUM", "COUNT", "AVG", "MIN", "MAX"})
        if (sameName(name, n))
            return true;
    return false;
}

QString ExpressionNode::aggregateBand() const
{
    // COUNT takes the band first; the others take it after the value.
    const bool count = sameName(name, "COUNT");
    const size_t index = count ? 0 : 1;
    // A band is a bare name, which the parser reads as a Variable; its name is used and it is not
    // evaluated. SUM(<x>, Data1) gives Data1. With no band, or something else in its place, the
    // result is empty.
    if (args.size() > index && args[index]->kind == Variable)
        return args[index]->name;
    return {};
}

// The parser refers to m_text while it runs, so m_text has to be declared before m_root. A text
// that cannot be read throws here, so no Expression exists without a tree.
Expression::Expression(const QString &text) : m_text(text), m_root(Parser(m_text).parseAll())
{
}

QVariant Expression::evaluate(ExpressionContext &context) const
{
    return evaluate(*m_root, context);
}

// Works out a node from its children. It takes any node, so callFunction() and arrayValues() can
// evaluate single arguments with it.
QVariant Expression::evaluate(const ExpressionNode &node, ExpressionContext &context)
{
    switch (node.kind) {
    case Node::Literal:
        return node.value;
    case Node::Field:
        return context.fieldValue(node.dataSet, node.name);
    case Node::Variable: {
        QVariant value;
        // A variable of the context wins over a function of the same name.
        if (!context.variable(node.name, value)) {
            // A function without arguments, written without parentheses (Date, Now).
            ExpressionNode call;
            call.kind = Node::Call;
            call.name = node.name;
            return callFunction(call, context);
        }
        return value;
    }
    case Node::Unary: {
        const QVariant v = evaluate(*node.args[0], context);
        if (node.name == QLatin1String("not"))
            return !TruthValue(v);
        return number(-NumberValue(v));
    }
    case Node::Binary: {
        // The left side has to come first for the early stops: "(n <> 0) and (x / n > 1)" is false
        // for n = 0 without reaching the division.
        const QVariant a = evaluate(*node.args[0], context);
        // Pascal evaluates both sides; we stop early only where the result is known.
        if (node.name == QLatin1String("and") && !TruthValue(a))
            return false;
        if (node.name == QLatin1String("or") && TruthValue(a))
            return true;
        return binaryValue(node.name, a, evaluate(*node.args[1], context));
    }
    case Node::Call:
        // The context gets the aggregate's arguments as nodes, not as values, so it decides when
        // to evaluate them.
        if (node.isAggregate())
            return context.aggregate(node);
        return callFunction(node, context);
    case Node::Array:
        return arrayValues(node, context);
    }
    return {};
}

// The pointers lead into this expression's tree and are valid only while it lives. An outer
// aggregate comes before those inside its arguments.
void Expression::collectAggregates(std::vector<const ExpressionNode *> &list) const
{
    std::function<void(const ExpressionNode &)> walk = [&](const ExpressionNode &n) {
        if (n.isAggregate())
            list.push_back(&n);
        for (const auto &a : n.args)
            walk(*a);
    };
    walk(*m_root);
}

namespace {

// Where the format tag of a bracket's text begins (the "#" of " #n%2.2f", " #dmm.dd.yyyy",
// " #bNo,Yes"), or -1. The tag follows the expression after a blank, outside quoted texts,
// field references and parentheses.
int formatTagStart(const QString &inner)
{
    QChar quote;
    int depth = 0;
    // Stops one short of the end, because a tag needs a letter after its "#".
    for (int i = 0; i + 1 < inner.size(); ++i) {
        const QChar c = inner[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char('>') || c == QLatin1Char(')')) {
            // A ">" that closes nothing, as in "a > b", must not push the depth below 0, or a tag
            // after it would be missed.
            depth = std::max(0, depth - 1);
        } else if (c == QLatin1Char('#') && depth == 0 && i > 0 && inner[i - 1].isSpace()
                   && QStringLiteral("nNdDbB").contains(inner[i + 1])) {
            return i;
        }
    }
    return -1;
}

// The display format a tag stands for. In a numeric printf format the character between width
// and precision is the decimal separator the value prints with ("%2,2f": a comma).
DisplayFormat formatOfTag(const QString &tag)
{
    DisplayFormat format;
    // formatTagStart() accepts a "#" only with a letter behind it, so tag[1] exists.
    const QChar kind = tag[1].toLower();
    format.formatStr = tag.mid(2);
    if (kind == QLatin1Char('d')) {
        format.kind = DisplayFormat::DateTime;
    } else if (kind == QLatin1Char('b')) {
        format.kind = DisplayFormat::Boolean;
    } else {
        format.kind = DisplayFormat::Numeric;
        const int percent = int(format.formatStr.indexOf(QLatin1Char('%')));
        if (percent >= 0) {
            // For "#n%2,2f" formatStr is "%2,2f": the search passes the % and the 2, finds the
            // comma, keeps it as the separator and puts a point in its place, giving "%2.2f".
            int i = percent + 1;
            while (i < format.formatStr.size() && format.formatStr[i].isDigit())
                ++i;
            if (i < format.formatStr.size() && (format.formatStr[i] == QLatin1Char(',') || format.formatStr[i] == QLatin1Char('.'))) {
                format.decimalSeparator = format.formatStr[i];
                format.formatStr[i] = QLatin1Char('.');
            }
        }
    }
    return format;
}

// "<Total> #n%2,2f" has its tag at 8: what stands before becomes the expression, the rest the
// format. Without a tag the whole text is parsed and the format keeps its defaults.
TextPart expressionPart(const QString &inner)
{
    TextPart part;
    const int tag = formatTagStart(inner);
    if (tag < 0) {
        part.expression = std::make_shared<Expression>(inner);
        return part;
    }
    part.expression = std::make_shared<Expression>(inner.left(tag).trimmed());
    part.format = formatOfTag(inner.mid(tag).trimmed());
    return part;
}

} // namespace

// Cuts a text into plain parts, which carry a null expression, and bracketed ones, in their order.
// With [ and ], "Sum: [<A>] EUR" gives the text "Sum: ", the expression <A> and the text " EUR".
// Quotes count inside brackets only, so an apostrophe in plain text hides nothing.
std::vector<TextPart> SplitText(const QString &text, const QString &open, const QString &close)
{
    std::vector<TextPart> parts;
    QString literal;
    int i = 0;
    while (i < text.size()) {
        if (!QStringView(text).mid(i).startsWith(open)) {
            literal += text[i++];
            continue;
        }
        // Find the matching close, counting nested opens, skipping quoted texts.
        int depth = 0;
        // Starts on the open mark itself, so the first turn raises depth to 1. In [Format('%s',
        // [x])] the inner ] brings depth from 2 to 1 and the outer one ends the bracket.
        int j = i;
        QChar quote;
        int end = -1;
        while (j < text.size()) {
            const QChar c = text[j];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                ++j;
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
                ++j;
            } else if (QStringView(text).mid(j).startsWith(open)) {
                ++depth;
                j += int(open.size());
            } else if (QStringView(text).mid(j).startsWith(close)) {
                --depth;
                if (depth == 0) {
                    end = j;
                    break;
                }
                j += int(close.size());
            } else {
                ++j;
            }
        }
        if (end < 0) { // no close: the rest is text
            literal += text.mid(i);
            break;
        }
        const QString inner = text.mid(i + open.size(), end - i - open.size());
        // The text before a bracket is stored first to keep the order; an empty one makes no part.
        if (!literal.isEmpty()) {
            parts.push_back({literal, nullptr});
            literal.clear();
        }
        parts.push_back(expressionPart(inner));
        i = end + int(close.size());
    }
    if (!literal.isEmpty())
        parts.push_back({literal, nullptr});
    return parts;
}

// Truth values count as numbers, and so do texts that read as one with a point for decimals. A
// null or an empty text does not.
bool IsNumberValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    case QMetaType::QString: {
        bool ok = false;
        value.toString().trimmed().toDouble(&ok);
        return ok;
    }
    default:
        return false;
    }
}

// Trims as IsNumberValue() does, so both agree on ' 5 '. A text that is no number gives 0.
double NumberValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().toDouble();
    return value.toDouble();
}

// QVariant would take nearly any non-empty text as true. Here a text is true as "true" in any case
// or as a number other than 0, so 'yes' and '0.0' are false.
bool TruthValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed();
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || (IsNumberValue(value) && t.toDouble() != 0);
    }
    return value.toBool();
}

QDateTime DateTimeValue(const QVariant &value)
{
    // A time alone stands on the day the platform counts dates from, as its date-times do.
    if (value.typeId() == QMetaType::QTime)
        return QDateTime(QDate(1899, 12, 30), value.toTime());
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    return value.toDateTime();
}

// Gives the text by which values are printed, joined and, when neither numbers nor dates,
// compared. A null gives an empty text.
QString ValueText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: {
        // 15 digits hide the rounding of binary fractions: 0.1 + 0.2 prints 0.3, where 17 would
        // show 0.30000000000000004. The local decimal sign is the one StrToFloat reads back.
        QString text = QString::number(value.toDouble(), 'g', 15);
        return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    }
    case QMetaType::QDate:
        return ShortDateText(value.toDate());
    case QMetaType::QTime:
        return LongTimeText(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Midnight stands for a date without a time, so the time is left off.
        if (dt.time() == QTime(0, 0))
            return ShortDateText(dt.date());
        return ShortDateText(dt.date()) + QLatin1Char(' ') + LongTimeText(dt.time());
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

} // namespace Report
