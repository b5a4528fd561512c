#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Data/Sql/Params.h"

class QThread;
struct TSideWork;

namespace Data {
class MemTable;
class Query;
} // namespace Data

// The rows of a query read again inside the work that stores its changes (RunOnSideSession's
// work, `alongside` of an apply beside the window), once they went in: on the session beside the
// window, in the same transaction, so a server that answers slowly or a table another computer
// asks for just then keeps the window answering, under the store's progress window and Cancel.
// Made on the window's thread from the query as it stands (its text, macros and parameters);
// Read runs in the work; TakeInto, back on the window's thread once the work is stored, puts the
// rows read in place of the query's rows of one key (a detail list's master key), the current row
// staying where it stood.
class TRowsReadAlong {
public:
    TRowsReadAlong(Data::Query &query, QString keyField, QVariant key);
    ~TRowsReadAlong();
    TRowsReadAlong(const TRowsReadAlong &) = delete;
    TRowsReadAlong &operator=(const TRowsReadAlong &) = delete;

    void Read(TSideWork &work);
    // Read as the work's `alongside`.
    std::function<void(TSideWork &)> Reading();
    // False when nothing was read (the work did not come to the read); the query is left as it is.
    bool TakeInto(Data::Query &query);

private:
    QThread *m_home;
    QString m_name;
    QString m_sql;
    bool m_selectOnly = false;
    std::vector<Data::Macro> m_macros;
    std::vector<Data::Param> m_params;
    QString m_keyField;
    QVariant m_key;
    std::unique_ptr<Data::MemTable> m_rows;
};
