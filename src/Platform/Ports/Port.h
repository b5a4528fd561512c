#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "Platform/Sys/Program/VdError.h"

class QSerialPort;
class QTcpServer;
class QTcpSocket;

namespace Ports {

// Why a port could not be opened.
class PortError : public VdError {
public:
    enum class Kind { BadId, AlreadyOpen, Other };
    PortError(Kind kind, QString message) : VdError(std::move(message)), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

enum class DeviceLayer { Serial = 0, Socket = 1 };
enum class SocketMode { Client = 0, Server = 1 };
enum class Parity { None = 0, Odd = 1, Even = 2, Mark = 3, Space = 4 };
enum class StopBits { OneAndHalf = 0, One = 1, Two = 2 };

// One connection to a device: a serial port or a TCP socket (as client, or as server waiting for
// the device to connect). Received bytes come out as dataReceived on the main thread, in the
// order they arrived. Line settings apply to an open serial port at once; the socket address,
// port and mode are refused while the socket is open. A line that fails while it is read (a
// serial port that stops watching its device, a client connection that breaks) is opened again
// at once; if it fails again before a byte has come, it stays as it is for its owner to reopen.
// A serial line that hangs up (the device unplugged) is closed at its first empty read and
// opened again the same way; when that is left to the owner, or the device is not back yet,
// the port stays closed and says lineLost.
//
// A serial port opens in a moment, unless its lock file (written and synced where other programs
// look for it) waits on a busy disk: the open is waited for half a second, then goes on
// beside the window's thread, the port counting as open meanwhile and keeping what is written
// to it until the line is there. What is written again while it waits is kept once: a device
// polled at each time-out of a long open gets one request when its line comes, not a burst of
// them. An open that fails then says openFailed and lineLost.
class Port : public QObject {
    Q_OBJECT
public:
    explicit Port(QObject *parent = nullptr);
    ~Port() override;

    DeviceLayer deviceLayer() const { return m_layer; }
    // Taken only while the port is closed.
    void setDeviceLayer(DeviceLayer layer);

    // The serial device ("ttyUSB0", "/dev/pts/3"); empty: no serial port.
    QString serialDevice() const { return m_serialDevice; }
    void setSerialDevice(const QString &device) { m_serialDevice = device; }
    int baudRate() const { return m_baudRate; }
    void setBaudRate(int rate);
    Parity parity() const { return m_parity; }
    void setParity(Parity parity);
    int dataBits() const { return m_dataBits; }
    void setDataBits(int bits);
    StopBits stopBits() const { return m_stopBits; }
    void setStopBits(StopBits bits);

    QString socketAddress() const { return m_address; }
    void setSocketAddress(const QString &address);
    // A number or a service name ("telnet").
    QString socketPort() const { return m_socketPort; }
    void setSocketPort(const QString &port);
    SocketMode socketMode() const { return m_mode; }
    void setSocketMode(SocketMode mode);
    // The socket port as a number: the number itself or the service's; 0 when unknown.
    quint16 socketPortNumber() const;

    // Raises PortError when the serial port is missing or held by another program, or the
    // socket cannot be set up. A client socket counts as open while it connects, a serial port
    // while it opens beside the window.
    void open();
    void close();
    bool isOpen() const;
    // A serial open going on beside the window: isOpen() already, openEnded still to come.
    bool isOpening() const { return bool(m_opening); }

    // Writes to the open port (to every connected client of a server); false when closed. While
    // a serial open is under way, a write the same as one still waiting is dropped.
    bool write(const QByteArray &bytes);
    // What an open serial line held from before the port opened, taken off it and not
    // delivered: a pseudo-terminal keeps what its other end wrote while no one read, which a
    // closed serial device would have lost. Empty for a socket.
    QByteArray takeWaitingInput();

    // When the last byte arrived, in nanoseconds of a monotonic clock; 0 before any.
    qint64 lastByteNanoseconds() const { return m_lastByteNs; }
    static qint64 monotonicNanoseconds();

signals:
    void dataReceived(const QByteArray &bytes);
    // A client socket connected or closed; in server mode, a device connected or went.
    void socketConnected();
    void socketDisconnected();
    // A failed line was closed and the port did not open it again (gone, or failed again before
    // a byte came): only its owner opens it now.
    void lineLost();
    // A serial open that went on beside the window failed (kind: a PortError::Kind, the
    // message as PortError gives it); lineLost follows.
    void openFailed(int kind, const QString &message);
    // A serial open that went on beside the window ended: with the line there, failed (after
    // openFailed), or given up by close().
    void openEnded(bool opened);

private:
    struct SerialOpening;
    void openSerial();
    // Takes the line an opening made, on the window's thread; raises its PortError.
    void takeOpenedLine(SerialOpening &opening);
    void openClient();
    void openServer();
    void applyLineSettings();
    void checkSocketClosed(const char *setting) const;
    void watchSocket(QTcpSocket *socket);
    void deliver(const QByteArray &bytes);
    // A failed line that still works when opened again, or one that hung up and reads nothing.
    enum class LineState { Alive, Dead };
    void serialLineFailed(bool resourceError);
    bool serialLineHungUp() const;
    void reopenAfterFailure(LineState line);

    DeviceLayer m_layer = DeviceLayer::Serial;
    QString m_serialDevice;
    int m_baudRate = 9600;
    Parity m_parity = Parity::None;
    int m_dataBits = 8;
    StopBits m_stopBits = StopBits::One;
    QString m_address;
    QString m_socketPort = QStringLiteral("telnet");
    SocketMode m_mode = SocketMode::Client;

    QSerialPort *m_serial = nullptr;
    std::shared_ptr<SerialOpening> m_opening; // a serial open going on beside the window
    QList<QByteArray> m_unsentWhileOpening; // each write kept once, in the order first written
    QTcpSocket *m_client = nullptr;
    QTcpServer *m_server = nullptr;
    QList<QPointer<QTcpSocket>> m_accepted;
    qint64 m_lastByteNs = 0;
    bool m_clientConnected = false; // the client's connection is up (set on connected)
    bool m_reopenPending = false;   // a failed line is to be opened again; close() drops it
    bool m_reopenedAfterFailure = false; // opened again after a failure, no byte since
};

} // namespace Ports
