/*
 * Takes a row through insert, edit, post, cancel and delete, and finds rows by key values. A new
 * row is owned by m_insertRow and already shown in m_view until post moves it into m_rows; an edit
 * works on the row itself, with its former values in m_editBackup. With m_cachedUpdates off, post
 * and deleteRecord go through applyChanges at once and throw if the row is refused; with it on,
 * they record the row in m_log. Finished changes raise m_version, which makes the lookup indexes
 * rebuild on next use.
 */
#include "Platform/Data/Dataset/Dataset.h"

#include <algorithm>

#include "Platform/Data/Dataset/DatasetPrivate.h"
#include "Platform/Sys/Program/VdError.h"

namespace Data {

using DatasetPrivate::isNullValue;

// ---- changes ----

bool Dataset::canModify() const
{
    return isActive() && !m_updateOptions.readOnly;
}

void Dataset::append()
{
    checkActive();
    checkBrowseMode();
    if (!canModify() || !m_updateOptions.enableInsert)
        throw VdError(QStringLiteral("%1: rows cannot be inserted").arg(objectName()));
    emit beforeInsert(this);
    emit beforeScroll(this);
    // Kept so that cancel can return to this row.
    m_rowBeforeInsert = activeRow();
    m_insertRow = newRow();
    m_insertRow->id = nextRowId();
    m_insertRow->status = RowStatus::Inserted;
    // With the cursor on 2 in a view of 5 rows, append places the row at 5 and insert at 2. In an
    // empty view m_cur may be -1, hence the lower bound of 0.
    const int position = m_insertPositionAppend ? int(m_view.size()) : std::max(m_cur, 0);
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
        // Detail fields and master values pair up by position; surplus entries and names without a
        // field are passed over.
        for (int i = 0; i < details.size() && i < m_masterValues.size(); ++i) {
            if (Field *field = findField(details[i])) {
                field->checkLength(m_masterValues[i]);
                m_insertRow->values[field->index()] = ConvertValue(m_masterValues[i], field->dataType());
                m_insertRow->assigned[field->index()] = true;
            }
        }
    }
    emit newRecord(this);
    // Values set by newRecord handlers do not count as a change. A new row that is left untouched
    // is therefore cancelled by checkBrowseMode, not posted.
    m_modified = false;
    notifyData(nullptr);
    emit afterInsert(this);
    emit afterScroll(this);
}

void Dataset::insert()
{
    m_insertPositionAppend = false;
    // Puts the flag back even when append throws; otherwise later appends would insert at the
    // cursor.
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
    // With no row to edit, editing starts a new one.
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
    // The row is asked for again, since a beforeEdit handler may have moved the cursor. The copy
    // serves cancel, and post compares against it to see whether anything changed.
    m_editBackup = activeRow()->values;
    m_modified = false;
    setState(DatasetState::Edit);
    notifyData(nullptr);
    emit afterEdit(this);
}

