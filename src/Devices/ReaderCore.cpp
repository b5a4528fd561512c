/*
 * Free functions that carry settings rows over to ports, word the failures of opening and
 * listening, and build the status page. They keep no state of their own: the port, framer, server
 * or alert manager comes in as an argument and stays the caller's. The two listening functions
 * turn the server's exception into false and a text from ListenFailureText, so a caller can tell
 * the refusal and go on. StatusPage builds its answer from the values passed in, the clock and the
 * computer's name, and passes text through html() before it enters the page.
 */
#include "Devices/ReaderCore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>

#include "Devices/Packethelpers.h"
#include "Devices/Porthelpers.h"
#include "Devices/Scale/ScaleFields.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ports/DataPacket.h"
#include "Platform/Ports/RequestServer.h"
#include "Platform/Ports/UdpServer.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Ui/Dialogs/AlertWindow.h"

namespace ReaderCore {

namespace {

// A public reference of the ASCII control characters, for reading a device's packets.
const char *const asciiControlCodesPage = "https://en.wikipedia.org/wiki/ASCII#Control_characters";

// Every value on the page is text of the page, whoever sent it.
QByteArray html(const QString &text)
{
    // Angle brackets, ampersands and double quotes become entities, so a packet that holds an
    // angle bracket shows it instead of opening a tag.
    return text.toHtmlEscaped().toLatin1();
}

void line(QByteArray &page, const QByteArray &text)
{
    page += text;
    page += "\r\n";
}

} // namespace

bool ApplyPortColumn(Ports::Port *port, const QString &column, const Data::Field *field)
{
    // Values other than 0 and 1 leave the port's layer alone. For 2, the UDP layer, TDMPort keeps
    // the number itself and uses the port only for its address and port text. The column still
    // counts as known, so the result is true.
    if (column == QLatin1String("device_layer")) {
        const int layer = field->asInteger();
        if (layer == 0 || layer == 1)
            port->setDeviceLayer(layer == 0 ? Ports::DeviceLayer::Serial : Ports::DeviceLayer::Socket);
    } else if (column == QLatin1String("port_name")) {
        port->setSerialDevice(SerialDeviceOfPortName(field->asString()));
    } else if (column == QLatin1String("ip_address")) {
        port->setSocketAddress(field->asString());
    } else if (column == QLatin1String("tcp_port")) {
        port->setSocketPort(field->asString());
    } else if (column == QLatin1String("mode")) {
        port->setSocketMode(field->asInteger() == 1 ? Ports::SocketMode::Server : Ports::SocketMode::Client);
    } else if (column == QLatin1String("baud_rate")) {
        port->setBaudRate(field->asInteger());
    } else if (column == QLatin1String("parity")) {
        // Clamped to 0 to 4 before the cast, so a stored 9 gives 4 and -1 gives 0.
        port->setParity(Ports::Parity(qBound(0, field->asInteger(), 4)));
    } else if (column == QLatin1String("data_bits")) {
        port->setDataBits(field->asInteger());
    } else if (column == QLatin1String("stop_bits")) {
        port->setStopBits(ScaleFields::stopBitsOf(field->asInteger()));
    } else {
        return false;
    }
    return true;
}

void ResetConnectionColumns(Data::Dataset *port, int layer)
{
    // port_name is required in the row; the other columns may be missing and are then passed over.
    // Mode 0 is the client mode in ApplyPortColumn.
    port->fieldByName(QStringLiteral("port_name"))->setValue(NotConnectedPortName());
    if (Data::Field *address = port->findField(QStringLiteral("ip_address")))
        address->setValue(layer == 2 ? QStringLiteral("0.0.0.0") : QStringLiteral(""));
    if (Data::Field *tcpPort = port->findField(QStringLiteral("tcp_port")))
        tcpPort->setValue(layer == 2 ? QStringLiteral("7777") : QStringLiteral(""));
    if (Data::Field *mode = port->findField(QStringLiteral("mode")))
        mode->setValue(0);
}

void ApplyUdpClientRow(Ports::UdpClient *client, const Data::DataSource *source, const Data::Field *field)
{
    if (!ScaleFields::isInputState(source))
        return;
    const Data::Dataset *row = source->dataSet();
    if (field) {
        if (field->fieldName() == QLatin1String("ip_address"))
            client->setHost(field->asString());
        else if (field->fieldName() == QLatin1String("port"))
            client->setPort(quint16(field->asInteger()));
        return;
    }
    if (row->state() == Data::DatasetState::Edit)
        return;
    client->setHost(ScaleFields::textOf(row, "ip_address"));
    client->setPort(quint16(ScaleFields::integerOf(row, "port")));
}

void ConfigureFramer(Ports::DataPacket *framer, int length, const QString &endMarker)
{
    // The framer is off while its rule changes and on afterwards, whatever it was before. The
    // length wins over the marker: 12 with a marker set frames by 12 bytes alone, while 0 or a
    // negative length frames by the marker.
    framer->setEnabled(false);
    if (length >= 1)
        framer->setFraming(length, QByteArray());
    else
        framer->setFraming(0, endMarker.toLatin1());
    framer->setEnabled(true);
}

QString PortOpenErrorText(Ports::PortError::Kind kind, const QString &deviceName, const QString &portName, bool withFreePorts)
{
    QString message = QStringLiteral("%1 is trying to use serial port %2.\n\n").arg(deviceName, portName);
    // GetComPortsCommaText(false) opens the present ports in turn to find the free ones, behind a
    // progress window with Cancel. The list is therefore made only on request, and the tail is
    // left out when the user cancels or no port is free.
    const QString freePorts = withFreePorts ? GetComPortsCommaText(false) : QString();
    switch (kind) {
    case Ports::PortError::Kind::BadId:
        message += QStringLiteral("That port is no longer available.");
        if (!freePorts.isEmpty())
            message += QStringLiteral("\n\nThe following ports are available: [b]%1[/b]").arg(freePorts);
        break;
    case Ports::PortError::Kind::AlreadyOpen:
        message += QStringLiteral("That port is already in use by another application.");
        if (!freePorts.isEmpty())
            message += QStringLiteral("\n\nThe following ports are available and not in use:\n\n[b]%1[/b]").arg(freePorts);
        break;
    case Ports::PortError::Kind::Other:
        message += QStringLiteral("That port is no longer available or is already in use by another application.");
        if (!freePorts.isEmpty())
            message += QStringLiteral("\n\nThe following ports are available and not in use:\n\n[b]%1[/b]").arg(freePorts);
        break;
    }
    return message;
}

QString ListenFailureText(const QString &deviceName, const QString &transport, quint16 port, bool held, const QString &reason)
{
    return QStringLiteral("%1 is trying to listen on %2 port %3.\n\n%4")
        .arg(deviceName, transport)
        .arg(port)
        .arg(held ? QStringLiteral("That port is already in use by another application.") : reason);
}

bool ListenForDatagrams(Ports::UdpServer *server, const QString &deviceName, QString *refusal)
{
    // Only UdpError becomes a false result; another exception passes to the caller. refusal may be
    // null, as for a retry that stays silent.
    try {
        server->setActive(true);
    } catch (const Ports::UdpError &error) {
        if (refusal)
            *refusal = ListenFailureText(deviceName, QStringLiteral("UDP"), server->bindingPort(), error.addressInUse(), error.message());
        return false;
    }
    return true;
}

bool ServeStatusPage(Ports::RequestServer *server, const QString &deviceName, QString *refusal)
{
    // refusal must not be null here, unlike in ListenForDatagrams. The server's default port has
    // to be set beforehand, since it is the port the text names.
    try {
        server->listenOrKeepAsking();
    } catch (const Ports::ServerError &error) {
        *refusal = ListenFailureText(QStringLiteral("The status page of %1").arg(deviceName), QStringLiteral("TCP"), server->defaultPort(),
                                     error.addressInUse(), error.message());
        return false;
    }
    return true;
}

void ShowAlert(Ui::AlertWindowManager *manager, const QString &caption, const QString &text, int imageIndex)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // With an alert showing, the text becomes a further message of the first window and is brought
    // to view, so repeated alerts share one window.
    if (manager->count() > 0) {
        Ui::AlertWindow *window = manager->window(0);
        window->addMessage(Ui::AlertMessage{caption, text, imageIndex});
        window->showLastMessage();
    } else {
        manager->show(caption, text, imageIndex);
    }
}

