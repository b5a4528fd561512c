#pragma once

#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <memory>
#include <vector>

#include "Database/SideSession.h"

class QObject;
class QThread;

namespace Data {
class Connection;
} // namespace Data

// The session beside the window kept open from one piece of work to the next, on a thread of its
// own that runs the works one after the other: a save and the reads that follow it do not each
// open a session (on SQLite the file, its pragmas and its schema read again; on a server a login).
// Between works it holds no transaction and no statement with rows pending, so it holds no lock
// another computer would wait on. It is let go (closed on its thread) when the program's session
// closes, is lost or is opened again, when the program's session names another database or
// listens to other names, after a work that failed or was cancelled (the server may still be
// asked to stop a statement), and at the program's end. Kept on the window's thread.
class TKeptSideSession {
public:
    // The kept session of the program's session, made when it has none; null while its session
    // is busy with another work (work run while another waits takes a session of its own), and
    // away from the window's thread or where the program shows no windows.
    static TKeptSideSession *Take(Data::Connection &program);
    // Back on the window's thread after the work: `keptOpen` false (the work was cancelled,
    // failed, or left the session closed) closes the session on its thread before any further
    // work runs there.
    static void Give(TKeptSideSession &kept, bool keptOpen);
    // Lets every kept session go and waits for their threads to end.
    static void LetAllGo();

    ~TKeptSideSession();
    TKeptSideSession(const TKeptSideSession &) = delete;
    TKeptSideSession &operator=(const TKeptSideSession &) = delete;

    // The object on the session's thread that its works are sent to.
    QObject *Worker() const { return m_worker; }
    // The session's description, and on the thread the session itself.
    TSideSession &Side() { return *m_side; }
    // On the thread, at the start of a work: the session, open; one idle for a while is asked
    // first whether its server still has it.
    Data::Connection &OpenForWork();
    // On the thread, at the end of a work: kept open when the work ended well and the session
    // holds nothing, closed otherwise. True when kept.
    bool EndWork(bool endedWell);

private:
    explicit TKeptSideSession(Data::Connection &program);
    static void letGoOf(const Data::Connection *program);

    QPointer<Data::Connection> m_program;
    std::unique_ptr<QThread> m_thread;
    QObject *m_worker = nullptr;
    std::unique_ptr<TSideSession> m_side;
    std::vector<QMetaObject::Connection> m_watches;
    bool m_busy = false;
    // Let go while busy: closed once the work is over.
    bool m_goWhenGiven = false;
    // Since the last work ended (on the thread).
    QElapsedTimer m_idle;
};
