#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <vector>

namespace Data {
class Connection;
class MemTable;
}

// Reads that may wait on the server (a table that another computer's upgrade holds locked, a
// server that answers slowly) made beside the window's thread, over a session of their own to the
// database of the connection: the window answers meanwhile, and after a moment a progress window
// says what is read, with Cancel. Cancel stops the statement under way on the server and ends the
// reads there. Where no second session can reach the same rows (an in-memory database, a session
// inside a transaction, a second session the server refuses), or away from the window, the reads
// run over the connection itself; a session beside that cannot open on a file another program
// holds is the reads' failure (the connection would wait on the same hold, with the window).
class TReadsBeside {
public:
    struct Read {
        QString name;                          // the dataset's name (its labels and settings go by it)
        QString sql;                           // in the query-script dialect
        QList<QPair<QString, QString>> params; // values of named parameters
    };
    explicit TReadsBeside(Data::Connection &connection);

    // The rows of each read, in order, as tables on the caller's thread. False, with no rows,
    // when the user cancelled. Raises what a read raised (told as the connection's own errors),
    // the rows of the reads before it given.
    bool Run(const QString &title, const QString &text, const std::vector<Read> &reads,
             std::vector<std::unique_ptr<Data::MemTable>> &rows) const;

private:
    Data::Connection &m_connection;
};
