#pragma once

#include <QList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SavedTicketRows;
class TicketChangeLog;
namespace Data {
class Dataset;
} // namespace Data
class TRowsReadAlong;
struct TSideWork;

namespace Data {
class Connection;
class Query;
} // namespace Data

// What a save of a ticket reads again of the screen's ticket lists in the save's own work beside
// the window, once its rows went in and before its commit (one trip to the session for the save
// and its reads, not one for each read): the tickets the change log says were stored, changed or
// deleted since the lists last looked (this computer's save among them), through each list's
// statement narrowed to them. Made on the window's thread from the lists as they stand; Read runs
// in the work; once the save is stored the module takes each list's reads on the window's thread.
class TicketListsReadAlong {
public:
    // One read of a list: the tickets it covers and their rows.
    struct ListRead {
        QList<qint64> serialNumbers;
        std::unique_ptr<TRowsReadAlong> rows;
    };

    using Lists = std::vector<std::pair<Data::Query *, SavedTicketRows *>>;

    // Each list with the reader that keeps its narrowed statement.
    TicketListsReadAlong(TicketChangeLog &log, const Lists &lists);

    // The reads of the lists made for the save of `saved` about to be applied, where that apply
    // goes beside the window on a session of its own, over the lists' connection, with the log
    // to tell what changed (no database events) and every list open and narrowed: made, and
    // added to the apply's work (TApplyBeside::AlsoInTheWork) once `prepare` (LeaveOut) has run.
    // Null otherwise: the lists are read after the save, as without this. The work holds the
    // reads weakly: reads let go before the apply is sent are not made.
    static std::shared_ptr<TicketListsReadAlong> ForTheSave(const Data::Query &saved, TicketChangeLog &log, const Lists &lists,
                                                            const std::function<void(TicketListsReadAlong &)> &prepare = {});
    // The same for a store whose caller runs the reads itself in its work (Reading() as the
    // `alongside` of a store beside the window): made where the store goes beside the window
    // over `connection`, null otherwise.
    static std::shared_ptr<TicketListsReadAlong> ForTheWork(Data::Connection *connection, TicketChangeLog &log, const Lists &lists);
    ~TicketListsReadAlong();
    TicketListsReadAlong(const TicketListsReadAlong &) = delete;
    TicketListsReadAlong &operator=(const TicketListsReadAlong &) = delete;

    // A read that fails (but for a Cancel, which ends the work) leaves the save to be stored all
    // the same: the log then tells nothing, and the lists are read whole after it.
    void Read(TSideWork &work);
    // The saved ticket is stored in a state the list's condition does not take (a completion in
    // the list of weighed-in tickets): it is not read for that list. `serialNumber` is asked in
    // the work over its session, once the ticket went in (a new ticket has its number from the
    // database).
    void LeaveOut(const Data::Query *list, std::function<qint64(Data::Connection &)> serialNumber);
    // Whether the work came to the reads (its log read, whatever it told).
    bool WasRead() const { return m_read; }
    std::function<void(TSideWork &)> Reading();
    // The tickets the log told, in the order of their last change; nothing before Read, or where
    // the log could not tell (the lists are then read whole, as without this).
    const std::optional<QList<qint64>> &Changed() const { return m_changed; }
    // The list's reads made in the work, handed over once; empty for a list not read.
    std::vector<ListRead> TakeReads(const Data::Query *list);
    // Once the save is stored: the tickets the log told added to `serialNumbers` (each once);
    // false where the log could not tell (the lists are then read whole).
    bool AddChanged(QList<qint64> &serialNumbers) const;
    // The list's reads made in the work taken into it through its reader, for those of
    // `serialNumbers` they cover; `taken` hears of each read taken, with the tickets it took and
    // the rows read (today's totals count them). Returns the tickets no read covered, to be read
    // now.
    QList<qint64> TakeInto(Data::Query &list, SavedTicketRows &reader, const QList<qint64> &serialNumbers,
                           const std::function<void(const QList<qint64> &, Data::Dataset &)> &taken);

private:
    // The log's read and each list's rows it told; raises what a read raised.
    std::optional<QList<qint64>> readAll(TSideWork &work);

    struct List {
        const Data::Query *query;
        std::unique_ptr<TRowsReadAlong> narrowed;
        std::vector<ListRead> reads;
        std::function<qint64(Data::Connection &)> leftOut;
    };
    TicketChangeLog &m_log;
    std::vector<List> m_lists;
    std::optional<QList<qint64>> m_changed;
    bool m_read = false;
};
