#include "ModbusServerThread.h"

#include <QModbusTcpConnectionObserver>
#include <QModbusTcpServer>
#include <QTcpServer>
#include <QTcpSocket>
#include "support/Fakes/UnreachableServer.h"

namespace {

constexpr int PointCount = 4;

quint16 freePort()
{
    return ClosedLoopbackPort();
}

} // namespace

// The connections the server was offered; the server owns its observer.
struct ConnectionRecord {
    QMutex mutex;
    int connections = 0;
    int refused = -1;
    QStringList log;
};

class RecordingObserver : public QModbusTcpConnectionObserver {
public:
    explicit RecordingObserver(ConnectionRecord &record) : m_record(record) {}
    bool acceptNewConnection(QTcpSocket *) override
    {
        QMutexLocker lock(&m_record.mutex);
        ++m_record.connections;
        const bool accepted = m_record.connections != m_record.refused;
        m_record.log.append(accepted ? QStringLiteral("accept") : QStringLiteral("refuse"));
        return accepted;
    }

private:
    ConnectionRecord &m_record;
};

class IoModuleServer : public QModbusTcpServer {
public:
    IoModuleServer()
    {
        QModbusDataUnitMap map;
        map.insert(QModbusDataUnit::Coils, QModbusDataUnit(QModbusDataUnit::Coils, 0, PointCount));
        map.insert(QModbusDataUnit::DiscreteInputs, QModbusDataUnit(QModbusDataUnit::DiscreteInputs, 0, PointCount));
        setMap(map);
        setServerAddress(1);
        installConnectionObserver(new RecordingObserver(record));
    }

    QModbusResponse processRequest(const QModbusPdu &request) override
    {
        ++requests;
        if (request.functionCode() == QModbusPdu::WriteMultipleCoils || request.functionCode() == QModbusPdu::WriteSingleCoil)
            ++coilWrites;
        if (exceptionOnRead && request.functionCode() == QModbusPdu::ReadCoils)
            return QModbusExceptionResponse(request.functionCode(), QModbusExceptionResponse::ServerDeviceFailure);
        return QModbusTcpServer::processRequest(request);
    }

    void setStates(QModbusDataUnit::RegisterType table, quint8 states)
    {
        for (int point = 0; point < PointCount; ++point)
            setData(table, quint16(point), quint16((states >> point) & 1u));
    }

    quint8 states(QModbusDataUnit::RegisterType table) const
    {
        quint8 bits = 0;
        for (int point = 0; point < PointCount; ++point) {
            quint16 value = 0;
            data(table, quint16(point), &value);
            if (value)
                bits |= quint8(1u << point);
        }
        return bits;
    }

    std::atomic<int> requests{0};
    std::atomic<int> coilWrites{0};
    std::atomic<bool> exceptionOnRead{false};
    ConnectionRecord record;
};

template <typename F>
void ModbusServerThread::inServer(F &&work)
{
    QMetaObject::invokeMethod(m_server, std::forward<F>(work), Qt::BlockingQueuedConnection);
}

ModbusServerThread::ModbusServerThread()
{
    m_thread.setObjectName(QStringLiteral("modbus-server"));
    m_thread.start();
    m_port = freePort();
    m_server = new IoModuleServer;
    m_server->setConnectionParameter(QModbusDevice::NetworkAddressParameter, QStringLiteral("127.0.0.1"));
    m_server->setConnectionParameter(QModbusDevice::NetworkPortParameter, m_port);
    m_server->moveToThread(&m_thread);
    inServer([this] { m_server->connectDevice(); });
}

ModbusServerThread::~ModbusServerThread()
{
    // The server goes in its own thread, after the call that stopped it has returned.
    inServer([this] {
        m_server->disconnectDevice();
        m_server->deleteLater();
    });
    m_thread.quit();
    m_thread.wait();
}

quint8 ModbusServerThread::coils()
{
    quint8 states = 0;
    inServer([&] { states = m_server->states(QModbusDataUnit::Coils); });
    return states;
}

void ModbusServerThread::setCoils(quint8 states)
{
    inServer([&] { m_server->setStates(QModbusDataUnit::Coils, states); });
}

void ModbusServerThread::setInputs(quint8 states)
{
    inServer([&] { m_server->setStates(QModbusDataUnit::DiscreteInputs, states); });
}

int ModbusServerThread::requests() const
{
    return m_server->requests;
}

int ModbusServerThread::coilWrites() const
{
    return m_server->coilWrites;
}

void ModbusServerThread::setExceptionOnRead(bool on)
{
    m_server->exceptionOnRead = on;
}

void ModbusServerThread::refuseConnection(int n)
{
    QMutexLocker lock(&m_server->record.mutex);
    m_server->record.refused = m_server->record.connections + n;
}

QStringList ModbusServerThread::connectionLog() const
{
    QMutexLocker lock(&m_server->record.mutex);
    return m_server->record.log;
}

void ModbusServerThread::stop()
{
    inServer([this] { m_server->disconnectDevice(); });
}

quint16 DeadPort()
{
    return freePort();
}
