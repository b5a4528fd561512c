/*
 * Writes a dataset's data fields and rows to an XML or JSON file and reads such a file back into
 * field definitions and rows. Both formats store a row as a plain sequence of values without
 * names, so a value belongs to the field at the same place in the field list, and the readers need
 * the fields before the rows. valueText and valueOf are two halves of one text format and have to
 * change together. Content the readers reject is raised through unreadable as a StorageError that
 * names the file.
 */
#include "Platform/Data/Dataset/DatasetStorage.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "Platform/Sys/Files/FileWriter.h"

namespace Data {

namespace {

bool isJson(const QString &fileName)
{
    // Every suffix other than json, including none at all, means XML, for saving and loading
    // alike. The case of the suffix does not matter.
    return QFileInfo(fileName).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0;
}

// Expects a value that is not null and is already converted to the field's type. The patterns are
// fixed and free of the user's locale, so a file written on one machine reads the same on another.
QString valueText(const QVariant &v, FieldType type)
{
    switch (type) {
    case FieldType::Boolean: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
    // Seventeen significant digits bring a double back exactly; 0.1 is written as
    // 0.10000000000000001.
    case FieldType::FmtBcd: return QString::number(v.toDouble(), 'g', 17);
    case FieldType::Date: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case FieldType::Time: return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case FieldType::DateTime:
    case FieldType::TimeStamp: return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // Raw bytes may hold characters that XML or JSON text cannot carry, so they go as Base64,
    // which is plain ASCII.
    case FieldType::Blob: return QString::fromLatin1(v.toByteArray().toBase64());
    default: return v.toString();
    }
}

// Undoes valueText. Blobs and times need their own decoding; the other types are left to
// ConvertValue.
QVariant valueOf(const QString &text, FieldType type)
{
    if (type == FieldType::Blob)
        return QByteArray::fromBase64(text.toLatin1());
    if (type == FieldType::Time)
        return ParseTimeText(text);
    return ConvertValue(text, type);
}

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Being noreturn, it lets the readers go on after a failed check without a return, as the code
// below it can rely on the check.
[[noreturn]] void unreadable(const QString &fileName, const QString &why)
{
    throw StorageError(QStringLiteral("The file %1 cannot be read as a dataset: %2").arg(fileName, why));
}

QByteArray xmlOf(Dataset &ds, const std::vector<const Field *> &fields, const std::vector<std::unique_ptr<Row>> &rows)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Dataset"));
    xml.writeAttribute(QStringLiteral("name"), ds.objectName());
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    xml.writeStartElement(QStringLiteral("Fields"));
    for (const Field *f : fields) {
        // An empty element closes itself, so it has no writeEndElement of its own; one more here
        // would close Fields early.
        xml.writeEmptyElement(QStringLiteral("Field"));
        xml.writeAttribute(QStringLiteral("name"), f->fieldName());
        xml.writeAttribute(QStringLiteral("type"), FieldTypeName(f->dataType()));
        xml.writeAttribute(QStringLiteral("size"), QString::number(f->size()));
        xml.writeAttribute(QStringLiteral("precision"), QString::number(f->precision()));
        xml.writeAttribute(QStringLiteral("scale"), QString::number(f->scale()));
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Rows"));
    for (const auto &row : rows) {
        xml.writeStartElement(QStringLiteral("Row"));
        for (const Field *f : fields) {
            // The slot is the field's index in the dataset, not its place in the list, because the
            // list leaves out fields that are not data. With data fields at 0 and 2, slots 0 and 2
            // become the first and second value.
            const QVariant v = ConvertValue(row->values[f->index()], f->dataType());
            // A null is marked by an attribute, since an element without content may also be an
            // empty text. It still takes its place, or the values after it would shift to the
            // wrong fields.
            if (isNull(v)) {
                xml.writeEmptyElement(QStringLiteral("Value"));
                xml.writeAttribute(QStringLiteral("null"), QStringLiteral("true"));
            } else {
                xml.writeTextElement(QStringLiteral("Value"), valueText(v, f->dataType()));
            }
        }
        xml.writeEndElement();
    }
    // Closes Rows, and the next call closes Dataset.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

QByteArray jsonOf(Dataset &ds, const std::vector<const Field *> &fields, const std::vector<std::unique_ptr<Row>> &rows)
{
    QJsonArray fieldArray;
    for (const Field *f : fields)
        fieldArray.append(QJsonObject{{QStringLiteral("name"), f->fieldName()},
                                      {QStringLiteral("type"), FieldTypeName(f->dataType())},
                                      {QStringLiteral("size"), f->size()},
                                      {QStringLiteral("precision"), f->precision()},
                                      {QStringLiteral("scale"), f->scale()}});
    QJsonArray rowArray;
    for (const auto &row : rows) {
        QJsonArray values;
        for (const Field *f : fields) {
            const QVariant v = ConvertValue(row->values[f->index()], f->dataType());
            // A null keeps its place in the array, as fromJson matches values to fields by
            // position.
            if (isNull(v))
                values.append(QJsonValue::Null);
            else if (f->dataType() == FieldType::Boolean)
                values.append(v.toBool());
            else if (f->dataType() == FieldType::SmallInt || f->dataType() == FieldType::Integer)
                values.append(v.toInt());
            else
                values.append(valueText(v, f->dataType()));
        }
        rowArray.append(values);
    }
    const QJsonObject root{{QStringLiteral("name"), ds.objectName()},
                           {QStringLiteral("version"), 1},
                           {QStringLiteral("fields"), fieldArray},
                           {QStringLiteral("rows"), rowArray}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

DatasetStorage::Content fromJson(const QString &fileName, const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // Valid JSON may still be an array at the top, so being an object is a separate condition with
    // its own message.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        unreadable(fileName, error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("no dataset object"));
    const QJsonObject root = doc.object();
    if (!root.value(QStringLiteral("fields")).isArray() || !root.value(QStringLiteral("rows")).isArray())
        unreadable(fileName, QStringLiteral("fields or rows are missing"));
    DatasetStorage::Content content;
    for (const QJsonValue &f : root.value(QStringLiteral("fields")).toArray()) {
        // An entry that is not an object turns into an empty one and is refused below for its
        // missing name. A missing size, precision or scale is read as 0.
        const QJsonObject o = f.toObject();
        FieldDef def;
        def.name = o.value(QStringLiteral("name")).toString();
        def.type = FieldTypeFromName(o.value(QStringLiteral("type")).toString());
        def.size = o.value(QStringLiteral("size")).toInt();
        def.precision = o.value(QStringLiteral("precision")).toInt();
        def.scale = o.value(QStringLiteral("scale")).toInt();
        if (def.name.isEmpty() || def.type == FieldType::Unknown)
            unreadable(fileName, QStringLiteral("a field without name or type"));
        content.fields.push_back(def);
    }
    for (const QJsonValue &r : root.value(QStringLiteral("rows")).toArray()) {
        const QJsonArray values = r.toArray();
        // isArray is needed besides the count: toArray gives an empty array for anything else,
        // which would pass as a row when the file has no fields.
        if (!r.isArray() || values.size() != qsizetype(content.fields.size()))
            unreadable(fileName, QStringLiteral("a row does not match the fields"));
        auto row = std::make_unique<Row>();
        for (qsizetype i = 0; i < values.size(); ++i) {
            const FieldType type = content.fields[size_t(i)].type;
            const QJsonValue v = values[i];
            // Nulls keep the type of their field. Strings are decoded as valueText wrote them, and
            // native booleans and numbers are converted directly, so a number given for a field
            // normally stored as text is accepted too.
            row->values.push_back(v.isNull() ? QVariant(MetaTypeOf(type))
                                             : (v.isString() ? valueOf(v.toString(), type) : ConvertValue(v.toVariant(), type)));
        }
        content.rows.push_back(std::move(row));
    }
    return content;
}

DatasetStorage::Content fromXml(const QString &fileName, const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    DatasetStorage::Content content;
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("Dataset"))
        unreadable(fileName, QStringLiteral("no dataset element"));
    // readNextStartElement returns false at the end of the enclosing element, so each nested loop
    // consumes exactly one level and hands the reader back to the loop around it.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Fields")) {
            while (xml.readNextStartElement()) {
                FieldDef def;
                def.name = xml.attributes().value(QLatin1String("name")).toString();
                def.type = FieldTypeFromName(xml.attributes().value(QLatin1String("type")).toString());
                def.size = xml.attributes().value(QLatin1String("size")).toInt();
                def.precision = xml.attributes().value(QLatin1String("precision")).toInt();
                def.scale = xml.attributes().value(QLatin1String("scale")).toInt();
                if (def.name.isEmpty() || def.type == FieldType::Unknown)
                    unreadable(fileName, QStringLiteral("a field without name or type"));
                content.fields.push_back(def);
                // Moves on to the end of this Field. Without it the next read would meet that end
                // tag, return false and stop the loop after the first field.
                xml.skipCurrentElement();
            }
        } else if (xml.name() == QLatin1String("Rows")) {
            while (xml.readNextStartElement()) {
                auto row = std::make_unique<Row>();
                while (xml.readNextStartElement()) {
                    // Checked before the field is looked up, since the count of values read so far
                    // is the index. It also refuses a file whose Rows come before its Fields, at
                    // the first value.
                    if (row->values.size() >= content.fields.size())
                        unreadable(fileName, QStringLiteral("a row has more values than fields"));
                    const FieldType type = content.fields[row->values.size()].type;
                    // The attribute has to be read before readElementText, which moves the reader
                    // past the start tag.
                    const bool null = xml.attributes().value(QLatin1String("null")) == QLatin1String("true");
                    const QString text = xml.readElementText();
                    row->values.push_back(null ? QVariant(MetaTypeOf(type)) : valueOf(text, type));
                }
                // Too many values were stopped above, so what is caught here is a row with too
                // few.
                if (row->values.size() != content.fields.size())
                    unreadable(fileName, QStringLiteral("a row does not match the fields"));
                content.rows.push_back(std::move(row));
            }
        } else {
            // Unknown elements are passed over with all they contain, so additional sections do
            // not stop a file from loading.
            xml.skipCurrentElement();
        }
    }
    // Malformed XML makes the loops end as if the elements were finished, so the error has to be
    // asked for afterwards. Without this, a file cut off between two rows would load as a shorter
    // dataset.
    if (xml.hasError())
        unreadable(fileName, xml.errorString());
    return content;
}

} // namespace

void DatasetStorage::save(Dataset &dataset, const QString &fileName)
{
    // Calculated and other fields that are not data are left out. The rows come from m_rows and
    // not from the view, so rows hidden by a filter or master range are saved too, and in stored
    // order, not in sorted order.
    std::vector<const Field *> fields;
    for (const Field *field : dataset.fields())
        if (field->fieldKind() == FieldKind::Data)
            fields.push_back(field);
    const auto &rows = dataset.m_rows;
    // The complete content is built in memory before the write begins, so a conversion that throws
    // leaves the existing file untouched.
    Sys::WriteFileReplacing(fileName, isJson(fileName) ? jsonOf(dataset, fields, rows) : xmlOf(dataset, fields, rows));
}

DatasetStorage::Content DatasetStorage::load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        unreadable(fileName, file.errorString());
    const QByteArray bytes = file.readAll();
    return isJson(fileName) ? fromJson(fileName, bytes) : fromXml(fileName, bytes);
}

} // namespace Data
