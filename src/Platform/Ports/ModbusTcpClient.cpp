#include "Platform/Ports/ModbusTcpClient.h"

#include <cerrno>
#include <modbus/modbus-tcp.h>
#include <modbus/modbus.h>

namespace Ports {

namespace {

void setTimeout(modbus_t *context, int milliseconds)
{
    const int ms = qMax(1, milliseconds);
    modbus_set_response_timeout(context, uint32_t(ms / 1000), uint32_t(ms % 1000) * 1000);
}

} // namespace

std::optional<ModbusTcpClient::Endpoint> ModbusTcpClient::ParseAddress(const QString &address)
{
    QString text = address.trimmed();
    Endpoint endpoint;
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        bool ok = false;
        const int unit = text.mid(slash + 1).toInt(&ok);
        if (!ok || unit < 0 || unit > 255)
            return std::nullopt;
        endpoint.unit = unit;
        text.truncate(slash);
    }
    QString portText;
    if (text.startsWith(QLatin1Char('['))) {
        const int close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return std::nullopt;
        endpoint.host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return std::nullopt;
            portText = rest.mid(1);
        }
    } else if (text.count(QLatin1Char(':')) == 1) {
        const int colon = text.indexOf(QLatin1Char(':'));
        endpoint.host = text.left(colon);
        portText = text.mid(colon + 1);
    } else {
        // A bare IPv6 address has several colons and no port.
        endpoint.host = text;
    }
    if (!portText.isNull()) {
        bool ok = false;
        const uint port = portText.toUInt(&ok);
        if (!ok || port == 0 || port > 65535)
            return std::nullopt;
        endpoint.port = quint16(port);
    }
    if (endpoint.host.isEmpty())
        return std::nullopt;
    return endpoint;
}

ModbusTcpClient::ModbusTcpClient(const Endpoint &endpoint, int connectTimeoutMs, int answerTimeoutMs)
    : m_endpoint(endpoint), m_connectTimeoutMs(connectTimeoutMs), m_answerTimeoutMs(answerTimeoutMs)
{
    const QByteArray host = endpoint.host.toUtf8();
    const QByteArray service = QByteArray::number(endpoint.port);
    m_context = modbus_new_tcp_pi(host.constData(), service.constData());
    if (m_context)
        modbus_set_slave(m_context, endpoint.unit);
}

ModbusTcpClient::~ModbusTcpClient()
{
    close();
    if (m_context)
        modbus_free(m_context);
}

int ModbusTcpClient::connect()
{
    if (!m_context)
        return NoConnection;
    close();
    // The library waits for the connect as long as for an answer.
    setTimeout(m_context, m_connectTimeoutMs);
    if (modbus_connect(m_context) == -1)
        return failure();
    m_connected = true;
    setTimeout(m_context, m_answerTimeoutMs);
    return Ok;
}

void ModbusTcpClient::close()
{
    if (m_context && m_connected)
        modbus_close(m_context);
    m_connected = false;
}

quint8 ModbusTcpClient::packBits(const quint8 *points, int count)
{
    quint8 bits = 0;
    for (int i = 0; i < count; ++i)
        if (points[i])
            bits |= quint8(1u << i);
    return bits;
}

int ModbusTcpClient::readCoils(int first, int count, quint8 &bits)
{
    return readBits(modbus_read_bits, first, count, bits);
}

int ModbusTcpClient::writeCoils(int first, int count, quint8 bits)
{
    if (!m_connected || count < 1 || count > 8)
        return NoConnection;
    quint8 points[8] = {};
    for (int i = 0; i < count; ++i)
        points[i] = (bits >> i) & 1u;
    const int written = modbus_write_bits(m_context, first, count, points);
    if (written == -1)
        return failure();
    return written == count ? Ok : MalformedAnswer;
}

int ModbusTcpClient::readDiscreteInputs(int first, int count, quint8 &bits)
{
    return readBits(modbus_read_input_bits, first, count, bits);
}

// Coils and discrete inputs answer in the same shape: one byte per point, packed here into bits.
int ModbusTcpClient::readBits(BitReader read, int first, int count, quint8 &bits)
{
    if (!m_connected || count < 1 || count > 8)
        return NoConnection;
    quint8 points[8] = {};
    const int got = read(m_context, first, count, points);
    if (got == -1)
        return failure();
    if (got != count)
        return MalformedAnswer;
    bits = packBits(points, count);
    return Ok;
}

// Sorts the library's error into our results. A failed connection is closed, so the next
// call needs a new connect.
int ModbusTcpClient::failure()
{
    const int error = errno;
    int result = NoConnection;
    if (error == ETIMEDOUT)
        result = NoAnswer;
    else if (error >= EMBXILFUN && error <= EMBXGTAR)
        result = ExceptionAnswer;
    else if (error >= EMBBADCRC && error <= EMBBADSLAVE)
        result = MalformedAnswer;
    // After a time-out or a malformed answer a late reply could be taken for the next answer.
    if (result != ExceptionAnswer)
        close();
    return result;
}

} // namespace Ports
