#pragma once

#include <QTcpServer>

// A server on loopback that takes each connection and never reads or writes a byte on it: a mail
// server, a map service or a camera that answers the knock and then says nothing.
class SilentServer {
public:
    SilentServer() { m_server.listen(QHostAddress::LocalHost); }
    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
};
