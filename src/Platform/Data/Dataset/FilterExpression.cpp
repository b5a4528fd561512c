/*
 * Turns a filter text into a tree once and then tests rows against that tree. The constructor runs
 * a recursive-descent parser that reads one token ahead, resolves field names to indexes, converts
 * literals to the type of the field they are compared with and compiles LIKE patterns. Whatever
 * can be refused is thus refused there with a VdError. Testing a row walks the finished tree,
 * fetching field values through the callback and changing nothing, so one expression serves any
 * number of rows.
 */
#include "Platform/Data/Dataset/FilterExpression.h"

#include <QRegularExpression>
#include <vector>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Sys/Program/VdError.h"

namespace Data {

// One node of the tree; op decides which other members count. And, Or and Compare use both
// children, Not, IsNull, IsNotNull and Like only left, while Field and Literal are leaves that
// read field or literal.
struct FilterExpression::Node {
    enum class Op { Or, And, Not, Compare, IsNull, IsNotNull, Like, Field, Literal };
    enum class Cmp { Eq, Ne, Lt, Gt, Le, Ge };

    Op op;
    // Read for Compare nodes only.
    Cmp cmp = Cmp::Eq;
    std::unique_ptr<Node> left, right;
    FieldRef field;
    QVariant literal;
    QRegularExpression pattern;
};

namespace {

using Node = FilterExpression::Node;

// The text of a bracketed name or a quoted text comes without its delimiters, and doubled quotes
// are already single.
struct Token {
    enum Kind { End, Name, Number, Text, Symbol } kind = End;
    QString text;
};

// Each grammar method starts with m_token on the first token of its part and leaves it on the
// first token after that part. The binding strength follows from the call order orExpr, andExpr,
// notExpr, comparison, operand: a = 1 OR b = 2 AND c = 3 groups as a = 1 OR (b = 2 AND c = 3).
class Parser {
public:
    Parser(const QString &text, const FilterExpression::Resolver &resolve, bool caseInsensitive)
        : m_s(text), m_resolve(resolve), m_caseInsensitive(caseInsensitive)
    {
        // Loads the first token, which the grammar methods expect to find in place.
        advance();
    }

    std::unique_ptr<Node> parse()
    {
        auto node = orExpr();
        // orExpr stops at the first token it cannot use. Without this check the rest of a text
        // such as a = 1 b = 2 would be dropped silently.
        if (m_token.kind != Token::End)
            fail(QStringLiteral("unexpected \"%1\"").arg(m_token.text));
        return node;
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        // Both texts go into one arg call: with chained calls, a %1 or %2 inside the filter,
        // likely enough in a LIKE pattern, would be taken for a placeholder.
        throw VdError(QStringLiteral("The filter \"%1\" is not valid: %2.").arg(m_s, what));
    }

