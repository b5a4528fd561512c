/*
 * Wraps QUdpSocket in a receiver and a sender whose active state is simply whether m_socket
 * exists. The receiver binds on activation and emits what readPending takes from the socket. The
 * sender checks its host on activation and reads host and port afresh for each send.
 */
#include "Platform/Ports/UdpServer.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

namespace Ports {
namespace {

QHostAddress bindAddressOf(const QString &text)
{
    const QString address = text.trimmed();
    if (address.isEmpty() || address == QLatin1String("0.0.0.0"))
        return QHostAddress(QHostAddress::AnyIPv4);
    return QHostAddress(address);
}

} // namespace

UdpServer::UdpServer(QObject *parent) : QObject(parent) {}

UdpServer::~UdpServer()
{
    setActive(false);
}

void UdpServer::setBinding(const QString &address, quint16 port)
{
    // Only stored: an active socket keeps its old binding until the server is made inactive and
    // active again.
    m_address = address;
    m_port = port;
}

void UdpServer::setActive(bool on)
{
    if (on == isActive())
        return;
    if (!on) {
        m_socket->close();
        // Deleted later because a receiver of datagram may switch the server off while the socket
        // is still emitting readyRead.
        m_socket->deleteLater();
        m_socket = nullptr;
        return;
    }
    const QHostAddress address = bindAddressOf(m_address);
    if (address.isNull())
        throw UdpError(QStringLiteral("%1 is no address to listen on").arg(m_address));
    auto *socket = new QUdpSocket(this);
    if (!socket->bind(address, m_port)) {
        const QString message = socket->errorString();
        const bool inUse = socket->error() == QAbstractSocket::AddressInUseError;
        delete socket;
        throw UdpError(message, inUse);
    }
    m_socket = socket;
    connect(socket, &QUdpSocket::readyRead, this, &UdpServer::readPending);
}

void UdpServer::readPending()
{
    // m_socket is tested each round, since a receiver of datagram may have made the server
    // inactive.
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram received = m_socket->receiveDatagram();
        if (received.isValid())
            emit datagram(received.data());
    }
}

UdpClient::UdpClient(QObject *parent) : QObject(parent) {}

UdpClient::~UdpClient()
{
    setActive(false);
}

void UdpClient::setActive(bool on)
{
    if (on == isActive())
        return;
    if (!on) {
        delete m_socket;
        m_socket = nullptr;
        return;
    }
    if (QHostAddress(m_host.trimmed()).isNull())
        throw UdpError(QStringLiteral("%1 is no address to send to").arg(m_host));
    m_socket = new QUdpSocket(this);
}

void UdpClient::send(const QByteArray &bytes)
{
    if (!m_socket)
        throw UdpError(QStringLiteral("The UDP client is not active"));
    // A failed write returns -1, which differs from every possible size, so even an empty
    // datagram's failure is raised.
    if (m_socket->writeDatagram(bytes, QHostAddress(m_host.trimmed()), m_port) != bytes.size())
        throw UdpError(m_socket->errorString());
}

} // namespace Ports
