/*
 * Holds the core of an in-memory table: it turns field definitions into fields, keeps the rows,
 * compares and converts values, and runs opening, refreshing, closing and partial re-reads. m_rows
 * owns the rows while m_view holds plain pointers to the ones shown, with m_cur as the place in
 * that view, so a row must leave the view before it is freed. Reads go through fieldValue, which
 * converts, calculates or looks up on demand; writes go through setFieldValue, which validates
 * before it tells handlers and views. m_version rises with changes to the rows and decides both
 * whether the persistent file must be written and whether the key index still holds. Opening must
 * create the fields before it compiles order and filter, and must place the rows before it builds
 * the view.
 */
#include "Platform/Data/Dataset/Dataset.h"

#include <QFile>
#include <QScopeGuard>
#include <QVarLengthArray>
#include <algorithm>
#include <utility>

#include "Platform/Data/Dataset/DatasetPrivate.h"
#include "Platform/Data/Dataset/FilterExpression.h"
#include "Platform/Sys/Program/VdError.h"

namespace Data {

using DatasetPrivate::isNullValue;

namespace {

// Lowers a field name the program asks by into a buffer of the caller's, for a look-up in the
// field index: names are ASCII nearly always ("Material ID"), and those need neither the copy
// nor the case tables of QString::toLower. False when the name has other characters; true with
// *changed false when it is in lower case already.
bool lowerAsciiName(QStringView name, QVarLengthArray<QChar, 64> &lower, bool *changed)
{
    // Sized up front because the loop writes by position; up to 64 characters stay on the stack.
    lower.resize(name.size());
    *changed = false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // The buffer is only partly filled at this point, so the caller must drop it and use
        // QString::toLower on the whole name.
        if (c >= 0x80)
            return false;
        const bool upper = c >= u'A' && c <= u'Z';
        *changed = *changed || upper;
        lower[i] = QChar(upper ? char16_t(c + (u'a' - u'A')) : c);
    }
    return true;
}

// Bool counts as a whole number here, so a flag compares equal to an engine's 0 or 1.
bool isIntegral(int type)
{
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}

bool isNumber(int type)
{
    return isIntegral(type) || type == QMetaType::Double || type == QMetaType::Float;
}

// The whole number a value of one of the engines' integer types holds.
bool wholeNumberOf(const QVariant &v, qlonglong &number)
{
    // The value's memory is read directly, which is valid only for exactly these two types. Other
    // integer types answer false and take the converting path in CompareValues.
    switch (v.metaType().id()) {
    case QMetaType::Int: number = *static_cast<const int *>(v.constData()); break;
    case QMetaType::LongLong: number = *static_cast<const qlonglong *>(v.constData()); break;
    default: return false;
    }
    // A null still holds a default number, so `number` may be used only after a true result.
    return !v.isNull();
}

bool isDateKind(int type)
{
    return type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime;
}

// Brings dates, times and text to one comparable form. A date counts from its midnight, and a time
// is put on one fixed day, so that two times compare by their time of day alone.
QDateTime asDateTime(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().startOfDay();
    case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), v.toTime());
    case QMetaType::QDateTime: return v.toDateTime();
    default: return ParseDateTimeText(v.toString());
    }
}

} // namespace

// Two nulls count as the same, unlike in SQL, and a null differs from any value, including 0 and
// an empty text unless isNullValue takes that for null. Index look-ups and key matches rely on
// this.
bool SameValue(const QVariant &a, const QVariant &b)
{
    const bool an = isNullValue(a), bn = isNullValue(b);
    if (an || bn)
        return an == bn;
    return CompareValues(a, b) == 0;
}

bool SameValues(const std::vector<QVariant> &a, const std::vector<QVariant> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameValue(a[i], b[i]))
            return false;
    return true;
}

// Splits a list such as "Year; Number;;" into "Year" and "Number": blanks around a name are cut
// and empty parts dropped, so a trailing semicolon does no harm.
QStringList SplitNames(const QString &names)
{
    QStringList result;
    for (const QString &part : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            result << name;
    }
    return result;
}

