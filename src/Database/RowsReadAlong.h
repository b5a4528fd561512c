#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Data/Dataset/FieldType.h"
#include "Platform/Data/Sql/Params.h"

class QThread;
struct TSideWork;

namespace Data {
class Connection;
class MemTable;
class Query;
} // namespace Data

// The rows of a query read again inside work on a session beside the window (RunOnSideSession's
// work, `alongside` of an apply beside the window, ReadBesideTheWindow's reads): a server that
// answers slowly or a table another computer takes just then keeps the window answering, under
// the work's progress window and Cancel. Made on the window's thread from the query as it stands
// (its text, macros and parameters); Read runs in the work; TakeInto, back on the window's
// thread once the work is done, puts the rows read in place of the query's rows of the keys (a
// detail list's master key, the tickets a save stored), or of all its rows, the current row
// staying where it stood.
class TRowsReadAlong {
public:
    // Every row of the query.
    explicit TRowsReadAlong(Data::Query &query);
    // The query's rows of one key value.
    TRowsReadAlong(Data::Query &query, QString keyField, QVariant key);
    // The same statement as `statement`, for the rows of those key values.
    TRowsReadAlong(const TRowsReadAlong &statement, QVariantList keys);
    ~TRowsReadAlong();
    TRowsReadAlong &operator=(const TRowsReadAlong &) = delete;

    // A value for a parameter of the statement, given before Read.
    void SetParam(const QString &name, const QVariant &value);
    // A macro's text (a WHERE clause) for the statement, given before Read.
    void SetMacroRaw(const QString &name, const QString &text);
    void Read(TSideWork &work);
    // Read as the work's `alongside`.
    std::function<void(TSideWork &)> Reading();
    // False when nothing was read (the work did not come to the read); the query is left as it is.
    bool TakeInto(Data::Query &query);
    // Whether the query's parameters still hold what they held when this read was made: a detail
    // list whose master moved meanwhile has read its new master's rows itself.
    bool ReadsAsItStands(Data::Query &query) const;
    // Whether this read is the query's statement as it stands now: its text, macros and
    // parameters' values, all of every row.
    bool ReadsTheStatementOf(Data::Query &query) const;
    // The rows read, on the window's thread once the work is done; null before.
    Data::MemTable *Rows() const { return m_rows.get(); }

private:
    QString statementKey() const;

    QThread *m_home;
    QString m_name;
    QString m_sql;
    bool m_selectOnly = false;
    // The file the text came from and what it is to the site, named in a refusal of the text.
    QString m_sqlFileName;
    QString m_sqlFileKind;
    std::vector<Data::Macro> m_macros;
    std::vector<Data::Param> m_params;
    // The query's map rules: the rows read beside come in the types the query makes.
    std::vector<std::pair<Data::FieldType, Data::FieldType>> m_typeMappings;
    // The query's read rule: the rows read beside pass through it as the query's own read would
    // pass them (a figure of a day gone by read as shown), whichever list takes them.
    std::function<void(const QStringList &columns, std::vector<QVariant> &values)> m_readRule;
    // The query's limit on how long its statement may run (0: none): a report's read beside the
    // window stops where the query's own read would.
    int m_commandTimeout = 0;
    // Empty for every row.
    QString m_keyField;
    QVariantList m_keys;
    std::unique_ptr<Data::MemTable> m_rows;
};

// Reads inside the work's transaction (a save's, before its commit) that must not take the save
// with them when they fail: where a failed statement spoils the transaction they go under a
// savepoint rolled back on failure. False where they failed (the caller reads after the commit
// instead); a Cancel, and a session lost with the failure, are raised.
bool ReadWithoutSpoilingTheWork(TSideWork &work, const std::function<void()> &reads);

// Whether reads over the program's connection go beside the window: on the window's thread, where
// a session of their own can reach the same rows (TSideSession::CanServe).
bool ReadsGoBeside(const Data::Connection &program);

// Reads beside the window on a session of their own (RunOnSideSession, with its progress window
// after showAfterMs and Cancel; a station, which has nobody to press Cancel, shows none and
// waits at most the lock wait), with the session's lock wait (TLockWait); where no such session
// serves, on the program's connection, and where the server refuses it, on the program's
// connection with a brief lock wait (RunOverTheProgramsSession). False once Cancel was pressed;
// what a read raised is raised again.
bool ReadBesideTheWindow(Data::Connection &program, const QString &title, const QString &text, const std::function<void(TSideWork &)> &reads,
                         int showAfterMs = 500);

// The query's rows read again whole beside the window (ReadBesideTheWindow, the progress window
// saying `text`; rows read ahead for its statement, TReadsAhead, without reading again) and taken
// in place of its rows as its refresh takes them. False, the rows as they
// were, when Cancel was pressed or the query was edited meanwhile; what the read raised is raised.
bool RefreshBesideTheWindow(Data::Query &query, const QString &text, int showAfterMs = 500);