    // Replaces m_token by the next token and moves m_pos past it. At the end of the text the token
    // stays End, however often this is called.
    void advance()
    {
        while (m_pos < m_s.size() && m_s[m_pos].isSpace())
            ++m_pos;
        m_token = Token{};
        if (m_pos >= m_s.size())
            return;
        const QChar c = m_s[m_pos];
        // Brackets let a name hold spaces or signs: [Unit Price] gives the name Unit Price.
        if (c == QLatin1Char('[')) {
            const qsizetype end = m_s.indexOf(QLatin1Char(']'), m_pos);
            if (end < 0)
                fail(QStringLiteral("a [ without its ]"));
            m_token = {Token::Name, m_s.mid(m_pos + 1, end - m_pos - 1)};
            m_pos = end + 1;
        } else if (c == QLatin1Char('\'')) {
            QString text;
            qsizetype i = m_pos + 1;
            while (true) {
                if (i >= m_s.size())
                    fail(QStringLiteral("a text without its closing quote"));
                if (m_s[i] == QLatin1Char('\'')) {
                    // Two quotes in a row stand for one quote within the text, so 'O''Brien' gives
                    // O'Brien; a single one ends it.
                    if (i + 1 < m_s.size() && m_s[i + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    break;
                }
                text += m_s[i++];
            }
            m_token = {Token::Text, text};
            m_pos = i + 1;
        } else if (c.isDigit() || (c == QLatin1Char('-') && m_pos + 1 < m_s.size() && m_s[m_pos + 1].isDigit() && m_numberMayFollow)) {
            qsizetype i = m_pos + 1;
            while (i < m_s.size() && (m_s[i].isDigit() || m_s[i] == QLatin1Char('.')))
                ++i;
            m_token = {Token::Number, m_s.mid(m_pos, i - m_pos)};
            m_pos = i;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype i = m_pos + 1;
            while (i < m_s.size() && (m_s[i].isLetterOrNumber() || m_s[i] == QLatin1Char('_')))
                ++i;
            m_token = {Token::Name, m_s.mid(m_pos, i - m_pos)};
            m_pos = i;
        } else {
            // Pairs are tried first, or <= would be read as < followed by =. Any other character
            // becomes a symbol of its own, and the grammar refuses it where it does not fit.
            static const QStringList two{QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("!=")};
            const QString pair = m_s.mid(m_pos, 2);
            m_token = {Token::Symbol, two.contains(pair) ? pair : QString(c)};
            m_pos += m_token.text.size();
        }
        // A minus right after an operand is an operator, elsewhere the sign of a number.
        m_numberMayFollow = m_token.kind == Token::Symbol || isKeyword(QStringLiteral("AND")) || isKeyword(QStringLiteral("OR")) ||
                            isKeyword(QStringLiteral("NOT"));
    }

    bool isKeyword(const QString &word) const
    {
        return m_token.kind == Token::Name && m_token.text.compare(word, Qt::CaseInsensitive) == 0;
    }

    // Compares the whole token, so < does not match <=.
    bool isSymbol(const char *symbol) const { return m_token.kind == Token::Symbol && m_token.text == QLatin1String(symbol); }

    std::unique_ptr<Node> binary(Node::Op op, std::unique_ptr<Node> l, std::unique_ptr<Node> r)
    {
        auto node = std::make_unique<Node>();
        node->op = op;
        node->left = std::move(l);
        node->right = std::move(r);
        return node;
    }

    std::unique_ptr<Node> orExpr()
    {
        auto node = andExpr();
        // The loop makes the chain lean left: a OR b OR c becomes (a OR b) OR c, and is evaluated
        // in the written order.
        while (isKeyword(QStringLiteral("OR"))) {
            advance();
            node = binary(Node::Op::Or, std::move(node), andExpr());
        }
        return node;
    }

    std::unique_ptr<Node> andExpr()
    {
        auto node = notExpr();
        while (isKeyword(QStringLiteral("AND"))) {
            advance();
            node = binary(Node::Op::And, std::move(node), notExpr());
        }
        return node;
    }

    std::unique_ptr<Node> notExpr()
    {
        if (isKeyword(QStringLiteral("NOT"))) {
            advance();
            // Calls itself, so NOT may be repeated. It covers the whole comparison that follows:
            // NOT a = 1 means NOT (a = 1).
            return binary(Node::Op::Not, notExpr(), nullptr);
        }
        return comparison();
    }

    // Takes one comparison at most: in a = b = c the second = is left over and parse refuses it.
    // An operand with no operator after it is returned as it is, which lets a parenthesized
    // condition or a boolean field stand alone.
    std::unique_ptr<Node> comparison()
    {
        auto left = operand();
        if (isKeyword(QStringLiteral("IS"))) {
            advance();
            bool negated = false;
            if (isKeyword(QStringLiteral("NOT"))) {
                negated = true;
                advance();
            }
            if (!isKeyword(QStringLiteral("NULL")))
                fail(QStringLiteral("IS without NULL"));
            advance();
            return binary(negated ? Node::Op::IsNotNull : Node::Op::IsNull, std::move(left), nullptr);
        }
        if (isKeyword(QStringLiteral("LIKE"))) {
            advance();
            auto right = operand();
            // The pattern is compiled here once for all rows, so it must be known now and cannot
            // come from a field.
            if (right->op != Node::Op::Literal)
                fail(QStringLiteral("LIKE needs a text pattern"));
            auto node = binary(Node::Op::Like, std::move(left), nullptr);
            QString rx;
            // Characters other than the two wildcards are escaped, so a dot in the pattern matches
            // only a dot. 'A_c%' becomes ^A.c.*$, anchored at both ends because LIKE compares the
            // whole value.
            for (QChar c : right->literal.toString())
                rx += c == QLatin1Char('%') ? QStringLiteral(".*") : c == QLatin1Char('_') ? QStringLiteral(".") : QRegularExpression::escape(c);
            node->pattern = QRegularExpression(QStringLiteral("^%1$").arg(rx), m_caseInsensitive ? QRegularExpression::CaseInsensitiveOption
                                                                                               : QRegularExpression::NoPatternOption);
            return node;
        }
        static const std::pair<const char *, Node::Cmp> ops[] = {{"=", Node::Cmp::Eq},  {"<>", Node::Cmp::Ne}, {"!=", Node::Cmp::Ne},
                                                                 {"<", Node::Cmp::Lt},  {">", Node::Cmp::Gt},  {"<=", Node::Cmp::Le},
                                                                 {">=", Node::Cmp::Ge}};
        for (const auto &[symbol, cmp] : ops) {
            if (!isSymbol(symbol))
                continue;
            advance();
            auto node = binary(Node::Op::Compare, std::move(left), operand());
            node->cmp = cmp;
            typeLiterals(*node);
            return node;
        }
        return left;
    }

    // A literal compared with a field takes the field's type, so that '2024-03-05' compares as a
    // date and 12 as a number.
    static void typeLiterals(Node &node)
    {
        // Leaves the literal alone when the field's type is unknown or the conversion fails;
        // CompareValues then gets it as it was parsed. Converting here spares doing it for each
        // row.
        auto type = [](Node &field, Node &literal) {
            if (field.op != Node::Op::Field || literal.op != Node::Op::Literal || field.field.type == FieldType::Unknown)
                return;
            bool ok = false;
            const QVariant converted = ConvertValue(literal.literal, field.field.type, &ok);
            if (ok)
                literal.literal = converted;
        };
        // Both ways round, since the literal may stand on either side: 12 < Qty as well as Qty >
        // 12.
        type(*node.left, *node.right);
        type(*node.right, *node.left);
    }

    std::unique_ptr<Node> operand()
    {
        auto node = std::make_unique<Node>();
        if (isSymbol("(")) {
            advance();
            // Parentheses start again at the weakest operator, so a whole condition fits inside
            // them.
            auto inner = orExpr();
            if (!isSymbol(")"))
                fail(QStringLiteral("a ( without its )"));
            advance();
            return inner;
        }
        switch (m_token.kind) {
        case Token::Number: {
            node->op = Node::Op::Literal;
            bool isInt = false;
            const qlonglong i = m_token.text.toLongLong(&isInt);
            // 12 is kept as a whole number; 2.5 fails the integer reading and becomes a double.
            node->literal = isInt ? QVariant(i) : QVariant(m_token.text.toDouble());
            break;
        }
        case Token::Text:
            node->op = Node::Op::Literal;
            node->literal = m_token.text;
            break;
        case Token::Name:
            if (isKeyword(QStringLiteral("NULL"))) {
                // The literal stays an invalid QVariant, which counts as null. A comparison with
                // NULL therefore holds for no row; IS NULL is the test for that.
                node->op = Node::Op::Literal;
            } else if (isKeyword(QStringLiteral("TRUE")) || isKeyword(QStringLiteral("FALSE"))) {
                node->op = Node::Op::Literal;
                node->literal = isKeyword(QStringLiteral("TRUE"));
            } else {
                node->op = Node::Op::Field;
                // Names are resolved while parsing, so the tree holds indexes only and stays valid
                // as long as the fields keep their places.
                node->field = m_resolve(m_token.text);
                if (node->field.index < 0)
                    throw VdError(QStringLiteral("Field '%1' not found").arg(m_token.text));
            }
            break;
        default: fail(QStringLiteral("a value is missing"));
        }
        advance();
        return node;
    }

    // References, not copies: the text and the resolver must outlive the parser, which exists only
    // while the constructor of FilterExpression runs.
    const QString &m_s;
    const FilterExpression::Resolver &m_resolve;
    bool m_caseInsensitive;
    qsizetype m_pos = 0;
    Token m_token;
    // Starts true so that a filter may begin with a negative number.
    bool m_numberMayFollow = true;
};

QVariant value(const Node &node, const FilterExpression::ValueOf &valueOf)
{
    return node.op == Node::Op::Field ? valueOf(node.field.index) : node.literal;
}

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Works with true and false only, with no third state for unknown. A comparison or LIKE on a null
// gives false, and so NOT over it gives true. And and Or skip the right side when the left one
// decides.
bool evaluate(const Node &node, const FilterExpression::ValueOf &valueOf, bool caseInsensitive)
{
    switch (node.op) {
    case Node::Op::Or: return evaluate(*node.left, valueOf, caseInsensitive) || evaluate(*node.right, valueOf, caseInsensitive);
    case Node::Op::And: return evaluate(*node.left, valueOf, caseInsensitive) && evaluate(*node.right, valueOf, caseInsensitive);
    case Node::Op::Not: return !evaluate(*node.left, valueOf, caseInsensitive);
    case Node::Op::IsNull: return isNull(value(*node.left, valueOf));
    case Node::Op::IsNotNull: return !isNull(value(*node.left, valueOf));
    case Node::Op::Like: {
        const QVariant v = value(*node.left, valueOf);
        return !isNull(v) && node.pattern.match(v.toString()).hasMatch();
    }
    case Node::Op::Compare: {
        const QVariant a = value(*node.left, valueOf), b = value(*node.right, valueOf);
        if (isNull(a) || isNull(b))
            return false;
        const int c = CompareValues(a, b, caseInsensitive);
        switch (node.cmp) {
        case Node::Cmp::Eq: return c == 0;
        case Node::Cmp::Ne: return c != 0;
        case Node::Cmp::Lt: return c < 0;
        case Node::Cmp::Gt: return c > 0;
        case Node::Cmp::Le: return c <= 0;
        case Node::Cmp::Ge: return c >= 0;
        }
        return false;
    }
    case Node::Op::Field:
    case Node::Op::Literal: {
        // A field or literal used as a condition holds when it is not null and converts to true.
        const QVariant v = value(node, valueOf);
        return !isNull(v) && v.toBool();
    }
    }
    return false;
}

} // namespace

FilterExpression::FilterExpression(const QString &text, const Resolver &resolve, bool caseInsensitive)
    : m_root(Parser(text, resolve, caseInsensitive).parse()), m_caseInsensitive(caseInsensitive)
{
}

// Defined here, where Node is complete: the unique_ptr needs the full type to delete the tree, and
// the header only declares it.
FilterExpression::~FilterExpression() = default;

bool FilterExpression::matches(const ValueOf &valueOf) const
{
    return evaluate(*m_root, valueOf, m_caseInsensitive);
}

} // namespace Data
