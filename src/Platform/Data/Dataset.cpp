/*
 * Keeps rows in memory and shows them through a cursor over a filtered and sorted view: m_rows
 * owns the rows, m_view holds plain pointers to them, and m_cur is an index into the view. Opening
 * fetches definitions and rows, creates the fields, compiles order and filter, and then builds the
 * view. A field change goes through setFieldValue into the current row; post then either applies
 * it at once or, with cached updates, enters the row in m_log for applyUpdates, after which
 * commitUpdates, cancelUpdates or reconcile settles the log. m_version rises when rows or view
 * change, which tells lookup indexes and the persistent file that they are out of date. Moves and
 * searches call checkBrowseMode first, so an unfinished edit is posted or dropped before the
 * cursor leaves its row.
 */
#include "Platform/Data/Dataset.h"

#include <QFile>
#include <algorithm>

#include "Platform/Data/DatasetStorage.h"
#include "Platform/Data/FilterExpression.h"
#include "Platform/Sys/VdError.h"

namespace Data {

namespace {

// An invalid variant and a typed null both count as null; newRow fills rows with the second kind,
// while setFieldValue may store the first.
bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Booleans and character types are included, so a flag held as true compares equal to one held as
// the number 1.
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

bool isDateKind(int type)
{
    return type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime;
}

// Brings both sides of a date comparison to one type. A date becomes its own midnight, so it
// equals a date-time at 00:00 of that day; a bare time is put on one fixed day, so two times
// compare by time of day alone. Other values are parsed from their text and may come out invalid,
// which the caller has to test.
QDateTime asDateTime(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().startOfDay();
    case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), v.toTime());
    case QMetaType::QDateTime: return v.toDateTime();
    default: return ParseDateTimeText(v.toString());
    }
}

// Lets masterChanged see whether the master values really changed. Lists of different length
// differ, so going from no master row (an empty list) to a master row with a null key counts as a
// change.
bool sameValues(const QVariantList &a, const QVariantList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!SameValue(a[i], b[i]))
            return false;
    return true;
}

} // namespace

// Two nulls are the same, but a null and an empty text are not. Types may differ: 1 and 1.0 are
// the same value. Texts compare with regard to case.
bool SameValue(const QVariant &a, const QVariant &b)
{
    const bool an = isNullValue(a), bn = isNullValue(b);
    if (an || bn)
        return an == bn;
    return CompareValues(a, b) == 0;
}

// Tells a real edit from one that ended with the old values; applyNow and finishPost use it to
// leave unchanged rows out of the update.
bool SameValues(const std::vector<QVariant> &a, const std::vector<QVariant> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameValue(a[i], b[i]))
            return false;
    return true;
}

// Blanks around a name and empty parts are dropped: "A; ;B " gives A and B. An empty text gives an
// empty list.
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

