#include "Platform/Ports/DataPacket.h"

#include "Platform/Ports/Port.h"

namespace Ports {

DataPacket::DataPacket(QObject *parent) : QObject(parent)
{
    // About one second, as the indicator components count it (18 clock ticks of 55 ms).
    m_timer.setInterval(990);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DataPacket::timedOut);
}

void DataPacket::setPort(Port *port)
{
    disconnect(m_portConnection);
    m_port = port;
    if (port)
        m_portConnection = connect(port, &Port::dataReceived, this, &DataPacket::receive);
}

void DataPacket::setEnabled(bool on)
{
    m_enabled = on;
    m_framer.reset();
    m_timer.stop();
}

void DataPacket::setFraming(int size, const QByteArray &endString)
{
    m_framer.configure(size, endString, m_ignoreCase);
    m_timer.stop();
}

void DataPacket::receive(const QByteArray &bytes)
{
    if (!m_enabled)
        return;
    m_framer.feed(bytes, [&](const QByteArray &packet) {
        m_timer.stop();
        emit stringPacket(packet);
        // A handler may have disabled the framer: the rest of the bytes are not its.
        return m_enabled;
    });
    if (!m_enabled)
        return;
    // The time-out counts from the first byte of a packet.
    if (m_framer.collecting() && !m_timer.isActive())
        m_timer.start();
}

void DataPacket::timedOut()
{
    const QByteArray collected = m_framer.takePending();
    emit timeout(collected);
}

} // namespace Ports
