#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "Platform/Sys/Program/VdError.h"

class QUdpSocket;

namespace Ports {

class UdpError : public VdError {
public:
    explicit UdpError(QString message, bool addressInUse = false) : VdError(std::move(message)), m_addressInUse(addressInUse) {}
    // Another socket holds the binding (another program, or another copy of this one).
    bool addressInUse() const { return m_addressInUse; }

private:
    bool m_addressInUse;
};

// Receives datagrams on one binding (address and port); each datagram comes out whole as
// `datagram` on the main thread.
class UdpServer : public QObject {
    Q_OBJECT
public:
    explicit UdpServer(QObject *parent = nullptr);
    ~UdpServer() override;

    QString bindingAddress() const { return m_address; }
    quint16 bindingPort() const { return m_port; }
    void setBinding(const QString &address, quint16 port);

    bool isActive() const { return m_socket != nullptr; }
    // Raises UdpError when the binding cannot be had (address in use, no such address).
    void setActive(bool on);

signals:
    void datagram(const QByteArray &bytes);

private:
    void readPending();

    QString m_address = QStringLiteral("0.0.0.0");
    quint16 m_port = 9;
    QUdpSocket *m_socket = nullptr;
};

// Sends datagrams to one host and port while active.
class UdpClient : public QObject {
    Q_OBJECT
public:
    explicit UdpClient(QObject *parent = nullptr);
    ~UdpClient() override;

    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    void setHost(const QString &host) { m_host = host; }
    void setPort(quint16 port) { m_port = port; }

    bool isActive() const { return m_socket != nullptr; }
    // Raises UdpError when the host is no address.
    void setActive(bool on);
    // Raises UdpError when the datagram cannot be sent.
    void send(const QByteArray &bytes);

private:
    QString m_host;
    quint16 m_port = 0;
    QUdpSocket *m_socket = nullptr;
};

} // namespace Ports