// Ends an open edit or insert: a modified row is posted, an untouched one cancelled. Since post
// can throw, callers must be ready for the dataset to remain in its editing state.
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
    // Comes before the required check, so a handler can still fill in missing values.
    emit beforePost(this);
    Row *row = activeRow();
    if (m_updateOptions.checkRequired) {
        // Only Data fields are checked. The throw leaves the edit open, with the typed values in
        // place.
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

// Sends the one row at once. For an edit the row is dressed as Modified, with its old values in
// original, just for the time of applyChanges, and becomes Unchanged again either way.
void Dataset::applyNow(Row *row)
{
    const bool inserting = m_state == DatasetState::Insert;
    if (!inserting) {
        // Nothing was changed, so nothing is sent; post still finishes the edit.
        if (SameValues(row->values, m_editBackup))
            return;
        row->original = m_editBackup;
        row->status = RowStatus::Modified;
    }
    std::vector<Row *> one{row};
    const int failed = applyChanges(one, 0);
    if (failed > 0) {
        // The typed values and m_editBackup are kept, and the throw below stops post before
        // finishPost. The user can correct the row and post again, or cancel.
        if (!inserting) {
            row->original.clear();
            row->status = RowStatus::Unchanged;
        }
        row->applied = false;
        throw DbError(row->error, row->errorCode);
    }
    const QVariant oldKey = indexedKeyOf(row);
    takeReadBack(row);
    // A new row is indexed as it is posted; a row of the list that had its key read back moves
    // in the index.
    if (!inserting && m_wholeKeyIndex.version == m_version)
        followReadBackKey(row, oldKey);
    row->status = inserting ? RowStatus::Inserted : RowStatus::Unchanged;
    row->original.clear();
    row->applied = false;
    row->error.clear();
}

// Moves a posted row into its lasting place, logs it when changes are cached, and leaves the
// editing state. For an uncached post it must run after applyNow, which still needs m_state and
// m_editBackup.
void Dataset::finishPost(Row *row, bool inserting)
{
    if (inserting) {
        // Only ownership moves; the row object stays where it is, so the pointer in m_view and the
        // row argument remain valid.
        m_rows.push_back(std::move(m_insertRow));
        if (m_cachedUpdates) {
            row->status = RowStatus::Inserted;
            m_log.push_back(row);
        } else {
            row->status = RowStatus::Unchanged;
        }
    } else if (m_cachedUpdates && !SameValues(row->values, m_editBackup)) {
        // Only the first edit records the original. A price changed from 5 to 7 and later to 9
        // keeps 5, and an inserted row stays Inserted, so both edits travel as one change.
        if (row->status == RowStatus::Unchanged) {
            row->original = m_editBackup;
            row->status = RowStatus::Modified;
        }
        // A row edited after it was applied but before it was committed becomes pending again; the
        // search below keeps it in the log just once.
        row->applied = false;
        if (std::find(m_log.begin(), m_log.end(), row) == m_log.end())
            m_log.push_back(row);
    }
    m_editBackup.clear();
    row->calcStale = true;
    m_modified = false;
    m_state = DatasetState::Browse;
    // A posted edit moved no key the index holds (each write of a key did, and made it stale);
    // a posted insert is one row more, indexed with the key it was posted with.
    const quint64 before = m_version;
    ++m_version;
    if (m_wholeKeyIndex.field >= 0 && m_wholeKeyIndex.version == before) {
        if (inserting)
            indexWholeKey(row);
        carryWholeKeyIndex(before);
    }
    notifyState();
    reposition(row);
    // After reposition the posted row may no longer be at the cursor, and then no rowChanged is
    // sent for it.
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
        // The index is needed for both viewErase and the new cursor, so it is taken while the row
        // exists. The view must drop its pointer before m_insertRow is reset.
        const int index = rowIndex(m_insertRow.get());
        // A view that moves its cursor while the row goes (a grid whose current row was the new
        // one) must find nothing left to post: the cancelled row would be stored after all.
        m_state = DatasetState::Browse;
        if (index >= 0)
            viewErase(index);
        m_insertRow.reset();
        // Back to the row that was current before the insert.
        m_cur = m_rowBeforeInsert ? rowIndex(m_rowBeforeInsert) : -1;
        // Used when the former row is not in the view. With 3 rows left, a cancelled row at 3
        // gives 2, and one at 0 gives 0.
        if (m_cur < 0)
            m_cur = m_view.empty() ? -1 : std::clamp(index - 1, 0, int(m_view.size()) - 1);
        m_bof = m_cur <= 0;
        m_eof = m_view.empty();
        notifyCurrent();
    } else {
        Row *row = activeRow();
        // The edit wrote into the row itself, so undoing it means copying the backup over it.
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

void Dataset::deleteRecord()
{
    checkActive();
    // The new row is in neither m_rows nor the log, so deleting it is the same as cancelling it.
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (m_view.empty())
        throw VdError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(objectName()));
    if (!canModify() || !m_updateOptions.enableDelete)
        throw VdError(QStringLiteral("%1: rows cannot be deleted").arg(objectName()));
    if (m_state == DatasetState::Edit) {
        // Unposted edits are undone first, so that the delete works with the values from before
        // the edit and not with half-typed ones.
        activeRow()->values = m_editBackup;
        m_editBackup.clear();
        m_state = DatasetState::Browse;
    }
    emit beforeDelete(this);
    emit beforeScroll(this);
    Row *row = activeRow();
    const int index = m_cur;
    if (!m_cachedUpdates) {
        // The row leaves the lists only once the delete has been accepted. On refusal its status
        // is put back and it stays where it was.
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
    // Holds the row alive past its removal from m_rows, as the code below still uses it. Unless it
    // is handed to m_deleted, it is freed when the method returns.
    std::unique_ptr<Row> taken = std::move(*owned);
    m_rows.erase(owned);
    viewErase(index);
    if (m_cachedUpdates) {
        if (row->status == RowStatus::Inserted) {
            dropFromLog(row);
        } else {
            // A row already Modified keeps its original from before the first edit, which is what
            // revertRow restores.
            if (row->status == RowStatus::Unchanged)
                row->original = row->values;
            row->status = RowStatus::Deleted;
            row->applied = false;
            if (std::find(m_log.begin(), m_log.end(), row) == m_log.end())
                m_log.push_back(row);
            // Keeps the row for the log until commitUpdates frees it or revertRow brings it back.
            m_deleted.push_back(std::move(taken));
        }
    }
    // The following row moves up under the cursor. Deleting row 4 of rows 0 to 4 leaves four, so
    // the cursor goes to 3.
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
        // Values pair with m_fields by position, so other kinds of fields take up a place too,
        // though their value is skipped. A null leaves what newRecord or the master row had set.
        if (field->fieldKind() == FieldKind::Data && !isNullValue(values[i]))
            field->setValue(values[i]);
    }
    m_modified = true;
    post();
}

// ---- search ----

bool Dataset::rowMatches(Row *row, const std::vector<int> &fields, const QVariantList &values, LocateOptions options)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field *field = m_fields[fields[i]];
        const QVariant v = fieldValue(row, field);
        const QVariant &key = values[qsizetype(i)];
        // Null matches only null; a null on one side alone rules the row out.
        if (isNullValue(key) || isNullValue(v)) {
            if (isNullValue(key) != isNullValue(v))
                return false;
            continue;
        }
        // PartialKey compares as text whatever the field type, so the key 12 also finds 123. Other
        // non-text fields are compared by value.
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

// Turns the key argument into a list of values. For a single field a list is unpacked only if it
// holds exactly one entry; otherwise it counts as one value. The callers check that the count fits
// the fields.
QVariantList keyList(const QVariant &keyValues, size_t fieldCount)
{
    if (keyValues.metaType().id() == QMetaType::QVariantList && (fieldCount > 1 || keyValues.toList().size() == 1))
        return keyValues.toList();
    if (keyValues.metaType().id() == QMetaType::QStringList && fieldCount > 1)
        return keyValues.toList();
    return {keyValues};
}

} // namespace

