#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TRowsReadAlong;
struct TSideWork;

namespace Data {
class Connection;
class MemTable;
class Query;
} // namespace Data

// Reads that would each go beside the window on a trip of their own (a print's ticket and the
// records its layout shows beside it, the ticket's number and date), made ahead in one trip: one
// session, one progress window, by the code that knows what is to be read. While it lives on the
// window's thread, a query it read whose statement still stands as it was read (its text, macros
// and parameters) opens or refreshes beside the window on those rows (OpenBesideTheWindow,
// RefreshBesideTheWindow) without going to the database again; a query it did not read, or whose
// statement changed since, reads as before. The newest one living answers first.
class TReadsAhead {
public:
    TReadsAhead();
    ~TReadsAhead();
    TReadsAhead(const TReadsAhead &) = delete;
    TReadsAhead &operator=(const TReadsAhead &) = delete;

    // The query's rows as its statement stands now.
    void Add(Data::Query &query);
    // A read whose statement hangs on rows read before it in the trip (the records of the keys a
    // ticket names): `make` runs in the work once the reads added before it were made, with their
    // rows (RowsIn), and gives the read to make, null for none. `query` is the query it stands
    // for.
    void AddAfter(Data::Query &query, std::function<std::unique_ptr<TRowsReadAlong>()> make);
    // One value (the first column of the first row) of a statement in the query-script dialect.
    void AddValue(const QString &sql);

    // The reads in one trip beside the window, the progress window saying `text` after
    // showAfterMs. Where the program's connection cannot read beside the window (ReadsGoBeside)
    // nothing is read ahead: each query reads as it would without this. A read that fails raises
    // its failure again where its query opens (a table the site lacks fails the same way twice),
    // but for a session lost with it: that query reads by itself. False once Cancel was pressed.
    bool Read(Data::Connection &program, const QString &text, int showAfterMs = 500);

    // In the work: the rows read for the query so far, null where none.
    Data::MemTable *RowsIn(const Data::Query &query) const;
    // On the window's thread: the rows read ahead for the query as its statement now stands,
    // null where none living holds them; raises what that read raised.
    static Data::MemTable *RowsFor(Data::Query &query);
    // The value read ahead for the statement, none where none living holds it.
    static std::optional<QVariant> ValueOf(const QString &sql);

private:
    struct Entry;
    std::vector<std::unique_ptr<Entry>> m_entries;
};
