#pragma once

#include <QString>

#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"

// Reads one ticket of a ticket list again, through the list's own statement narrowed to the
// ticket's serial number, into the list's rows. The narrowed statement stays prepared from one
// save to the next (its number is a parameter): it is made again only when the list's text,
// macros or connection change, so a save does not prepare a statement of the list's eighty
// columns each time.
class SavedTicketRows {
public:
    // False where the list's condition is not a plain "WHERE ..." that a term can be added to.
    static bool CanNarrow(Data::Query &list);
    // The ticket's rows as the database now has them take the place of its rows in the list.
    void ReadInto(Data::Query &list, qint64 serialNumber);
    // The ticket's rows leave the list unread: the ticket is stored in a state the list's
    // condition does not take.
    void DropFrom(Data::Query &list, qint64 serialNumber);
    // The rows of the last read.
    Data::Dataset &Rows() { return m_reader; }

private:
    void follow(Data::Query &list);

    Data::Query m_reader;
    QString m_followed;
    // A read that found no row, for a ticket that leaves the list.
    Data::MemTable m_none;
};
