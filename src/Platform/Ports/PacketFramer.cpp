#include "Platform/Ports/PacketFramer.h"

#include <algorithm>
#include <cstring>

namespace Ports {
namespace {

char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

} // namespace

void PacketFramer::configure(int packetSize, const QByteArray &endString, bool endIgnoreCase)
{
    m_packetSize = packetSize;
    m_endString = endString;
    m_ignoreCase = endIgnoreCase;
    m_endFolded.resize(endString.size());
    for (qsizetype i = 0; i < endString.size(); ++i)
        m_endFolded[i] = foldAscii(endString.at(i));
    m_buffer.clear();
}

qsizetype PacketFramer::nextCandidate(QByteArrayView data, qsizetype from) const
{
    if (m_packetSize >= 1) {
        const qsizetype missing = std::max<qsizetype>(1, m_packetSize - m_buffer.size());
        return from + missing - 1 < data.size() ? from + missing - 1 : -1;
    }
    if (m_endString.isEmpty())
        return -1;
    const char last = m_endString.back();
    const char folded = m_endFolded.back();
    const char *begin = data.data() + from;
    const size_t length = size_t(data.size() - from);
    const bool hasCase = (last >= 'a' && last <= 'z') || (last >= 'A' && last <= 'Z');
    if (!m_ignoreCase || !hasCase) {
        // One case only: one search.
        const void *hit = memchr(begin, last, length);
        return hit ? static_cast<const char *>(hit) - data.data() : -1;
    }
    for (size_t i = 0; i < length; ++i)
        if (foldAscii(begin[i]) == folded)
            return from + qsizetype(i);
    return -1;
}

QByteArray PacketFramer::takePending()
{
    QByteArray pending;
    pending.swap(m_buffer);
    return pending;
}

bool PacketFramer::packetComplete() const
{
    if (m_packetSize >= 1)
        return m_buffer.size() >= m_packetSize;
    const qsizetype n = m_endString.size();
    if (n == 0 || m_buffer.size() < n)
        return false;
    const char *tail = m_buffer.constData() + m_buffer.size() - n;
    if (!m_ignoreCase)
        return memcmp(tail, m_endString.constData(), size_t(n)) == 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (foldAscii(tail[i]) != m_endFolded.at(i))
            return false;
    }
    return true;
}

} // namespace Ports
