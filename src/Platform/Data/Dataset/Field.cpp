/*
 * Reads a field's value from its dataset's active row, hands writes back to the dataset, and turns
 * values into plain text, dates and display text. A field keeps no value of its own, so a result
 * follows the dataset's current row. Typed reads and the null test start from value(), while
 * displayTextOf works on a value passed to it and needs no row.
 */
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/NullText.h"

#include <QLocale>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/DisplayFormat.h"

namespace Data {

void Field::checkLength(const QVariant &value) const
{
    // A size of 0 or less means no limit, and null fits every field.
    if (m_def.type != FieldType::String || m_def.size <= 0 || value.isNull())
        return;
    // A text is measured where it is, without a copy of it: a table's fill measures every one.
    const qsizetype length = value.typeId() == QMetaType::QString ? static_cast<const QString *>(value.constData())->size() : value.toString().size();
    // With a size of 10, ten characters pass and eleven throw. QString counts UTF-16 units, so a
    // character outside the basic plane counts as two.
    if (length > m_def.size)
        throw VdError(QStringLiteral("The value of \"%1\" is %2 characters long; the field holds at most %3 characters.")
                          .arg(displayLabel())
                          .arg(length)
                          .arg(m_def.size));
}

Field::Field(Dataset *dataset, const FieldDef &def, int index)
    : QObject(dataset), m_dataset(dataset), m_def(def), m_index(index), m_required(def.required), m_metaType(MetaTypeOf(def.type)),
      m_convertsOnRead(def.type != FieldType::Unknown)
{
    setObjectName(def.name);
}

int Field::displayWidth() const
{
    // A negative width means none was set; 0 is a width of its own.
    if (m_displayWidth >= 0)
        return m_displayWidth;
    switch (m_def.type) {
    case FieldType::String:
    case FieldType::Guid: return m_def.size > 0 ? m_def.size : 20;
    case FieldType::Boolean: return 5;
    case FieldType::SmallInt: return 6;
    // Room for the longest value with its sign: "-2147483648" has 11 characters.
    case FieldType::Integer: return 11;
    case FieldType::LargeInt: return 20;
    case FieldType::Date: return 10;
    case FieldType::Time: return 8;
    case FieldType::DateTime:
    case FieldType::TimeStamp: return 19;
    default: return 10;
    }
}

bool Field::hasDisplayFormat() const
{
    return IsNumericType(m_def.type) || IsDateTimeType(m_def.type);
}

QVariant Field::value() const
{
    return m_dataset->fieldValue(m_dataset->activeRow(), this);
}

void Field::setValue(const QVariant &value)
{
    m_dataset->setFieldValue(this, value);
}

// Looks for the earliest values still held: the row's saved originals, then the backup of the edit
// under way, then the row itself. The order matters, since the later sources may already hold
// newer values.
QVariant Field::oldValue() const
{
    const Row *row = m_dataset->activeRow();
    // Calculated and lookup fields have no stored column to go back to, so they give the present
    // value.
    if (!row || m_def.kind != FieldKind::Data)
        return value();
    if (!row->original.empty())
        return ConvertValue(row->original[m_index], m_def.type);
    if (m_dataset->state() == DatasetState::Edit && !m_dataset->m_editBackup.empty())
        return ConvertValue(m_dataset->m_editBackup[m_index], m_def.type);
    // An inserted row was never read from the source, so its old value is a null of the field's
    // type.
    return row->status == RowStatus::Inserted ? QVariant(m_metaType) : ConvertValue(row->values[m_index], m_def.type);
}

bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (m_def.type == FieldType::Boolean)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Gives "2024-03-05 14:07:09" whatever the locale; displayTextOf is the one that follows the
    // locale.
    if (v.metaType().id() == QMetaType::QDateTime)
        return DateTimeText(v.toDateTime());
    return v.toString();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay();
    // A bare time needs some day to become a QDateTime; 1899-12-30 is day zero of OLE automation
    // dates.
    if (v.metaType().id() == QMetaType::QTime)
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    return ConvertValue(v, FieldType::DateTime).toDateTime();
}

QString Field::displayTextOf(const QVariant &v) const
{
    if (!v.isValid() || v.isNull())
        return NullText(this);
    const FieldType t = m_def.type;
    if (t == FieldType::Boolean)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (t == FieldType::Blob)
        return QStringLiteral("(BLOB)");
    const QLocale locale;
    if (IsNumericType(t)) {
        if (!m_displayFormat.isEmpty())
            return FormatFloat(m_displayFormat, v.toDouble());
        // Integers get no group separators. Fifteen significant digits hide binary rounding, so
        // 0.1 + 0.2 shows as 0.3.
        return IsIntegerType(t) ? QString::number(v.toLongLong()) : locale.toString(v.toDouble(), 'g', 15);
    }
    if (IsDateTimeType(t)) {
        const QDateTime dt = t == FieldType::Time ? QDateTime(QDate(1899, 12, 30), v.toTime()) : ConvertValue(v, FieldType::DateTime).toDateTime();
        if (!m_displayFormat.isEmpty())
            return FormatDateTime(m_displayFormat, dt);
        const QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
        if (t == FieldType::Date)
            return dt.date().toString(dateFormat);
        if (t == FieldType::Time)
            return dt.time().toString(QStringLiteral("HH:mm:ss"));
        // A time of exactly midnight is left out, so such a value shows as its date alone.
        return dt.toString(dt.time() == QTime(0, 0) ? dateFormat : dateFormat + QStringLiteral(" HH:mm:ss"));
    }
    QString text = v.toString();
    // Blanks read as no value where the field names one.
    if (IsStringType(t) && text.trimmed().isEmpty())
        if (QString none = NullText(this); !none.isEmpty())
            return none;
    return text;
}

} // namespace Data
