#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Cuts a byte stream into packets: every `packetSize` bytes when the size is at least 1, else
// everything up to and including the first occurrence of the end string (letter case ignored
// when asked). A packet starts with whatever byte comes. Without a size and without an end
// string no packet ever ends. Plain data, no timers: the data-packet component and the tools use it.
#include <type_traits>
#include <utility>

namespace Ports {

class PacketFramer {
public:
    void configure(int packetSize, const QByteArray &endString, bool endIgnoreCase);
    int packetSize() const { return m_packetSize; }
    const QByteArray &endString() const { return m_endString; }

    // Appends the bytes and hands every completed packet to `sink` (callable with a QByteArray).
    // A sink that returns bool stops the feed by returning false: the bytes after that packet
    // are dropped. Bytes are appended a run at a time, from one possible packet end to the next,
    // rather than one by one.
    template <typename Sink>
    void feed(QByteArrayView data, Sink &&sink)
    {
        qsizetype from = 0;
        while (from < data.size()) {
            const qsizetype end = nextCandidate(data, from);
            if (end < 0) {
                m_buffer.append(data.sliced(from));
                return;
            }
            m_buffer.append(data.sliced(from, end + 1 - from));
            from = end + 1;
            if (!packetComplete())
                continue;
            if constexpr (std::is_same_v<std::invoke_result_t<Sink &, const QByteArray &>, bool>) {
                const bool goOn = sink(std::as_const(m_buffer));
                m_buffer.truncate(0);
                if (!goOn)
                    return;
            } else {
                sink(std::as_const(m_buffer));
                m_buffer.truncate(0);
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
    // The index in `data` from `from` on where a packet may end: the byte that fills a packet
    // of fixed size, or the next byte equal to the end string's last; -1 when none is there.
    qsizetype nextCandidate(QByteArrayView data, qsizetype from) const;

    int m_packetSize = 0;
    QByteArray m_endString;
    QByteArray m_endFolded; // the end string in lower case, when case is ignored
    bool m_ignoreCase = true;
    QByteArray m_buffer;
};

} // namespace Ports
