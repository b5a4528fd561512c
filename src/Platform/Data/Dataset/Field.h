#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "Platform/Data/Dataset/FieldType.h"

namespace Data {

class Dataset;

// Where a field's values come from.
enum class FieldKind {
    Data,       // a column of the dataset's rows
    Calculated, // set by the dataset's calcFields handler for each row
    Lookup,     // looked up in another dataset by key fields of this one
};

// The definition a field is made from when its dataset opens.
struct FieldDef {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0; // characters of a string field
    int precision = 0;
    int scale = 0;
    bool required = false;
    FieldKind kind = FieldKind::Data;
    // Where a data field comes from in the database, for generated INSERT, UPDATE and DELETE.
    QString originTable;
    bool autoIncrement = false;
    // The source could tell the type only by the values it read (an SQLite expression, which
    // declares none): each later read may still type a field that read only nulls, or widen it
    // (TypeWidenedByValue).
    bool typedByValues = false;
    // Lookup fields: the value of `lookupResultField` in the row of `lookupDataSet` whose
    // `lookupKeyFields` equal this dataset's `keyFields` (";"-separated lists).
    QPointer<Dataset> lookupDataSet;
    QString lookupKeyFields;
    QString lookupResultField;
    QString keyFields;
};

// A field of a dataset: the value of one column in the dataset's current row, with the display
// properties that grids, inspectors and edit controls use. Fields live while their dataset is
// open; a dataset makes them anew at every open.
class Field : public QObject {
    Q_OBJECT
public:
    Field(Dataset *dataset, const FieldDef &def, int index);

    Dataset *dataSet() const { return m_dataset; }
    int index() const { return m_index; }
    const QString &fieldName() const { return m_def.name; }
    FieldType dataType() const { return m_def.type; }
    FieldKind fieldKind() const { return m_def.kind; }
    const FieldDef &def() const { return m_def; }
    int size() const { return m_def.size; }
    // Raises VdError, naming the field and its length, when the value is text longer than a
    // string field holds: a value is refused, never cut to fit.
    void checkLength(const QVariant &value) const;
    int precision() const { return m_def.precision; }
    int scale() const { return m_def.scale; }

    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_def.name : m_displayLabel; }
    void setDisplayLabel(const QString &label) { m_displayLabel = label; }
    // In characters; by default the size of a string field and a width that fits the type's values.
    int displayWidth() const;
    void setDisplayWidth(int width) { m_displayWidth = width; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }
    bool visible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }
    bool required() const { return m_required; }
    void setRequired(bool on) { m_required = on; }
    // A number format ("#,##0.00;(-#,##0.00)") or a date format ("yyyy-mm-dd hh:nn").
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }
    // Fields that carry a display format: numeric and date-time fields.
    bool hasDisplayFormat() const;

    // An auto-increment field is left to the database on INSERT unless told otherwise.
    bool isAutoIncrement() const { return m_def.autoIncrement; }
    bool insertExplicitValue() const { return m_insertExplicit; }
    void setInsertExplicitValue(bool on) { m_insertExplicit = on; }

    // The value in the current row (or the row being calculated). Writing needs the dataset in
    // edit or insert state; the value is converted to the field's type.
    QVariant value() const;
    void setValue(const QVariant &value);
    QVariant oldValue() const; // the value as last read from the source
    bool isNull() const;
    void clear() { setValue(QVariant()); }

    QString asString() const;
    void setAsString(const QString &text) { setValue(text); }
    int asInteger() const { return value().toInt(); }
    void setAsInteger(int v) { setValue(v); }
    qint64 asLargeInt() const { return value().toLongLong(); }
    void setAsLargeInt(qint64 v) { setValue(v); }
    double asFloat() const { return value().toDouble(); }
    void setAsFloat(double v) { setValue(v); }
    bool asBoolean() const { return value().toBool(); }
    void setAsBoolean(bool v) { setValue(v); }
    QDateTime asDateTime() const;
    void setAsDateTime(const QDateTime &v) { setValue(v); }
    QDate asDate() const { return asDateTime().date(); }
    QByteArray asBytes() const { return value().toByteArray(); }

    // The value as a grid shows it: formatted by the display format.
    QString displayText() const { return displayTextOf(value()); }
    QString displayTextOf(const QVariant &value) const;

signals:
    // Before a written value lands: the new value is readable; throwing refuses it.
    void validate(Data::Field *field);
    // After a value was written.
    void changed(Data::Field *field);

private:
    friend class Dataset;
    Dataset *m_dataset;
    FieldDef m_def;
    int m_index;
    QString m_displayLabel;
    int m_displayWidth = -1;
    bool m_readOnly = false;
    bool m_visible = true;
    bool m_required = false;
    bool m_insertExplicit = false;
    QString m_displayFormat;
    QMetaType m_metaType;
    bool m_convertsOnRead;
};

} // namespace Data
