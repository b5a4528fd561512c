#include "Database/ReadsBeside.h"

#include <QApplication>
#include <QThread>
#include <atomic>
#include <utility>

#include "Database/SideSession.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"

namespace {

// A read that most often ends at once shows no window.
constexpr int ShowAfterMs = 500;

constexpr auto CopyWhole = Data::MemTable::CopyOptions(Data::MemTable::CopyStructure | Data::MemTable::CopyData |
                                                        Data::MemTable::CopyCalcFields | Data::MemTable::CopyRestart);

std::unique_ptr<Data::MemTable> readInto(Data::Connection &over, const TReadsBeside::Read &read)
{
    Data::Query query;
    query.setObjectName(read.name);
    query.setConnection(&over);
    query.updateOptions().readOnly = true;
    query.setSql(read.sql);
    for (const auto &[name, value] : read.params)
        if (Data::Param *param = query.findParam(name))
            param->setAsString(value);
    query.open();
    auto rows = std::make_unique<Data::MemTable>();
    rows->setObjectName(read.name);
    rows->copyDataSet(&query, CopyWhole);
    return rows;
}

bool onTheWindowsThread()
{
    QCoreApplication *application = QCoreApplication::instance();
    return qobject_cast<QApplication *>(application) && QThread::currentThread() == application->thread();
}

} // namespace

TReadsBeside::TReadsBeside(Data::Connection &connection) : m_connection(connection) {}

bool TReadsBeside::Run(const QString &title, const QString &text, const std::vector<Read> &reads,
                       std::vector<std::unique_ptr<Data::MemTable>> &rows) const
{
    rows.clear();
    const auto readHere = [&] {
        for (const Read &read : reads)
            rows.push_back(readInto(m_connection, read));
        return true;
    };
    if (!onTheWindowsThread() || !TSideSession::CanServe(m_connection))
        return readHere();

    QThread *home = QThread::currentThread();
    std::vector<std::unique_ptr<Data::MemTable>> read;
    const auto work = [&](TSideWork &beside) {
        for (const Read &each : reads) {
            if (beside.Cancelled)
                break;
            std::unique_ptr<Data::MemTable> table = readInto(beside.Connection, each);
            table->moveToThread(home);
            read.push_back(std::move(table));
        }
    };
    bool done = false;
    try {
        // A second session the server refuses leaves the reads to the connection itself, which
        // waits a moment at most for a table another computer holds (RunOnSideSession).
        done = RunOnSideSession(m_connection, title, text, work, ShowAfterMs);
    } catch (const Data::DbError &error) {
        // One that could not open on a SQLite file another program holds waited the file's busy
        // time beside the window already: the connection would wait the same again, on the
        // window's thread, for a file that is held still.
        rows = std::move(read);
        // Told as the connection's own errors are: the session beside has nobody to tell it.
        emit m_connection.error(&m_connection, &m_connection, error);
        throw;
    } catch (const std::exception &) {
        rows = std::move(read);
        throw;
    }
    if (!done)
        return false;
    rows = std::move(read);
    return true;
}