QByteArray StatusPage(const StatusPageValues &values)
{
    const QByteArray interval = QByteArray::number(values.updateInterval);
    QByteArray page;
    line(page, "HTTP/1.0 200 OK");
    // The empty line ends the HTTP header; without it a browser would take the HTML for header
    // fields. No Content-Length is sent, so under HTTP/1.0 the answer ends where the connection
    // closes.
    line(page, "");
    line(page, "<html>");
    line(page, "<head>");
    line(page, "<title>" + html(values.title) + "</title>");
    line(page, "<script type=\"text/JavaScript\">");
    line(page, "<!--");
    line(page, "function timedRefresh(timeoutPeriod) {");
    line(page, "setTimeout(\"location.reload(true);\",timeoutPeriod);");
    line(page, "}");
    line(page, "-->");
    line(page, "</script>");
    line(page, "</head>");
    // The interval is in milliseconds: 2000 makes the browser reload the page after two seconds.
    // Being a number, it goes in without html().
    line(page, "<body onload=\"JavaScript:timedRefresh(" + interval + ");\">");
    // An empty value becomes a non-breaking space, which keeps the paragraph's height. The entity
    // must bypass html(), which would escape its ampersand and show it as text.
    const QByteArray display = values.displayText.isEmpty() ? QByteArray("&nbsp;") : html(values.displayText);
    line(page, "<p style=\"font-size:x-large;font-weight:bold;\">" + display + "</p>");
    // StrToCtrlStr runs before html(), so that markup characters in the notation it returns are
    // escaped too.
    const QByteArray raw = values.rawText.isEmpty() ? QByteArray("&nbsp;") : html(StrToCtrlStr(values.rawText));
    line(page, "<p>" + raw + "</p>");
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    line(page, "<ul style=\"list-style:none;padding:0;\">");
    line(page, "<li>" + html(values.title) + "</li>");
    line(page, "<li>" + html(Sys::ComputerName()) + "</li>");
    line(page, "<li>" + html(values.address) + "</li>");
    line(page, "<li>" + html(locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') + locale.toString(now.time(), QLocale::LongFormat))
                   + "</li>");
    line(page, "<li>Update interval (ms):&nbsp;" + interval + "</li>");
    line(page, "</ul>");
    line(page, QByteArray("<p><a href=\"") + asciiControlCodesPage + "\" target=\"_blank\">ASCII control codes</a></p>");
    line(page, "</body>");
    line(page, "</html>");
    return page;
}

} // namespace ReaderCore
