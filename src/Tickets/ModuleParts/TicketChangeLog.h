#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "Platform/Data/Sql/Query.h"

namespace Data {
class Connection;
}

// What other computers did to the tickets of one ticket table since this computer last looked,
// read from the change table the ticket triggers fill (each stored, changed or deleted ticket
// under a rising change number). A list without database events reads those tickets again at
// each save instead of the whole list, so a save costs what changed, not what the day holds.
//
// Change numbers are taken when a change is written and seen when it is committed: a change that
// commits after a later-numbered one leaves a gap at first. A gap is looked at again at each read
// until its change shows up, or for GapLifetimeMs (a rolled-back change never does).
class TicketChangeLog {
public:
    // How long a gap in the change numbers is looked at again.
    static constexpr qint64 GapLifetimeMs = 120000;
    // How long the log is followed from its start; a list read longer ago is read whole again.
    static constexpr qint64 FollowedForMs = 12 * 3600 * 1000;
    // The changes kept in the table: far more than any site writes between two reads of its lists.
    static constexpr qint64 KeptChanges = 100000;
    // More tickets changed than this since the last read (another computer's import of a day's
    // tickets) are read with the whole list: one read of the list costs less than their rows
    // read a few at a time and put in their places one by one.
    static constexpr int ReadWholeAbove = 256;

    // Follows the table from its latest change on; the last few changes before it count as
    // not read (one of them may have come in after the list was read). Raises VdError or a
    // database error where the change table cannot be read, Data::AbortError where its read
    // beside the window was cancelled.
    void Start(Data::Connection *connection, const QString &tableName);
    void Stop();
    // Follows the table of the list (its macro table_name) while the database module has no
    // events to tell its changes; a database without the change table leaves it unfollowed.
    void Follow(Data::Query &list);
    bool IsFollowing() const { return m_following; }
    // The serial numbers of the tickets changed since the last read, each once, in the order of
    // their last change; nothing where the log cannot tell (not followed, too long followed, a
    // failed read) or where more than ReadWholeAbove changed: the caller reads its lists whole
    // (and follows the log again from there).
    std::optional<QList<qint64>> ReadChanged();
    // The same read over another session of the database (work beside the window, on its
    // thread); the log is not used elsewhere meanwhile.
    std::optional<QList<qint64>> ReadChanged(Data::Connection &over);

private:
    std::optional<QList<qint64>> readChanged(Data::Query &changes);
    // The latest change noted, the changes long read purged; beside the window where it can be
    // (Cancel raises Data::AbortError).
    qint64 readLatest();
    static qint64 readLatest(Data::Query &last, Data::Query &purge);
    void prepare(Data::Connection *connection);
    void noteGaps(qint64 below);
    void dropOldGaps();

    Data::Query m_changes;
    Data::Query m_last;
    Data::Query m_purge;
    Data::Connection *m_connection = nullptr;
    QString m_tableName;
    bool m_following = false;
    // Every change up to it has been read, but the gaps.
    qint64 m_lastRead = 0;
    // A change number not seen yet below m_lastRead, with the time it was first missed.
    QMap<qint64, qint64> m_gaps;
    QElapsedTimer m_clock;
};
