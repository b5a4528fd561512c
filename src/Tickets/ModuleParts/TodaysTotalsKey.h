#pragma once

#include <QDate>
#include <QHashFunctions>
#include <QString>
#include <QVariant>
#include <array>
#include <utility>

namespace TodaysTotals {

// A value of a group's key with what each comparison of it asks first, its type and whether it
// is null, worked out once when a ticket is counted: a lookup of the ticket's group compares its
// key with a dozen others, and asking a QVariant its type costs a call into the library.
struct KeyValue {
    QVariant value;
    int type = QMetaType::UnknownType;
    bool null = true;

    KeyValue() = default;
    KeyValue(QVariant v) : value(std::move(v)), type(value.typeId()), null(!value.isValid() || value.isNull()) {}

    // The value of a text (type QString) and the day of a date (type QDate), read in place.
    const QString &text() const { return *static_cast<const QString *>(value.constData()); }
    qint64 day() const { return static_cast<const QDate *>(value.constData())->toJulianDay(); }
};

// The same value: of the same type and nullness, and equal. Values the order of a grouping holds
// equal without being the same (5 and 5.0) are told apart here.
inline bool operator==(const KeyValue &a, const KeyValue &b)
{
    if (a.type != b.type || a.null != b.null)
        return false;
    if (a.null)
        return true;
    switch (a.type) {
    case QMetaType::QString: return a.text() == b.text();
    case QMetaType::QDate: return a.day() == b.day();
    case QMetaType::Int: return *static_cast<const int *>(a.value.constData()) == *static_cast<const int *>(b.value.constData());
    case QMetaType::LongLong: return *static_cast<const qlonglong *>(a.value.constData()) == *static_cast<const qlonglong *>(b.value.constData());
    case QMetaType::ULongLong: return *static_cast<const qulonglong *>(a.value.constData()) == *static_cast<const qulonglong *>(b.value.constData());
    case QMetaType::Double: return *static_cast<const double *>(a.value.constData()) == *static_cast<const double *>(b.value.constData());
    default: return a.value == b.value;
    }
}

inline size_t qHash(const KeyValue &key, size_t seed = 0)
{
    if (key.null)
        return ::qHash(key.type, seed);
    switch (key.type) {
    case QMetaType::QString: return ::qHash(key.text(), seed);
    case QMetaType::QDate: return ::qHash(key.day(), seed);
    case QMetaType::Int: return ::qHash(*static_cast<const int *>(key.value.constData()), seed);
    case QMetaType::LongLong: return ::qHash(*static_cast<const qlonglong *>(key.value.constData()), seed);
    case QMetaType::ULongLong: return ::qHash(*static_cast<const qulonglong *>(key.value.constData()), seed);
    case QMetaType::Double: return ::qHash(*static_cast<const double *>(key.value.constData()), seed);
    default: return ::qHash(key.type, seed); // the same values share a bucket, told apart by ==
    }
}

// A group of a grouping by the numbers of its key's values (ValueNumbers), -1 past its last part.
struct GroupKey {
    static constexpr size_t MaxParts = 5;
    std::array<int, MaxParts> parts;

    GroupKey() { parts.fill(-1); }
    friend bool operator==(const GroupKey &a, const GroupKey &b) { return a.parts == b.parts; }
    friend size_t qHash(const GroupKey &key, size_t seed = 0) { return qHashRange(key.parts.begin(), key.parts.end(), seed); }
};

} // namespace TodaysTotals
