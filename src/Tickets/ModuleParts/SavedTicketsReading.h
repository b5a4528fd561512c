#pragma once

#include <QtGlobal>
#include <memory>
#include <vector>

class SavedTicketRows;
class TicketChangeLog;
class TRowsReadAlong;
struct TSideWork;

namespace Data {
class Query;
}

// What a save beside the window reads again of a ticket list in its own work, once its rows went
// in (in the same transaction, before anything else can take the ticket table): the tickets the
// change log says were stored, changed or deleted since the list last looked (this computer's
// save among them), through the list's statement narrowed to them; the whole list where the log
// cannot tell. Made on the window's thread from the list as it stands; Read runs in the work;
// TakeInto, back on the window's thread once the work is stored, puts the rows in their places.
class SavedTicketsReading {
public:
    // `savedSerial`: the ticket saved, when its number is known before it goes in (0 otherwise:
    // the log tells it).
    SavedTicketsReading(Data::Query &list, TicketChangeLog &log, SavedTicketRows &rows, qint64 savedSerial);
    ~SavedTicketsReading();
    SavedTicketsReading(const SavedTicketsReading &) = delete;
    SavedTicketsReading &operator=(const SavedTicketsReading &) = delete;

    void Read(TSideWork &work);
    // False when nothing was read. A list read whole was refreshed (its refresh handlers ran).
    bool TakeInto(Data::Query &list);
    bool ReadWhole() const { return m_readWhole; }

private:
    TicketChangeLog &m_log;
    qint64 m_saved;
    // Null where the list's condition cannot be narrowed.
    std::unique_ptr<TRowsReadAlong> m_narrowed;
    std::unique_ptr<TRowsReadAlong> m_whole;
    std::vector<std::unique_ptr<TRowsReadAlong>> m_reads;
    bool m_readWhole = false;
};
