#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Cuts a byte stream into packets: every `packetSize` bytes when the size is at least 1, else
// everything up to and including the first occurrence of the end string (letter case ignored
// when asked). A packet starts with whatever byte comes. Without a size and without an end
// string no packet ever ends. Plain data, no timers: the data-packet component and the tools use it.
namespace Ports {

class PacketFramer {
public:
    void configure(int packetSize, const QByteArray &endString, bool endIgnoreCase);
    int packetSize() const { return m_packetSize; }
    const QByteArray &endString() const { return m_endString; }

    // Appends the bytes and hands every completed packet to `sink` (callable with a QByteArray).
    template <typename Sink>
    void feed(QByteArrayView data, Sink &&sink)
    {
        for (const char byte : data) {
            m_buffer.append(byte);
            if (packetComplete()) {
                sink(m_buffer);
                m_buffer.clear();
            }
        }
    }

    // The bytes of the packet begun and not yet ended.
    const QByteArray &pending() const { return m_buffer; }
    bool collecting() const { return !m_buffer.isEmpty(); }
    QByteArray takePending();
    void reset() { m_buffer.clear(); }

private:
    bool packetComplete() const;

    int m_packetSize = 0;
    QByteArray m_endString;
    QByteArray m_endFolded; // the end string in lower case, when case is ignored
    bool m_ignoreCase = true;
    QByteArray m_buffer;
};

} // namespace Ports
