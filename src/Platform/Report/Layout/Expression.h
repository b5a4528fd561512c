#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/Report/Layout/LayoutReader.h"

namespace Report {

// A parsed layout expression, in the Pascal-like form layouts write them: field references
// <Dataset."field"> (or Dataset."field"), variables <Page#>, numbers, 'texts', the operators
// + - * / div mod = <> < > <= >= and or not, function calls and aggregates over a band
// (SUM(<Item."total">, DetailData1)).
struct ExpressionNode {
    enum Kind { Literal, Field, Variable, Unary, Binary, Call, Array };
    Kind kind = Literal;
    QVariant value;    // literals
    QString name;      // variables, functions, field names, operators
    QString dataSet;   // fields
    std::vector<std::unique_ptr<ExpressionNode>> args;

    bool isAggregate() const;
    // The band an aggregate runs over: its second argument, or empty.
    QString aggregateBand() const;
};

// What an expression reads while it is evaluated.
class ExpressionContext {
public:
    virtual ~ExpressionContext() = default;
    // Null for a dataset or field that the report does not have (the caller warns).
    virtual QVariant fieldValue(const QString &dataSet, const QString &field) = 0;
    // False when no variable of that name exists.
    virtual bool variable(const QString &name, QVariant &value) = 0;
    virtual QVariant aggregate(const ExpressionNode &node) = 0;
};

class Expression {
public:
    // Raises LayoutError naming the expression for text that is no expression.
    explicit Expression(const QString &text);
    const QString &text() const { return m_text; }
    const ExpressionNode &root() const { return *m_root; }
    QVariant evaluate(ExpressionContext &context) const;
    static QVariant evaluate(const ExpressionNode &node, ExpressionContext &context);
    // Every aggregate call in the expression.
    void collectAggregates(std::vector<const ExpressionNode *> &list) const;

private:
    QString m_text;
    std::unique_ptr<ExpressionNode> m_root;
};

// Part of a text object's text: a literal or an expression between the delimiters, with the
// format its bracket names after the expression, if any.
struct TextPart {
    QString literal;
    std::shared_ptr<Expression> expression;
    std::optional<DisplayFormat> format;
};

// Splits a text at its expression delimiters ("[" and "]" unless the object says otherwise);
// brackets nest, and quoted texts inside an expression may hold delimiters. A bracket may end
// in a format tag: "[<Item."price"> #n%2,2f]", "[<Ticket."date"> #ddd.mm.yyyy]", "[x #bNo,Yes]".
std::vector<TextPart> SplitText(const QString &text, const QString &open = QStringLiteral("["),
                                const QString &close = QStringLiteral("]"));

// Values as the layout shows them without a display format.
QString ValueText(const QVariant &value);
// A date, time or date-time value as a date-time.
QDateTime DateTimeValue(const QVariant &value);
bool IsNumberValue(const QVariant &value);
double NumberValue(const QVariant &value);
bool TruthValue(const QVariant &value);

} // namespace Report
