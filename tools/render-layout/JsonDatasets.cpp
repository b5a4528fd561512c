/*
 * Turns a JSON text into in-memory tables and wraps each one as a report dataset, owned by the
 * loader. Each array of rows is walked twice: the first pass collects the column names and settles
 * one type per column, the second converts the cells to those types and appends the records. Both
 * passes read a cell through the same conversion, so the type chosen for a column and the values
 * stored in it agree. A dataset joins the list as soon as its table is filled, so those built
 * ahead of a faulty entry stay listed when loading fails.
 */
#include "JsonDatasets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Null, absent, array and object values all give an invalid variant, which load leaves out of the
// typing and stores as an empty cell.
QVariant cellValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return value.toBool();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // JSON has one number type, so whole numbers are told by value: 3.0 becomes the integer 3,
        // 48.32 stays a double. The bound lies just under 2^53, below which a double holds each
        // whole number exactly; 1e16 stays a double.
        if (std::floor(d) == d && std::abs(d) < 9e15)
            return qint64(d);
        return d;
    }
    case QJsonValue::String: {
        const QString text = value.toString();
        if (text.startsWith(QLatin1String("base64:")))
            return QByteArray::fromBase64(text.mid(7).toLatin1());
        const QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
        // The length test comes first so that text[4] exists. The dash after four characters keeps
        // the year-first form: 2024-01-31 becomes a date-time.
        if (dt.isValid() && text.size() >= 10 && text[4] == QLatin1Char('-'))
            return dt;
        return text;
    }
    default: return {};
    }
}

// Matches the variant types cellValue produces; a new kind of value there needs its case here, or
// its column becomes text.
Data::FieldType typeOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: return Data::FieldType::Boolean;
    case QMetaType::LongLong: return Data::FieldType::LargeInt;
    case QMetaType::Double: return Data::FieldType::Float;
    case QMetaType::QDateTime: return Data::FieldType::DateTime;
    case QMetaType::QByteArray: return Data::FieldType::Blob;
    default: return Data::FieldType::String;
    }
}

// The type that holds values of both types: numbers for whole numbers and numbers, texts for
// any other mixture.
Data::FieldType commonType(Data::FieldType a, Data::FieldType b)
{
    if (a == b)
        return a;
    const auto numeric = [](Data::FieldType t) { return t == Data::FieldType::LargeInt || t == Data::FieldType::Float; };
    if (numeric(a) && numeric(b))
        return Data::FieldType::Float;
    return Data::FieldType::String;
}

} // namespace

bool JsonDatasets::load(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // This is also reached by well-formed JSON whose root is an array, hence the two messages.
    if (!doc.isObject()) {
        *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                              : QStringLiteral("the datasets file holds no object");
        return false;
    }
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!it.value().isArray()) {
            *error = QStringLiteral("dataset %1 is not an array of rows").arg(it.key());
            return false;
        }
        const QJsonArray rows = it.value().toArray();
        // Columns in the order they first appear, each typed from all its values that are not
        // null: 3.0 and 48.32 make a column of numbers, not one of whole numbers.
        QStringList names;
        QHash<QString, Data::FieldType> types;
        for (const QJsonValue &row : rows) {
            // A row that is not an object reads as an empty one: it adds no columns but still
            // becomes a record of empty cells.
            const QJsonObject object = row.toObject();
            // QJsonObject hands out its keys sorted, so rows {b, a} and {c} give the columns a, b,
            // c.
            for (auto cell = object.begin(); cell != object.end(); ++cell) {
                if (!names.contains(cell.key()))
                    names << cell.key();
                const QVariant v = cellValue(cell.value());
                if (!v.isValid())
                    continue;
                const Data::FieldType type = typeOf(v);
                auto known = types.find(cell.key());
                if (known == types.end())
                    types.insert(cell.key(), type);
                else
                    *known = commonType(*known, type);
            }
        }
        auto *table = new Data::MemTable(this);
        table->setObjectName(it.key());
        for (const QString &name : names) {
            // A column that is null in all rows has a name but no entry in types, and becomes
            // text.
            const Data::FieldType type = types.value(name, Data::FieldType::String);
            table->addFieldDef(name, type, type == Data::FieldType::String ? 255 : 0);
        }
        table->open();
        for (const QJsonValue &row : rows) {
            QVariantList values;
            const QJsonObject object = row.toObject();
            for (const QString &name : names) {
                // In a text column the other kinds are converted from the JSON value, not from v,
                // so a date among mixed values keeps the spelling it had in the file.
                QVariant v = cellValue(object.value(name));
                // A value goes in as its column's type: 3.0 of a column of numbers stays 3.0.
                if (v.isValid() && types.value(name) == Data::FieldType::Float)
                    v = v.toDouble();
                else if (v.isValid() && types.value(name) == Data::FieldType::String && v.typeId() != QMetaType::QString)
                    v = object.value(name).toVariant().toString();
                values << v;
            }
            table->appendRecord(values);
        }
        table->first();
        m_datasets.push_back(new Report::ReportDataset(it.key(), table, this));
    }
    return true;
}
