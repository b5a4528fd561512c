/*
 * Decides which rows of a dataset are visible and in what order, and moves the cursor among them.
 * m_rows owns the rows; m_view holds bare pointers to those that pass the filter and master range,
 * sorted by m_order, and m_cur is a zero-based position in it, or -1 for none. Changed settings
 * are compiled into m_filter and m_order before the view is reset, while a single posted row is
 * only put in its new place. A change in the master arrives in masterChanged, which rebuilds the
 * view when the linking values differ. Navigation first settles a pending edit with
 * checkBrowseMode and then wraps the move in beforeScroll and afterScroll.
 */
#include "Platform/Data/Dataset/Dataset.h"

#include <algorithm>

#include "Platform/Data/Dataset/DatasetPrivate.h"
#include "Platform/Data/Dataset/FilterExpression.h"
#include "Platform/Sys/Program/VdError.h"

namespace Data {

using DatasetPrivate::isNullValue;

namespace {

// A name that is not found stays in the list as null, so the fields still line up with the master
// values by position.
std::vector<const Field *> fieldsNamed(const Dataset &dataset, const QStringList &names)
{
    std::vector<const Field *> fields;
    fields.reserve(size_t(names.size()));
    for (const QString &name : names)
        fields.push_back(dataset.findField(name));
    return fields;
}

// Whether a row's detail fields hold the master's values; a detail field the dataset lacks
// lets no row through.
template <typename ValueOf>
bool inMasterRange(const std::vector<const Field *> &details, const QVariantList &masterValues, ValueOf valueOf)
{
    // No master values means there is no master row, and then no detail row is shown, not all of
    // them.
    if (masterValues.isEmpty())
        return false;
    for (size_t i = 0; i < details.size() && i < size_t(masterValues.size()); ++i) {
        const QVariant &master = masterValues[qsizetype(i)];
        // A null master value matches nothing, not even a null detail value, so rows without a
        // link do not gather under a master without a key.
        if (!details[i] || !SameValue(valueOf(details[i]), master) || isNullValue(master))
            return false;
    }
    return true;
}

} // namespace

// ---- the view: filter, order, master range ----

void Dataset::compileOrder()
{
    // Field names given directly win over a named index, which is looked up only when they are
    // empty. The old keys are dropped first, so an index that is not found throws with m_order
    // left empty.
    m_order.clear();
    QString orderFields = m_indexFieldNames;
    QString desc, nocase;
    if (orderFields.isEmpty() && !m_indexName.isEmpty()) {
        const auto it = std::find_if(m_indexes.begin(), m_indexes.end(),
                                     [&](const IndexDef &d) { return d.name.compare(m_indexName, Qt::CaseInsensitive) == 0; });
        if (it == m_indexes.end())
            throw VdError(QStringLiteral("%1: Index '%2' not found").arg(objectName(), m_indexName));
        orderFields = it->fields;
        desc = it->descFields;
        nocase = it->caseInsensitiveFields;
    }
    const QStringList descNames = SplitNames(desc), nocaseNames = SplitNames(nocase);
    for (const QString &item : SplitNames(orderFields)) {
        QString name = item;
        QString options;
        // Options follow a colon: Name:DN sorts by Name, descending and ignoring case. A named
        // index can say the same through its own lists of descending and case-insensitive fields,
        // so either source sets the flag.
        if (const qsizetype colon = item.indexOf(QLatin1Char(':')); colon > 0) {
            name = item.left(colon).trimmed();
            options = item.mid(colon + 1).toUpper();
        }
        SortKey key{fieldByName(name)->index(), options.contains(QLatin1Char('D')) || descNames.contains(name, Qt::CaseInsensitive),
                    options.contains(QLatin1Char('N')) || nocaseNames.contains(name, Qt::CaseInsensitive)};
        m_order.push_back(key);
    }
}

void Dataset::compileFilter()
{
    // A null m_filter stands for no filter, and every row passes it. That is the result for a
    // filter switched off, a blank text or a dataset without fields.
    m_filter.reset();
    if (!m_filtered || m_filterText.trimmed().isEmpty() || m_fields.isEmpty())
        return;
    const auto resolve = [this](const QString &name) {
        const Field *field = findField(name);
        // The expression keeps the field's index, which matches later hands back to fetch the
        // value of a row. An unknown name yields an empty reference.
        return field ? FilterExpression::FieldRef{field->index(), field->dataType()} : FilterExpression::FieldRef{};
    };
    m_filter = std::make_unique<FilterExpression>(m_filterText, resolve, m_filterCaseInsensitive);
}

bool Dataset::rowPasses(Row *row)
{
    // Applies the same conditions as rebuildView, to one row. The detail fields are looked up at
    // each call, which is why the loop over all rows does not use it.
    if (m_masterRange
        && !inMasterRange(fieldsNamed(*this, detailFieldList()), m_masterValues, [&](const Field *field) { return fieldValue(row, field); }))
        return false;
    if (m_filter)
        return m_filter->matches([this, row](int index) { return fieldValue(row, m_fields[index]); });
    return true;
}

int Dataset::rowCompare(const Row *a, const Row *b) const
{
    for (const SortKey &key : m_order) {
        const Field *field = m_fields[key.field];
        int c = 0;
        // A data column is compared where the row holds it, without copies.
        if (field->fieldKind() == FieldKind::Data) {
            c = CompareValues(a->values[key.field], b->values[key.field], key.caseInsensitive);
        } else {
            // Other kinds of field go through fieldValue, which takes a non-const dataset and row,
            // hence the casts.
            auto *self = const_cast<Dataset *>(this);
            c = CompareValues(self->fieldValue(const_cast<Row *>(a), field), self->fieldValue(const_cast<Row *>(b), field), key.caseInsensitive);
        }
        // Each key turns its own result round, so ascending and descending keys can be mixed. The
        // first key that differs decides.
        if (key.descending)
            c = -c;
        if (c != 0)
            return c;
    }
    return 0;
}

void Dataset::rebuildView(bool keepCurrent)
{
    // The row is remembered by pointer and before the view is cleared, since its position may
    // change or vanish.
    Row *current = keepCurrent ? activeRow() : nullptr;
    // With masterByParams the rows are fetched for the master's values already, so they are not
    // narrowed down here again.
    m_masterRange = m_masterSource && !masterFieldList().isEmpty() && !masterByParams();
    m_view.clear();
    m_view.reserve(m_rows.size());
    const bool plain = !m_masterRange && !m_filter;
    // The detail fields of the master range are found once for all rows.
    const std::vector<const Field *> details = m_masterRange ? fieldsNamed(*this, detailFieldList()) : std::vector<const Field *>();
    for (const auto &row : m_rows) {
        Row *r = row.get();
        const auto valueOf = [&](const Field *field) { return fieldValue(r, field); };
        if (plain
            || ((!m_masterRange || inMasterRange(details, m_masterValues, valueOf))
                && (!m_filter || m_filter->matches([&](int index) { return valueOf(m_fields[index]); }))))
            m_view.push_back(r);
    }
    if (!m_order.empty()) {
        const auto before = [this](const Row *a, const Row *b) { return rowCompare(a, b) < 0; };
        // Rows most often arrive in the order asked for already (the key is the table's own).
        if (!std::is_sorted(m_view.begin(), m_view.end(), before))
            std::stable_sort(m_view.begin(), m_view.end(), before);
    }
    // When the former row no longer passes, or was not to be kept, the cursor goes to the first
    // row; it stays at -1 only in an empty view.
    m_cur = -1;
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

int Dataset::positionFor(Row *row) const
{
    // The view must be sorted and must not contain the row itself. Rows with equal keys stay in
    // front: for keys 1, 2, 2, 3 a new 2 gets position 3.
    const auto it = std::upper_bound(m_view.begin(), m_view.end(), row,
                                     [this](const Row *a, const Row *b) { return rowCompare(a, b) < 0; });
    return int(it - m_view.begin());
}

void Dataset::reposition(Row *row)
{
    // The row just posted is the current one; a search is needed only when it is not.
    const int from = m_cur >= 0 && m_cur < int(m_view.size()) && m_view[m_cur] == row ? m_cur : rowIndex(row);
    if (from < 0)
        return;
    // An edit can take a row out of the filter or master range. The cursor then stays at the same
    // position, now the following row, or goes back to the new last one: removing position 4 of
    // five rows leaves it at 3.
    if (!rowPasses(row)) {
        viewErase(from);
        m_cur = m_view.empty() ? -1 : std::min(from, int(m_view.size()) - 1);
        m_eof = m_view.empty();
        notifyCurrent();
        return;
    }
    if (m_order.empty())
        return;
    // The row is taken out only to search its new place among the others, then put back, so that
    // listeners of rowAboutToBeMoved still see the old order. With keys 1, 9, 4, 6 after an edit
    // of position 1, the search runs over 1, 4, 6 and gives 3, the position after the move.
    m_view.erase(m_view.begin() + from);
    const int to = positionFor(row);
    m_view.insert(m_view.begin() + from, row);
    if (from != to) {
        // While notifications are disabled the change is only noted in m_pendingNotify. The choice
        // is made once, so a before signal always has its after signal.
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

// The signals surround the change so that a model can open and close its own insertion around it.
// m_cur is not adjusted; that is up to the caller.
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

// As with viewInsert, the caller has to correct m_cur, which may now point past the end.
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
    // On a closed dataset the settings are only stored; nothing is compiled, so a faulty text
    // raises no error here.
    if (!isActive())
        return;
    try {
        // Inside the try as well: if the pending edit cannot be settled, the old filter text and
        // switch come back too.
        checkBrowseMode();
        compileFilter();
    } catch (...) {
        // A filter that does not compile leaves the old one in force.
        m_filterText = oldText;
        m_filtered = oldOn;
        // compileFilter had already dropped the old expression, so it is built again from the
        // restored text before the error goes on.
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
        // The flag is handed over when the expression is constructed, so an existing one has to be
        // built anew.
        compileFilter();
        resetView();
    }
}

void Dataset::applyOrder()
{
    if (!isActive())
        return;
    checkBrowseMode();
    compileOrder();
    resetView(true);
}

void Dataset::setIndexFieldNames(const QString &names)
{
    m_indexFieldNames = names;
    // Field names and index name exclude each other: setting one clears the other. An empty value
    // clears only itself, so a named index survives setIndexFieldNames with an empty text.
    if (!names.isEmpty())
        m_indexName.clear();
    applyOrder();
}

void Dataset::addIndex(const IndexDef &index)
{
    // A definition with the same name, whatever its case, is replaced. The current order is not
    // recompiled by this.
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
        connect(source, &DataSource::dataChange, this, [this](DataSource *, Field *field) {
            // A null field means more than one value may have changed. A single field matters only
            // if it is one of the linking fields.
            if (!field || masterFieldList().contains(field->fieldName(), Qt::CaseInsensitive))
                masterChanged();
        });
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
    const QStringList masters = masterFieldList();
    // Detail fields named explicitly come first, then the index fields without their options. If
    // those are fewer than the master fields, the master's names are used for both sides. The
    // result is cut to the number of master fields: one master field Id and index fields OrderId:D
    // and Line give just OrderId.
    QStringList details = SplitNames(m_detailFields);
    if (details.isEmpty()) {
        for (const QString &item : SplitNames(m_indexFieldNames))
            details << item.section(QLatin1Char(':'), 0, 0).trimmed();
    }
    if (details.size() < masters.size())
        details = masters;
    return details.mid(0, masters.size());
}

QVariantList Dataset::currentMasterValues() const
{
    if (!m_masterSource)
        return {};
    Dataset *master = m_masterSource->dataSet();
    // An empty master that is inserting its first row does count, as that row already has values
    // to link by. An empty list is what tells inMasterRange that no master row exists.
    if (!master || !master->isActive() || (master->isEmpty() && master->state() != DatasetState::Insert))
        return {};
    QVariantList values;
    for (const QString &name : masterFieldList())
        values << master->fieldByName(name)->value();
    return values;
}

void Dataset::refetchForMaster(const QVariantList &) {}

bool Dataset::reloadRow(Row &)
{
    return false;
}

namespace {

bool sameValues(const QVariantList &a, const QVariantList &b)
{
    // The length is compared first, so losing the master row, which gives an empty list, counts as
    // a change.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!SameValue(a[i], b[i]))
            return false;
    return true;
}

} // namespace

void Dataset::masterChanged()
{
    if (!isActive() || m_state == DatasetState::CalcFields)
        return;
    const QVariantList values = currentMasterValues();
    // Most master events leave the linking values alone, and stopping here saves a rebuild and
    // keeps the detail cursor where it is.
    if (sameValues(values, m_masterValues))
        return;
    // A pending detail edit is settled while its row and the old master values are still in place.
    checkBrowseMode();
    emit beforeScroll(this);
    m_masterValues = values;
    if (masterByParams() && masterClosed()) {
        // A master that closes has no row to read details for: its rows go without a read, which
        // would wait on the window's thread for a table another computer may hold.
        replaceRows({});
    } else if (masterByParams()) {
        refetchForMaster(values);
        // Its rows may be read while the window's events run, and one of them may close it.
        if (!isActive())
            return;
    }
    // The former detail row belongs to another master row, so the cursor starts at the first row
    // and is not kept.
    rebuildView(false);
    notifyReset();
    notifyData(nullptr);
    emit afterScroll(this);
}

bool Dataset::masterClosed() const
{
    const Dataset *master = m_masterSource ? m_masterSource->dataSet() : nullptr;
    // Having no master source, or a source without a dataset, counts as closed.
    return !master || !master->isActive();
}

// ---- cursor ----

void Dataset::moveTo(int index)
{
    // Does no checks and leaves m_bof and m_eof alone; callers pass a valid position and set the
    // flags themselves.
    m_cur = index;
    notifyCurrent();
    notifyData(nullptr);
}

void Dataset::scrollTo(int index)
{
    emit beforeScroll(this);
    // Going straight to a row clears both flags, even when it is the first or last one.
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
    // Set after the move and also when the cursor was there already, so first always ends with
    // m_bof true.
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

// Going past an end stops at the last or first row and sets its flag. With five rows and m_cur at
// 3, a distance of 4 aims at 7, moves to 4 and sets m_eof. A distance of 1 also reaches 4 but
// leaves m_eof false, so a loop that runs next until the end still handles the last row.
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

void Dataset::setRecNo(int recNo)
{
    checkActive();
    // A number out of range or that of the current row is ignored without an error, and without
    // ending a pending edit.
    if (recNo < 1 || recNo > int(m_view.size()) || recNo - 1 == m_cur)
        return;
    checkBrowseMode();
    // Checked again because settling the edit may have removed a row from the view, which makes
    // the last number invalid.
    if (recNo <= int(m_view.size()))
        scrollTo(recNo - 1);
}

Bookmark Dataset::bookmark() const
{
    const Row *row = activeRow();
    // Holds the row's id and not its position, so it still finds the row after sorting or
    // filtering has moved it.
    return row ? Bookmark{row->id} : Bookmark{};
}

bool Dataset::bookmarkValid(const Bookmark &bookmark) const
{
    // Only rows in the view count: a bookmark to a row that is filtered out is not valid until the
    // row shows again.
    return bookmark.isValid() && std::any_of(m_view.begin(), m_view.end(), [&](const Row *r) { return r->id == bookmark.id; });
}

void Dataset::gotoBookmark(const Bookmark &bookmark)
{
    checkActive();
    checkBrowseMode();
    const auto it = std::find_if(m_view.begin(), m_view.end(), [&](const Row *r) { return r->id == bookmark.id; });
    if (it == m_view.end())
        throw VdError(QStringLiteral("%1: Record not found").arg(objectName()));
    const int index = int(it - m_view.begin());
    // Going to the row that is current already emits no scroll signals and leaves m_bof and m_eof
    // unchanged.
    if (index != m_cur)
        scrollTo(index);
}

} // namespace Data
