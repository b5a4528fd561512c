#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <string>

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
                               : QStringLiteral(" %1 spec %2 offset %3 %4")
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
