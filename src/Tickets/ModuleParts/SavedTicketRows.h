#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"

class TRowsReadAlong;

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

    SavedTicketRows();
    ~SavedTicketRows();
    SavedTicketRows(const SavedTicketRows &) = delete;
    SavedTicketRows &operator=(const SavedTicketRows &) = delete;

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

    // For reads beside the window (TRowsReadAlong): the list's statement narrowed to ReadAtOnce
    // serial numbers, as it stands on the window's thread; then, in the work, the read of up to
    // ReadAtOnce tickets through it, whose TakeInto puts them in their places in the list (a
    // ticket without a row leaves it).
    std::unique_ptr<TRowsReadAlong> NarrowedRead(Data::Query &list);
    static std::unique_ptr<TRowsReadAlong> ReadOf(const TRowsReadAlong &narrowed, const QList<qint64> &serialNumbers);
    // A read of ReadOf made in a work beside the window, taken into the list as ReadInto takes
    // its own (its rows then are Rows()).
    void TakeRead(Data::Query &list, std::unique_ptr<TRowsReadAlong> read);

private:
    // The list's statement narrowed to `width` serial numbers, and what it was made from.
    struct Reader {
        Data::Query query;
        QString followed;
    };
    static void follow(Reader &reader, Data::Query &list, int width);
    // The list's values of the parameters the reader shares with it.
    static void takeParams(Data::Query &query, Data::Query &list);
    // The reader's read made beside the window and taken into the list; false where it is made
    // here. Cancel raises Data::AbortError.
    bool readBeside(Data::Query &query, Data::Query &list, const QList<qint64> &serialNumbers);

    Reader m_one;
    Reader m_several;
    Data::Dataset *m_lastRead = &m_one.query;
    // A read that found no row, for a ticket that leaves the list.
    Data::MemTable m_none;
    // The last read made beside the window, whose rows Rows() gives.
    std::unique_ptr<TRowsReadAlong> m_readBeside;
};
