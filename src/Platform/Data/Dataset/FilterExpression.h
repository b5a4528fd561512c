#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "Platform/Data/Dataset/FieldType.h"

namespace Data {

// A dataset filter: comparisons (=, <>, <, >, <=, >=, LIKE, IS [NOT] NULL) of fields (plain or in
// square brackets) and literals (numbers, 'texts', NULL), joined with AND, OR, NOT and
// parentheses. A comparison with a null value does not hold, as in SQL.
class FilterExpression {
public:
    struct FieldRef {
        int index = -1;
        FieldType type = FieldType::Unknown;
    };
    using Resolver = std::function<FieldRef(const QString &name)>; // index -1: no such field
    using ValueOf = std::function<QVariant(int fieldIndex)>;

    // Raises VdError for a syntax error or an unknown field.
    FilterExpression(const QString &text, const Resolver &resolve, bool caseInsensitive);
    ~FilterExpression();

    bool matches(const ValueOf &valueOf) const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
    bool m_caseInsensitive;
};

} // namespace Data
