#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

struct _modbus;

// A blocking Modbus TCP client over libmodbus: one connection to one unit, with a time-out for
// the connect and one for each answer. Every call blocks the calling thread until the answer
// came or its time-out ran out. Failures are negative results, never exceptions.
namespace Ports {

class ModbusTcpClient {
public:
    // Results of the calls: 0 is success, the rest tell what went wrong.
    enum Result {
        Ok = 0,
        NoConnection = -1, // not connected, refused, reset or closed by the peer
        NoAnswer = -2,     // the connect or the answer did not come in time
        ExceptionAnswer = -3, // the unit answered with a Modbus exception
        MalformedAnswer = -4, // the answer did not fit the request
    };

    // Where a unit is: "host", "host:port" or either with "/unit" at the end ("[v6-address]:port"
    // for an IPv6 address with a port). Port 502 and unit 1 unless the text gives others.
    struct Endpoint {
        QString host;
        quint16 port = 502;
        int unit = 1;
    };
    static std::optional<Endpoint> ParseAddress(const QString &address);

    ModbusTcpClient(const Endpoint &endpoint, int connectTimeoutMs, int answerTimeoutMs);
    ~ModbusTcpClient();
    ModbusTcpClient(const ModbusTcpClient &) = delete;
    ModbusTcpClient &operator=(const ModbusTcpClient &) = delete;

    const Endpoint &endpoint() const { return m_endpoint; }
    bool isConnected() const { return m_connected; }

    int connect();
    void close();

    // Reads or writes `count` (at most 8) bits starting at `first`; bit 0x01 of the byte is the
    // first point. Coils are read with function 0x01 and written with 0x0F, discrete inputs are
    // read with 0x02.
    int readCoils(int first, int count, quint8 &bits);
    int writeCoils(int first, int count, quint8 bits);
    int readDiscreteInputs(int first, int count, quint8 &bits);

private:
    using BitReader = int (*)(_modbus *, int, int, quint8 *);
    int readBits(BitReader read, int first, int count, quint8 &bits);
    int failure();
    static quint8 packBits(const quint8 *points, int count);

    Endpoint m_endpoint;
    int m_connectTimeoutMs;
    int m_answerTimeoutMs;
    _modbus *m_context = nullptr;
    bool m_connected = false;
};

} // namespace Ports
