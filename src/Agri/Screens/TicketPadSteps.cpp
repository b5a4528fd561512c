/*
 * Reads lists and writes fields through helpers that mostly tolerate null pointers, giving empty,
 * zero or false instead. ClearIfSet and Copy compare first and leave the write to Set, so an
 * unchanged column triggers no write.
 */
#include "Agri/Screens/TicketPadSteps.h"

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"

namespace PadSteps {

QString TextOf(const Data::Field *field)
{
    return field ? field->asString() : QString();
}

int IntegerOf(const QVariant &value)
{
    bool ok = false;
    // Text such as " 42 " gives 42, while "4.5" or a number beyond int range fails the conversion
    // and gives 0.
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : 0;
}

int IntegerOf(const Data::Field *field)
{
    return field ? IntegerOf(field->value()) : 0;
}

// The dataset must not be null here.
void EditRow(Data::Dataset *dataset)
{
    if (dataset->state() == Data::DatasetState::Browse)
        dataset->edit();
}

void Set(Data::Field *field, const QVariant &value)
{
    if (!field)
        return;
    Data::Dataset *row = field->dataSet();
    if (row->state() == Data::DatasetState::Browse)
        row->edit();
    field->setValue(value);
}

void ClearIfSet(Data::Field *field)
{
    if (field && !field->isNull())
        Set(field, QVariant());
}

void Copy(Data::Field *field, const QVariant &value)
{
    // A null value and an empty field both read as "", so nothing is written; over "7", null is
    // stored as null, not as empty text.
    if (field && field->asString() != value.toString())
        Set(field, value.isNull() ? QVariant() : QVariant(value.toString()));
}

bool Lists(Data::Dataset *list, const QString &key, const QString &value)
{
    if (!list || !list->isActive() || list->isEmpty() || value.isEmpty())
        return false;
    // Looking up the key column by itself returns the key, so a non-null result means a row
    // matched.
    return !list->lookup(key, value, key).isNull();
}

QVariant Current(Data::Dataset *list, const QString &column)
{
    if (!list || !list->isActive() || list->isEmpty())
        return {};
    const Data::Field *field = list->findField(column);
    return field ? field->value() : QVariant();
}

void Position(Data::Dataset *list, const QString &key, const QString &value)
{
    if (list && list->isActive() && !list->isEmpty())
        list->locate(key, value, Data::LocateOption::CaseInsensitive);
}

void Follow(Data::Dataset *list, const QString &key, const QString &value)
{
    // The list is left alone when its current row already matches, which avoids a needless move.
    if (Lists(list, key, value) && Current(list, key).toString() != value)
        list->locate(key, value);
}

bool HasRows(const Data::Dataset *list)
{
    return list && list->isActive() && !list->isEmpty();
}

} // namespace PadSteps
