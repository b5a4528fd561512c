#include "Platform/Ports/PacketFramer.h"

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
