/*
 * Collects reads, makes them in one trip beside the window, and answers later queries from the
 * rows and values it got. Add, AddAfter and AddValue fill the entries, and Read runs them in the
 * order they were added. RowsFor and ValueOf are static and search the objects now living, which
 * list themselves in their constructor and leave in their destructor. That list has no lock, so
 * these objects are made, searched and destroyed on one thread.
 */
#include "Database/ReadsAhead.h"

#include <QPointer>
#include <algorithm>

#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"

namespace {

// The living ones on the window's thread, the newest last.
std::vector<TReadsAhead *> Living;

} // namespace

// An entry takes one of three forms: a read known from the start, a `make` that gives its read
// during the trip, or a valueSql for a single value. It counts as answered once `made` is set or a
// failure is kept.
struct TReadsAhead::Entry {
    // Becomes null when the query is destroyed, so a later query at the same address is not given
    // these rows.
    QPointer<Data::Query> query;
    std::unique_ptr<TRowsReadAlong> read;
    std::function<std::unique_ptr<TRowsReadAlong>()> make;
    QString valueSql;
    std::optional<QVariant> value;
    bool made = false;
    // What the read raised: raised again to the query that would read the same (a table the
    // site lacks fails the same way twice), unless the session was lost with it.
    std::exception_ptr failure;
};

TReadsAhead::TReadsAhead()
{
    Living.push_back(this);
}

TReadsAhead::~TReadsAhead()
{
    // Removed by its own pointer, so the objects may end in another order than they began.
    Living.erase(std::remove(Living.begin(), Living.end(), this), Living.end());
}

void TReadsAhead::Add(Data::Query &query)
{
    auto entry = std::make_unique<Entry>();
    entry->query = &query;
    entry->read = std::make_unique<TRowsReadAlong>(query);
    m_entries.push_back(std::move(entry));
}

void TReadsAhead::AddAfter(Data::Query &query, std::function<std::unique_ptr<TRowsReadAlong>()> make)
{
    auto entry = std::make_unique<Entry>();
    entry->query = &query;
    entry->make = std::move(make);
    m_entries.push_back(std::move(entry));
}

void TReadsAhead::AddValue(const QString &sql)
{
    auto entry = std::make_unique<Entry>();
    entry->valueSql = sql;
    m_entries.push_back(std::move(entry));
}

bool TReadsAhead::Read(Data::Connection &program, const QString &text, int showAfterMs)
{
    // True here means not cancelled, not that something was read: the entries stay unmade, and
    // RowsFor and ValueOf pass over them.
    if (m_entries.empty() || !ReadsGoBeside(program))
        return true;
    return ReadBesideTheWindow(program, QStringLiteral("Reading"), text, [this](TSideWork &work) {
        for (const std::unique_ptr<Entry> &entry : m_entries) {
            try {
                // Run in turn, so RowsIn already finds the rows of the entries before this one. If
                // it gives null, the entry stays unmade and its query reads by itself.
                if (entry->make)
                    entry->read = entry->make();
                if (entry->read) {
                    entry->read->Read(work);
                    entry->made = entry->read->Rows() != nullptr;
                } else if (!entry->valueSql.isEmpty()) {
                    entry->value = work.Connection.execSQLScalar(entry->valueSql);
                    entry->made = true;
                }
            } catch (const Data::AbortError &) {
                // Ends the whole trip instead of counting as the failure of this one entry.
                throw;
            } catch (const Data::DbError &error) {
                // Once cancelled, an error ends the trip too; otherwise the loop goes on with the
                // next entry.
                if (work.Cancelled)
                    throw;
                // A failure is kept only beside its read, because RowsFor needs the read to
                // compare statements. Dropping the read makes RowsFor skip the entry.
                if (error.kind() != Data::DbError::Kind::ConnectionLost && entry->read)
                    entry->failure = std::current_exception();
                else
                    entry->read.reset();
            } catch (const std::exception &) {
                // Its query reads by itself when it is opened, and tells what it meets then.
                if (work.Cancelled)
                    throw;
                entry->read.reset();
            }
        }
    }, showAfterMs);
}

Data::MemTable *TReadsAhead::RowsIn(const Data::Query &query) const
{
    // Matches by the query alone, without comparing its statement as RowsFor does.
    for (const std::unique_ptr<Entry> &entry : m_entries)
        if (entry->query == &query && entry->made && entry->read)
            return entry->read->Rows();
    return nullptr;
}

Data::MemTable *TReadsAhead::RowsFor(Data::Query &query)
{
    // Goes from the newest object to the oldest, but within one object the entry added first wins.
    // An entry whose statement no longer matches is passed over, so an older object may still
    // answer.
    for (auto living = Living.rbegin(); living != Living.rend(); ++living)
        for (const std::unique_ptr<Entry> &entry : (*living)->m_entries)
            if (entry->query == &query && entry->read && (entry->made || entry->failure) && entry->read->ReadsTheStatementOf(query)) {
                if (entry->failure)
                    std::rethrow_exception(entry->failure);
                return entry->read->Rows();
            }
    return nullptr;
}

std::optional<QVariant> TReadsAhead::ValueOf(const QString &sql)
{
    for (auto living = Living.rbegin(); living != Living.rend(); ++living)
        for (const std::unique_ptr<Entry> &entry : (*living)->m_entries)
            if (entry->made && !entry->read && entry->valueSql == sql)
                return entry->value;
    return std::nullopt;
}
