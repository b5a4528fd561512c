#include "Tickets/ModuleParts/TicketListsReadAlong.h"

#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Sql/Query.h"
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
    std::optional<QList<qint64>> changed = m_log.ReadChanged(work.Connection);
    if (!changed || changed->isEmpty()) {
        m_changed = std::move(changed);
        return;
    }
    try {
        for (List &list : m_lists) {
            QList<qint64> serials = *changed;
            if (list.leftOut)
                serials.removeAll(list.leftOut(work.Connection));
            for (const QList<qint64> &group : SavedTicketRows::InReads(serials)) {
                ListRead read{group, SavedTicketRows::ReadOf(*list.narrowed, group)};
                read.rows->Read(work);
                list.reads.push_back(std::move(read));
            }
        }
    } catch (const std::exception &) {
        if (work.Cancelled)
            throw;
        for (List &list : m_lists)
            list.reads.clear();
        return;
    }
    m_changed = std::move(changed);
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
