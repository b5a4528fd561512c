/*
 * Reads the tickets named by one change log for several lists inside a work beside the window, and
 * hands the rows to each list afterwards. ForTheWork and ForTheSave make the object only where all
 * its conditions hold, and LeaveOut has to come before the work runs. Read then fills m_changed
 * and each list's groups, which AddChanged and TakeInto use once the work is done. An unset
 * m_changed means that the log could not tell or the read failed.
 */
#include "Tickets/ModuleParts/TicketListsReadAlong.h"

#include <QAction>

#include "Database/DMDatabase.h"
#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/ModuleParts/SavedTicketRows.h"
#include "Tickets/ModuleParts/TicketChangeLog.h"

TicketListsReadAlong::TicketListsReadAlong(TicketChangeLog &log, const Lists &lists)
    : m_log(log)
{
    for (const auto &[list, rows] : lists)
        m_lists.push_back({list, rows->NarrowedRead(*list), {}, {}});
}

TicketListsReadAlong::~TicketListsReadAlong() = default;

std::shared_ptr<TicketListsReadAlong> TicketListsReadAlong::ForTheWork(Data::Connection *connection, TicketChangeLog &log, const Lists &lists)
{
    if (!connection || lists.empty() || (DMDatabase && DMDatabase->IsEventAlerterActive()) || !log.IsFollowing() || connection->inTransaction()
        || !ReadsGoBeside(*connection))
        return nullptr;
    // One list that does not fit gives up the reads for all, so a caller never holds an object
    // that covers only part of its lists.
    for (const auto &[list, rows] : lists)
        if (!list->isActive() || list->connection() != connection || !SavedTicketRows::CanNarrow(*list))
            return nullptr;
    return std::make_shared<TicketListsReadAlong>(log, lists);
}

std::shared_ptr<TicketListsReadAlong> TicketListsReadAlong::ForTheSave(const Data::Query &saved, TicketChangeLog &log, const Lists &lists,
                                                                       const std::function<void(TicketListsReadAlong &)> &prepare)
{
    std::shared_ptr<TicketListsReadAlong> along = ForTheWork(saved.connection(), log, lists);
    if (!along)
        return nullptr;
    // Runs before the read is added to the work, so that what it sets with LeaveOut is in place
    // when Read starts.
    if (prepare)
        prepare(*along);
    // The work holds the object weakly: if the caller has let it go by then, the read is skipped,
    // and the lock keeps it alive while Read runs.
    const std::weak_ptr<TicketListsReadAlong> reads = along;
    if (!TApplyBeside::AlsoInTheWork(saved, [reads](TSideWork &work) {
            if (const std::shared_ptr<TicketListsReadAlong> held = reads.lock())
                held->Read(work);
        }))
        return nullptr;
    return along;
}

void TicketListsReadAlong::Read(TSideWork &work)
{
    // Results of an earlier run are dropped first, so that they cannot pass for those of this one.
    m_changed.reset();
    for (List &list : m_lists)
        list.reads.clear();
    m_read = true;
    // These reads ride in the save's own transaction, and a read that fails must not take the
    // ticket with it: the lists are then read whole after the commit, as without the reads along.
    std::optional<QList<qint64>> changed;
    if (ReadWithoutSpoilingTheWork(work, [&] { changed = readAll(work); })) {
        m_changed = std::move(changed);
        return;
    }
    // Groups read before the failure go as well, and m_changed stays unset, so AddChanged returns
    // false.
    for (List &list : m_lists)
        list.reads.clear();
}

std::optional<QList<qint64>> TicketListsReadAlong::readAll(TSideWork &work)
{
    Data::Connection &over = work.Connection;
    // The log is asked once for all the lists, since each read moves it forward. An unset answer
    // and an empty one both end here but differ later: AddChanged returns false for the first, and
    // true with nothing added for the second.
    std::optional<QList<qint64>> changed = m_log.ReadChanged(over);
    if (!changed || changed->isEmpty())
        return changed;
    for (List &list : m_lists) {
        QList<qint64> serials = *changed;
        // Asked over the work's own connection, which sees what its transaction has written but
        // not yet committed. The number stays in the returned changes, so TakeInto gives it back
        // as unread if it is asked for.
        if (list.leftOut)
            serials.removeAll(list.leftOut(over));
        for (const QList<qint64> &group : SavedTicketRows::InReads(serials)) {
            ListRead read{group, SavedTicketRows::ReadOf(*list.narrowed, group)};
            read.rows->Read(work);
            list.reads.push_back(std::move(read));
        }
    }
    return changed;
}

void TicketListsReadAlong::LeaveOut(const Data::Query *list, std::function<qint64(Data::Connection &)> serialNumber)
{
    // Lists are matched by address; one this object does not hold is ignored, and a second call
    // for the same list replaces the first.
    for (List &each : m_lists)
        if (each.query == list)
            each.leftOut = std::move(serialNumber);
}

std::function<void(TSideWork &)> TicketListsReadAlong::Reading()
{
    // Holds a bare this, so the object must outlive the work the function is given to.
    return [this](TSideWork &work) { Read(work); };
}

std::vector<TicketListsReadAlong::ListRead> TicketListsReadAlong::TakeReads(const Data::Query *list)
{
    // The groups are moved out, so a second call for the same list gets none.
    for (List &each : m_lists)
        if (each.query == list)
            return std::exchange(each.reads, {});
    return {};
}

bool TicketListsReadAlong::AddChanged(QList<qint64> &serialNumbers) const
{
    if (!m_changed)
        return false;
    // Numbers already there keep their places, and the others follow in the log's order.
    for (const qint64 serial : *m_changed)
        if (!serialNumbers.contains(serial))
            serialNumbers << serial;
    return true;
}

QList<qint64> TicketListsReadAlong::TakeInto(Data::Query &list, SavedTicketRows &reader, const QList<qint64> &serialNumbers,
                                             const std::function<void(const QList<qint64> &, Data::Dataset &)> &taken)
{
    QList<qint64> unread = serialNumbers;
    for (ListRead &read : TakeReads(&list)) {
        // A read covers the tickets the log told; of them the list takes the ones asked for.
        QList<qint64> took;
        // With 7, 9 and 12 asked for and a read of 7, 8 and 9, took becomes 7 and 9, and 12 is
        // returned for the caller to read itself.
        for (const qint64 serial : std::as_const(read.serialNumbers))
            if (unread.removeAll(serial) > 0)
                took << serial;
        if (took.isEmpty())
            continue;
        reader.TakeRead(list, std::move(read.rows));
        // Called after TakeRead, when Rows() gives this group's rows, and before the next group
        // takes their place.
        if (taken)
            taken(took, reader.Rows());
    }
    return unread;
}
