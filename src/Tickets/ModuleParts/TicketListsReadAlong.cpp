#include "Tickets/ModuleParts/TicketListsReadAlong.h"

#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqlDialect.h"
#include "Tickets/ModuleParts/SavedTicketRows.h"
#include "Tickets/ModuleParts/TicketChangeLog.h"

TicketListsReadAlong::TicketListsReadAlong(TicketChangeLog &log, const std::vector<std::pair<Data::Query *, SavedTicketRows *>> &lists)
    : m_log(log)
{
    for (const auto &[list, rows] : lists)
        m_lists.push_back({list, rows->NarrowedRead(*list), {}});
}

TicketListsReadAlong::~TicketListsReadAlong() = default;

void TicketListsReadAlong::Read(TSideWork &work)
{
    m_changed.reset();
    for (List &list : m_lists)
        list.reads.clear();
    m_read = true;
    // These reads ride in the save's own transaction, and a read that fails must not take the
    // ticket with it: where a failed statement spoils the transaction they go under a savepoint
    // rolled back on failure, and the lists are then read whole after the commit, as without
    // the reads along.
    Data::Connection &over = work.Connection;
    const bool underSavepoint = over.inTransaction() && over.dialect().failedStatementSpoilsTransaction();
    const int depth = over.transactionDepth();
    try {
        if (underSavepoint)
            over.startTransaction();
        std::optional<QList<qint64>> changed = readAll(work);
        if (underSavepoint)
            over.commit();
        m_changed = std::move(changed);
    } catch (const std::exception &) {
        if (over.transactionDepth() > depth) {
            try {
                over.rollback();
            } catch (const Data::DbError &) {
                throw; // the session is gone, and the save's commit with it
            }
        }
        if (work.Cancelled)
            throw;
        for (List &list : m_lists)
            list.reads.clear();
    }
}

std::optional<QList<qint64>> TicketListsReadAlong::readAll(TSideWork &work)
{
    Data::Connection &over = work.Connection;
    std::optional<QList<qint64>> changed = m_log.ReadChanged(over);
    if (!changed || changed->isEmpty())
        return changed;
    for (List &list : m_lists) {
        QList<qint64> serials = *changed;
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
    for (List &each : m_lists)
        if (each.query == list)
            each.leftOut = std::move(serialNumber);
}

std::function<void(TSideWork &)> TicketListsReadAlong::Reading()
{
    return [this](TSideWork &work) { Read(work); };
}

std::vector<TicketListsReadAlong::ListRead> TicketListsReadAlong::TakeReads(const Data::Query *list)
{
    for (List &each : m_lists)
        if (each.query == list)
            return std::exchange(each.reads, {});
    return {};
}