// Returns -1, 0 or 1 and tries the comparisons from the most exact to the loosest: text, integer,
// floating point, date, number against other type, and last the text of both. Nulls are equal to
// each other and below everything else, so they come first in an ascending order and last in a
// descending one.
int CompareValues(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    const bool an = isNullValue(a), bn = isNullValue(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const int ta = a.metaType().id(), tb = b.metaType().id();
    if (ta == QMetaType::QString && tb == QMetaType::QString) {
        // The strings are read in place, without a copy, as sorting calls this many times. The
        // cast is valid because both type ids were just found to be QString.
        const int c = QString::compare(*static_cast<const QString *>(a.constData()), *static_cast<const QString *>(b.constData()),
                                       caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Integers are compared before doubles come into play, because a double cannot tell large ones
    // apart: 9007199254740993 and 9007199254740992 would become equal.
    if (isIntegral(ta) && isIntegral(tb)) {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isNumber(ta) && isNumber(tb)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // One side being a date is enough; a text on the other side is parsed. If either side gives no
    // valid date-time, the comparison falls through to the looser rules below.
    if (isDateKind(ta) || isDateKind(tb)) {
        const QDateTime x = asDateTime(a), y = asDateTime(b);
        if (x.isValid() && y.isValid())
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Exactly one side is a number here. If the other converts too, both compare by value: the
    // text "10" is above the number 9, although as text "10" would sort before "9".
    if (isNumber(ta) != isNumber(tb)) {
        bool ok = false;
        const double x = a.toDouble(&ok);
        bool ok2 = false;
        const double y = b.toDouble(&ok2);
        if (ok && ok2)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int c = QString::compare(a.toString(), b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// One reporter is shared by the datasets of the program. It is empty until setSaveFailureReporter
// is called, so the destructor tests it before the call.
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

// Saves under the same condition as close(): the rows changed since the last save, or the file
// does not exist. This has to come before the state turns Inactive, because saveToFile refuses a
// closed dataset.
Dataset::~Dataset()
{
    // A persistent dataset keeps what it held, as at a close; no events run any more.
    if (isActive() && m_persistent && !m_persistentFileName.isEmpty() &&
        (m_version != m_savedVersion || !QFile::exists(m_persistentFileName))) {
        // An exception that left a destructor would end the program, so a failed save is caught
        // and handed to the reporter instead.
        try {
            saveToFile();
        } catch (const std::exception &error) {
            // Nobody is left to catch it: the rows are lost, and that must be on record.
            if (saveFailureReporter())
                saveFailureReporter()(objectName(), m_persistentFileName, QString::fromUtf8(error.what()));
        }
    }
    // The data sources point back at this dataset and can outlive it, so their pointers are
    // cleared. A source destroyed earlier shows as a null QPointer and is passed over.
    for (const QPointer<DataSource> &source : std::as_const(m_sources))
        if (source)
            source->m_dataset = nullptr;
    m_state = DatasetState::Inactive;
    destroyFields();
}

// ---- fields ----

Field *Dataset::findField(const QString &name) const
{
    // The index is keyed by lower-case names, so case does not matter in a lookup. A missing field
    // gives null; fieldByName turns that into an error.
    return m_fieldIndex.value(name.toLower(), nullptr);
}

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

// The definition goes to m_extraDefs, which createFields reads at each open, so the field survives
// a close. Adding one while open is refused because the rows already have one value slot for each
// existing field.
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

// Only names are stored here. They are resolved when a value is read, so the lookup dataset need
// not be open yet. keyFields names fields of this dataset, lookupKeyFields the matching ones of
// the other, in the same order.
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

// Data fields come first and calculated and lookup fields after them, so a data field's index is
// also its column position in the rows the source delivers. Changing this order would make
// fieldValue read the wrong slots.
void Dataset::createFields()
{
    destroyFields();
    int index = 0;
    auto add = [&](FieldDef def) {
        // A second column of the same name (a join) gets a number, as the grids need one name each.
        const QString base = def.name;
        // Counts up until the name is free: three columns ID, ID, ID become ID, ID_1 and ID_2. The
        // test ignores case, like the index.
        for (int n = 1; m_fieldIndex.contains(def.name.toLower()); ++n)
            def.name = QStringLiteral("%1_%2").arg(base).arg(n);
        auto *field = new Field(this, def, index++);
        m_fields << field;
        m_fieldIndex.insert(def.name.toLower(), field);
    };
    for (const FieldDef &def : m_dataDefs)
        add(def);
    for (const FieldDef &def : m_extraDefs)
        add(def);
}

// List and index are emptied before the fields are deleted, so code that runs during a deletion
// cannot find a dead field through them.
void Dataset::destroyFields()
{
    const QList<Field *> fields = m_fields;
    m_fields.clear();
    m_fieldIndex.clear();
    qDeleteAll(fields);
}

// Keeps the order of the names, which locate and lookup need to pair fields with values. An
// unknown name throws; an empty text gives no indexes, which those two methods refuse.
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
    // While fields are calculated, the row being calculated is the active one, whatever the cursor
    // points at; this lets a calcFields handler read the fields of a row anywhere in the view.
    if (m_state == DatasetState::CalcFields)
        return m_calcRow;
    // A row shown to a reconcileError handler may be a deleted one that is no longer in the view,
    // so it takes precedence over the cursor.
    if (m_reconcileRow)
        return m_reconcileRow;
    if (m_cur < 0 || m_cur >= int(m_view.size()))
        return nullptr;
    return m_view[m_cur];
}

// Each field gets a slot holding a null of its own type. The assigned flags start as false and are
// set when append fills a detail key or setFieldValue writes to an inserted row, so a column left
// alone can be told from one given a value.
std::unique_ptr<Row> Dataset::newRow() const
{
    auto row = std::make_unique<Row>();
    row->values.reserve(m_fields.size());
    for (const Field *field : m_fields)
        row->values.emplace_back(MetaTypeOf(field->dataType()));
    row->assigned.assign(m_fields.size(), false);
    return row;
}

// The read path for all kinds of field. Without a row, as in an empty view, the result is a null
// of the field's type.
QVariant Dataset::fieldValue(Row *row, const Field *field)
{
    if (!row)
        return QVariant(MetaTypeOf(field->dataType()));
    switch (field->fieldKind()) {
    case FieldKind::Data: {
        // Values are kept as the engine gave them (SQLite dates as text, flags as numbers) and
        // take the field's type when they are read: a fetch converts nothing.
        const QVariant &v = row->values[field->index()];
        // Nulls and values that already have the field's type are returned as they are, so the
        // conversion costs only where the types differ.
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

// Calculates on the first read after a change, not at the change itself. The stale mark is removed
// before the event, so a handler that reads a calculated field gets its value so far instead of
// starting the calculation again without end.
void Dataset::ensureCalculated(Row *row)
{
    if (!row->calcStale)
        return;
    row->calcStale = false;
    bool any = false;
    for (const Field *field : std::as_const(m_fields)) {
        if (field->fieldKind() == FieldKind::Calculated) {
            // Old results are cleared first; a field the handler does not set is then null and not
            // a leftover.
            row->values[field->index()] = QVariant(MetaTypeOf(field->dataType()));
            any = true;
        }
    }
    if (!any)
        return;
    // The calculation can start in any state, for example in the middle of an edit. State and row
    // are put back by a destructor, so this also happens when a handler throws.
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
    // Set directly and not through setState: a read of a value must not send state notices to the
    // views.
    m_state = DatasetState::CalcFields;
    m_calcRow = row;
    emit calcFields(this);
}

// The value is fetched at each read and not kept in the row, so it follows changes of the lookup
// dataset. While that dataset is closed or missing, the field is null.
QVariant Dataset::lookupFieldValue(Row *row, const Field *field)
{
    const FieldDef &def = field->def();
    Dataset *source = def.lookupDataSet;
    if (!source || !source->isActive())
        return QVariant(MetaTypeOf(field->dataType()));
    QVariantList keys;
    for (int index : fieldIndexes(def.keyFields))
        keys << fieldValue(row, m_fields[index]);
    // One key is passed bare and several as a list, the two forms keyList takes apart again.
    const QVariant v = source->lookup(def.lookupKeyFields, keys.size() == 1 ? keys.first() : QVariant(keys), def.lookupResultField);
    return ConvertValue(v, field->dataType());
}

// Has two modes. While fields are calculated, only calculated fields can be written, without
// validation or notices. Otherwise the dataset must be in edit or insert mode, and the value is
// converted, cut to size, stored, validated and announced, in that order.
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
    // Runs before the size check, so an empty text turned into null is not measured or turned back
    // into text.
    if (m_updateOptions.emptyStringsAsNull && IsStringType(field->dataType()) && !converted.isNull() && converted.toString().isEmpty())
        converted = QVariant();
    // A text that is too long is cut without an error: with size 5, "ABCDEFG" is stored as
    // "ABCDE". A size of 0 sets no limit.
    if (field->dataType() == FieldType::String && field->size() > 0 && !converted.isNull()) {
        const QString text = converted.toString();
        if (text.size() > field->size())
            converted = text.left(field->size());
    }
    Row *row = activeRow();
    // The new value is stored before the validate event, so handlers that read the field see it.
    // If one throws, the old value goes back and the row is as before.
    const QVariant old = row->values[index];
    row->values[index] = converted;
    try {
        emit field->validate(field);
    } catch (...) {
        row->values[index] = old;
        throw;
    }
    if (m_state == DatasetState::Insert) {
        row->assigned.resize(row->values.size());
        row->assigned[index] = true;
    }
    m_modified = true;
    // Calculated fields are worked out again at the next read, and the higher version makes lookup
    // indexes rebuild.
    row->calcStale = true;
    ++m_version;
    emit field->changed(field);
    notifyRow(m_cur);
    notifyData(field);
}

// Reads a row by its view position without moving the cursor, so views can paint all rows while
// one is being edited. A position outside the view gives an invalid value.
QVariant Dataset::valueAt(int row, const Field *field)
{
    if (row < 0 || row >= int(m_view.size()) || !field)
        return {};
    return fieldValue(m_view[row], field);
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

// Sends a notice only on a real change. Methods that must first bring cursor and view in order,
// such as append and finishPost, set m_state directly and call notifyState themselves.
void Dataset::setState(DatasetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    notifyState();
}

void Dataset::open()
{
    if (isActive())
        return;
    emit beforeOpen(this);
    // Taken before the fetch and before rebuildView, which keeps only the rows matching these
    // values.
    m_masterValues = currentMasterValues();
    std::vector<FieldDef> defs;
    std::vector<std::unique_ptr<Row>> rows;
    openSource(defs, rows);
    m_dataDefs = std::move(defs);
    createFields();
    // Order and filter name fields, so they can be compiled only after createFields. If one fails,
    // fields and source are released again; the state is still Inactive, so the dataset simply
    // stays closed.
    try {
        compileOrder();
        compileFilter();
    } catch (...) {
        destroyFields();
        closeSource();
        throw;
    }
    replaceRows(std::move(rows));
    // Set without a notice, because the view is not built yet; notifyState follows once it is.
    m_state = DatasetState::Browse;
    rebuildView(false);
    // replaceRows and rebuildView have both raised the version, so it is recorded only now; a
    // dataset just opened would otherwise count as changed and be saved at close.
    m_savedVersion = m_version;
    notifyState();
    notifyData(nullptr);
    // Views take the fields as the after-open handlers leave them (labels, widths, visibility).
    try {
        emit afterOpen(this);
        emit afterScroll(this);
    } catch (...) {
        // The dataset stays open when a handler throws, so the views are told about the rows
        // before the error goes on.
        notifyReset();
        throw;
    }
    notifyReset();
}

// Takes over a fresh set of rows and forgets all recorded changes. Ids are given out anew, also to
// rows that refreshSource handed back unchanged.
void Dataset::replaceRows(std::vector<std::unique_ptr<Row>> rows)
{
    const size_t width = m_fields.size();
    for (auto &row : rows) {
        row->id = nextRowId();
        // The source delivers data columns only. With 3 of them and 2 calculated fields, each row
        // grows from 3 slots to 5.
        if (row->values.size() != width)
            row->values.resize(width);
        row->assigned.clear();
        row->calcStale = true;
    }
    // The previous rows are destroyed here while m_view still points at them, so the caller has to
    // run rebuildView before anything reads the view. Log and lookup indexes hold row pointers too
    // and are therefore emptied as well.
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

// The persistent file is written while the dataset is still open, as saveToFile requires. A row
// still being inserted is dropped, not posted. Notices go out after view and fields are empty, so
// a listener that reads back finds a closed dataset and no old pointers.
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
    // The pointers in the view go before the rows they point at.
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

// Here the rows in memory are their own source: they are handed out, and replaceRows takes them in
// again.
void Dataset::refreshSource(std::vector<std::unique_ptr<Row>> &rows)
{
    rows = std::move(m_rows);
}

// Pending cached changes make it refuse, since replaceRows empties the log. Afterwards the cursor
// returns to the row with the same key values or, failing that, to the same record number.
void Dataset::refresh()
{
    checkActive();
    checkBrowseMode();
    if (m_cachedUpdates && updatesPending())
        throw VdError(QStringLiteral("%1 has changes that are not applied; refreshing it would lose them").arg(objectName()));
    emit beforeRefresh(this);
    const QStringList keys = SplitNames(m_updateOptions.keyFields);
    // The key values are read before the rows are replaced. If a key name is not a field, fewer
    // values than keys result and the search by key is left out.
    QVariantList keyValues;
    for (const QString &key : keys)
        if (Field *field = findField(key))
            keyValues << field->value();
    const int oldRecNo = recNo();
    std::vector<std::unique_ptr<Row>> rows;
    refreshSource(rows);
    replaceRows(std::move(rows));
    rebuildView(false);
    bool found = false;
    if (!keys.isEmpty() && keyValues.size() == keys.size()) {
        const std::vector<int> indexes = fieldIndexes(m_updateOptions.keyFields);
        for (int i = 0; i < int(m_view.size()) && !found; ++i) {
            if (rowMatches(m_view[i], indexes, keyValues, {})) {
                m_cur = i;
                found = true;
            }
        }
    }
    // With record 5 of 5 current and 3 rows left, clamp(4, 0, 2) gives index 2, the last row.
    if (!found && !m_view.empty())
        m_cur = std::clamp(oldRecNo - 1, 0, int(m_view.size()) - 1);
    // rebuildView marks the beginning for a cursor on the first row; after a refresh that mark is
    // wanted only for an empty view.
    m_bof = m_eof = m_view.empty();
    notifyReset();
    notifyData(nullptr);
    emit afterRefresh(this);
}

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

// ---- the view: filter, order, master range ----

void Dataset::compileOrder()
{
    // Field names set directly win; a named index is looked at only when there are none.
    // "Name:D;City:N" gives Name descending, then City ascending without regard to case; both
    // letters can stand together, as in "Name:DN". An index can also list its descending and
    // case-insensitive fields separately.
    m_order.clear();
    QString spec = m_indexFieldNames;
    QString desc, nocase;
    if (spec.isEmpty() && !m_indexName.isEmpty()) {
        const auto it = std::find_if(m_indexes.begin(), m_indexes.end(),
                                     [&](const IndexDef &d) { return d.name.compare(m_indexName, Qt::CaseInsensitive) == 0; });
        if (it == m_indexes.end())
            throw VdError(QStringLiteral("%1: Index '%2' not found").arg(objectName(), m_indexName));
        spec = it->fields;
        desc = it->descFields;
        nocase = it->caseInsensitiveFields;
    }
    const QStringList descNames = SplitNames(desc), nocaseNames = SplitNames(nocase);
    for (const QString &item : SplitNames(spec)) {
        QString name = item;
        QString options;
        if (const qsizetype colon = item.indexOf(QLatin1Char(':')); colon > 0) {
            name = item.left(colon).trimmed();
            options = item.mid(colon + 1).toUpper();
        }
        SortKey key{fieldByName(name)->index(), options.contains(QLatin1Char('D')) || descNames.contains(name, Qt::CaseInsensitive),
                    options.contains(QLatin1Char('N')) || nocaseNames.contains(name, Qt::CaseInsensitive)};
        m_order.push_back(key);
    }
}

// No filter object means that rows are not filtered, which is also the result for blank text or a
// filter switched off. Names are resolved to field indexes once here, so matching a row needs no
// search by name.
void Dataset::compileFilter()
{
    m_filter.reset();
    if (!m_filtered || m_filterText.trimmed().isEmpty() || m_fields.isEmpty())
        return;
    const auto resolve = [this](const QString &name) {
        const Field *field = findField(name);
        return field ? FilterExpression::FieldRef{field->index(), field->dataType()} : FilterExpression::FieldRef{};
    };
    m_filter = std::make_unique<FilterExpression>(m_filterText, resolve, m_filterCaseInsensitive);
}

// The master range is tested before the filter. No master values, as with a closed or empty
// master, let no row through, and a null master value matches nothing, not even a null in the
// detail row.
bool Dataset::rowPasses(Row *row)
{
    if (m_masterRange) {
        if (m_masterValues.isEmpty())
            return false;
        const QStringList details = detailFieldList();
        for (int i = 0; i < details.size() && i < m_masterValues.size(); ++i) {
            const Field *field = findField(details[i]);
            if (!field || !SameValue(fieldValue(row, field), m_masterValues[i]) || isNullValue(m_masterValues[i]))
                return false;
        }
    }
    // Values are read through fieldValue, so a filter can also use calculated and lookup fields.
    if (m_filter)
        return m_filter->matches([this, row](int index) { return fieldValue(row, m_fields[index]); });
    return true;
}

// The first key that differs decides; 0 means a tie on all keys. The const_casts are needed
// because reading a calculated field may first have to calculate it and store the result in the
// row.
int Dataset::rowCompare(const Row *a, const Row *b) const
{
    for (const SortKey &key : m_order) {
        const Field *field = m_fields[key.field];
        auto *self = const_cast<Dataset *>(this);
        // Data fields are compared as the source gave them, which saves a conversion for each
        // comparison of a sort.
        const QVariant va = field->fieldKind() == FieldKind::Data ? a->values[key.field] : self->fieldValue(const_cast<Row *>(a), field);
        const QVariant vb = field->fieldKind() == FieldKind::Data ? b->values[key.field] : self->fieldValue(const_cast<Row *>(b), field);
        int c = CompareValues(va, vb, key.caseInsensitive);
        if (key.descending)
            c = -c;
        if (c != 0)
            return c;
    }
    return 0;
}

// Takes in rows of m_rows only; a row still being inserted belongs to m_insertRow and is left out.
// When the source already fetches by the master values, no range test is made here.
void Dataset::rebuildView(bool keepCurrent)
{
    Row *current = keepCurrent ? activeRow() : nullptr;
    m_masterRange = m_masterSource && !masterFieldList().isEmpty() && !masterByParams();
    m_view.clear();
    m_view.reserve(m_rows.size());
    const bool plain = !m_masterRange && !m_filter;
    for (const auto &row : m_rows)
        if (plain || rowPasses(row.get()))
            m_view.push_back(row.get());
    // The sort is stable, so rows with equal keys keep the order they have in m_rows.
    if (!m_order.empty())
        std::stable_sort(m_view.begin(), m_view.end(), [this](const Row *a, const Row *b) { return rowCompare(a, b) < 0; });
    m_cur = -1;
    // The current row is found again by its pointer. If the filter or range has removed it, the
    // cursor goes to the first row, or stays at -1 in an empty view.
    if (current)
        m_cur = rowIndex(current);
    if (m_cur < 0 && !m_view.empty())
        m_cur = 0;
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    ++m_version;
}

int Dataset::rowIndex(const Row *row) const
{
    const auto it = std::find(m_view.begin(), m_view.end(), row);
    return it == m_view.end() ? -1 : int(it - m_view.begin());
}

// Finds the place behind rows with equal keys: with keys 1, 2, 2, 3, a new 2 goes to index 3. The
// binary search needs a sorted view, so a row whose keys have changed must be taken out first.
int Dataset::positionFor(Row *row) const
{
    const auto it = std::upper_bound(m_view.begin(), m_view.end(), row,
                                     [this](const Row *a, const Row *b) { return rowCompare(a, b) < 0; });
    return int(it - m_view.begin());
}

// Puts a posted row where filter and order now want it: out of the view if it no longer passes,
// else to its sorted place. A row that leaves the view stays in m_rows.
void Dataset::reposition(Row *row)
{
    // The row just posted is the current one; a search is needed only when it is not.
    const int from = m_cur >= 0 && m_cur < int(m_view.size()) && m_view[m_cur] == row ? m_cur : rowIndex(row);
    if (from < 0)
        return;
    if (!rowPasses(row)) {
        viewErase(from);
        // The row that moved up becomes current, or the last one if the end was removed.
        m_cur = m_view.empty() ? -1 : std::min(from, int(m_view.size()) - 1);
        m_eof = m_view.empty();
        notifyCurrent();
        return;
    }
    if (m_order.empty())
        return;
    // The row is taken out to find its place and put straight back, because rowAboutToBeMoved has
    // to go out while the view is still in its old order. Example: keys 10, 20, 30 with 10 changed
    // to 25 leave 20, 30; the place is 1, so the row moves from 0 to 1. The target counts
    // positions without the row itself.
    m_view.erase(m_view.begin() + from);
    const int to = positionFor(row);
    m_view.insert(m_view.begin() + from, row);
    if (from != to) {
        const bool tell = m_disableCount == 0;
        if (tell)
            emit rowAboutToBeMoved(from, to);
        else
            m_pendingNotify = true;
        m_view.erase(m_view.begin() + from);
        m_view.insert(m_view.begin() + to, row);
        if (tell)
            emit rowMoved(from, to);
    }
    m_cur = to;
    if (from != to)
        notifyCurrent();
}

// The two signals enclose the change, so listeners see the old view in the first and the new one
// in the second. With notices disabled, only m_pendingNotify is set and enableControls later sends
// a full reset. m_cur is not adjusted; that is left to the caller.
void Dataset::viewInsert(int position, Row *row)
{
    const bool tell = m_disableCount == 0;
    if (tell)
        emit rowAboutToBeInserted(position);
    else
        m_pendingNotify = true;
    m_view.insert(m_view.begin() + position, row);
    if (tell)
        emit rowInserted(position);
}

// Removes the pointer only; the row itself lives on with its owner. As with viewInsert, the caller
// has to correct m_cur.
void Dataset::viewErase(int position)
{
    const bool tell = m_disableCount == 0;
    if (tell)
        emit rowAboutToBeRemoved(position);
    else
        m_pendingNotify = true;
    m_view.erase(m_view.begin() + position);
    if (tell)
        emit rowRemoved(position);
}

void Dataset::applyFilter(const QString &text, bool on)
{
    const QString oldText = m_filterText;
    const bool oldOn = m_filtered;
    m_filterText = text;
    m_filtered = on;
    // On a closed dataset the text is only stored; open() compiles it, and errors in it show up
    // there.
    if (!isActive())
        return;
    try {
        checkBrowseMode();
        compileFilter();
    } catch (...) {
        // A filter that does not compile leaves the old one in force.
        m_filterText = oldText;
        m_filtered = oldOn;
        compileFilter();
        throw;
    }
    resetView();
}

void Dataset::setFilter(const QString &text)
{
    if (m_filterText != text)
        applyFilter(text, m_filtered);
}

void Dataset::setFiltered(bool on)
{
    if (m_filtered != on)
        applyFilter(m_filterText, on);
}

void Dataset::setFilterCaseInsensitive(bool on)
{
    m_filterCaseInsensitive = on;
    if (isActive() && m_filtered) {
        compileFilter();
        resetView();
    }
}

void Dataset::applyOrder()
{
    // A closed dataset needs nothing, as open() compiles the order. On an open one the current row
    // stays current at its new position.
    if (!isActive())
        return;
    checkBrowseMode();
    compileOrder();
    resetView(true);
}

// Field names and a named index exclude each other: setting one clears the other. An empty text
// clears nothing else, so an index name set before stays in force.
void Dataset::setIndexFieldNames(const QString &names)
{
    m_indexFieldNames = names;
    if (!names.isEmpty())
        m_indexName.clear();
    applyOrder();
}

// An index of the same name, whatever its case, is replaced. The view is not sorted again, so a
// changed definition of the index in use takes effect the next time the order is compiled.
void Dataset::addIndex(const IndexDef &index)
{
    m_indexes.removeIf([&](const IndexDef &d) { return d.name.compare(index.name, Qt::CaseInsensitive) == 0; });
    m_indexes << index;
}

void Dataset::setIndexName(const QString &name)
{
    m_indexName = name;
    if (!name.isEmpty())
        m_indexFieldNames.clear();
    applyOrder();
}

// ---- master-detail ----

void Dataset::setMasterSource(DataSource *source)
{
    if (m_masterSource == source)
        return;
    if (m_masterSource)
        disconnect(m_masterSource, nullptr, this, nullptr);
    m_masterSource = source;
    if (source) {
        // A null field means that the whole master row may have changed. A change of a single
        // field matters only when it is one of the master fields.
        connect(source, &DataSource::dataChange, this, [this](DataSource *, Field *field) {
            if (!field || masterFieldList().contains(field->fieldName(), Qt::CaseInsensitive))
                masterChanged();
        });
        // Opening or closing the master also changes which detail rows belong to it.
        connect(source, &DataSource::stateChange, this, [this](DataSource *) { masterChanged(); });
    }
    if (isActive())
        masterChanged();
}

void Dataset::setMasterFields(const QString &names)
{
    m_masterFields = names;
    if (isActive())
        masterChanged();
}

void Dataset::setDetailFields(const QString &names)
{
    m_detailFields = names;
    if (isActive())
        masterChanged();
}

QStringList Dataset::masterFieldList() const
{
    return SplitNames(m_masterFields);
}

QStringList Dataset::detailFieldList() const
{
    // Detail fields not named explicitly come from the index field names, and if there are still
    // too few, from the master names. With master field CustNo and index "CustNo:D;Date", the
    // candidates are CustNo and Date, cut to the one that is needed.
    const QStringList masters = masterFieldList();
    QStringList details = SplitNames(m_detailFields);
    if (details.isEmpty()) {
        for (const QString &item : SplitNames(m_indexFieldNames))
            details << item.section(QLatin1Char(':'), 0, 0).trimmed();
    }
    if (details.size() < masters.size())
        details = masters;
    return details.mid(0, masters.size());
}

// An empty list means that there is no master row to follow. An empty master that is inserting
// still counts, because its new row already has values.
QVariantList Dataset::currentMasterValues() const
{
    if (!m_masterSource)
        return {};
    Dataset *master = m_masterSource->dataSet();
    if (!master || !master->isActive() || (master->isEmpty() && master->state() != DatasetState::Insert))
        return {};
    QVariantList values;
    for (const QString &name : masterFieldList())
        values << master->fieldByName(name)->value();
    return values;
}

void Dataset::refetchForMaster(const QVariantList &) {}

// False means that nothing was read again; refreshRecord then sends no notices.
bool Dataset::reloadRow(Row &)
{
    return false;
}

// Master notices come for many reasons, so nothing is done while the master values stay the same;
// edits of other master fields cost no rebuild.
void Dataset::masterChanged()
{
    if (!isActive() || m_state == DatasetState::CalcFields)
        return;
    const QVariantList values = currentMasterValues();
    if (sameValues(values, m_masterValues))
        return;
    // An edit in the detail has to end while m_masterValues still holds the old values. Posting
    // calls rowPasses, and against the new values the posted row would drop out of the range.
    checkBrowseMode();
    emit beforeScroll(this);
    m_masterValues = values;
    if (masterByParams())
        refetchForMaster(values);
    rebuildView(false);
    notifyReset();
    notifyData(nullptr);
    emit afterScroll(this);
}

// ---- cursor ----

void Dataset::moveTo(int index)
{
    // Bare cursor move with its notices; the scroll events and the m_bof and m_eof marks are up to
    // the caller.
    m_cur = index;
    notifyCurrent();
    notifyData(nullptr);
}

void Dataset::scrollTo(int index)
{
    emit beforeScroll(this);
    m_bof = m_eof = false;
    moveTo(index);
    emit afterScroll(this);
}

void Dataset::first()
{
    checkActive();
    checkBrowseMode();
    emit beforeScroll(this);
    if (!m_view.empty() && m_cur != 0)
        moveTo(0);
    // Marks the beginning even if the cursor was there already. In an empty view both marks are
    // set.
    m_bof = true;
    m_eof = m_view.empty();
    emit afterScroll(this);
}

void Dataset::last()
{
    checkActive();
    checkBrowseMode();
    emit beforeScroll(this);
    if (!m_view.empty() && m_cur != int(m_view.size()) - 1)
        moveTo(int(m_view.size()) - 1);
    m_eof = true;
    m_bof = m_view.empty();
    emit afterScroll(this);
}

void Dataset::next()
{
    moveBy(1);
}

void Dataset::prior()
{
    moveBy(-1);
}

// The marks report an attempt to go past an end, not the position at it. With 3 rows and the
// cursor on index 1, next() goes to 2 and m_eof stays false; one more next() has target 3, stays
// on 2 and sets m_eof. A loop that runs until the end mark thus still handles the last row.
void Dataset::moveBy(int distance)
{
    checkActive();
    checkBrowseMode();
    emit beforeScroll(this);
    const int size = int(m_view.size());
    const int target = m_cur + distance;
    if (size == 0) {
        m_bof = m_eof = true;
    } else if (target >= size) {
        if (m_cur != size - 1)
            moveTo(size - 1);
        m_eof = true;
        m_bof = false;
    } else if (target < 0) {
        if (m_cur != 0)
            moveTo(0);
        m_bof = true;
        m_eof = false;
    } else {
        if (target != m_cur)
            moveTo(target);
        m_bof = m_eof = false;
    }
    emit afterScroll(this);
}

// Record numbers start at 1; one outside the view is ignored without an error.
void Dataset::setRecNo(int recNo)
{
    checkActive();
    if (recNo < 1 || recNo > int(m_view.size()) || recNo - 1 == m_cur)
        return;
    checkBrowseMode();
    // Tested again because checkBrowseMode may have posted a row that then left the view, making
    // it shorter.
    if (recNo <= int(m_view.size()))
        scrollTo(recNo - 1);
}

// Holds the row's id and not its position, so it still finds the row after a new sort or filter,
// as long as the row is in the view.
Bookmark Dataset::bookmark() const
{
    const Row *row = activeRow();
    return row ? Bookmark{row->id} : Bookmark{};
}

bool Dataset::bookmarkValid(const Bookmark &bookmark) const
{
    return bookmark.isValid() && std::any_of(m_view.begin(), m_view.end(), [&](const Row *r) { return r->id == bookmark.id; });
}

void Dataset::gotoBookmark(const Bookmark &bookmark)
{
    checkActive();
    checkBrowseMode();
    // The search comes after checkBrowseMode, because posting can move rows.
    const auto it = std::find_if(m_view.begin(), m_view.end(), [&](const Row *r) { return r->id == bookmark.id; });
    if (it == m_view.end())
        throw VdError(QStringLiteral("%1: Record not found").arg(objectName()));
    const int index = int(it - m_view.begin());
    if (index != m_cur)
        scrollTo(index);
}

// ---- changes ----

bool Dataset::canModify() const
{
    return isActive() && !m_updateOptions.readOnly;
}

// Serves insert() too, which only changes m_insertPositionAppend. The new row is in the view at
// once, but m_insertRow owns it until finishPost moves it to m_rows or cancel discards it.
void Dataset::append()
{
    checkActive();
    checkBrowseMode();
    if (!canModify() || !m_updateOptions.enableInsert)
        throw VdError(QStringLiteral("%1: rows cannot be inserted").arg(objectName()));
    emit beforeInsert(this);
    emit beforeScroll(this);
    m_rowBeforeInsert = activeRow();
    m_insertRow = newRow();
    m_insertRow->id = nextRowId();
    m_insertRow->status = RowStatus::Inserted;
    // An insert goes in front of the current row, or to position 0 when the view is empty.
    const int position = m_insertPositionAppend ? int(m_view.size()) : std::max(m_cur, 0);
    // While the insert signals go out there is no current row; the old index could already point
    // at a different row.
    m_cur = -1;
    viewInsert(position, m_insertRow.get());
    m_cur = position;
    m_bof = m_eof = false;
    m_modified = false;
    m_state = DatasetState::Insert;
    notifyCurrent();
    notifyState();
    // A detail row belongs to the master's current row.
    const QStringList details = detailFieldList();
    if (m_masterSource && !m_masterValues.isEmpty()) {
        for (int i = 0; i < details.size() && i < m_masterValues.size(); ++i) {
            if (Field *field = findField(details[i])) {
                // Written straight into the row: the master key is no user input, so it runs no
                // validation and sends no change notice.
                m_insertRow->values[field->index()] = ConvertValue(m_masterValues[i], field->dataType());
                m_insertRow->assigned[field->index()] = true;
            }
        }
    }
    emit newRecord(this);
    // Values set by newRecord handlers do not count as a change. A new row left with nothing but
    // its defaults is therefore cancelled by checkBrowseMode and not posted.
    m_modified = false;
    notifyData(nullptr);
    emit afterInsert(this);
    emit afterScroll(this);
}

void Dataset::insert()
{
    m_insertPositionAppend = false;
    // The destructor restores the default also when append throws, so a failed insert does not
    // affect the next append.
    struct Reset {
        bool &flag;
        ~Reset() { flag = true; }
    } reset{m_insertPositionAppend};
    append();
}

void Dataset::edit()
{
    checkActive();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    if (m_view.empty()) {
        append();
        return;
    }
    // A row whose insert is still in the change log is not in the database yet: changing it is
    // part of that insert, which an insert-only dataset allows.
    const Row *row = activeRow();
    const bool pendingInsert = row && row->status == RowStatus::Inserted && !row->applied;
    if (!canModify() || (!m_updateOptions.enableUpdate && !pendingInsert))
        throw VdError(QStringLiteral("%1: rows cannot be modified").arg(objectName()));
    emit beforeEdit(this);
    // Taken after beforeEdit, so it holds the row as editing begins. cancel restores it, and
    // posting compares with it to find out whether anything changed.
    m_editBackup = activeRow()->values;
    m_modified = false;
    setState(DatasetState::Edit);
    notifyData(nullptr);
    emit afterEdit(this);
}

// Ends an edit before the cursor or the view changes: a changed row is posted, an unchanged one
// dropped. A failing post throws, which also stops the operation that called this.
void Dataset::checkBrowseMode()
{
    checkActive();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) {
        if (m_modified)
            post();
        else
            cancel();
    }
}

void Dataset::post()
{
    checkActive();
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    // Handlers can still fill in fields here, so the required fields are checked afterwards. If a
    // check or applyNow throws, finishPost is not reached and the dataset stays in edit or insert
    // mode with the values entered.
    emit beforePost(this);
    Row *row = activeRow();
    if (m_updateOptions.checkRequired) {
        for (const Field *field : std::as_const(m_fields))
            if (field->required() && field->fieldKind() == FieldKind::Data && isNullValue(row->values[field->index()]))
                throw VdError(QStringLiteral("Field '%1' must have a value").arg(field->displayLabel()));
    }
    const bool inserting = m_state == DatasetState::Insert;
    if (!m_cachedUpdates)
        applyNow(row);
    finishPost(row, inserting);
    emit afterPost(this);
}

// Writes one row at once. Status and original values are set first, since they are how
// applyChanges learns what to do with the row.
void Dataset::applyNow(Row *row)
{
    const bool inserting = m_state == DatasetState::Insert;
    if (!inserting) {
        // An edit that ended with the old values is not sent.
        if (SameValues(row->values, m_editBackup))
            return;
        row->original = m_editBackup;
        row->status = RowStatus::Modified;
    }
    std::vector<Row *> one{row};
    const int failed = applyChanges(one, 0);
    // On failure an edited row gets back its plain status, so that it can be corrected and posted
    // again; the values entered stay in it.
    if (failed > 0) {
        if (!inserting) {
            row->original.clear();
            row->status = RowStatus::Unchanged;
        }
        row->applied = false;
        throw DbError(row->error, row->errorCode);
    }
    takeReadBack(row);
    row->status = inserting ? RowStatus::Inserted : RowStatus::Unchanged;
    row->original.clear();
    row->applied = false;
    row->error.clear();
}

// Common end of a post in both modes. State and version are set before reposition, so listeners to
// its signals already see a browsing dataset.
void Dataset::finishPost(Row *row, bool inserting)
{
    if (inserting) {
        // Only the ownership moves; the row object stays where it is, so the pointers in the view
        // and in `row` remain valid.
        m_rows.push_back(std::move(m_insertRow));
        if (m_cachedUpdates) {
            row->status = RowStatus::Inserted;
            m_log.push_back(row);
        } else {
            row->status = RowStatus::Unchanged;
        }
    } else if (m_cachedUpdates && !SameValues(row->values, m_editBackup)) {
        // The original values are recorded at the first change only. A value going from 1 to 2 and
        // then to 3 in two posts keeps 1 as its original. A row inserted in the log stays an
        // insert.
        if (row->status == RowStatus::Unchanged) {
            row->original = m_editBackup;
            row->status = RowStatus::Modified;
        }
        // A row already applied and then changed again counts as pending once more. It stands in
        // the log only once.
        row->applied = false;
        if (std::find(m_log.begin(), m_log.end(), row) == m_log.end())
            m_log.push_back(row);
    }
    m_editBackup.clear();
    row->calcStale = true;
    m_modified = false;
    m_state = DatasetState::Browse;
    ++m_version;
    notifyState();
    reposition(row);
    if (m_cur >= 0 && m_cur < int(m_view.size()) && m_view[m_cur] == row)
        notifyRow(m_cur);
    notifyData(nullptr);
}

void Dataset::cancel()
{
    checkActive();
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    emit beforeCancel(this);
    if (m_state == DatasetState::Insert) {
        // The view has to give up its pointer before the row is destroyed by the reset below.
        const int index = rowIndex(m_insertRow.get());
        if (index >= 0)
            viewErase(index);
        m_insertRow.reset();
        // Back to the row that was current before the insert.
        m_cur = m_rowBeforeInsert ? rowIndex(m_rowBeforeInsert) : -1;
        if (m_cur < 0)
            m_cur = m_view.empty() ? -1 : std::clamp(index - 1, 0, int(m_view.size()) - 1);
        m_bof = m_cur <= 0;
        m_eof = m_view.empty();
        notifyCurrent();
    } else {
        // An edit not yet posted has touched neither status nor log, so restoring the values
        // undoes it.
        Row *row = activeRow();
        row->values = m_editBackup;
        row->calcStale = true;
        m_editBackup.clear();
        notifyRow(m_cur);
    }
    m_modified = false;
    m_state = DatasetState::Browse;
    ++m_version;
    notifyState();
    notifyData(nullptr);
    emit afterCancel(this);
}

// A row still being inserted is simply cancelled. With cached updates the row moves to m_deleted
// and the log; otherwise the delete is applied first, and the row leaves memory only if that
// works.
void Dataset::deleteRecord()
{
    checkActive();
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (m_view.empty())
        throw VdError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(objectName()));
    if (!canModify() || !m_updateOptions.enableDelete)
        throw VdError(QStringLiteral("%1: rows cannot be deleted").arg(objectName()));
    if (m_state == DatasetState::Edit) {
        // Unposted changes are undone first, so the delete works with the stored values and not
        // with half-edited ones.
        activeRow()->values = m_editBackup;
        m_editBackup.clear();
        m_state = DatasetState::Browse;
    }
    emit beforeDelete(this);
    emit beforeScroll(this);
    Row *row = activeRow();
    const int index = m_cur;
    if (!m_cachedUpdates) {
        const RowStatus status = row->status;
        row->original = row->values;
        row->status = RowStatus::Deleted;
        std::vector<Row *> one{row};
        if (applyChanges(one, 0) > 0) {
            row->status = status;
            row->original.clear();
            row->applied = false;
            throw DbError(row->error, row->errorCode);
        }
    }
    auto owned = std::find_if(m_rows.begin(), m_rows.end(), [&](const auto &r) { return r.get() == row; });
    // Keeps the row alive after it has left m_rows, as the code below still uses it. If nobody
    // takes it over, it is destroyed at the end of this method.
    std::unique_ptr<Row> taken = std::move(*owned);
    m_rows.erase(owned);
    viewErase(index);
    if (m_cachedUpdates) {
        if (row->status == RowStatus::Inserted) {
            dropFromLog(row);
        } else {
            // A row changed earlier keeps the original values from before its first change; only
            // an untouched one takes its present values.
            if (row->status == RowStatus::Unchanged)
                row->original = row->values;
            row->status = RowStatus::Deleted;
            row->applied = false;
            if (std::find(m_log.begin(), m_log.end(), row) == m_log.end())
                m_log.push_back(row);
            // m_deleted owns the row from here on, so the pointer in the log stays valid and
            // revertRow can bring the row back.
            m_deleted.push_back(std::move(taken));
        }
    }
    m_cur = m_view.empty() ? -1 : std::min(index, int(m_view.size()) - 1);
    m_eof = m_view.empty();
    m_state = DatasetState::Browse;
    ++m_version;
    notifyState();
    notifyCurrent();
    notifyData(nullptr);
    emit afterDelete(this);
    emit afterScroll(this);
}

void Dataset::appendRecord(const QVariantList &values)
{
    append();
    for (int i = 0; i < values.size() && i < m_fields.size(); ++i) {
        Field *field = m_fields[i];
        // Values are matched to fields by position. Nulls are skipped, so defaults from newRecord
        // handlers and master keys stay in place.
        if (field->fieldKind() == FieldKind::Data && !isNullValue(values[i]))
            field->setValue(values[i]);
    }
    m_modified = true;
    post();
}

// ---- search ----

bool Dataset::rowMatches(Row *row, const std::vector<int> &fields, const QVariantList &values, LocateOptions options)
{
    // All fields must match. Nulls are settled first: a null key matches a null value and nothing
    // else, even in a partial search.
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field *field = m_fields[fields[i]];
        const QVariant v = fieldValue(row, field);
        const QVariant &key = values[qsizetype(i)];
        if (isNullValue(key) || isNullValue(v)) {
            if (isNullValue(key) != isNullValue(v))
                return false;
            continue;
        }
        // A partial search works on the text of any type, so the key 12 finds the number 123.
        if (IsStringType(field->dataType()) || options.testFlag(LocateOption::PartialKey)) {
            const Qt::CaseSensitivity cs = options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            const QString text = v.toString(), keyText = key.toString();
            if (options.testFlag(LocateOption::PartialKey) ? !text.startsWith(keyText, cs) : text.compare(keyText, cs) != 0)
                return false;
        } else if (CompareValues(v, key) != 0) {
            return false;
        }
    }
    return true;
}

namespace {

// Gives one value for each key field where it can. For a single field, a list of one is unpacked
// but a longer one is kept as one value; for several fields, a plain value gives a list of one,
// which the count check in locate and lookup refuses.
QVariantList keyList(const QVariant &keyValues, size_t fieldCount)
{
    if (keyValues.metaType().id() == QMetaType::QVariantList && (fieldCount > 1 || keyValues.toList().size() == 1))
        return keyValues.toList();
    if (keyValues.metaType().id() == QMetaType::QStringList && fieldCount > 1)
        return keyValues.toList();
    return {keyValues};
}

} // namespace

// Searches the view from its first row, not from the cursor, so rows outside filter or range are
// not found. If there is no match, the cursor does not move.
bool Dataset::locate(const QString &keyFields, const QVariant &keyValues, LocateOptions options)
{
    checkActive();
    checkBrowseMode();
    const std::vector<int> fields = fieldIndexes(keyFields);
    QVariantList values = keyList(keyValues, fields.size());
    if (fields.empty() || values.size() != qsizetype(fields.size()))
        throw VdError(QStringLiteral("%1: Locate needs one value for each of %2").arg(objectName(), keyFields));
    // Keys are brought to the field's type once, before the loop: "12" for an integer field
    // becomes 12. A key that does not convert is compared as it was given.
    for (size_t i = 0; i < fields.size(); ++i) {
        bool ok = false;
        const QVariant typed = ConvertValue(values[qsizetype(i)], m_fields[fields[i]]->dataType(), &ok);
        if (ok && !IsStringType(m_fields[fields[i]]->dataType()))
            values[qsizetype(i)] = typed;
    }
    for (int i = 0; i < int(m_view.size()); ++i) {
        if (rowMatches(m_view[i], fields, values, options)) {
            if (i != m_cur)
                scrollTo(i);
            return true;
        }
    }
    return false;
}

const Dataset::LookupIndex &Dataset::lookupIndex(const std::vector<int> &fields, const QString &key)
{
    LookupIndex &index = m_lookupIndexes[key];
    // The version check makes a change of rows or view rebuild the index before it is used again.
    if (index.version != m_version || index.rows.isEmpty()) {
        index.rows.clear();
        index.version = m_version;
        for (Row *row : m_view) {
            QString k;
            // The separator character after each part keeps composite keys apart: "1" with "23"
            // and "12" with "3" would otherwise both read "123".
            for (int f : fields)
                k += fieldValue(row, m_fields[f]).toString() + QChar(0x1f);
            // Of several rows with the same key, the first in view order is kept, as locate would
            // find it.
            if (!index.rows.contains(k))
                index.rows.insert(k, row);
        }
    }
    return index;
}

// Reads a value without moving the cursor or ending an edit, so it can also run while fields are
// calculated or a view is painting.
QVariant Dataset::lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields)
{
    checkActive();
    const std::vector<int> fields = fieldIndexes(keyFields);
    const QVariantList values = keyList(keyValues, fields.size());
    if (fields.empty() || values.size() != qsizetype(fields.size()))
        throw VdError(QStringLiteral("%1: Lookup needs one value for each of %2").arg(objectName(), keyFields));
    const std::vector<int> results = fieldIndexes(resultFields);
    QString key;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (isNullValue(values[qsizetype(i)]))
            return {};
        // The index holds the texts of typed values, so the key has to take the field's type
        // first: "007" for an integer field becomes "7", as the index spells it.
        key += ConvertValue(values[qsizetype(i)], m_fields[fields[i]]->dataType()).toString() + QChar(0x1f);
    }
    Row *row = lookupIndex(fields, keyFields.toLower()).rows.value(key, nullptr);
    if (!row)
        return {};
    // One result field gives its bare value, several give a list in the order of their names.
    if (results.size() == 1)
        return fieldValue(row, m_fields[results.front()]);
    QVariantList list;
    for (int r : results)
        list << fieldValue(row, m_fields[r]);
    return list;
}

// ---- cached changes ----

void Dataset::setCachedUpdates(bool on)
{
    if (m_cachedUpdates == on)
        return;
    // Without cached updates, post no longer uses the log, so switching over with pending changes
    // would leave them behind.
    if (!on && updatesPending())
        throw VdError(QStringLiteral("%1 has changes that are not applied").arg(objectName()));
    m_cachedUpdates = on;
}

bool Dataset::updatesPending() const
{
    // Applied rows stay in the log until commitUpdates, so the log's size alone says nothing about
    // pending changes.
    return std::any_of(m_log.begin(), m_log.end(), [](const Row *r) { return !r->applied; });
}

int Dataset::changeCount() const
{
    return int(std::count_if(m_log.begin(), m_log.end(), [](const Row *r) { return !r->applied; }));
}

// Returns the number of rows that failed. Here there is nothing to write to, so each row is marked
// as applied and none fails.
int Dataset::applyChanges(const std::vector<Row *> &rows, int)
{
    for (Row *row : rows)
        row->applied = true;
    return 0;
}

// Takes over values that came back with the write. An invalid slot means that nothing came back
// and leaves the value alone; a typed null is valid and does overwrite it.
void Dataset::takeReadBack(Row *row)
{
    for (size_t i = 0; i < row->readBack.size() && i < row->values.size(); ++i)
        if (row->readBack[i].isValid())
            row->values[i] = row->readBack[i];
    row->readBack.clear();
    row->calcStale = true;
}

// Sends the pending rows and returns how many failed. Applied rows remain in the log until
// commitUpdates settles them; failed ones keep their error for reconcile.
int Dataset::applyUpdates(int maxErrors)
{
    checkActive();
    checkBrowseMode();
    std::vector<Row *> pending;
    for (Row *row : m_log) {
        if (!row->applied) {
            // Errors of an earlier attempt are removed, so those left afterwards belong to this
            // one.
            row->error.clear();
            row->errorCode.clear();
            pending.push_back(row);
        }
    }
    if (pending.empty())
        return 0;
    const int failed = applyChanges(pending, maxErrors);
    for (Row *row : pending)
        if (row->applied)
            takeReadBack(row);
    ++m_version;
    notifyReset();
    notifyData(nullptr);
    return failed;
}

void Dataset::dropFromLog(Row *row)
{
    m_log.erase(std::remove(m_log.begin(), m_log.end(), row), m_log.end());
}

void Dataset::commitUpdates()
{
    std::vector<Row *> kept;
    for (Row *row : m_log) {
        if (!row->applied) {
            kept.push_back(row);
            continue;
        }
        if (row->status == RowStatus::Deleted) {
            // An applied delete is final, so the row kept in m_deleted is freed and its log entry
            // is not carried over.
            m_deleted.erase(std::remove_if(m_deleted.begin(), m_deleted.end(), [&](const auto &r) { return r.get() == row; }),
                            m_deleted.end());
            continue;
        }
        row->status = RowStatus::Unchanged;
        row->original.clear();
        row->applied = false;
        row->error.clear();
    }
    m_log = std::move(kept);
}

void Dataset::revertRow(Row *row)
{
    dropFromLog(row);
    row->error.clear();
    switch (row->status) {
    case RowStatus::Inserted:
        // The view loses its pointer before m_rows destroys the row.
        m_view.erase(std::remove(m_view.begin(), m_view.end(), row), m_view.end());
        m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [&](const auto &r) { return r.get() == row; }), m_rows.end());
        return;
    case RowStatus::Modified:
        row->values = row->original;
        break;
    case RowStatus::Deleted: {
        row->values = row->original;
        auto it = std::find_if(m_deleted.begin(), m_deleted.end(), [&](const auto &r) { return r.get() == row; });
        if (it != m_deleted.end()) {
            // The row comes back at the end of m_rows and not at its old place; it reaches the
            // view again when the caller rebuilds it.
            m_rows.push_back(std::move(*it));
            m_deleted.erase(it);
        }
        break;
    }
    case RowStatus::Unchanged: break;
    }
    row->original.clear();
    row->status = RowStatus::Unchanged;
    row->applied = false;
    row->calcStale = true;
}

void Dataset::cancelUpdates()
{
    checkActive();
    cancel();
    // revertRow removes entries from m_log, so the loop runs over a copy, newest change first.
    const std::vector<Row *> log = m_log;
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (!(*it)->applied)
            revertRow(*it);
    resetView(true);
}

void Dataset::reconcile()
{
    checkActive();
    const std::vector<Row *> log = m_log;
    bool changedRows = false;
    for (Row *row : log) {
        if (row->error.isEmpty() || row->applied)
            continue;
        const UpdateKind kind = row->status == RowStatus::Inserted ? UpdateKind::Insert
                                : row->status == RowStatus::Deleted ? UpdateKind::Delete
                                                                     : UpdateKind::Modify;
        ReconcileAction action = ReconcileAction::Skip;
        {
            // With m_reconcileRow set, activeRow returns the failed row, so handlers can read its
            // fields even if it was deleted. The destructor clears the slot also when a handler
            // throws.
            struct Restore {
                Row *&slot;
                ~Restore() { slot = nullptr; }
            } restore{m_reconcileRow};
            m_reconcileRow = row;
            emit reconcileError(this, DbError(row->error, row->errorCode), kind, action);
        }
        // The remaining rows keep their errors and stay in the log; what was settled before is
        // still shown by the reset below.
        if (action == ReconcileAction::Abort)
            break;
        switch (action) {
        case ReconcileAction::Cancel:
        case ReconcileAction::Refresh:
            revertRow(row);
            if (action == ReconcileAction::Refresh && row->status == RowStatus::Unchanged)
                reloadRow(*row);
            changedRows = true;
            break;
        // The row stays pending, so the next applyUpdates sends it again with its corrected
        // values.
        case ReconcileAction::Correct: row->error.clear(); break;
        case ReconcileAction::Merge:
            row->applied = true;
            commitUpdates();
            changedRows = true;
            break;
        default: break;
        }
    }
    if (changedRows)
        resetView(true);
}

RowStatus Dataset::updateStatus() const
{
    const Row *row = activeRow();
    return row ? row->status : RowStatus::Unchanged;
}

QString Dataset::rowError() const
{
    const Row *row = activeRow();
    return row ? row->error : QString();
}

QStringList Dataset::applyErrors() const
{
    QStringList errors;
    for (const Row *row : m_log)
        if (!row->error.isEmpty())
            errors << row->error;
    return errors;
}

void Dataset::saveToFile(const QString &fileName)
{
    checkActive();
    const QString path = fileName.isEmpty() ? m_persistentFileName : fileName;
    if (path.isEmpty())
        throw VdError(QStringLiteral("%1: no file to save to").arg(objectName()));
    DatasetStorage::save(*this, path);
    // Only a save to the dataset's own file counts as saved. After a copy to another file, close()
    // still writes the persistent one.
    if (fileName.isEmpty() || fileName == m_persistentFileName)
        m_savedVersion = m_version;
}

// ---- telling views and data sources ----

void Dataset::attachSource(DataSource *source)
{
    // Sources destroyed in the meantime have become null pointers and are cleared out here; a
    // source is held only once.
    m_sources.removeAll(nullptr);
    if (!m_sources.contains(source))
        m_sources << source;
}

void Dataset::detachSource(DataSource *source)
{
    m_sources.removeAll(source);
}

// A null field stands for the whole row. The loop runs over a copy of the list, because a handler
// may attach or detach sources, and each pointer is tested, because a handler may also destroy
// one.
void Dataset::notifyData(Field *field)
{
    if (m_disableCount > 0) {
        m_pendingNotify = true;
        return;
    }
    if (field)
        emit fieldChanged(field);
    const QList<QPointer<DataSource>> sources = m_sources;
    for (const QPointer<DataSource> &source : sources)
        if (source && source->m_enabled)
            emit source->dataChange(source, field);
}

void Dataset::notifyState()
{
    if (m_disableCount > 0) {
        m_pendingNotify = true;
        return;
    }
    const QList<QPointer<DataSource>> sources = m_sources;
    for (const QPointer<DataSource> &source : sources)
        if (source && source->m_enabled)
            emit source->stateChange(source);
}

void Dataset::notifyReset()
{
    if (m_disableCount > 0) {
        m_pendingNotify = true;
        return;
    }
    // The reset comes first, so listeners know the new rows before they are given a cursor
    // position in them.
    emit rowsReset();
    emit currentRowChanged(m_cur);
}

void Dataset::notifyRow(int row)
{
    if (m_disableCount > 0)
        m_pendingNotify = true;
    else if (row >= 0)
        emit rowChanged(row);
}

void Dataset::notifyCurrent()
{
    if (m_disableCount > 0)
        m_pendingNotify = true;
    else
        emit currentRowChanged(m_cur);
}

// Calls nest: after two disables, only the second enable sends anything. However many notices were
// held back, one full reset with state and data replaces them, and nothing is sent if none was. An
// enable without a disable does nothing.
void Dataset::enableControls()
{
    if (m_disableCount == 0 || --m_disableCount > 0 || !m_pendingNotify)
        return;
    m_pendingNotify = false;
    notifyReset();
    notifyState();
    notifyData(nullptr);
}

} // namespace Data
