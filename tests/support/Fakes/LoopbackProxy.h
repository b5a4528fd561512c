#pragma once

#include <QtGlobal>
#include <memory>

class QThread;
class LoopbackProxyWorker;

// A TCP relay on loopback in front of a server, with its own thread (the program under test
// blocks in its database client while the relay must go on): cut() ends every relayed session
// and refuses new ones, as a server outage or a pulled cable does; restore() takes connections
// again on the same port; silence() ends every relayed session and takes new ones without a word,
// as a server that hangs does (restore() relays again).
class LoopbackProxy {
public:
    explicit LoopbackProxy(quint16 targetPort);
    ~LoopbackProxy();
    LoopbackProxy(const LoopbackProxy &) = delete;
    LoopbackProxy &operator=(const LoopbackProxy &) = delete;

    // The port the program is pointed at; 0 when the relay could not listen.
    quint16 port() const { return m_port; }
    void cut();
    void silence();
    // False when the port could not be taken again.
    bool restore();

private:
    std::unique_ptr<QThread> m_thread;
    LoopbackProxyWorker *m_worker = nullptr;
    quint16 m_port = 0;
};
