// The scale module's sharing of its weight: the status page, the UDP re-send (in the parser)
// and the remote display port.

#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Devices/Packethelpers.h"
#include "Devices/PortOpening.h"
#include "Devices/Porthelpers.h"
#include "Devices/ReaderCore.h"
#include "Devices/Scale/ScaleFields.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Ports/Port.h"
#include "Platform/Ports/RequestServer.h"
#include "Platform/Ui/Core/ActionList.h"

using namespace ScaleFields;

namespace {

constexpr int remoteDisplayErrorImage = 163;

} // namespace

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
    if (IsPortOpen())
        address += QStringLiteral(":%1").arg(Settings->GetServerPort());
    return address;
}

QByteArray TDMScale::StatusPage() const
{
    return ReaderCore::StatusPage({ScaleName, WeightText, RawString, GetServerAddress(), UpdateInterval});
}

// ---- the remote display ----

void TDMScale::applyRemoteDisplayColumn(const QString &column, const Data::Field *field)
{
    ReaderCore::ApplyPortColumn(PortRemoteDisplay, column, field);
}

void TDMScale::DataSourceScaleRemoteDisplayPortDataChange(Data::DataSource *source, Data::Field *field)
{
    if (!isInputState(source))
        return;
    Data::Dataset *row = source->dataSet();
    if (!field) {
        if (row->state() == Data::DatasetState::Edit)
            return;
        RemoteDisplayPortDisconnectExecute();
        for (const char *column : {"device_layer", "port_name", "ip_address", "tcp_port", "mode", "baud_rate", "parity", "data_bits", "stop_bits"}) {
            if (const Data::Field *f = row->findField(QLatin1String(column)))
                applyRemoteDisplayColumn(QLatin1String(column), f);
        }
        return;
    }
    const QString column = field->fieldName();
    if (column == QLatin1String("port_name")) {
        RemoteDisplayPortDisconnectExecute();
        applyRemoteDisplayColumn(column, field);
    } else if (column == QLatin1String("device_layer")) {
        applyRemoteDisplayColumn(column, field);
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
    if (PortRemoteDisplay->deviceLayer() != Ports::DeviceLayer::Serial || PortRemoteDisplay->serialDevice().isEmpty())
        return;
    OpenTellingFailure(PortRemoteDisplay, this, [this](const Ports::PortError &error) { showNotice(error.message(), remoteDisplayErrorImage); });
}

void TDMScale::RemoteDisplayPortDisconnectExecute()
{
    PortRemoteDisplay->close();
}

// A display shows the weight of now: what was weighed while its line was still opening would
// reach it as one run of old weights when the line came, so it gets the next one instead.
void TDMScale::writeRemoteDisplay(const QString &text)
{
    if (!text.isEmpty() && !PortRemoteDisplay->isOpening())
        PortRemoteDisplay->write(text.toLatin1());
}
