/*
 * Keeps the log of cached row changes, carries it through applying, committing, reverting and
 * reconciling, and tells sources and signal listeners what changed. A row in m_log is pending
 * while its applied flag is false; applyUpdates hands the pending rows to applyChanges and then
 * takes the values read back into the rows that went through. Applied rows stay in the log until
 * commitUpdates drops them, so revokeAppliedUpdates can still make them pending again. Rows that
 * were refused keep their error, and reconcile asks a handler what to do with each. Notifications
 * are held while m_disableCount is above zero, and enableControls makes up for them.
 */
#include "Platform/Data/Dataset/Dataset.h"

#include <algorithm>
#include <map>

#include "Platform/Data/Dataset/AfterReconcile.h"
#include "Platform/Data/Dataset/DatasetStorage.h"
#include "Platform/Sys/Program/VdError.h"

namespace Data {

// ---- cached changes ----

void Dataset::setCachedUpdates(bool on)
{
    if (m_cachedUpdates == on)
        return;
    // With caching off, post and deleteRecord send each change at once, so pending rows would be
    // left behind in the log. Rows already applied but not committed do not block the switch.
    if (!on && updatesPending())
        throw VdError(QStringLiteral("%1 has changes that are not applied").arg(objectName()));
    m_cachedUpdates = on;
}

bool Dataset::updatesPending() const
{
    return std::any_of(m_log.begin(), m_log.end(), [](const Row *r) { return !r->applied; });
}

int Dataset::changeCount() const
{
    return int(std::count_if(m_log.begin(), m_log.end(), [](const Row *r) { return !r->applied; }));
}

// Stores nothing: it marks the rows applied and reports zero refusals. Callers read the result as
// the number of refused rows and look at each row's applied flag to see which went through.
int Dataset::applyChanges(const std::vector<Row *> &rows, int)
{
    for (Row *row : rows)
        row->applied = true;
    return 0;
}

void Dataset::takeReadBack(Row *row)
{
    // An invalid entry means that nothing was read back for that column. With readBack {17,
    // invalid} and values {null, "a"} the row ends as {17, "a"}.
    for (size_t i = 0; i < row->readBack.size() && i < row->values.size(); ++i)
        if (row->readBack[i].isValid())
            row->values[i] = row->readBack[i];
    row->readBack.clear();
    row->calcStale = true;
}

std::vector<Row *> Dataset::pendingForApply()
{
    checkActive();
    // Posts or cancels an open edit first, so that its row is in the log before the log is read.
    checkBrowseMode();
    std::vector<Row *> pending;
    for (Row *row : m_log) {
        if (!row->applied) {
            // Errors of an earlier run go, so that an error found afterwards belongs to this one.
            row->error.clear();
            row->errorCode.clear();
            pending.push_back(row);
        }
    }
    return pending;
}

void Dataset::unapply(const std::vector<Row *> &rows)
{
    for (Row *row : rows) {
        row->applied = false;
        row->readBack.clear();
    }
}

int Dataset::applyUpdates(int maxErrors)
{
    const std::vector<Row *> pending = pendingForApply();
    if (pending.empty())
        return 0;
    int failed = 0;
    if (!m_applySender) {
        failed = applyChanges(pending, maxErrors);
    } else {
        try {
            // The sender decides when the closure runs and may wrap it in a transaction. A throw
            // undoes the applied marks of the whole batch; a plain refusal count leaves the
            // accepted rows applied.
            failed = m_applySender([&] { return applyChanges(pending, maxErrors); });
        } catch (...) {
            // Sent and then taken back (a transaction around it rolled back, or Cancel): none
            // of it is stored.
            unapply(pending);
            throw;
        }
    }
    takeApplied(pending);
    return failed;
}

int Dataset::applyUpdatesTogether(const std::vector<Dataset *> &datasets, const ApplySender &sender)
{
    std::vector<std::pair<Dataset *, std::vector<Row *>>> pending;
    // Everything is gathered before the sender is called, because pendingForApply may post an open
    // edit and throw; at that point nothing has been sent.
    for (Dataset *dataset : datasets)
        if (std::vector<Row *> rows = dataset->pendingForApply(); !rows.empty())
            pending.emplace_back(dataset, std::move(rows));
    if (pending.empty())
        return 0;
    const auto unapplyAll = [&] {
        for (auto &[dataset, rows] : pending)
            dataset->unapply(rows);
    };
    int failed = 0;
    try {
        failed = sender([&] {
            int refused = 0;
            // Stops at the first dataset with a refusal, so the result is that dataset's count and
            // not a sum over all.
            for (auto &[dataset, rows] : pending)
                if ((refused = dataset->applyChanges(rows, 0)) > 0)
                    break;
            return refused;
        });
    } catch (...) {
        unapplyAll();
        throw;
    }
    // One refused row stores none of them (the sender has rolled back what went before it).
    if (failed > 0)
        unapplyAll();
    // After a refusal no row is marked applied, so no values are taken here, but the views are
    // still told and can show the errors.
    for (auto &[dataset, rows] : pending)
        dataset->takeApplied(rows);
    return failed;
}

void Dataset::takeApplied(const std::vector<Row *> &pending)
{
    // The index of whole-number keys follows what was read back (an inserted row's serial
    // number), so that the next read of one key does not make it again.
    const bool indexed = m_wholeKeyIndex.field >= 0 && m_wholeKeyIndex.version == m_version;
    for (Row *row : pending) {
        if (!row->applied)
            continue;
        // The old key has to be read before takeReadBack overwrites it, or the index entry to move
        // could not be found.
        const QVariant oldKey = indexedKeyOf(row);
        takeReadBack(row);
        if (indexed)
            followReadBackKey(row, oldKey);
    }
    const quint64 before = m_version;
    ++m_version;
    // The index counts as current only while its version equals m_version. The bump above would
    // make it stale, so it is carried over from the version before.
    if (indexed)
        carryWholeKeyIndex(before);
    notifyReset();
    notifyData(nullptr);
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
            // m_deleted owns the row, so this frees it; pointers to it are dead from here on.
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

// Takes one row out of the log and back to its state before the change. An inserted row is
// destroyed, so the caller's pointer is dead afterwards. A deleted row returns to the end of
// m_rows but not to m_view, which is why callers follow with resetView.
void Dataset::revertRow(Row *row)
{
    dropFromLog(row);
    row->error.clear();
    switch (row->status) {
    case RowStatus::Inserted:
        m_view.erase(std::remove(m_view.begin(), m_view.end(), row), m_view.end());
        m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [&](const auto &r) { return r.get() == row; }), m_rows.end());
        return;
    case RowStatus::Modified:
        row->values = row->original;
        break;
    case RowStatus::Deleted: {
        // The original dates from before the first cached edit: a value changed from "a" to "b"
        // and then deleted comes back as "a".
        row->values = row->original;
        auto it = std::find_if(m_deleted.begin(), m_deleted.end(), [&](const auto &r) { return r.get() == row; });
        if (it != m_deleted.end()) {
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
    // Works on a copy, since revertRow erases from m_log, and goes from the newest change to the
    // oldest.
    const std::vector<Row *> log = m_log;
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (!(*it)->applied)
            revertRow(*it);
    resetView(true);
}

// Works only until commitUpdates has emptied the log of applied rows. Values already read back
// into a row stay there.
void Dataset::revokeAppliedUpdates()
{
    for (Row *row : m_log) {
        row->applied = false;
        row->readBack.clear();
    }
}

namespace {

// The datasets whose reconcile runs on this thread, each with the work its handlers left until
// the end of it.
thread_local std::map<const Dataset *, std::vector<std::function<void()>>> reconciling;

} // namespace

// Runs the work at once unless this dataset is being reconciled on this thread; then it waits
// until the rows are done.
void AfterReconcile(const Dataset *dataset, std::function<void()> work)
{
    const auto running = reconciling.find(dataset);
    if (running == reconciling.end())
        work();
    else
        running->second.push_back(std::move(work));
}

void Dataset::reconcile()
{
    checkActive();
    const auto reconcileRows = [this] {
        // A copy, because revertRow and commitUpdates change m_log during the loop.
        const std::vector<Row *> log = m_log;
        bool changedRows = false;
        // A delete put back: the row the user deleted is current again, not the one the cursor
        // moved on to, which a second Delete would take instead.
        Row *deleteTakenBack = nullptr;
        for (Row *row : log) {
            if (row->error.isEmpty() || row->applied)
                continue;
            const UpdateKind kind = row->status == RowStatus::Inserted ? UpdateKind::Insert
                                    : row->status == RowStatus::Deleted ? UpdateKind::Delete
                                                                         : UpdateKind::Modify;
            ReconcileAction action = ReconcileAction::Skip;
            {
                // Clears m_reconcileRow on leaving the block, also when a handler throws.
                struct Restore {
                    Row *&slot;
                    ~Restore() { slot = nullptr; }
                } restore{m_reconcileRow};
                m_reconcileRow = row;
                emit reconcileError(this, DbError(row->error, row->errorCode), kind, action);
            }
            // Later rows keep their errors and stay pending; what was done for earlier rows
            // stands, and the view is still rebuilt below.
            if (action == ReconcileAction::Abort)
                break;
            switch (action) {
            case ReconcileAction::Cancel:
            case ReconcileAction::Refresh:
                if (kind == UpdateKind::Delete)
                    deleteTakenBack = row;
                revertRow(row);
                if (action == ReconcileAction::Refresh && row->status == RowStatus::Unchanged)
                    reloadRow(*row);
                changedRows = true;
                break;
            case ReconcileAction::Correct: row->error.clear(); break;
            case ReconcileAction::Merge:
                // Treats the change as stored without sending it: the row keeps its current values
                // and leaves the log, along with any other applied rows.
                row->applied = true;
                commitUpdates();
                changedRows = true;
                break;
            default: break;
            }
        }
        if (changedRows)
            resetView(true);
        if (const auto back = std::find(m_view.begin(), m_view.end(), deleteTakenBack); deleteTakenBack && back != m_view.end())
            scrollTo(int(back - m_view.begin()));
    };
    // A handler may call reconcile again on the same dataset. The inner call only walks the rows
    // and leaves the queued work to the outer one.
    if (reconciling.count(this)) {
        reconcileRows();
        return;
    }
    reconciling[this];
    try {
        reconcileRows();
    } catch (...) {
        // Work queued before the exception is dropped with the entry.
        reconciling.erase(this);
        throw;
    }
    // The queue is taken out and the entry erased before the work runs, so that work calling
    // AfterReconcile again runs at once instead of joining a finished queue.
    const std::vector<std::function<void()>> left = std::move(reconciling[this]);
    reconciling.erase(this);
    for (const auto &work : left)
        work();
}

QString Dataset::rowError() const
{
    const Row *row = activeRow();
    return row ? row->error : QString();
}

// Uses the same filter and order as applyErrors, so entry i of both lists is the same row; an
// empty code still takes its place.
QStringList Dataset::applyErrorCodes() const
{
    QStringList codes;
    for (const Row *row : m_log)
        if (!row->error.isEmpty())
            codes << row->errorCode;
    return codes;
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
    // Only a save to the persistent file counts as saved; a copy written under another name leaves
    // m_savedVersion alone.
    if (fileName.isEmpty() || fileName == m_persistentFileName)
        m_savedVersion = m_version;
}

// ---- telling views and data sources ----

void Dataset::attachSource(DataSource *source)
{
    m_sources.removeAll(nullptr);
    if (!m_sources.contains(source))
        m_sources << source;
}

void Dataset::detachSource(DataSource *source)
{
    m_sources.removeAll(source);
}

void Dataset::notifyData(Field *field)
{
    if (m_disableCount > 0) {
        m_pendingNotify = true;
        return;
    }
    if (field)
        emit fieldChanged(field);
    // Iterates over a copy, as a handler may attach or detach sources; the QPointer turns null if
    // one is destroyed meanwhile.
    const QList<QPointer<DataSource>> sources = m_sources;
    for (const QPointer<DataSource> &source : sources)
        if (source && source->m_enabled)
            source->tellData(field);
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

void Dataset::enableControls()
{
    // Calls nest: after two disables the first enable takes the count from 2 to 1 and returns, the
    // second reaches 0 and sends. Which row or field changed was not kept, so listeners get a full
    // reset.
    if (m_disableCount == 0 || --m_disableCount > 0 || !m_pendingNotify)
        return;
    m_pendingNotify = false;
    notifyReset();
    notifyState();
    notifyData(nullptr);
}

} // namespace Data
