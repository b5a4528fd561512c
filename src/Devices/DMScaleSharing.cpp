// The scale module's sharing of its weight: the status page, the UDP re-send (in the parser)
// and the remote display port.

#include <QDateTime>
#include <QLocale>

#include "Devices/DMScale.h"
#include "Devices/DMScaleSettings.h"
#include "Devices/Packethelpers.h"
#include "Devices/Porthelpers.h"
#include "Devices/ScaleFields.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Ports/Port.h"
#include "Platform/Ports/RequestServer.h"
#include "Platform/Sys/ComputerInfo.h"
#include "Platform/Ui/ActionList.h"

using namespace ScaleFields;

namespace {

// A public reference of the ASCII control characters, for reading the indicator string.
const char *const asciiControlCodesPage = "https://en.wikipedia.org/wiki/ASCII#Control_characters";

// Goes to showNotice with the error's text when the display port cannot be opened.
constexpr int remoteDisplayErrorImage = 163;

// Every value on the page is text of the page, whoever sent it.
QByteArray html(const QString &text)
{
    // Escaping comes before the narrowing to Latin-1, which cannot carry characters outside that
    // set.
    return text.toHtmlEscaped().toLatin1();
}

// Ends each line with CR LF, which HTTP expects of the status line and the header's end; the
// markup uses the same ending.
void line(QByteArray &page, const QByteArray &text)
{
    page += text;
    page += "\r\n";
}

} // namespace

// Sets up the two outlets of the weight: a request server whose answers come from StatusPage,
// built anew for each request, and the port that writeRemoteDisplay feeds. ActionList1 must exist
// by then, and the other remote display methods use PortRemoteDisplay without a null check, so
// this has to run before them. Both objects get the module as their parent, and neither is opened
// here.
void TDMScale::createSharing()
{
    IdTCPServer1 = new Ports::RequestServer(this);
    IdTCPServer1->setObjectName(QStringLiteral("IdTCPServer1"));
    IdTCPServer1->setAnswer([this] { return StatusPage(); });
    PortRemoteDisplay = new Ports::Port(this);
    PortRemoteDisplay->setObjectName(QStringLiteral("PortRemoteDisplay"));
    PortRemoteDisplay->setSocketPort(QStringLiteral("telnet"));
    RemoteDisplayPortConnect = ActionList1->add(QStringLiteral("RemoteDisplayPortConnect"), QStringLiteral("Connect"));
    connect(RemoteDisplayPortConnect, &QAction::triggered, this, &TDMScale::RemoteDisplayPortConnectExecute);
    RemoteDisplayPortDisconnect = ActionList1->add(QStringLiteral("RemoteDisplayPortDisconnect"), QStringLiteral("Disconnect"));
    connect(RemoteDisplayPortDisconnect, &QAction::triggered, this, &TDMScale::RemoteDisplayPortDisconnectExecute);
}

// ---- the status page ----

QString TDMScale::GetServerAddress() const
{
    TDMSystem system;
    QString address = system.JvComputerInfoEx1.LocalIPAddress();
    // The port number is added only while IsPortOpen() holds; otherwise the address stands alone.
    if (IsPortOpen())
        address += QStringLiteral(":%1").arg(Settings->GetServerPort());
    return address;
}

void TDMScale::WriteStatusPageHead(QByteArray &page) const
{
    line(page, "HTTP/1.0 200 OK");
    // The empty line ends the HTTP header, so it must come before any markup. No length is
    // announced: an HTTP/1.0 client takes the page to end where the connection closes.
    line(page, "");
    line(page, "<html>");
    line(page, "<head>");
    line(page, "<title>" + html(ScaleName) + "</title>");
    line(page, "<script type=\"text/JavaScript\">");
    line(page, "<!--");
    line(page, "function timedRefresh(timeoutPeriod) {");
    line(page, "setTimeout(\"location.reload(true);\",timeoutPeriod);");
    line(page, "}");
    line(page, "-->");
    line(page, "</script>");
    line(page, "</head>");
    // The reload runs onload again, which sets the next timer, so the page keeps refreshing
    // itself. An UpdateInterval of 1000 reloads it about once a second.
    line(page, "<body onload=\"JavaScript:timedRefresh(" + QByteArray::number(UpdateInterval) + ");\">");
}

