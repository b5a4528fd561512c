#pragma once

#include <QVariant>

// What the source files of Dataset share and nobody else needs.
namespace Data::DatasetPrivate {

// A value that holds nothing: none at all, or a null of its type.
inline bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

} // namespace Data::DatasetPrivate