// Gives exactly -1, 0 or 1, with nulls before everything else and equal to each other. The cases
// run from the cheapest exact type match to the loosest, and the first that applies decides.
int CompareValues(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    const bool an = isNullValue(a), bn = isNullValue(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const int ta = a.metaType().id(), tb = b.metaType().id();
    if (ta == QMetaType::QString && tb == QMetaType::QString) {
        const int c = QString::compare(*static_cast<const QString *>(a.constData()), *static_cast<const QString *>(b.constData()),
                                       caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        // QString::compare promises only a sign, so the result is brought to -1, 0 or 1.
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // The engines' own integers and doubles are read in place: a sort of the invoice lines
    // compares thousands of them, and a conversion each time cost more than the sort.
    if (qlonglong x = 0, y = 0; wholeNumberOf(a, x) && wholeNumberOf(b, y))
        return x < y ? -1 : (x > y ? 1 : 0);
    if (ta == QMetaType::Double && tb == QMetaType::Double) {
        const double x = *static_cast<const double *>(a.constData()), y = *static_cast<const double *>(b.constData());
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isIntegral(ta) && isIntegral(tb)) {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A whole number against a fraction is compared as doubles: 2 against 2.5 gives -1, where a
    // comparison as integers could cut 2.5 to a whole number.
    if (isNumber(ta) && isNumber(tb)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // One side of a date kind is enough, as the other may be the text the engine stored for a
    // date. If either side yields no valid date, the comparison falls through to the cases below.
    if (isDateKind(ta) || isDateKind(tb)) {
        const QDateTime x = asDateTime(a), y = asDateTime(b);
        if (x.isValid() && y.isValid())
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A number against text is compared by number when the text reads as one: 9 against "10" gives
    // -1, while as text "10" would come before "9".
    if (isNumber(ta) != isNumber(tb)) {
        bool aIsNumber = false;
        const double x = a.toDouble(&aIsNumber);
        bool bIsNumber = false;
        const double y = b.toDouble(&bIsNumber);
        if (aIsNumber && bIsNumber)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int c = QString::compare(a.toString(), b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// One reporter serves every dataset of the program. It is built at first use, so it exists however
// early a dataset asks for it, and it stays empty until one is set.
Dataset::SaveFailureReporter &Dataset::saveFailureReporter()
{
    static SaveFailureReporter reporter;
    return reporter;
}

void Dataset::setSaveFailureReporter(SaveFailureReporter reporter)
{
    saveFailureReporter() = std::move(reporter);
}

Dataset::Dataset(QObject *parent) : QObject(parent) {}

Dataset::~Dataset()
{
    // A persistent dataset keeps what it held, as at a close; no events run any more.
    if (isActive() && m_persistent && !m_persistentFileName.isEmpty() &&
        (m_version != m_savedVersion || !QFile::exists(m_persistentFileName))) {
        // An exception that left a destructor would end the program, so a failed save is reported
        // here, whereas close() lets it reach its caller.
        try {
            saveToFile();
        } catch (const std::exception &error) {
            // Nobody is left to catch it: the rows are lost, and that must be on record.
            if (saveFailureReporter())
                saveFailureReporter()(objectName(), m_persistentFileName, QString::fromUtf8(error.what()));
        }
    }
    // The sources outlive the dataset, so their link is cut directly. Going through setDataSet
    // would emit signals and call back into an object that is half destroyed.
    for (const QPointer<DataSource> &source : std::as_const(m_sources))
        if (source)
            source->m_dataset = nullptr;
    m_state = DatasetState::Inactive;
    destroyFields();
}

// ---- fields ----

Field *Dataset::findField(const QString &name) const
{
    // The index holds the names in lower case, and the program mostly asks by those: a name
    // found as it is needs no lower-case copy.
    if (Field *field = m_fieldIndex.value(name, nullptr))
        return field;
    QVarLengthArray<QChar, 64> lower;
    bool changed = false;
    if (!lowerAsciiName(name, lower, &changed))
        return m_fieldIndex.value(name.toLower(), nullptr);
    // The name was in lower case already, so the look-up above has given the final answer.
    if (!changed)
        return nullptr;
    // The key borrows the characters of `lower` without copying them, which holds because the
    // buffer outlives this look-up. Such a string must not be stored.
    return m_fieldIndex.value(QString::fromRawData(lower.constData(), lower.size()), nullptr);
}

// For names that must exist: it throws where findField returns null, so callers use the result
// unchecked.
Field *Dataset::fieldByName(const QString &name) const
{
    if (Field *field = findField(name))
        return field;
    throw VdError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (const Field *field : m_fields)
        names << field->fieldName();
    return names;
}

// Only records the definition; the field itself appears at the next open, when createFields runs.
// The definition is kept over a close, so it is added once and not before each open.
void Dataset::addCalculatedField(const QString &name, FieldType type, int size)
{
    if (isActive())
        throw VdError(QStringLiteral("%1: fields can be added only while the dataset is closed").arg(objectName()));
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.kind = FieldKind::Calculated;
    m_extraDefs.push_back(def);
}

// Key names are not checked here: an unknown name in `keyFields` throws when the field's value is
// first looked up. `keyFields` may list several names separated by semicolons.
void Dataset::addLookupField(const QString &name, FieldType type, int size, const QString &keyFields, Dataset *lookupDataSet,
                             const QString &lookupKeyFields, const QString &lookupResultField)
{
    if (isActive())
        throw VdError(QStringLiteral("%1: fields can be added only while the dataset is closed").arg(objectName()));
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.kind = FieldKind::Lookup;
    def.keyFields = keyFields;
    def.lookupDataSet = lookupDataSet;
    def.lookupKeyFields = lookupKeyFields;
    def.lookupResultField = lookupResultField;
    m_extraDefs.push_back(def);
}

// A field's index is its place in m_fields and also in Row::values. The source's columns must come
// first and in their own order, because the source fills rows by position; calculated and lookup
// fields take the places after them.
void Dataset::createFields()
{
    destroyFields();
    int index = 0;
    auto add = [&](FieldDef def) {
        // A second column of the same name (a join) gets a number, as the grids need one name each.
        const QString base = def.name;
        // Names clash without regard to case, as the index is in lower case. Three columns called
        // ID become ID, ID_1 and ID_2: the third finds "id" and "id_1" taken before "id_2" is
        // free.
        QString key = def.name.toLower();
        for (int n = 1; m_fieldIndex.contains(key); ++n) {
            def.name = QStringLiteral("%1_%2").arg(base).arg(n);
            key = def.name.toLower();
        }
        auto *field = new Field(this, def, index++);
        m_fields << field;
        m_fieldIndex.insert(key, field);
    };
    for (const FieldDef &def : m_dataDefs)
        add(def);
    for (const FieldDef &def : m_extraDefs)
        add(def);
}

// The members are emptied before the fields are deleted, so that code run by a field's destruction
// finds no pointer to a field already gone.
void Dataset::destroyFields()
{
    const QList<Field *> fields = m_fields;
    m_fields.clear();
    m_fieldIndex.clear();
    qDeleteAll(fields);
}

// Gives positions in Row::values in the order the names are listed, and throws on a name the
// dataset lacks.
std::vector<int> Dataset::fieldIndexes(const QString &names) const
{
    std::vector<int> indexes;
    for (const QString &name : SplitNames(names))
        indexes.push_back(fieldByName(name)->index());
    return indexes;
}

// ---- values ----

Row *Dataset::activeRow() const
{
    // The order matters: a calculation or a reconcile works on a row that need not be the current
    // one, and the fields must read that row while its handler runs. Without either, an empty view
    // or a place outside it gives null.
    if (m_state == DatasetState::CalcFields)
        return m_calcRow;
    if (m_reconcileRow)
        return m_reconcileRow;
    if (m_cur < 0 || m_cur >= int(m_view.size()))
        return nullptr;
    return m_view[m_cur];
}

// Starts with a typed null for every field and nothing marked as assigned; setFieldValue sets the
// marks during an insert, so they tell a field written to null from one never touched.
std::unique_ptr<Row> Dataset::newRow() const
{
    std::unique_ptr<Row> row = rowForFill();
    for (const Field *field : m_fields)
        row->values.push_back(blankValueOf(field));
    row->assigned.assign(m_fields.size(), false);
    return row;
}

// The values are reserved but not yet there: the caller must append them in field order, as later
// reads go by position.
std::unique_ptr<Row> Dataset::rowForFill() const
{
    auto row = std::make_unique<Row>();
    row->values.reserve(m_fields.size());
    return row;
}

QVariant Dataset::blankValueOf(const Field *field)
{
    return QVariant(field->m_metaType);
}

// Every read of a field's value passes through here, and what it costs depends on the kind of
// field: a stored value may be converted, a calculated one may run handlers, a lookup searches
// another dataset.
QVariant Dataset::fieldValue(Row *row, const Field *field)
{
    if (!row)
        return QVariant(MetaTypeOf(field->dataType()));
    switch (field->fieldKind()) {
    case FieldKind::Data: {
        // Values are kept as the engine gave them (SQLite dates as text, flags as numbers) and
        // take the field's type when they are read: a fetch converts nothing.
        const QVariant &v = row->values[field->index()];
        if (field->m_convertsOnRead && !v.isNull() && v.metaType() != field->m_metaType)
            return ConvertValue(v, field->dataType());
        return v;
    }
    case FieldKind::Calculated:
        ensureCalculated(row);
        return row->values[field->index()];
    case FieldKind::Lookup: return lookupFieldValue(row, field);
    }
    return {};
}

// Calculates on first read after a change, and for all calculated fields of the row at once, since
// one calcFields signal serves them together.
void Dataset::ensureCalculated(Row *row)
{
    if (!row->calcStale)
        return;
    // Cleared before the handlers run: a handler that reads a calculated field of this row would
    // otherwise start the calculation again without end.
    row->calcStale = false;
    bool any = false;
    for (const Field *field : std::as_const(m_fields)) {
        if (field->fieldKind() == FieldKind::Calculated) {
            // Back to null first, so that a field the handler leaves alone does not keep the
            // result from the row's earlier values.
            row->values[field->index()] = QVariant(MetaTypeOf(field->dataType()));
            any = true;
        }
    }
    if (!any)
        return;
    // Puts back the state and row also when a handler throws. Saving the previous row lets
    // calculations nest: a handler that causes another row to be calculated gets its own row back
    // afterwards.
    struct Restore {
        Dataset *ds;
        DatasetState state;
        Row *row;
        ~Restore()
        {
            ds->m_state = state;
            ds->m_calcRow = row;
        }
    } restore{this, m_state, m_calcRow};
    // Set directly and not through setState, as the views must not be told of a change that lasts
    // only for the calculation.
    m_state = DatasetState::CalcFields;
    m_calcRow = row;
    emit calcFields(this);
}

// A missing or closed lookup dataset gives a null of the field's type, not an error, so a list can
// be shown before its lookups are open.
QVariant Dataset::lookupFieldValue(Row *row, const Field *field)
{
    const FieldDef &def = field->def();
    Dataset *source = def.lookupDataSet;
    if (!source || !source->isActive())
        return QVariant(MetaTypeOf(field->dataType()));
    QVariantList keys;
    // The keys are read through fieldValue, so a key may itself be a calculated or lookup field.
    for (int index : fieldIndexes(def.keyFields))
        keys << fieldValue(row, m_fields[index]);
    // A single key is passed as a plain value, several as a list in the order of their names.
    const QVariant v = source->lookup(def.lookupKeyFields, keys.size() == 1 ? keys.first() : QVariant(keys), def.lookupResultField);
    return ConvertValue(v, field->dataType());
}

// A write has two paths: in a calculation the value goes straight into the row being calculated,
// while in edit or insert it is converted, checked, stored, validated and then told. Any refusal
// before the change is told throws and leaves the row's value as it was.
void Dataset::setFieldValue(Field *field, const QVariant &value)
{
    const int index = field->index();
    if (m_state == DatasetState::CalcFields) {
        if (field->fieldKind() != FieldKind::Calculated)
            throw VdError(QStringLiteral("Field '%1' cannot be written while fields are calculated").arg(field->fieldName()));
        m_calcRow->values[index] = ConvertValue(value, field->dataType());
        return;
    }
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        throw VdError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
    if (field->fieldKind() != FieldKind::Data || field->readOnly())
        throw VdError(QStringLiteral("Field '%1' cannot be modified").arg(field->fieldName()));
    bool ok = true;
    QVariant converted = ConvertValue(value, field->dataType(), &ok);
    if (!ok)
        throw VdError(QStringLiteral("'%1' is not a valid value for field '%2'").arg(value.toString(), field->fieldName()));
    // Done before the length check and the store, so that validate handlers already see the null
    // that will be saved.
    if (m_updateOptions.emptyStringsAsNull && IsStringType(field->dataType()) && !converted.isNull() && converted.toString().isEmpty())
        converted = QVariant();
    field->checkLength(converted);
    Row *row = activeRow();
    // Validate handlers read the new value through the field, so it has to be in the row before
    // they run; the old one is kept to put back if one of them throws.
    const QVariant old = row->values[index];
    row->values[index] = converted;
    try {
        emit field->validate(field);
    } catch (...) {
        row->values[index] = old;
        throw;
    }
    if (m_state == DatasetState::Insert) {
        // A row may come with fewer marks than values, so room is made before the mark is set.
        row->assigned.resize(row->values.size());
        row->assigned[index] = true;
    }
    m_modified = true;
    row->calcStale = true;
    // Raising the version would make the key index out of date after every keystroke saved to a
    // field. When the write cannot have misplaced a row in it, the index is stamped with the new
    // version instead of being built again.
    const quint64 before = m_version;
    ++m_version;
    if (keyIndexUntouchedBy(row, index, old))
        carryWholeKeyIndex(before);
    // The field's own handlers run before the views are told, so that the views draw the row with
    // whatever those handlers changed in it.
    emit field->changed(field);
    notifyRow(m_cur);
    notifyData(field);
}

// A place outside the view or a null field gives an invalid value instead of an error, so a view
// may ask for a row that has just gone.
QVariant Dataset::valueAt(int row, const Field *field)
{
    if (row < 0 || row >= int(m_view.size()) || !field)
        return {};
    return fieldValue(m_view[row], field);
}

// Leaves out the conversion to the field's type, so the result may be text for a date or a number
// for a flag, as the engine gave it. Calculated and lookup fields have no such raw form and are
// read as usual.
QVariant Dataset::storedValueAt(int row, const Field *field)
{
    if (row < 0 || row >= int(m_view.size()) || !field)
        return {};
    if (field->fieldKind() != FieldKind::Data)
        return fieldValue(m_view[row], field);
    return m_view[row]->values[field->index()];
}

QString Dataset::displayTextAt(int row, const Field *field)
{
    return field ? field->displayTextOf(valueAt(row, field)) : QString();
}

// ---- life cycle ----

void Dataset::checkActive() const
{
    if (!isActive())
        throw VdError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(objectName()));
}

void Dataset::setState(DatasetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    notifyState();
}

// The dataset counts as closed until the rows and fields are in place, so an error on the way
// leaves it closed. Handlers of afterOpen run on a dataset that is already open and browsable.
void Dataset::open()
{
    if (isActive())
        return;
    emit beforeOpen(this);
    m_masterValues = currentMasterValues();
    std::vector<FieldDef> defs;
    std::vector<std::unique_ptr<Row>> rows;
    openSource(defs, rows);
    m_dataDefs = std::move(defs);
    createFields();
    // Waits for createFields, because the columns of the other dataset are matched by the names of
    // the fields just made.
    if (m_openedFrom)
        rows = rowsOf(*m_openedFrom);
    // Order and filter refer to fields by name and can fail on an unknown one. The fields and the
    // source are then undone, as the state is still inactive and close() would do nothing.
    try {
        compileOrder();
        compileFilter();
    } catch (...) {
        destroyFields();
        closeSource();
        throw;
    }
    replaceRows(std::move(rows));
    m_state = DatasetState::Browse;
    rebuildView(false);
    // The rows just read count as saved, so a close without further changes does not write the
    // persistent file again.
    m_savedVersion = m_version;
    notifyState();
    notifyData(nullptr);
    // Views take the fields as the after-open handlers leave them (labels, widths, visibility).
    // The controls of the sources are told the row again: what they showed of it before those
    // handlers ran knew none of the display formats the handlers give the new fields (a sub-total
    // read "0" where it reads "0.00").
    try {
        emit afterOpen(this);
        emit afterScroll(this);
    } catch (...) {
        // The dataset stays open although a handler failed, so the views still have to take over
        // its fields.
        notifyReset();
        throw;
    }
    notifyReset();
    // A handler may have closed the dataset again, and then there is no row to tell.
    if (isActive())
        notifyData(nullptr);
}

// Takes ownership of a new set of rows and drops the log and the deleted rows with the old ones,
// so callers must first make sure no change is waiting. The view still points at the old rows
// afterwards and has to be rebuilt before a row is read through it.
void Dataset::replaceRows(std::vector<std::unique_ptr<Row>> rows)
{
    // Types come first, as the filter has to be compiled against the types the new values gave the
    // fields.
    if (takeTypesFromValues(rows))
        compileFilter();
    const size_t width = m_fields.size();
    for (auto &row : rows) {
        row->id = nextRowId();
        // A source delivers only its own columns. With 5 of those and 2 calculated fields, a row
        // grows from 5 values to 7, so that every field index is valid.
        if (row->values.size() != width)
            row->values.resize(width);
        row->assigned.clear();
        row->calcStale = true;
    }
    m_rows = std::move(rows);
    m_log.clear();
    m_deleted.clear();
    m_lookupIndexes.clear();
    ++m_version;
}

void Dataset::resetView(bool keepCurrent)
{
    rebuildView(keepCurrent);
    notifyReset();
    notifyData(nullptr);
}

// The file is written before anything is cleared, so a failed save throws while the rows are still
// there and the dataset still open.
void Dataset::close()
{
    if (!isActive())
        return;
    emit beforeClose(this);
    if (m_persistent && !m_persistentFileName.isEmpty() && (m_version != m_savedVersion || !QFile::exists(m_persistentFileName)))
        saveToFile();
    m_state = DatasetState::Inactive;
    m_insertRow.reset();
    m_rowBeforeInsert = nullptr;
    m_editBackup.clear();
    // The view goes before m_rows, whose clearing frees the rows it points at.
    m_view.clear();
    m_log.clear();
    m_deleted.clear();
    m_rows.clear();
    m_lookupIndexes.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    m_modified = false;
    closeSource();
    destroyFields();
    ++m_version;
    notifyState();
    notifyReset();
    emit afterClose(this);
}

// Hands back the rows the dataset already holds, so a refresh without another source keeps them.
// They are moved, so m_rows is empty until replaceRows takes them in again.
void Dataset::refreshSource(std::vector<std::unique_ptr<Row>> &rows)
{
    rows = std::move(m_rows);
}

// Only marks the rows; each is calculated when next read. While controls are disabled, the views
// are owed a notification and get it later.
void Dataset::recalculateFields()
{
    for (auto &row : m_rows)
        row->calcStale = true;
    if (m_disableCount > 0) {
        m_pendingNotify = true;
        return;
    }
    emit rowsReset();
}

// A field its source could type only by the values read (a sum on SQLite) that read only nulls,
// or only whole numbers, takes the type the new rows tell: a sum opened on an empty day reads as
// a number, not as text, once the day has tickets, and a fraction is not cut to a whole number.
// True where a field's type changed.
bool Dataset::takeTypesFromValues(const std::vector<std::unique_ptr<Row>> &rows)
{
    bool changed = false;
    // The source's definitions and the first fields share their positions, so one index serves
    // both.
    for (size_t i = 0; i < m_dataDefs.size() && i < size_t(m_fields.size()); ++i) {
        FieldDef &def = m_dataDefs[i];
        if (!def.typedByValues)
            continue;
        FieldType type = def.type;
        // Only a column without a type yet or of whole numbers may still change.
        for (auto row = rows.begin(); row != rows.end() && (type == FieldType::Unknown || IsIntegerType(type)); ++row)
            if (i < (*row)->values.size())
                type = TypeWidenedByValue(type, (*row)->values[i]);
        if (type == def.type)
            continue;
        // The definition and the field each keep the type, and both must change: the definitions
        // create the fields, and the field converts the values. Conversion is switched on because
        // some rows may hold whole numbers in a column that now takes fractions.
        def.type = type;
        Field *field = m_fields[qsizetype(i)];
        field->m_def.type = type;
        field->m_metaType = MetaTypeOf(type);
        field->m_convertsOnRead = true;
        changed = true;
    }
    return changed;
}

// Reads the rows again and tries to stay on the same record, first by its key values and, failing
// that, by its place in the list.
void Dataset::refresh()
{
    checkActive();
    checkBrowseMode();
    if (m_cachedUpdates && updatesPending())
        throw VdError(QStringLiteral("%1 has changes that are not applied; refreshing it would lose them").arg(objectName()));
    emit beforeRefresh(this);
    // The key values must be taken now, as the row they come from is freed when the rows are
    // replaced.
    const QStringList keys = SplitNames(m_updateOptions.keyFields);
    QVariantList keyValues;
    for (const QString &key : keys)
        if (Field *field = findField(key))
            keyValues << field->value();
    const int oldRecNo = recNo();
    std::vector<std::unique_ptr<Row>> rows;
    if (m_refreshedFrom)
        rows = rowsOf(*m_refreshedFrom);
    else
        refreshSource(rows);
    replaceRows(std::move(rows));
    rebuildView(false);
    bool found = false;
    // A key field missing from the dataset leaves fewer values than names; a search by part of the
    // key could stop at the wrong row, so there is none.
    if (!keys.isEmpty() && keyValues.size() == keys.size()) {
        const std::vector<int> indexes = fieldIndexes(m_updateOptions.keyFields);
        for (int i = 0; i < int(m_view.size()) && !found; ++i) {
            if (rowMatches(m_view[i], indexes, keyValues, {})) {
                m_cur = i;
                found = true;
            }
        }
    }
    // recNo counts from 1 and m_cur from 0. On record 5 with 3 rows left, 4 is cut to 2, the last
    // row.
    if (!found && !m_view.empty())
        m_cur = std::clamp(oldRecNo - 1, 0, int(m_view.size()) - 1);
    m_bof = m_eof = m_view.empty();
    notifyReset();
    notifyData(nullptr);
    emit afterRefresh(this);
}

// Runs the ordinary refresh with its rows taken from `fetched`. The guard puts the earlier pointer
// back even if the refresh throws, so a later refresh does not reach for a dataset that may be
// gone.
void Dataset::refreshFrom(Dataset &fetched)
{
    Dataset *const before = std::exchange(m_refreshedFrom, &fetched);
    const auto restore = qScopeGuard([&] { m_refreshedFrom = before; });
    refresh();
}

// Has no effect on a dataset that is already open, since open() returns at once; `fetched` is then
// not read.
void Dataset::openFrom(Dataset &fetched)
{
    Dataset *const before = std::exchange(m_openedFrom, &fetched);
    const auto restore = qScopeGuard([&] { m_openedFrom = before; });
    open();
}

// Copies what `fetched` shows, in its order and through its filter, because valueAt reads its
// view.
std::vector<std::unique_ptr<Row>> Dataset::rowsOf(Dataset &fetched)
{
    const std::vector<const Field *> sources = sourceColumnsIn(fetched);
    std::vector<std::unique_ptr<Row>> rows;
    rows.reserve(size_t(fetched.recordCount()));
    for (int r = 0; r < fetched.recordCount(); ++r)
        rows.push_back(rowOf(fetched, r, sources));
    return rows;
}

// The values come by this dataset's field order. A field without a counterpart, and the calculated
// and lookup fields past the end of `sources`, get a typed null.
std::unique_ptr<Row> Dataset::rowOf(Dataset &fetched, int row, const std::vector<const Field *> &sources) const
{
    std::unique_ptr<Row> made = rowForFill();
    for (size_t i = 0; i < size_t(m_fields.size()); ++i)
        made->values.push_back(i < sources.size() && sources[i] ? fetched.valueAt(row, sources[i]) : blankValueOf(m_fields[qsizetype(i)]));
    return made;
}

// The rows go without being logged as deletes, so nothing of this reaches the database at a later
// apply.
void Dataset::emptyDataSet()
{
    if (!isActive())
        return;
    checkBrowseMode();
    replaceRows({});
    resetView();
}

// Replaces the rows that hold `key` by the matching rows of `fetched` and leaves the rest alone.
// With no match in `fetched` the rows only leave, which is how a deleted record vanishes from the
// list.
void Dataset::refreshKeyRows(const QString &keyField, const QVariant &key, Dataset &fetched)
{
    checkActive();
    if (m_state != DatasetState::Browse)
        throw VdError(QStringLiteral("%1 is being edited; its rows cannot be read again now").arg(objectName()));
    if (m_cachedUpdates && updatesPending())
        throw VdError(QStringLiteral("%1 has changes that are not applied; refreshing it would lose them").arg(objectName()));
    const Field *mine = fieldByName(keyField);
    const Field *theirs = fetched.fieldByName(keyField);
    Row *current = activeRow();
    // A whole-number key (a serial number) is found through an index of the stored numbers:
    // this runs after each save, on a list that holds the whole day.
    qlonglong wholeKey = 0;
    const bool byNumber = mine->fieldKind() == FieldKind::Data && wholeNumberOf(key, wholeKey);
    std::vector<Row *> leaving;
    if (byNumber) {
        WholeKeyIndex &index = wholeKeyIndex(mine->index());
        const auto [from, to] = index.rows.equal_range(wholeKey);
        for (auto it = from; it != to; ++it)
            leaving.push_back(it.value());
        // Rows whose stored key is null or of another type stand apart in the index and are
        // compared by value, so a key kept as the text "12" is still found for 12.
        for (Row *row : index.others)
            if (SameValue(fieldValue(row, mine), key))
                leaving.push_back(row);
    } else {
        for (const auto &row : m_rows)
            if (SameValue(fieldValue(row.get(), mine), key))
                leaving.push_back(row.get());
    }
    const quint64 indexedAt = m_version;
    bool currentLeft = false, changed = false;
    // The rows leaving are mostly the ones saved last, so each is looked for from the end: a
    // pass from the start would walk the whole day at every save.
    for (Row *row : leaving) {
        const auto held = std::find_if(m_rows.rbegin(), m_rows.rend(), [row](const std::unique_ptr<Row> &r) { return r.get() == row; });
        if (held == m_rows.rend())
            continue;
        currentLeft = currentLeft || row == current;
        changed = true;
        // Taken out of the view first, while the row still exists, as the view holds only a
        // pointer to it.
        if (const int shown = rowIndex(row); shown >= 0)
            viewErase(shown);
        // Turns the reverse iterator into a forward one at the same element: for the last of 10
        // rows, next(held).base() points at index 9.
        m_rows.erase(std::next(held).base());
    }
    // The columns are matched when a row arrives: a read that brings none (a row that only
    // leaves) has nothing to match.
    std::vector<const Field *> sources;
    Row *arrived = nullptr;
    std::vector<Row *> arrivals;
    for (int r = 0; r < fetched.recordCount(); ++r) {
        if (!SameValue(fetched.valueAt(r, theirs), key))
            continue;
        if (sources.empty())
            sources = sourceColumnsIn(fetched);
        std::unique_ptr<Row> row = rowOf(fetched, r, sources);
        row->id = nextRowId();
        Row *added = row.get();
        m_rows.push_back(std::move(row));
        // Kept for the index, which covers hidden rows too; `arrived` is only the first new row
        // that passes the filter and may become current.
        arrivals.push_back(added);
        changed = true;
        if (rowPasses(added)) {
            viewInsert(positionFor(added), added);
            arrived = arrived ? arrived : added;
        }
    }
    if (!changed)
        return;
    m_lookupIndexes.clear();
    // The index follows the change when nothing else changed the rows while the views were told.
    const bool indexFollows = byNumber && m_version == indexedAt && m_wholeKeyIndex.version == indexedAt;
    ++m_version;
    if (indexFollows) {
        // All rows under this number were among those leaving, so the whole entry can go before
        // the arrivals are added.
        m_wholeKeyIndex.rows.remove(wholeKey);
        std::erase_if(m_wholeKeyIndex.others, [&](Row *row) { return std::find(leaving.begin(), leaving.end(), row) != leaving.end(); });
        for (Row *row : arrivals)
            indexWholeKey(row);
        m_wholeKeyIndex.version = m_version;
    }
    const int before = m_cur;
    // A current row that left is freed, so its pointer may not be looked up; its first visible
    // replacement takes its place. Otherwise the current row is found again, as its place may have
    // shifted.
    m_cur = currentLeft ? (arrived ? rowIndex(arrived) : -1) : (current ? rowIndex(current) : -1);
    if (m_cur < 0 && !m_view.empty())
        m_cur = std::clamp(before, 0, int(m_view.size()) - 1);
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    if (m_cur != before || activeRow() != current)
        notifyCurrent();
    notifyData(nullptr);
}

// The columns are matched by name: the two reads share their text, not their field objects.
// They mostly come in the same order (the one read may have columns more or fewer than the
// other), so the column after the last one matched is tried first.
std::vector<const Field *> Dataset::sourceColumnsIn(const Dataset &fetched) const
{
    // The result has one entry per data field, null where `fetched` lacks the column. For fields
    // A, B, C against columns A, X, C: A matches at once, B finds nothing and leaves the place at
    // X, and C is then found by name.
    std::vector<const Field *> sources;
    const QList<Field *> &offered = fetched.fields();
    qsizetype next = 0;
    for (int i = 0; i < dataFieldCount(); ++i) {
        const QString &name = m_fields[i]->fieldName();
        const Field *source = next < offered.size() && offered[next]->fieldName() == name ? offered[next] : fetched.findField(name);
        if (source)
            next = source->index() + 1;
        sources.push_back(source);
    }
    return sources;
}

// There is one index, for one field at a time. It is built again when another field is asked for
// or the rows' version has moved on, so code that changes rows without raising m_version would
// leave it with wrong or freed rows.
Dataset::WholeKeyIndex &Dataset::wholeKeyIndex(int field)
{
    if (m_wholeKeyIndex.field != field || m_wholeKeyIndex.version != m_version) {
        m_wholeKeyIndex.field = field;
        m_wholeKeyIndex.version = m_version;
        m_wholeKeyIndex.rows.clear();
        m_wholeKeyIndex.others.clear();
        m_wholeKeyIndex.rows.reserve(qsizetype(m_rows.size()));
        for (const auto &row : m_rows)
            indexWholeKey(row.get());
    }
    return m_wholeKeyIndex;
}

// `before` is the version just ahead of the change. An index that was already out of date then
// does not match it and stays so.
void Dataset::carryWholeKeyIndex(quint64 before)
{
    if (m_wholeKeyIndex.field >= 0 && m_wholeKeyIndex.version == before)
        m_wholeKeyIndex.version = m_version;
}

// An insert row is not in the index yet. A key that was not a whole number keeps its row among
// `others`, which are compared by value, so the row is found even after the key becomes 15. A
// change from 15 to 16 leaves the row under the wrong number and gives false.
bool Dataset::keyIndexUntouchedBy(const Row *row, int field, const QVariant &old) const
{
    if (field != m_wholeKeyIndex.field || row == m_insertRow.get())
        return true;
    qlonglong key = 0;
    return !wholeNumberOf(old, key);
}

// Gives the stored value of the indexed field, or an invalid one without an index. It has to be
// taken before a read-back overwrites the row, to serve as the old key in followReadBackKey.
QVariant Dataset::indexedKeyOf(const Row *row) const
{
    const int field = m_wholeKeyIndex.field;
    return field >= 0 && size_t(field) < row->values.size() ? row->values[size_t(field)] : QVariant();
}

// Moves a row within the index after the database's values were written into it, so that a save
// need not cause the whole index to be built again.
void Dataset::followReadBackKey(Row *row, const QVariant &oldKey)
{
    const int field = m_wholeKeyIndex.field;
    if (field < 0 || size_t(field) >= row->values.size() || row == m_insertRow.get() || row->status == RowStatus::Deleted)
        return;
    qlonglong before = 0, after = 0;
    const QVariant &newKey = row->values[size_t(field)];
    if (wholeNumberOf(oldKey, before)) {
        // An indexed key that moved: the index is made again at its next use.
        if (!SameValue(newKey, oldKey))
            m_wholeKeyIndex.field = -1;
        return;
    }
    // Kept aside until now (a new row's serial number is the database's): indexed by its number.
    if (wholeNumberOf(newKey, after)) {
        // Taken out of `others` before it is entered by number, or a search for the key would find
        // the row twice.
        std::erase(m_wholeKeyIndex.others, row);
        m_wholeKeyIndex.rows.insert(after, row);
    }
}

void Dataset::indexWholeKey(Row *row)
{
    qlonglong key = 0;
    if (wholeNumberOf(row->values[size_t(m_wholeKeyIndex.field)], key))
        m_wholeKeyIndex.rows.insert(key, row);
    else
        m_wholeKeyIndex.others.push_back(row);
}

// Writes straight into a shown row, with no edit state, conversion, validation or log entry, so
// the values must already suit their fields. The row keeps its place in the view even if the order
// or filter would now put it elsewhere.
void Dataset::rewriteShownRow(int index, const std::vector<std::pair<int, QVariant>> &values)
{
    checkActive();
    if (index < 0 || index >= int(m_view.size()))
        throw VdError(QStringLiteral("%1 has no row %2").arg(objectName()).arg(index + 1));
    Row *row = m_view[size_t(index)];
    // A position outside the row is skipped without an error.
    for (const auto &[field, value] : values)
        if (field >= 0 && size_t(field) < row->values.size())
            row->values[size_t(field)] = value;
    row->calcStale = true;
    m_lookupIndexes.clear();
    // The version is raised without carrying the key index along, as the values written may
    // include the key.
    ++m_version;
    notifyRow(index);
    if (index == m_cur)
        notifyData(nullptr);
}

// Reads only the current row again; when there is none or reloadRow reports false, nothing is
// marked as changed and no view is told.
void Dataset::refreshRecord()
{
    checkActive();
    checkBrowseMode();
    Row *row = activeRow();
    if (!row || !reloadRow(*row))
        return;
    touch();
    notifyRow(m_cur);
    notifyData(nullptr);
}

} // namespace Data
