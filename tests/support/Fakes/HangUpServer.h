#pragma once

#include <QTcpServer>
#include <QTcpSocket>

// A server on loopback that takes each connection and closes it as soon as the first bytes of a
// request come, without a word: a print server that went away, or read its configuration again,
// in the middle of a job.
class HangUpServer {
public:
    HangUpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++m_connections;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->abort();
                    socket->deleteLater();
                });
            }
        });
    }
    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    int connections() const { return m_connections; }

private:
    QTcpServer m_server;
    int m_connections = 0;
};
