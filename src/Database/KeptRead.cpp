/*
 * Looks up a query by session address and statement text in a map belonging to the current thread,
 * so no locking is needed. The constructor fills a missing slot through `make`, and Read opens or
 * refreshes what it found. Direct signal handlers drop a session's entry when it disconnects or is
 * destroyed.
 */
#include "Database/KeptRead.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <map>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"

namespace {

// The reads kept on this thread's sessions, and the watch that lets a session's go as it closes.
struct SessionReads {
    std::map<QString, std::unique_ptr<Data::Query>> reads;
    QMetaObject::Connection closing;
    QMetaObject::Connection gone;
};


struct ThreadReads {
    std::map<const Data::Connection *, SessionReads> sessions;
    // A session may outlive the thread, and its signals must not reach a map that is gone.
    ~ThreadReads()
    {
        for (auto &[session, kept] : sessions) {
            QObject::disconnect(kept.closing);
            QObject::disconnect(kept.gone);
        }
    }
};

thread_local ThreadReads Kept;

void letGo(const QObject *session)
{
    const auto found = Kept.sessions.find(static_cast<const Data::Connection *>(session));
    if (found == Kept.sessions.end())
        return;
    // Without this, a session that is opened again would gather a second pair of watches.
    QObject::disconnect(found->second.closing);
    QObject::disconnect(found->second.gone);
    Kept.sessions.erase(found);
}

// False without an application object, on its thread, or for a session living on another thread.
bool keptHere(const Data::Connection &session)
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() != application->thread() && session.thread() == QThread::currentThread();
}

} // namespace

KeptRead::KeptRead(Data::Connection &session, const QString &statement, const std::function<void(Data::Query &)> &make)
    : m_session(session), m_statement(statement)
{
    if (!keptHere(session)) {
        m_own = std::make_unique<Data::Query>();
        make(*m_own);
        m_query = m_own.get();
        return;
    }
    SessionReads &reads = Kept.sessions[&session];
    if (!reads.closing) {
        reads.closing = QObject::connect(&session, &Data::Connection::beforeDisconnect, &session, [](Data::Connection *closed) { letGo(closed); },
                                         Qt::DirectConnection);
        reads.gone = QObject::connect(&session, &QObject::destroyed, [](QObject *gone) { letGo(gone); });
    }
    std::unique_ptr<Data::Query> &kept = reads.reads[statement];
    if (!kept || kept->connection() != &session) {
        kept = std::make_unique<Data::Query>();
        make(*kept);
    }
    // Two KeptRead objects alive for the same statement share this query, parameter values
    // included.
    m_query = kept.get();
}

KeptRead::~KeptRead() = default;

void KeptRead::Read()
{
    try {
        if (m_query->isActive())
            m_query->refresh();
        else
            m_query->open();
    } catch (...) {
        // Query() must not be called after a kept read failed: its query is destroyed here. The
        // entry is looked up afresh because letGo may have erased it during the read.
        if (!m_own) {
            const auto found = Kept.sessions.find(&m_session);
            if (found != Kept.sessions.end())
                found->second.reads.erase(m_statement);
            m_query = nullptr;
        }
        throw;
    }
}