bool Dataset::locate(const QString &keyFields, const QVariant &keyValues, LocateOptions options)
{
    checkActive();
    checkBrowseMode();
    const std::vector<int> fields = fieldIndexes(keyFields);
    QVariantList values = keyList(keyValues, fields.size());
    if (fields.empty() || values.size() != qsizetype(fields.size()))
        throw VdError(QStringLiteral("%1: Locate needs one value for each of %2").arg(objectName(), keyFields));
    for (size_t i = 0; i < fields.size(); ++i) {
        bool ok = false;
        // Typed once here instead of for every row. A key that cannot be converted is left as
        // given, and text fields keep theirs because rowMatches compares them as text.
        const QVariant typed = ConvertValue(values[qsizetype(i)], m_fields[fields[i]]->dataType(), &ok);
        if (ok && !IsStringType(m_fields[fields[i]]->dataType()))
            values[qsizetype(i)] = typed;
    }
    for (int i = 0; i < int(m_view.size()); ++i) {
        if (rowMatches(m_view[i], fields, values, options)) {
            // The first match in view order wins; if it is already current, there is no scrolling.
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
    // Any change of m_version makes the index stale, since its row pointers and key texts may no
    // longer hold. An empty index is also rebuilt.
    if (index.version != m_version || index.rows.isEmpty()) {
        index.rows.clear();
        index.version = m_version;
        for (Row *row : m_view) {
            QString k;
            // The separator after each part keeps "ab", "c" apart from "a", "bc".
            for (int f : fields)
                k += fieldValue(row, m_fields[f]).toString() + QChar(0x1f);
            // On duplicate keys the first row in view order is kept, the same one locate would
            // stop at.
            if (!index.rows.contains(k))
                index.rows.insert(k, row);
        }
    }
    return index;
}

// Reads through an index without moving the cursor or, unlike locate, ending an open edit. One
// result field gives its plain value, several give a list, and no match gives an invalid QVariant.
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
        // Built in the same form as the index keys: converted to the field's type, turned to text
        // and closed with the separator.
        key += ConvertValue(values[qsizetype(i)], m_fields[fields[i]]->dataType()).toString() + QChar(0x1f);
    }
    Row *row = lookupIndex(fields, keyFields.toLower()).rows.value(key, nullptr);
    if (!row)
        return {};
    if (results.size() == 1)
        return fieldValue(row, m_fields[results.front()]);
    QVariantList list;
    for (int r : results)
        list << fieldValue(row, m_fields[r]);
    return list;
}

} // namespace Data
