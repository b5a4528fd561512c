/*
 * Carries one list through a save's work: the constructor prepares a whole read and, where
 * possible, a narrowed one, Read picks between them by what the change log answers, and TakeInto
 * merges whichever was made. TakeInto relies on m_readWhole and m_reads as Read left them.
 */
#include "Tickets/ModuleParts/SavedTicketsReading.h"

#include <QList>
#include <optional>

#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/ModuleParts/SavedTicketRows.h"
#include "Tickets/ModuleParts/TicketChangeLog.h"

SavedTicketsReading::SavedTicketsReading(Data::Query &list, TicketChangeLog &log, SavedTicketRows &rows, qint64 savedSerial)
    : m_log(log), m_saved(savedSerial), m_whole(std::make_unique<TRowsReadAlong>(list))
{
    // Where this is skipped, m_narrowed stays null and Read takes the whole list without asking
    // the log.
    if (log.IsFollowing() && SavedTicketRows::CanNarrow(list) && !list.filtered())
        m_narrowed = rows.NarrowedRead(list);
}

SavedTicketsReading::~SavedTicketsReading() = default;

void SavedTicketsReading::Read(TSideWork &work)
{
    m_reads.clear();
    m_readWhole = false;
    const std::optional<QList<qint64>> changed = m_narrowed ? m_log.ReadChanged(work.Connection) : std::nullopt;
    if (!changed) {
        m_readWhole = true;
        m_whole->Read(work);
        return;
    }
    QList<qint64> serials;
    if (m_saved > 0)
        serials << m_saved;
    // The log may name the saved ticket too; it is then read once, in its place at the front.
    for (const qint64 other : *changed)
        if (!serials.contains(other))
            serials << other;
    for (const QList<qint64> &group : SavedTicketRows::InReads(serials)) {
        std::unique_ptr<TRowsReadAlong> read = SavedTicketRows::ReadOf(*m_narrowed, group);
        read->Read(work);
        m_reads.push_back(std::move(read));
    }
}

bool SavedTicketsReading::TakeInto(Data::Query &list)
{
    if (m_readWhole)
        return m_whole->TakeInto(list);
    bool taken = false;
    // The call stands before the || so that an earlier true does not skip the reads that follow.
    for (const std::unique_ptr<TRowsReadAlong> &read : m_reads)
        taken = read->TakeInto(list) || taken;
    return taken;
}
