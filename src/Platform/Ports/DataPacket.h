#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "Platform/Ports/PacketFramer.h"

namespace Ports {

class Port;

// Frames the bytes of a port into packets (see PacketFramer) while enabled. A packet that has
// begun and does not end within the time-out is handed over as it stands by `timeout`, and
// framing starts afresh.
class DataPacket : public QObject {
    Q_OBJECT
public:
    explicit DataPacket(QObject *parent = nullptr);

    Port *port() const { return m_port; }
    void setPort(Port *port);

    bool enabled() const { return m_enabled; }
    // Enabling starts an empty packet; disabling drops what was collected.
    void setEnabled(bool on);

    // Every `size` bytes form a packet when `size` is at least 1; else packets end with `endString`.
    void setFraming(int size, const QByteArray &endString);
    int packetSize() const { return m_framer.packetSize(); }
    QByteArray endString() const { return m_framer.endString(); }
    bool endIgnoreCase() const { return m_ignoreCase; }
    void setEndIgnoreCase(bool on) { m_ignoreCase = on; }

    int timeoutMs() const { return m_timer.interval(); }
    void setTimeoutMs(int ms) { m_timer.setInterval(ms); }

signals:
    void stringPacket(const QByteArray &packet);
    void timeout(const QByteArray &collected);

private:
    void receive(const QByteArray &bytes);
    void timedOut();

    QPointer<Port> m_port;
    QMetaObject::Connection m_portConnection;
    PacketFramer m_framer;
    bool m_enabled = false;
    bool m_ignoreCase = true;
    QTimer m_timer;
};

} // namespace Ports
