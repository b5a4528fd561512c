#include "Platform/Data/Dataset/MemTable.h"

#include <QFile>
#include <iterator>

#include "Platform/Data/Dataset/DatasetStorage.h"
#include "Platform/Sys/Program/VdError.h"

namespace Data {

MemTable::MemTable(QObject *parent) : Dataset(parent) {}

void MemTable::addFieldDef(const QString &name, FieldType type, int size, bool required)
{
    if (isActive())
        throw VdError(QStringLiteral("%1: fields can be defined only while the table is closed").arg(objectName()));
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.required = required;
    m_defs.push_back(def);
}

void MemTable::addFieldDef(FieldDef def)
{
    if (isActive())
        throw VdError(QStringLiteral("%1: fields can be defined only while the table is closed").arg(objectName()));
    def.kind = FieldKind::Data;
    def.lookupDataSet = nullptr;
    m_defs.push_back(def);
}

namespace {

// Rows of a file, arranged to the fields of the table by name.
std::vector<std::unique_ptr<Row>> arranged(DatasetStorage::Content &content, const std::vector<FieldDef> &defs)
{
    std::vector<int> from;
    for (const FieldDef &def : defs) {
        int index = -1;
        for (size_t i = 0; i < content.fields.size(); ++i)
            if (content.fields[i].name.compare(def.name, Qt::CaseInsensitive) == 0)
                index = int(i);
        from.push_back(index);
    }
    std::vector<std::unique_ptr<Row>> rows;
    rows.reserve(content.rows.size());
    for (auto &source : content.rows) {
        auto row = std::make_unique<Row>();
        row->values.reserve(defs.size());
        for (size_t f = 0; f < defs.size(); ++f)
            row->values.push_back(from[f] < 0 ? QVariant(MetaTypeOf(defs[f].type))
                                              : ConvertValue(source->values[size_t(from[f])], defs[f].type));
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

void MemTable::openSource(std::vector<FieldDef> &defs, std::vector<std::unique_ptr<Row>> &rows)
{
    if (!m_preloaded.empty()) {
        rows = std::move(m_preloaded);
        m_preloaded.clear();
    } else if (persistent() && !persistentFileName().isEmpty() && QFile::exists(persistentFileName())) {
        DatasetStorage::Content content = DatasetStorage::load(persistentFileName());
        if (m_defs.empty())
            m_defs = content.fields;
        rows = arranged(content, m_defs);
    }
    defs = m_defs;
}

void MemTable::loadFromFile(const QString &fileName)
{
    const QString path = fileName.isEmpty() ? persistentFileName() : fileName;
    DatasetStorage::Content content = DatasetStorage::load(path);
    close();
    m_defs = content.fields;
    m_preloaded = arranged(content, m_defs);
    open();
}

void MemTable::copyDataSet(Dataset *source, CopyOptions options)
{
    if (!source)
        return;
    if (options.testFlag(CopyStructure)) {
        std::vector<FieldDef> defs;
        for (const Field *field : source->fields())
            if (field->fieldKind() == FieldKind::Data || options.testFlag(CopyCalcFields))
                defs.push_back(field->def());
        takeStructure(source, std::move(defs));
    }
    if (!isActive())
        open();
    if (!options.testFlag(CopyData))
        return;
    checkBrowseMode();
    std::vector<std::unique_ptr<Row>> copied;
    if (options.testFlag(CopyAppend))
        copied = std::move(rows());
    const int start = options.testFlag(CopyRestart) ? 0 : std::max(source->currentRow(), 0);
    std::vector<int> sourceRows;
    for (int r = start; r < source->recordCount(); ++r)
        sourceRows.push_back(r);
    appendCopies(source, sourceRows, {}, copied);
    replaceRows(std::move(copied));
    resetView();
}

void MemTable::copyRows(Dataset *source, const std::vector<CopiedField> &fieldsCopied, const std::vector<int> &sourceRows)
{
    std::vector<FieldDef> defs;
    QHash<QString, QVariant> forNull;
    for (const CopiedField &copied : fieldsCopied) {
        defs.push_back(source->fieldByName(copied.name)->def());
        if (!copied.forNull.isNull())
            forNull.insert(defs.back().name, copied.forNull);
    }
    takeStructure(source, std::move(defs));
    checkBrowseMode();
    std::vector<std::unique_ptr<Row>> copied;
    appendCopies(source, sourceRows, forNull, copied);
    replaceRows(std::move(copied));
    resetView();
}

void MemTable::takeStructure(Dataset *source, std::vector<FieldDef> defs)
{
    for (FieldDef &def : defs) {
        def.kind = FieldKind::Data;
        def.lookupDataSet = nullptr;
    }
    close();
    m_defs = std::move(defs);
    open();
    // The fields look as the source's do: views and editors show the copy like the source.
    for (Field *field : fields()) {
        const Field *from = source->findField(field->fieldName());
        if (!from)
            continue;
        field->setDisplayLabel(from->displayLabel());
        field->setDisplayWidth(from->displayWidth());
        field->setVisible(from->visible());
        field->setReadOnly(from->readOnly());
        field->setDisplayFormat(from->displayFormat());
    }
}

void MemTable::appendCopies(Dataset *source, const std::vector<int> &sourceRows, const QHash<QString, QVariant> &forNull,
                            std::vector<std::unique_ptr<Row>> &copied)
{
    // A field of the source's type takes the value as the source keeps it and converts it once:
    // a date or time kept as its text (SQLite's) stays so and takes its type when it is read, as
    // in the source, so that a long list is not put through the time zone row by row. Another
    // field takes the source's value of its own type and converts that.
    struct Copied {
        int to;
        const Field *from;
        bool asKept;
        QVariant forNull;
    };
    std::vector<Copied> mapping;
    for (const Field *field : fields())
        if (const Field *from = source->findField(field->fieldName()))
            mapping.push_back({field->index(), from, from->dataType() == field->dataType(), forNull.value(field->fieldName())});
    copied.reserve(copied.size() + sourceRows.size());
    for (const int r : sourceRows) {
        std::unique_ptr<Row> row = rowForFill();
        // The mapping runs in the fields' order: a field it skips is a blank.
        auto next = mapping.cbegin();
        for (const Field *field : fields()) {
            if (next == mapping.cend() || next->to != field->index()) {
                row->values.push_back(blankValueOf(field));
                continue;
            }
            const auto &[to, from, asKept, whenNull] = *next++;
            QVariant value = asKept ? source->storedValueAt(r, from) : source->valueAt(r, from);
            // A null kept as the source keeps it (SQLite's comes as a null text, a server's as a
            // null of the column's type): a copy of a read is that read, and a list opened on the
            // copy reads as the list read in place, no null taken for a 0.
            const bool keptNull = asKept && value.isNull() && whenNull.isNull();
            if (value.isNull() && !whenNull.isNull())
                value = whenNull;
            if (!keptNull && (!asKept || value.isNull() || value.typeId() != QMetaType::QString || !IsDateTimeType(field->dataType())))
                value = ConvertValue(value, field->dataType());
            // A field as wide as the source's takes what the source holds (a read of SQLite,
            // which keeps a text longer than its column declares); a narrower one refuses it.
            if (from->def().size != field->def().size)
                field->checkLength(value);
            row->values.push_back(std::move(value));
        }
        copied.push_back(std::move(row));
    }
}

void MemTable::setRowValues(int row, const std::vector<std::pair<QString, QVariant>> &values)
{
    checkBrowseMode();
    std::vector<std::pair<int, QVariant>> converted;
    converted.reserve(values.size());
    for (const auto &[name, value] : values) {
        Field *field = fieldByName(name);
        const int index = int(fields().indexOf(field));
        if (index >= dataFieldCount())
            throw VdError(QStringLiteral("%1: %2 is no data field").arg(objectName(), name));
        field->checkLength(value);
        converted.emplace_back(index, value.isNull() ? QVariant() : ConvertValue(value, field->dataType()));
    }
    rewriteShownRow(row, converted);
}

void MemTable::appendRows(const std::vector<QVariantList> &rowValues)
{
    if (!isActive())
        open();
    checkBrowseMode();
    // The new rows are made apart from the table's: a value refused on the way leaves the table
    // as it was.
    std::vector<std::unique_ptr<Row>> added;
    added.reserve(rowValues.size());
    const int width = std::min<int>(dataFieldCount(), int(fields().size()));
    for (const QVariantList &values : rowValues) {
        std::unique_ptr<Row> row = rowForFill();
        const int count = std::min(width, int(values.size()));
        for (int f = 0; f < int(fields().size()); ++f) {
            const Field *field = fields()[f];
            const QVariant *value = f < count ? &values[f] : nullptr;
            if (!value || value->isNull()) {
                row->values.push_back(blankValueOf(field));
                continue;
            }
            field->checkLength(*value);
            // A value of the field's own type is kept as it is, as the conversion would keep it,
            // without the conversion's questions: the rows of a fill mostly come typed.
            if (value->metaType() == MetaTypeOf(field->dataType()))
                row->values.push_back(*value);
            else
                row->values.push_back(ConvertValue(*value, field->dataType()));
        }
        added.push_back(std::move(row));
    }
    std::vector<std::unique_ptr<Row>> all = std::move(rows());
    all.reserve(all.size() + added.size());
    std::move(added.begin(), added.end(), std::back_inserter(all));
    replaceRows(std::move(all));
    resetView();
}

} // namespace Data
