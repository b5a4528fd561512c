#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace Data {
class Connection;
class Query;
} // namespace Data

// A read-only query kept on the session beside the window it runs over, one for each statement
// (its name, text, macros and options): the next work's read of the same statement (a save's
// lists read again) runs it again with its new parameter values, instead of making the query and
// its fields of the list's columns afresh at each save. Kept on the session's thread, and let go
// when the session closes or a read of it fails; on the window's thread (the program's own
// connection) none is kept, and the query lives as long as this.
class KeptRead {
public:
    // The query kept for `statement` on the session, or one made by `make` (its text, macros and
    // options set, not opened) when there is none.
    KeptRead(Data::Connection &session, const QString &statement, const std::function<void(Data::Query &)> &make);
    ~KeptRead();
    KeptRead(const KeptRead &) = delete;
    KeptRead &operator=(const KeptRead &) = delete;

    Data::Query &Query() { return *m_query; }
    // Opened, or run again with the parameter values given since; a read that raises lets the
    // kept query go (the next is made afresh) and raises again.
    void Read();

private:
    Data::Connection &m_session;
    QString m_statement;
    std::unique_ptr<Data::Query> m_own;
    Data::Query *m_query = nullptr;
};
