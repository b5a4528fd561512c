#include "Database/KeptSideSession.h"

#include <QApplication>
#include <QThread>
#include <algorithm>
#include <exception>

#include "Platform/Data/Sql/Connection.h"

namespace {

// A session idle this long is asked whether its server still has it before a work goes over it:
// a server restarted meanwhile, or one that ends idle sessions, would otherwise fail the work. A
// save and the reads after it come well within it.
constexpr qint64 AskAfterIdleMs = 1000;

using KeptList = std::vector<std::unique_ptr<TKeptSideSession>>;

// Never destroyed: a program that ends without its application object ends their threads with it.
KeptList &keptSessions()
{
    static auto *kept = new KeptList;
    return *kept;
}

// The process that started the kept sessions' threads. A copy of the process made by fork (a
// test's death test) has their state but not their threads: a work sent there would wait for ever.
qint64 startedBy = 0;

bool inThisProcess()
{
    return startedBy == 0 || startedBy == QCoreApplication::applicationPid();
}

} // namespace

TKeptSideSession *TKeptSideSession::Take(Data::Connection &program)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!qobject_cast<QApplication *>(application) || QThread::currentThread() != application->thread() || !inThisProcess())
        return nullptr;
    KeptList &kept = keptSessions();
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const auto &each) { return each->m_program == &program; });
    if (found != kept.end()) {
        if ((*found)->m_busy)
            return nullptr;
        if ((*found)->m_side->Describes(program)) {
            (*found)->m_busy = true;
            return found->get();
        }
        kept.erase(found);
    }
    static const bool letGoAtEnd = [] {
        qAddPostRoutine(LetAllGo);
        return true;
    }();
    (void)letGoAtEnd;
    startedBy = QCoreApplication::applicationPid();
    kept.push_back(std::unique_ptr<TKeptSideSession>(new TKeptSideSession(program)));
    kept.back()->m_busy = true;
    return kept.back().get();
}

TKeptSideSession::TKeptSideSession(Data::Connection &program)
    : m_program(&program), m_thread(std::make_unique<QThread>()), m_side(std::make_unique<TSideSession>(program))
{
    m_thread->setObjectName(QStringLiteral("KeptSideSession"));
    m_worker = new QObject;
    m_worker->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    // The program's session ends, is lost or goes: the kept one goes with it (a session opened
    // again is told by its generation at the next work).
    const Data::Connection *served = &program;
    const auto letGo = [served] { letGoOf(served); };
    m_watches.push_back(QObject::connect(&program, &Data::Connection::beforeDisconnect, &program, letGo));
    m_watches.push_back(QObject::connect(&program, &Data::Connection::lost, &program, letGo));
    m_watches.push_back(QObject::connect(&program, &QObject::destroyed, letGo));
}

TKeptSideSession::~TKeptSideSession()
{
    for (const QMetaObject::Connection &watch : m_watches)
        QObject::disconnect(watch);
    if (!inThisProcess()) {
        // Ending a thread this copy of the process does not have would stop it for good.
        (void)m_thread.release();
        (void)m_side.release();
        return;
    }
    m_side->StopCancelling();
    TSideSession *side = m_side.get();
    QMetaObject::invokeMethod(m_worker, [side] { side->Close(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

void TKeptSideSession::letGoOf(const Data::Connection *program)
{
    KeptList &kept = keptSessions();
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const auto &each) { return each->m_program == program || !each->m_program; });
    if (found == kept.end())
        return;
    if ((*found)->m_busy) {
        (*found)->m_goWhenGiven = true;
        return;
    }
    kept.erase(found);
}

void TKeptSideSession::LetAllGo()
{
    KeptList &kept = keptSessions();
    while (!kept.empty())
        kept.pop_back();
}

Data::Connection &TKeptSideSession::OpenForWork()
{
    const bool ask = m_idle.isValid() && m_idle.elapsed() >= AskAfterIdleMs;
    return m_side->OpenKept(ask);
}

bool TKeptSideSession::EndWork(bool endedWell)
{
    if (endedWell && m_side->Keepable()) {
        m_side->WorkDone();
        m_idle.start();
        return true;
    }
    m_side->Close();
    m_idle.invalidate();
    return false;
}

void TKeptSideSession::Give(TKeptSideSession &kept, bool keptOpen)
{
    kept.m_busy = false;
    if (!keptOpen) {
        // A Cancel pressed as the work ended may still reach the session's next statement.
        kept.m_side->StopCancelling();
        TSideSession *side = kept.m_side.get();
        QMetaObject::invokeMethod(kept.m_worker, [side] { side->Close(); }, Qt::QueuedConnection);
    }
    if (kept.m_goWhenGiven)
        letGoOf(kept.m_program);
}
