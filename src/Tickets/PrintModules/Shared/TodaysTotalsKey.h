#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace TodaysTotals {

// A value of a group's key with what each comparison of it asks first, its type and whether it
// is null, worked out once when a ticket is counted: a lookup of the ticket's group compares its
// key with a dozen others, and asking a QVariant its type costs a call into the library.
struct KeyValue {
    QVariant value;
    int type = QMetaType::UnknownType;
    bool null = true;

    KeyValue() = default;
    KeyValue(const QVariant &v) : value(v), type(v.typeId()), null(!v.isValid() || v.isNull()) {}

    // The value of a text (type QString) and the day of a date (type QDate), read in place.
    const QString &text() const { return *static_cast<const QString *>(value.constData()); }
    qint64 day() const { return static_cast<const QDate *>(value.constData())->toJulianDay(); }
};

} // namespace TodaysTotals
