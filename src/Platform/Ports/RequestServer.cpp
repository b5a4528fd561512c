/*
 * Gives each accepted connection the answer function's bytes, whatever the request said. A socket
 * stays in m_heads from accept until readHead finds the end of its head or drop gives it up. Once
 * answered it is out of that table, no longer counts towards MaxConnections and is untouched by
 * setActive(false).
 */
#include "Platform/Ports/RequestServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace Ports {

RequestServer::RequestServer(QObject *parent) : QObject(parent) {}

RequestServer::~RequestServer()
{
    setActive(false);
}

bool RequestServer::isActive() const
{
    return m_server && m_server->isListening();
}

quint16 RequestServer::listeningPort() const
{
    return isActive() ? m_server->serverPort() : 0;
}

void RequestServer::setActive(bool on)
{
    // Stopped before the check below: while the port is still being asked for, the server is
    // already inactive, and the early return would leave the timer running.
    if (!on && m_portRetry)
        m_portRetry->stop();
    if (on == isActive())
        return;
    if (!on) {
        // keys() is a copy, so drop can remove entries during the loop.
        for (QTcpSocket *socket : m_heads.keys())
            drop(socket);
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
        return;
    }
    listen();
}

void RequestServer::listenOrKeepAsking()
{
    if (isActive())
        return;
    try {
        listen();
    } catch (const ServerError &) {
        if (!m_portRetry) {
            m_portRetry = new QTimer(this);
            m_portRetry->setInterval(PortRetryMs);
            connect(m_portRetry, &QTimer::timeout, this, &RequestServer::askForThePortAgain);
        }
        m_portRetry->start();
        // The caller learns of this first failure; askForThePortAgain swallows the later ones.
        throw;
    }
}

void RequestServer::askForThePortAgain()
{
    try {
        listen();
    } catch (const ServerError &) {
        return;
    }
    m_portRetry->stop();
}

void RequestServer::listen()
{
    auto *server = new QTcpServer(this);
    if (!server->listen(QHostAddress::Any, m_port)) {
        const QString message = server->errorString();
        const bool inUse = server->serverError() == QAbstractSocket::AddressInUseError;
        delete server;
        throw ServerError(message, inUse);
    }
    // Set only after listening has succeeded, so a failed attempt leaves the server inactive.
    m_server = server;
    connect(server, &QTcpServer::newConnection, this, &RequestServer::accept);
}

void RequestServer::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // A pending socket is a child of the QTcpServer and would be deleted with it, even with an
        // answer half sent.
        socket->setParent(this);
        if (m_heads.size() >= MaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_heads.insert(socket, QByteArray());
        auto *timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, socket] { drop(socket); });
        // Counts from accept and is not restarted by arriving bytes, so a slow trickle ends too.
        timer->start(RequestTimeoutMs);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readHead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
    }
}

void RequestServer::readHead(QTcpSocket *socket)
{
    auto it = m_heads.find(socket);
    if (it == m_heads.end())
        return;
    QByteArray &head = it.value();
    head += socket->readAll();
    // The head ends with an empty line; a CR before each LF is optional.
    const bool complete = head.startsWith("\n") || head.startsWith("\r\n") || head.contains("\n\n") || head.contains("\n\r\n");
    if (!complete) {
        // 8192 bytes without an end still wait for more; 8193 are dropped.
        if (head.size() > MaxHeadBytes)
            drop(socket);
        return;
    }
    const QByteArray answer = m_answer ? m_answer() : QByteArray();
    m_heads.erase(it);
    // Cuts readHead and drop off from the socket's signals. The timer may still fire, but drop
    // then finds no entry.
    socket->disconnect(this);
    connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
        if (socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->write(answer);
}

void RequestServer::drop(QTcpSocket *socket)
{
    // Removed first, so that a second call for the same socket does nothing.
    if (!m_heads.remove(socket))
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

} // namespace Ports
