#pragma once

#include <QColor>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ports/Port.h"

// Small reads of the scale settings rows that the scale module's handlers share.
namespace ScaleFields {

// The states in which a data source's row is applied.
inline bool isInputState(const Data::DataSource *source)
{
    const Data::DatasetState state = source->state();
    return state == Data::DatasetState::Browse || state == Data::DatasetState::Edit || state == Data::DatasetState::Insert;
}

// A column of the current row; 0 or empty when the table lacks it.
inline int integerOf(const Data::Dataset *dataset, const char *column)
{
    const Data::Field *field = dataset->findField(QLatin1String(column));
    return field ? field->asInteger() : 0;
}

inline double realOf(const Data::Dataset *dataset, const char *column)
{
    const Data::Field *field = dataset->findField(QLatin1String(column));
    return field ? field->asFloat() : 0.0;
}

inline QString textOf(const Data::Dataset *dataset, const char *column)
{
    const Data::Field *field = dataset->findField(QLatin1String(column));
    return field ? field->asString() : QString();
}

// A stored colour: red in the lowest byte, then green, then blue.
inline QColor colorOf(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The stop bits of the stop-bits list: 0 is "1.5", 1 and 2 their number.
inline Ports::StopBits stopBitsOf(int id)
{
    switch (id) {
    case 0: return Ports::StopBits::OneAndHalf;
    case 2: return Ports::StopBits::Two;
    default: return Ports::StopBits::One;
    }
}

} // namespace ScaleFields
