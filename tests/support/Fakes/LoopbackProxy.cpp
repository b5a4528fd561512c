/*
 * Relays bytes between loopback clients and a target port through a worker object that lives on
 * its own thread. The public methods never touch a socket themselves: each queues a call to the
 * worker and blocks until it has run, so its effect is in place on return. They must therefore be
 * called from another thread than the worker's, where the wait would deadlock.
 */
#include "support/Fakes/LoopbackProxy.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

class LoopbackProxyWorker : public QObject {
public:
    explicit LoopbackProxyWorker(quint16 targetPort) : m_targetPort(targetPort) {}

    quint16 listen(quint16 port)
    {
        // Listening again also ends a silence: a port left open by silence() is kept, and its
        // number is returned without a new listen.
        m_silent = false;
        if (m_server && m_server->isListening())
            return m_server->serverPort();
        if (!m_server) {
            m_server = new QTcpServer(this);
            connect(m_server, &QTcpServer::newConnection, this, &LoopbackProxyWorker::relayNew);
        }
        if (!m_server->listen(QHostAddress::LocalHost, port))
            return 0;
        return m_server->serverPort();
    }

    void cut()
    {
        if (m_server)
            m_server->close();
        // abort() emits disconnected at once and so runs closeBoth on the partner, but deletion is
        // only queued, so the list is not disturbed during the loop. Sockets deleted earlier read
        // as null.
        for (const QPointer<QTcpSocket> &socket : std::as_const(m_sockets))
            if (socket)
                socket->abort();
        m_sockets.clear();
    }

    // The relayed sessions end; the port stays open.
    void silence()
    {
        m_silent = true;
        for (const QPointer<QTcpSocket> &socket : std::as_const(m_sockets))
            if (socket)
                socket->abort();
        m_sockets.clear();
    }

private:
    void relayNew()
    {
        while (QTcpSocket *client = m_server->nextPendingConnection()) {
            client->setParent(this);
            // A connection taken in silence gets no relay, even after restore(); it is listed so
            // that a later cut() or silence() aborts it.
            if (m_silent) {
                m_sockets << client;
                continue;
            }
            auto *upstream = new QTcpSocket(this);
            m_sockets << client << upstream;
            // What the client sends before the server is reached waits in the client socket.
            connect(upstream, &QTcpSocket::connected, client, [client, upstream] { upstream->write(client->readAll()); });
            connect(client, &QTcpSocket::readyRead, upstream, [client, upstream] {
                if (upstream->state() == QAbstractSocket::ConnectedState)
                    upstream->write(client->readAll());
            });
            connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
            // disconnectFromHost() sends what is still waiting to be written before it closes, so
            // the last bytes of one side reach the other.
            const auto closeBoth = [client, upstream] {
                client->disconnectFromHost();
                upstream->disconnectFromHost();
            };
            connect(client, &QTcpSocket::disconnected, upstream, closeBoth);
            connect(upstream, &QTcpSocket::disconnected, client, closeBoth);
            // A refused connect raises errorOccurred but not disconnected; without this line the
            // client would stay open.
            connect(upstream, &QTcpSocket::errorOccurred, client, closeBoth);
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            connect(upstream, &QTcpSocket::disconnected, upstream, &QObject::deleteLater);
            upstream->connectToHost(QHostAddress::LocalHost, m_targetPort);
        }
    }

    quint16 m_targetPort;
    QTcpServer *m_server = nullptr;
    bool m_silent = false;
    QList<QPointer<QTcpSocket>> m_sockets;
};

LoopbackProxy::LoopbackProxy(quint16 targetPort) : m_thread(std::make_unique<QThread>())
{
    m_thread->setObjectName(QStringLiteral("LoopbackProxy"));
    m_worker = new LoopbackProxyWorker(targetPort);
    // The worker has no parent, since an object with one cannot be moved to another thread.
    m_worker->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    // Port 0 lets the system choose. m_port is written while this thread waits, so port() is valid
    // once the constructor returns.
    QMetaObject::invokeMethod(m_worker, [this] { m_port = m_worker->listen(0); }, Qt::BlockingQueuedConnection);
}

LoopbackProxy::~LoopbackProxy()
{
    // The sockets are closed in their own thread, while its event loop still runs.
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->cut(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

void LoopbackProxy::cut()
{
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->cut(); }, Qt::BlockingQueuedConnection);
}

void LoopbackProxy::silence()
{
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->silence(); }, Qt::BlockingQueuedConnection);
}

bool LoopbackProxy::restore()
{
    quint16 port = 0;
    QMetaObject::invokeMethod(m_worker, [this, &port] { port = m_worker->listen(m_port); }, Qt::BlockingQueuedConnection);
    // If the first listen failed, m_port is 0 and a second failure would compare equal, hence the
    // test for 0.
    return port == m_port && port != 0;
}
