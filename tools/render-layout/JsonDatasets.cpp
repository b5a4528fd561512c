#include "JsonDatasets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QVariant cellValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return value.toBool();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (std::floor(d) == d && std::abs(d) < 9e15)
            return qint64(d);
        return d;
    }
    case QJsonValue::String: {
        const QString text = value.toString();
        if (text.startsWith(QLatin1String("base64:")))
            return QByteArray::fromBase64(text.mid(7).toLatin1());
        const QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
        if (dt.isValid() && text.size() >= 10 && text[4] == QLatin1Char('-'))
            return dt;
        return text;
    }
    default: return {};
    }
}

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

} // namespace

bool JsonDatasets::load(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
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
        // Columns in the order they first appear; the type of the first value that is not null.
        QStringList names;
        QHash<QString, Data::FieldType> types;
        for (const QJsonValue &row : rows) {
            const QJsonObject object = row.toObject();
            for (auto cell = object.begin(); cell != object.end(); ++cell) {
                if (!names.contains(cell.key()))
                    names << cell.key();
                const QVariant v = cellValue(cell.value());
                if (!types.contains(cell.key()) && v.isValid())
                    types.insert(cell.key(), typeOf(v));
            }
        }
        auto *table = new Data::MemTable(this);
        table->setObjectName(it.key());
        for (const QString &name : names) {
            const Data::FieldType type = types.value(name, Data::FieldType::String);
            table->addFieldDef(name, type, type == Data::FieldType::String ? 255 : 0);
        }
        table->open();
        for (const QJsonValue &row : rows) {
            QVariantList values;
            const QJsonObject object = row.toObject();
            for (const QString &name : names)
                values << cellValue(object.value(name));
            table->appendRecord(values);
        }
        table->first();
        m_datasets.push_back(new Report::ReportDataset(it.key(), table, this));
    }
    return true;
}