// Closes the body and html tags that WriteStatusPageHead opened, so nothing may be written to the
// page after it.
void TDMScale::WriteStatusPageBody(QByteArray &page) const
{
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    line(page, "<ul style=\"list-style:none;padding:0;\">");
    line(page, "<li>" + html(ScaleName) + "</li>");
    line(page, "<li>" + html(Sys::ComputerName()) + "</li>");
    line(page, "<li>" + html(GetServerAddress()) + "</li>");
    line(page, "<li>" + html(locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') + locale.toString(now.time(), QLocale::LongFormat))
                   + "</li>");
    line(page, "<li>Update interval (ms):&nbsp;" + QByteArray::number(UpdateInterval) + "</li>");
    line(page, "</ul>");
    line(page, QByteArray("<p><a href=\"") + asciiControlCodesPage + "\" target=\"_blank\">ASCII control codes</a></p>");
    line(page, "</body>");
    line(page, "</html>");
}

QByteArray TDMScale::StatusPage() const
{
    QByteArray page;
    WriteStatusPageHead(page);
    // The entity is added as it is, since html() would turn its ampersand into visible text. It
    // keeps the paragraph from collapsing while there is no weight.
    const QByteArray weight = WeightText.isEmpty() ? QByteArray("&nbsp;") : html(WeightText);
    line(page, "<p style=\"font-size:x-large;font-weight:bold;\">" + weight + "</p>");
    // Control characters are made readable first and the result is escaped afterwards, so that
    // markup characters in the indicator's string show as text.
    const QByteArray raw = RawString.isEmpty() ? QByteArray("&nbsp;") : html(StrToCtrlStr(RawString));
    line(page, "<p>" + raw + "</p>");
    WriteStatusPageBody(page);
    return page;
}

// ---- the remote display ----

void TDMScale::applyRemoteDisplayColumn(const QString &column, const Data::Field *field)
{
    // Carries one column of the settings row over to the port; a column name not listed here is
    // ignored. A layer other than 0 or 1 leaves the port's layer as it was.
    if (column == QLatin1String("device_layer")) {
        const int layer = field->asInteger();
        if (layer == 0 || layer == 1)
            PortRemoteDisplay->setDeviceLayer(layer == 0 ? Ports::DeviceLayer::Serial : Ports::DeviceLayer::Socket);
    } else if (column == QLatin1String("port_name")) {
        PortRemoteDisplay->setSerialDevice(SerialDeviceOfPortName(field->asString()));
    } else if (column == QLatin1String("ip_address")) {
        PortRemoteDisplay->setSocketAddress(field->asString());
    } else if (column == QLatin1String("tcp_port")) {
        PortRemoteDisplay->setSocketPort(field->asString());
    } else if (column == QLatin1String("mode")) {
        // 1 makes the port a server; every other value makes it a client.
        PortRemoteDisplay->setSocketMode(field->asInteger() == 1 ? Ports::SocketMode::Server : Ports::SocketMode::Client);
    } else if (column == QLatin1String("baud_rate")) {
        PortRemoteDisplay->setBaudRate(field->asInteger());
    } else if (column == QLatin1String("parity")) {
        // The value is clamped before the cast, so 7 becomes 4 and -1 becomes 0.
        PortRemoteDisplay->setParity(Ports::Parity(qBound(0, field->asInteger(), 4)));
    } else if (column == QLatin1String("data_bits")) {
        PortRemoteDisplay->setDataBits(field->asInteger());
    } else if (column == QLatin1String("stop_bits")) {
        PortRemoteDisplay->setStopBits(stopBitsOf(field->asInteger()));
    }
}

// Keeps the port in step with the settings row. Without a field the notice concerns the row as a
// whole, and all the columns are applied; with a field only that column's change is handled.
void TDMScale::DataSourceScaleRemoteDisplayPortDataChange(Data::DataSource *source, Data::Field *field)
{
    if (!isInputState(source))
        return;
    Data::Dataset *row = source->dataSet();
    if (!field) {
        // A notice for the whole row while it is being edited changes nothing, so the port is
        // neither closed nor set up again.
        if (row->state() == Data::DatasetState::Edit)
            return;
        // The port is closed before it takes the settings of another row, and it is not opened
        // again here.
        RemoteDisplayPortDisconnectExecute();
        for (const char *column : {"device_layer", "port_name", "ip_address", "tcp_port", "mode", "baud_rate", "parity", "data_bits", "stop_bits"}) {
            // A column the dataset lacks is skipped, and the port keeps its former value for it.
            if (const Data::Field *f = row->findField(QLatin1String(column)))
                applyRemoteDisplayColumn(QLatin1String(column), f);
        }
        return;
    }
    const QString column = field->fieldName();
    if (column == QLatin1String("port_name")) {
        // The port is closed before the device changes, so an open connection does not stay on the
        // former one.
        RemoteDisplayPortDisconnectExecute();
        applyRemoteDisplayColumn(column, field);
    } else if (column == QLatin1String("device_layer")) {
        applyRemoteDisplayColumn(column, field);
        // The name, address and TCP port entered for the former layer do not fit the new one, so
        // they are reset in the row. The mode goes back to 0 (client) where the row has that
        // column.
        row->fieldByName(QStringLiteral("port_name"))->setValue(NotConnectedPortName());
        row->fieldByName(QStringLiteral("ip_address"))->setValue(QStringLiteral(""));
        row->fieldByName(QStringLiteral("tcp_port"))->setValue(QStringLiteral(""));
        if (Data::Field *mode = row->findField(QStringLiteral("mode")))
            mode->setValue(0);
    } else {
        applyRemoteDisplayColumn(column, field);
    }
}

// The display board is opened on its serial port only, and not while the scale itself is read
// over TCP.
void TDMScale::RemoteDisplayPortConnectExecute()
{
    if (ApdWinsockPort1->deviceLayer() == Ports::DeviceLayer::Socket)
        return;
    // Without a serial device chosen the call ends quietly, with no notice.
    if (PortRemoteDisplay->deviceLayer() != Ports::DeviceLayer::Serial || PortRemoteDisplay->serialDevice().isEmpty())
        return;
    // A port that fails to open is reported as a notice, and the PortError does not leave this
    // slot.
    try {
        PortRemoteDisplay->open();
    } catch (const Ports::PortError &error) {
        showNotice(error.message(), remoteDisplayErrorImage);
    }
}

void TDMScale::RemoteDisplayPortDisconnectExecute()
{
    PortRemoteDisplay->close();
}

void TDMScale::writeRemoteDisplay(const QString &text)
{
    // Empty text sends nothing; other text goes out as Latin-1, one byte for each character, with
    // no line ending added here.
    if (!text.isEmpty())
        PortRemoteDisplay->write(text.toLatin1());
}
