#include "Reports/Invoices/InvoiceTaxTotals.h"

#include <QByteArray>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Money.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"

namespace {

const QString Quantity = QStringLiteral("Quantity");
const QString ItemTotal = QStringLiteral("Item Total");
const QString Category = QStringLiteral("Other2");
const QString Invoice = QStringLiteral("Invoice");

// The output columns in the order of the statements the layouts were written against.
const QStringList ColumnOrder = {QStringLiteral("Invoice"), QStringLiteral("Item"), QStringLiteral("Material ID"),
                                 QStringLiteral("Description"), Quantity, QStringLiteral("Price"), Category, ItemTotal};

// SQLite's order of values: NULL first, then numbers by value, then texts by their UTF-8 bytes.
// A null text is NULL, as the local engine was handed it.
int Rank(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(value.constData())->isNull() ? 0 : 2;
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(value.constData())->isNull() ? 0 : 2;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: return 2;
    default: return 1;
    }
}

// The next character of a text as a code point; a lone surrogate is the replacement character,
// as in the text's UTF-8.
char32_t NextCodePoint(QStringView text, qsizetype &at)
{
    const QChar c = text[at++];
    if (c.isHighSurrogate() && at < text.size() && text[at].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[at++]);
    return c.isSurrogate() ? char32_t(0xFFFD) : char32_t(c.unicode());
}

// Texts in the order of their UTF-8 bytes, which is the order of their code points.
int CompareTexts(QStringView a, QStringView b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = NextCodePoint(a, i), y = NextCodePoint(b, j);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return i < a.size() ? 1 : j < b.size() ? -1 : 0;
}

int Compare(const QVariant &a, const QVariant &b)
{
    const int rankA = Rank(a), rankB = Rank(b);
    if (rankA != rankB)
        return rankA < rankB ? -1 : 1;
    if (rankA == 0)
        return 0;
    if (rankA == 1) {
        // The line table's own integers and doubles are read in place, without a conversion.
        const int typeA = a.typeId(), typeB = b.typeId();
        if (typeA == QMetaType::Double && typeB == QMetaType::Double) {
            const double x = *static_cast<const double *>(a.constData()), y = *static_cast<const double *>(b.constData());
            return x < y ? -1 : x > y ? 1 : 0;
        }
        if ((typeA == QMetaType::Int || typeA == QMetaType::LongLong) && (typeB == QMetaType::Int || typeB == QMetaType::LongLong)) {
            const qlonglong x = typeA == QMetaType::Int ? *static_cast<const int *>(a.constData()) : *static_cast<const qlonglong *>(a.constData());
            const qlonglong y = typeB == QMetaType::Int ? *static_cast<const int *>(b.constData()) : *static_cast<const qlonglong *>(b.constData());
            return x < y ? -1 : x > y ? 1 : 0;
        }
        const bool whole = a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double && a.typeId() != QMetaType::Float
            && b.typeId() != QMetaType::Float;
        if (whole) {
            const qlonglong x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return CompareTexts(*static_cast<const QString *>(a.constData()), *static_cast<const QString *>(b.constData()));
    return CompareTexts(a.toString(), b.toString());
}

// SUM of the engine: the numbers added up in floating point in the order they come; NULL when
// every value is NULL.
class Sum {
public:
    void add(const QVariant &value)
    {
        if (Rank(value) == 0)
            return;
        m_sum = m_sum.value_or(0.0) + value.toDouble();
    }
    QVariant roundedToCents() const { return m_sum ? QVariant(InvoiceTaxTotals::RoundedToCents(*m_sum)) : QVariant(QMetaType(QMetaType::Double)); }

private:
    std::optional<double> m_sum;
};

struct TotalRow {
    QVariantList key;
    Sum quantity;
    Sum amount;
};

} // namespace

double InvoiceTaxTotals::RoundedToCents(double value)
{
    if (!std::isfinite(value))
        return value;
    return Data::RoundedMoney(Data::Decimal::fromDouble(value)).toDouble();
}

void InvoiceTaxTotals::Group(Data::Dataset &lines, const QStringList &groupedBy, Data::MemTable &target)
{
    std::vector<const Data::Field *> keys;
    for (const QString &name : groupedBy)
        keys.push_back(lines.fieldByName(name));
    const Data::Field *category = lines.fieldByName(Category);
    const Data::Field *quantity = lines.fieldByName(Quantity);
    const Data::Field *amount = lines.fieldByName(ItemTotal);

    // The groups in the order of their keys; the lines of a group summed in the lines' order.
    std::vector<TotalRow> groups;
    const auto keyLess = [](const QVariantList &a, const QVariantList &b) {
        for (qsizetype i = 0; i < a.size(); ++i)
            if (const int c = Compare(a[i], b[i]); c != 0)
                return c < 0;
        return false;
    };
    for (int row = 0; row < lines.recordCount(); ++row) {
        const QVariant kind = lines.valueAt(row, category);
        if (Rank(kind) != 1 || kind.toDouble() <= 4)
            continue;
        QVariantList key;
        for (const Data::Field *field : keys)
            key << lines.valueAt(row, field);
        auto at = std::lower_bound(groups.begin(), groups.end(), key, [&](const TotalRow &g, const QVariantList &k) { return keyLess(g.key, k); });
        if (at == groups.end() || keyLess(key, at->key))
            at = groups.insert(at, TotalRow{key, {}, {}});
        at->quantity.add(lines.valueAt(row, quantity));
        at->amount.add(lines.valueAt(row, amount));
    }
    const int invoiceAt = int(groupedBy.indexOf(Invoice)), categoryAt = int(groupedBy.indexOf(Category));
    std::stable_sort(groups.begin(), groups.end(), [&](const TotalRow &a, const TotalRow &b) {
        if (const int c = Compare(a.key[invoiceAt], b.key[invoiceAt]); c != 0)
            return c < 0;
        return Compare(a.key[categoryAt], b.key[categoryAt]) < 0;
    });

    target.close();
    target.clearFieldDefs();
    std::vector<std::pair<int, int>> placed; // output column: grouping column, or -1 / -2 for the sums
    for (const QString &name : ColumnOrder) {
        if (name == Quantity || name == ItemTotal) {
            target.addFieldDef(name, Data::FieldType::Float);
            placed.emplace_back(name == Quantity ? -1 : -2, 0);
        } else if (const qsizetype at = groupedBy.indexOf(name); at >= 0) {
            const Data::Field *field = keys[size_t(at)];
            target.addFieldDef(name, field->dataType(), field->size());
            placed.emplace_back(int(at), 0);
        }
    }
    target.open();
    std::vector<QVariantList> rows;
    rows.reserve(groups.size());
    for (const TotalRow &group : groups) {
        QVariantList &row = rows.emplace_back();
        for (const auto &[column, unused] : placed)
            row << (column == -1 ? group.quantity.roundedToCents() : column == -2 ? group.amount.roundedToCents() : group.key[column]);
    }
    target.appendRows(rows);
}
