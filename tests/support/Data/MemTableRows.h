#pragma once

#include <QVariantList>
#include <initializer_list>
#include <utility>

#include "Platform/Data/Dataset/MemTable.h"

// A small open memory table owned by the owner: the fields (text fields 40 long) and the rows,
// on its first row.
inline Data::MemTable *MakeMemTable(QObject *owner, const char *name, std::initializer_list<std::pair<const char *, Data::FieldType>> fields,
                                    std::initializer_list<QVariantList> rows)
{
    auto *list = new Data::MemTable(owner);
    list->setObjectName(QString::fromLatin1(name));
    for (const auto &[field, type] : fields)
        list->addFieldDef(QString::fromLatin1(field), type, type == Data::FieldType::String ? 40 : 0);
    list->open();
    for (const QVariantList &row : rows)
        list->appendRecord(row);
    list->first();
    return list;
}
