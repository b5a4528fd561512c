#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>

class IoModuleServer;

// A Modbus TCP digital I/O module for the tests: a Qt SerialBus server with four coils and four
// discrete inputs at unit 1 on a free loopback port, in a thread of its own (the client under
// test blocks the thread that calls it). Every call below waits until the server thread did it.
class ModbusServerThread {
public:
    ModbusServerThread();
    ~ModbusServerThread();

    quint16 port() const { return m_port; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

    quint8 coils();
    void setCoils(quint8 states);
    void setInputs(quint8 states);
    // Requests the server received, and those that wrote coils.
    int requests() const;
    int coilWrites() const;
    // Reads of the coils are answered with an exception ("server device failure").
    void setExceptionOnRead(bool on);
    // Refuses the n-th connection from now on (1 is the next one); each connection is logged as
    // "accept" or "refuse".
    void refuseConnection(int n);
    QStringList connectionLog() const;
    // Stops listening and drops the clients, as a module that was unplugged.
    void stop();

private:
    template <typename F>
    void inServer(F &&work);

    QThread m_thread;
    IoModuleServer *m_server = nullptr;
    quint16 m_port = 0;
};

// A loopback port that nobody listens on.
quint16 DeadPort();
