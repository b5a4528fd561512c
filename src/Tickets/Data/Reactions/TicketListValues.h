#pragma once

#include <QPointer>
#include <QVariant>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"

// Reading the master-data lists and writing the ticket row as the ticket reactions do: a list
// counts only while it is open, a key is found by its row (not by where the list stands), and
// a column is written only when the value differs, so that no reaction starts again for nothing.
namespace TicketListValues {

inline Data::Dataset *listOf(const QPointer<Data::DataSource> &source)
{
    Data::Dataset *dataset = source ? source->dataSet() : nullptr;
    return dataset && dataset->isActive() ? dataset : nullptr;
}

// The values of the row whose key fields hold the values, read from that row itself (not from
// the list's current row, which a key written by code need not have moved); empty when the key
// is not listed.
inline QVariantList lookedUp(Data::Dataset *list, const QString &keyFields, const QVariant &keyValues, const QString &resultFields)
{
    if (!list || list->isEmpty())
        return {};
    const QVariant found = list->lookup(keyFields, keyValues, resultFields);
    if (found.isNull() || !found.isValid())
        return {};
    return found.typeId() == QMetaType::QVariantList ? found.toList() : QVariantList{found};
}

inline bool listed(Data::Dataset *list, const QString &keyFields, const QVariant &keyValues)
{
    return !lookedUp(list, keyFields, keyValues, keyFields.section(QLatin1Char(';'), 0, 0)).isEmpty();
}

inline QString text(const Data::Field *field)
{
    return field && !field->isNull() ? field->asString() : QString();
}

inline int whole(const QVariant &value)
{
    return value.isNull() ? 0 : value.toInt();
}

// Sets the column to null unless it is null already (a write would start its reaction again).
inline void clear(Data::Field *field)
{
    if (field && !field->isNull())
        field->clear();
}

inline void setIfDifferent(Data::Field *field, const QVariant &value)
{
    if (field && !Data::SameValue(field->value(), value))
        field->setValue(value);
}

inline int rowsOf(const QPointer<Data::DataSource> &source)
{
    Data::Dataset *list = listOf(source);
    return list ? list->recordCount() : 0;
}

inline QVariant currentValue(const QPointer<Data::DataSource> &source, const char *column)
{
    Data::Dataset *list = listOf(source);
    if (!list || list->isEmpty())
        return {};
    return list->fieldByName(QString::fromLatin1(column))->value();
}

} // namespace TicketListValues
