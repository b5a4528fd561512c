#pragma once

#include <QByteArray>
#include <QString>

#include "Platform/Ports/Port.h"

namespace Data {
class Dataset;
class Field;
} // namespace Data

namespace Data {
class DataSource;
}

namespace Ports {
class DataPacket;
class RequestServer;
class UdpClient;
class UdpServer;
} // namespace Ports

namespace Ui {
class AlertWindowManager;
}

// What the readers of the family (scale, port device, card reader) share: how a port row is
// applied to the port, how framing is set, what an open failure says, how an alert joins the
// one showing, and the status page.
namespace ReaderCore {

// Applies one column of a port row to the port: port_name, ip_address, tcp_port, mode,
// baud_rate, parity, data_bits, stop_bits, and device_layer 0 or 1. False for another column.
bool ApplyPortColumn(Ports::Port *port, const QString &column, const Data::Field *field);

// After a change of the transport: "Not connected", the address and port of the new transport
// ("0.0.0.0" and "7777" for UDP, empty otherwise) and client mode, each where the row has it.
void ResetConnectionColumns(Data::Dataset *port, int layer);

// Applies the UDP client row (a whole-row change when field is null; not while the row is edited).
void ApplyUdpClientRow(Ports::UdpClient *client, const Data::DataSource *source, const Data::Field *field);

// Packets of `length` bytes when it is at least 1, else packets up to and including the end marker.
void ConfigureFramer(Ports::DataPacket *framer, int length, const QString &endMarker);

// The text of a failed serial or TCP open; the free-port tail only when asked and not empty.
QString PortOpenErrorText(Ports::PortError::Kind kind, const QString &deviceName, const QString &portName, bool withFreePorts);

// The text of a TCP or UDP port the device listens on that cannot be had: "already in use" when
// another program (another copy of this one, say) holds it, else the system's reason.
QString ListenFailureText(const QString &deviceName, const QString &transport, quint16 port, bool held, const QString &reason);

// Binds the UDP listener; false when its port cannot be had, with the text that tells the site
// why (`deviceName` is trying to listen on UDP port ...), "already in use" when another program
// (another copy of this one, say) holds it.
bool ListenForDatagrams(Ports::UdpServer *server, const QString &deviceName, QString *refusal = nullptr);

// Starts the device's status page server on its port; false when the port cannot be had, with
// the text that tells the site why (the status page of `deviceName` is trying to listen on TCP
// port ...). The port is then asked for again each second, without a word, until it is free or
// the server is stopped.
bool ServeStatusPage(Ports::RequestServer *server, const QString &deviceName, QString *refusal);

// Adds the text to the alert window showing, or shows a new one; nothing without a screen.
void ShowAlert(Ui::AlertWindowManager *manager, const QString &caption, const QString &text, int imageIndex = -1);

// The values of a reader's status page.
struct StatusPageValues {
    QString title;       // the device's name
    QString displayText; // the large line
    QString rawText;     // the last raw packet, shown in control-string notation
    QString address;     // this computer's address, with the server port while open
    int updateInterval = 0;
};

// The whole answer of the status page, every value escaped as HTML text.
QByteArray StatusPage(const StatusPageValues &values);

} // namespace ReaderCore
