#include "Platform/Ports/Port.h"

#include <QHostAddress>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <cerrno>
#include <optional>
#include <netdb.h>
#include <poll.h>
#include <utility>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

namespace Ports {
namespace {

QSerialPort::Parity qtParity(Parity parity)
{
    switch (parity) {
    case Parity::Odd: return QSerialPort::OddParity;
    case Parity::Even: return QSerialPort::EvenParity;
    case Parity::Mark: return QSerialPort::MarkParity;
    case Parity::Space: return QSerialPort::SpaceParity;
    case Parity::None: break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits qtStopBits(StopBits bits)
{
    switch (bits) {
    case StopBits::OneAndHalf: return QSerialPort::OneAndHalfStop;
    case StopBits::Two: return QSerialPort::TwoStop;
    case StopBits::One: break;
    }
    return QSerialPort::OneStop;
}

QSerialPort::DataBits qtDataBits(int bits)
{
    switch (bits) {
    case 5: return QSerialPort::Data5;
    case 6: return QSerialPort::Data6;
    case 7: return QSerialPort::Data7;
    default: return QSerialPort::Data8;
    }
}

QHostAddress hostAddressOf(const QString &text)
{
    const QString address = text.trimmed();
    if (address.isEmpty() || address == QLatin1String("0.0.0.0"))
        return QHostAddress(QHostAddress::AnyIPv4);
    if (address.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return QHostAddress(QHostAddress::LocalHost);
    return QHostAddress(address);
}

// A serial device opens within this time unless its lock file waits on a busy disk; well below
// the second after which a window counts as not answering.
constexpr unsigned long QuickOpenMs = 500;

} // namespace

// One open of a serial device on a thread of its own: the line's settings, then the open line
// (handed to the window's thread) or why it could not be opened. A line nobody took is closed.
struct Port::SerialOpening {
    QString device;
    int baudRate = 9600;
    Parity parity = Parity::None;
    int dataBits = 8;
    StopBits stopBits = StopBits::One;
    QSerialPort *line = nullptr;
    std::optional<PortError> failure;
    // The opening can end on the thread that opened the line (its port gone meanwhile); the line
    // lives on the window's thread by then, and goes there.
    ~SerialOpening()
    {
        if (line)
            line->deleteLater();
    }

    void open(QThread *home);
};

void Port::SerialOpening::open(QThread *home)
{
    auto *serial = new QSerialPort;
    serial->setPortName(device);
    serial->setBaudRate(baudRate);
    serial->setParity(qtParity(parity));
    serial->setDataBits(qtDataBits(dataBits));
    serial->setStopBits(qtStopBits(stopBits));
    serial->setFlowControl(QSerialPort::NoFlowControl);
    // The open writes the device's lock file where other programs look for it, and syncs it.
    if (!serial->open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError error = serial->error();
        const QString message = QStringLiteral("%1: %2").arg(device, serial->errorString());
        delete serial;
        if (error == QSerialPort::DeviceNotFoundError)
            failure.emplace(PortError::Kind::BadId, message);
        else if (error == QSerialPort::PermissionError)
            failure.emplace(PortError::Kind::AlreadyOpen, message);
        else
            failure.emplace(PortError::Kind::Other, message);
        return;
    }
    // The device lock goes by the name the port was opened under; a second name for the same
    // device (a link such as /dev/serial/by-id/...) passes it. Two readers of one line split its
    // strings between them and one of them soon reads nothing at all, so the device itself is
    // locked too. Only a lock that another holder has refuses the port.
    if (::flock(int(serial->handle()), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        delete serial;
        failure.emplace(PortError::Kind::AlreadyOpen, QStringLiteral("%1: the port is in use by another program").arg(device));
        return;
    }
    // Some devices (pseudo-terminals) refuse one of the line settings; the port works anyway.
    serial->clearError();
    serial->moveToThread(home);
    line = serial;
}

Port::Port(QObject *parent) : QObject(parent) {}

Port::~Port()
{
    close();
}

qint64 Port::monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void Port::setDeviceLayer(DeviceLayer layer)
{
    if (!isOpen())
        m_layer = layer;
}

void Port::setBaudRate(int rate)
{
    m_baudRate = rate;
    applyLineSettings();
}

void Port::setParity(Parity parity)
{
    m_parity = parity;
    applyLineSettings();
}

void Port::setDataBits(int bits)
{
    m_dataBits = bits;
    applyLineSettings();
}

void Port::setStopBits(StopBits bits)
{
    m_stopBits = bits;
    applyLineSettings();
}

void Port::checkSocketClosed(const char *setting) const
{
    if (m_layer == DeviceLayer::Socket && isOpen())
        throw PortError(PortError::Kind::Other, QStringLiteral("The %1 cannot be changed while the socket is open").arg(QLatin1String(setting)));
}

void Port::setSocketAddress(const QString &address)
{
    if (address == m_address)
        return;
    checkSocketClosed("socket address");
    m_address = address;
}

void Port::setSocketPort(const QString &port)
{
    if (port == m_socketPort)
        return;
    checkSocketClosed("socket port");
    m_socketPort = port;
}

void Port::setSocketMode(SocketMode mode)
{
    if (mode == m_mode)
        return;
    checkSocketClosed("socket mode");
    m_mode = mode;
}

quint16 Port::socketPortNumber() const
{
    bool ok = false;
    const int number = m_socketPort.trimmed().toInt(&ok);
    if (ok)
        return number > 0 && number <= 65535 ? quint16(number) : 0;
    const QByteArray service = m_socketPort.trimmed().toLatin1();
    if (service.isEmpty())
        return 0;
    servent *entry = getservbyname(service.constData(), "tcp");
    return entry ? ntohs(quint16(entry->s_port)) : 0;
}

void Port::applyLineSettings()
{
    if (!m_serial || !m_serial->isOpen())
        return;
    m_serial->setBaudRate(m_baudRate);
    m_serial->setParity(qtParity(m_parity));
    m_serial->setDataBits(qtDataBits(m_dataBits));
    m_serial->setStopBits(qtStopBits(m_stopBits));
}

bool Port::isOpen() const
{
    if (m_layer == DeviceLayer::Serial)
        return (m_serial && m_serial->isOpen()) || m_opening;
    if (m_mode == SocketMode::Server)
        return m_server && m_server->isListening();
    return m_client && m_client->state() != QAbstractSocket::UnconnectedState;
}

void Port::open()
{
    if (isOpen())
        return;
    m_reopenPending = false;
    m_clientConnected = false;
    if (m_layer == DeviceLayer::Serial)
        openSerial();
    else if (m_mode == SocketMode::Server)
        openServer();
    else
        openClient();
}

void Port::openSerial()
{
    if (m_serialDevice.isEmpty())
        throw PortError(PortError::Kind::BadId, QStringLiteral("No serial port is chosen"));
    delete m_serial;
    m_serial = nullptr;
    auto opening = std::make_shared<SerialOpening>();
    opening->device = m_serialDevice;
    opening->baudRate = m_baudRate;
    opening->parity = m_parity;
    opening->dataBits = m_dataBits;
    opening->stopBits = m_stopBits;
    QThread *worker = QThread::create([opening, home = thread()] { opening->open(home); });
    // Connected before it starts: an open that ends just after the wait below is not missed.
    connect(worker, &QThread::finished, this, [this, opening] {
        if (m_opening != opening)
            return; // taken at once, or the port was closed meanwhile (the opening closes its line)
        m_opening.reset();
        try {
            takeOpenedLine(*opening);
        } catch (const PortError &error) {
            m_unsentWhileOpening.clear();
            emit openFailed(int(error.kind()), error.message());
            emit openEnded(false);
            emit lineLost();
            return;
        }
        if (!m_unsentWhileOpening.isEmpty())
            m_serial->write(std::exchange(m_unsentWhileOpening, {}).join());
        // The line is watched from the moment it came to this thread, which can be before this
        // call: what the device sent meanwhile was read into the line's buffer with nobody
        // listening, and no later signal tells of it until the device sends again.
        if (m_serial->bytesAvailable() > 0)
            deliver(m_serial->readAll());
        emit openEnded(true);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    if (worker->wait(QuickOpenMs)) {
        takeOpenedLine(*opening);
        return;
    }
    m_opening = opening;
}

void Port::takeOpenedLine(SerialOpening &opening)
{
    if (opening.failure)
        throw *opening.failure;
    m_serial = std::exchange(opening.line, nullptr);
    m_serial->setParent(this);
    // Settings changed while it opened.
    applyLineSettings();
    m_serial->clearError();
    connect(m_serial, &QSerialPort::readyRead, this, [this] { deliver(m_serial->readAll()); });
    connect(m_serial, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error != QSerialPort::NoError)
            serialLineFailed(error == QSerialPort::ResourceError);
    });
}

QByteArray Port::takeWaitingInput()
{
    QByteArray taken;
    if (m_layer != DeviceLayer::Serial || !m_serial || !m_serial->isOpen())
        return taken;
    taken = m_serial->readAll();
    const int descriptor = int(m_serial->handle());
    char buffer[512];
    for (;;) {
        pollfd line{descriptor, POLLIN, 0};
        if (::poll(&line, 1, 0) <= 0 || (line.revents & POLLIN) == 0)
            break;
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count <= 0)
            break;
        taken.append(buffer, count);
    }
    return taken;
}

// A read that finds nothing although the line was signalled comes here as an error, whatever
// the cause. Another reader took the bytes or the adapter glitched: a resource error when the
// thread's last error number says "try again", and QSerialPort then stops watching the device
// while the port stays open, so nothing more would be read until the owner reopens it; any
// other error leaves the port reading. The line hung up (the other end of a pseudo-terminal
// closed, a USB adapter pulled): every read of it returns nothing at once and the device is
// signalled again straight away, so the port would read the dead line in a loop until its owner
// reopened it. Both are opened again at once; a dead line is closed even when the reopening is
// left to the owner.
void Port::serialLineFailed(bool resourceError)
{
    if (!m_serial)
        return;
    if (serialLineHungUp()) {
        // Nothing more is taken from it while it waits to be closed.
        m_serial->disconnect(this);
        reopenAfterFailure(LineState::Dead);
    } else if (resourceError) {
        reopenAfterFailure(LineState::Alive);
    }
}

bool Port::serialLineHungUp() const
{
    pollfd line{int(m_serial->handle()), POLLIN, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void Port::openClient()
{
    delete m_client;
    m_client = new QTcpSocket(this);
    m_client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    watchSocket(m_client);
    connect(m_client, &QTcpSocket::connected, this, [this] { m_clientConnected = true; });
    connect(m_client, &QTcpSocket::connected, this, &Port::socketConnected);
    // A connection that breaks while the device sends (a read error, a reset) is not taken up
    // again by anything else: the client connects again at once.
    connect(m_client, &QTcpSocket::errorOccurred, this, [this] {
        if (std::exchange(m_clientConnected, false))
            reopenAfterFailure(LineState::Alive);
    });
    connect(m_client, &QTcpSocket::disconnected, this, &Port::socketDisconnected);
    m_client->connectToHost(m_address.trimmed(), socketPortNumber());
}

void Port::openServer()
{
    delete m_server;
    m_server = new QTcpServer(this);
    if (!m_server->listen(hostAddressOf(m_address), socketPortNumber())) {
        const QString message = m_server->errorString();
        const bool held = m_server->serverError() == QAbstractSocket::AddressInUseError;
        delete m_server;
        m_server = nullptr;
        throw PortError(held ? PortError::Kind::AlreadyOpen : PortError::Kind::Other, message);
    }
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            m_accepted.append(socket);
            watchSocket(socket);
            connect(socket, &QTcpSocket::disconnected, this, &Port::socketDisconnected);
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            emit socketConnected();
        }
    });
}

void Port::watchSocket(QTcpSocket *socket)
{
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { deliver(socket->readAll()); });
}

void Port::reopenAfterFailure(LineState line)
{
    // A line that fails again before a byte has come through the reopened one is left to its
    // owner: opening it again and again would only spin. A dead one is still closed.
    const bool leftToOwner = m_reopenedAfterFailure;
    if (m_reopenPending || (leftToOwner && line == LineState::Alive))
        return;
    m_reopenPending = true;
    // Not from inside the failing device's own signal: closing deletes it.
    QMetaObject::invokeMethod(this, [this, leftToOwner] {
        if (!std::exchange(m_reopenPending, false))
            return; // closed or opened by its owner meanwhile
        close();
        if (leftToOwner) {
            emit lineLost();
            return;
        }
        try {
            open();
            m_reopenedAfterFailure = true;
        } catch (const PortError &) {
            // Gone or taken by another program: the owner's own reopening tries again.
            emit lineLost();
        }
    }, Qt::QueuedConnection);
}

void Port::deliver(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    m_reopenedAfterFailure = false;
    m_lastByteNs = monotonicNanoseconds();
    emit dataReceived(bytes);
}

void Port::close()
{
    m_reopenPending = false;
    m_clientConnected = false;
    const bool wasOpening = bool(m_opening);
    m_opening.reset();
    m_unsentWhileOpening.clear();
    if (m_serial) {
        m_serial->disconnect(this);
        m_serial->close();
        m_serial->deleteLater();
        m_serial = nullptr;
    }
    if (m_client) {
        m_client->disconnect(this);
        const bool wasConnected = m_client->state() == QAbstractSocket::ConnectedState;
        m_client->abort();
        m_client->deleteLater();
        m_client = nullptr;
        if (wasConnected)
            emit socketDisconnected();
    }
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_accepted)) {
        if (socket) {
            const bool wasConnected = socket->state() == QAbstractSocket::ConnectedState;
            socket->disconnect(this);
            if (wasConnected)
                emit socketDisconnected();
            socket->abort();
            socket->deleteLater();
        }
    }
    m_accepted.clear();
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
    if (wasOpening)
        emit openEnded(false);
}

bool Port::write(const QByteArray &bytes)
{
    if (!isOpen())
        return false;
    if (m_layer == DeviceLayer::Serial && !m_serial) {
        // Still opening: sent once the line is there. A request repeated meanwhile (the poll of
        // each time-out) is one request to the device that was not there to hear the first.
        if (!m_unsentWhileOpening.contains(bytes))
            m_unsentWhileOpening.append(bytes);
        return true;
    }
    if (m_layer == DeviceLayer::Serial)
        return m_serial->write(bytes) == bytes.size();
    if (m_mode == SocketMode::Client)
        return m_client->state() == QAbstractSocket::ConnectedState && m_client->write(bytes) == bytes.size();
    bool written = false;
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_accepted)) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            written = socket->write(bytes) == bytes.size() || written;
    }
    return written;
}

} // namespace Ports
