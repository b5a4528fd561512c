#pragma once

#include <QList>
#include <QString>

#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"

// Reads tickets of a ticket list again, through the list's own statement narrowed to the
// tickets' serial numbers, into the list's rows. The narrowed statements stay prepared from one
// save to the next (the numbers are parameters): they are made again only when the list's text,
// macros or connection change, so a save does not prepare a statement of the list's eighty
// columns each time. One ticket (this computer's save) is read by its number; several (the
// tickets other computers changed besides) by up to ReadAtOnce numbers in one read, so that a
// save after other computers' tickets costs one trip to the database, not one for each ticket.
class SavedTicketRows {
public:
    // The tickets one read takes; more are read in reads of this many.
    static constexpr int ReadAtOnce = 16;

    // False where the list's condition is not a plain "WHERE ..." that a term can be added to.
    static bool CanNarrow(Data::Query &list);
    // The serial numbers in groups of at most ReadAtOnce, each group one read.
    static QList<QList<qint64>> InReads(const QList<qint64> &serialNumbers);
    // The tickets' rows as the database now has them take the place of their rows in the list
    // (at most ReadAtOnce of them; a ticket without a row leaves the list).
    void ReadInto(Data::Query &list, const QList<qint64> &serialNumbers);
    // The ticket's rows leave the list unread: the ticket is stored in a state the list's
    // condition does not take.
    void DropFrom(Data::Query &list, qint64 serialNumber);
    // The rows of the last read.
    Data::Dataset &Rows() { return *m_lastRead; }

private:
    // The list's statement narrowed to `width` serial numbers, and what it was made from.
    struct Reader {
        Data::Query query;
        QString followed;
    };
    static void follow(Reader &reader, Data::Query &list, int width);

    Reader m_one;
    Reader m_several;
    Data::Dataset *m_lastRead = &m_one.query;
    // A read that found no row, for a ticket that leaves the list.
    Data::MemTable m_none;
};
