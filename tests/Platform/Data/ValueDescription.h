#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"

// How a value of the SQL layer looks, all of it that a reader could tell apart: its type,
// whether it is null (a text or bytes may be empty and not null) and what it holds, a floating
// value to its last digit and a stamp with its zone and validity.
inline std::string DescribedValue(const QVariant &value)
{
    QString text = QString::fromLatin1(value.metaType().name() ? value.metaType().name() : "invalid");
    switch (value.typeId()) {
    case QMetaType::QString:
        text += static_cast<const QString *>(value.constData())->isNull() ? QStringLiteral(" null") : QStringLiteral(" ") + value.toString();
        break;
    case QMetaType::QByteArray:
        text += static_cast<const QByteArray *>(value.constData())->isNull() ? QStringLiteral(" null")
                                                                              : QStringLiteral(" ") + QString::fromLatin1(value.toByteArray().toHex());
        break;
    case QMetaType::Double:
        text += value.isNull() ? QStringLiteral(" null") : QStringLiteral(" ") + QString::number(value.toDouble(), 'g', 17);
        break;
    case QMetaType::QDateTime: {
        const QDateTime stamp = value.toDateTime();
        text += value.isNull() ? QStringLiteral(" null")
                               : QStringLiteral(" %1 time kind %2 offset %3 %4")
                                     .arg(stamp.toString(Qt::ISODateWithMs))
                                     .arg(int(stamp.timeSpec()))
                                     .arg(stamp.offsetFromUtc())
                                     .arg(stamp.isValid() ? QStringLiteral("valid") : QStringLiteral("invalid"));
        break;
    }
    default: text += value.isNull() ? QStringLiteral(" null") : QStringLiteral(" ") + value.toString();
    }
    return text.toStdString();
}

// Every value of every row of a statement the SQL layer has run, as the SQL layer reads them.
inline std::vector<std::vector<QVariant>> ValuesOfEveryRow(QSqlQuery &bare)
{
    std::vector<std::vector<QVariant>> rows;
    while (bare.next()) {
        rows.emplace_back();
        for (int column = 0; column < bare.record().count(); ++column)
            rows.back().push_back(bare.value(column));
    }
    bare.finish();
    return rows;
}

// The dataset holds those rows, each value as it is there.
inline void ExpectTheRowsRead(Data::Dataset &dataset, const std::vector<std::vector<QVariant>> &expected, const std::string &read)
{
    ASSERT_EQ(dataset.recordCount(), int(expected.size())) << read;
    for (int row = 0; row < dataset.recordCount(); ++row)
        for (const Data::Field *field : dataset.fields())
            EXPECT_EQ(DescribedValue(dataset.storedValueAt(row, field)), DescribedValue(expected[size_t(row)][size_t(field->index())]))
                << read << ": row " << row + 1 << ", " << field->fieldName().toStdString();
}
