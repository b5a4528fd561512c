#include "Accounting/Exports/ImportFileRows.h"

#include <QDateTime>
#include <QRegularExpression>

#include "Database/EngineFacts.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Sys/Files/Windows1252.h"

namespace ImportFileRows {

namespace {

QString columnName(int index)
{
    return QStringLiteral("Col") + QChar(u'A' + index);
}

// The long time format without its time zone, which a file for another program cannot use.
QString longTimeFormat(const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return QStringLiteral("HH:mm:ss");
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return format.trimmed();
}

QString decimalText(double value, const QLocale &locale)
{
    QString text = Data::Decimal::fromDouble(value).toString();
    if (locale.decimalPoint() != QLatin1String("."))
        text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

} // namespace

void DefineColumns(Data::MemTable *table, const QList<int> &widths)
{
    table->close();
    table->clearFieldDefs();
    for (int i = 0; i < widths.size(); ++i)
        table->addFieldDef(columnName(i), Data::FieldType::String, widths[i]);
}

void AppendRow(Data::MemTable *table, const QStringList &values)
{
    QVariantList row;
    const QList<Data::Field *> &fields = table->fields();
    row.reserve(fields.size());
    for (int i = 0; i < fields.size(); ++i)
        row << Sys::fromWindows1252(Sys::toWindows1252(values.value(i))).left(fields[i]->size());
    table->appendRecord(row);
}

QString PlainText(const Data::Field *field, const QLocale &locale)
{
    const QVariant value = field->value();
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().toString(ShortDateFormatOf(locale));
    case QMetaType::QTime: return value.toTime().toString(longTimeFormat(locale));
    case QMetaType::QDateTime: {
        const QDateTime when = value.toDateTime();
        QString text = when.date().toString(ShortDateFormatOf(locale));
        if (when.time() != QTime(0, 0))
            text += QLatin1Char(' ') + when.time().toString(longTimeFormat(locale));
        return text;
    }
    case QMetaType::Double:
    case QMetaType::Float: return decimalText(value.toDouble(), locale);
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: break;
    }
    return value.toString();
}

QString PlainTextAt(const Data::Dataset *dataset, int position, const QLocale &locale)
{
    if (position >= dataset->fieldCount())
        throw VdError(QStringLiteral("%1: the query has %2 columns; its layout reads column %3.")
                          .arg(dataset->objectName())
                          .arg(dataset->fieldCount())
                          .arg(position + 1));
    return PlainText(dataset->fields().at(position), locale);
}

QDate ReadShortDate(const QString &text, const QLocale &locale, const QDate &today)
{
    const QString format = ShortDateFormatOf(locale);
    QDate date = locale.toDate(text.trimmed(), format);
    if (date.isValid() && !format.contains(QLatin1String("yyyy")) && format.contains(QLatin1String("yy"))) {
        // Qt reads "yy" as 19yy; the year meant is the one within 50 years of today.
        const int twoDigits = date.year() % 100;
        int year = today.year() - today.year() % 100 + twoDigits;
        if (year > today.year() + 50)
            year -= 100;
        else if (year <= today.year() - 50)
            year += 100;
        date = QDate(year, date.month(), date.day());
    }
    if (!date.isValid())
        throw VdError(QStringLiteral("'%1' is not a valid date.").arg(text));
    return date;
}

} // namespace ImportFileRows
