#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpServer>

#include "DigitalIOFixture.h"
#include "ModbusServerThread.h"
#include "Platform/Ports/ModbusTcpClient.h"

namespace {

using Ports::ModbusTcpClient;

class SeamaxhelpersTest : public DigitalIOFixture {};

// The shared device opened on the server's module.
TSeaMAXHandle openShared(const ModbusServerThread &server)
{
    return SeaMAXOpenDevice(server.address());
}

TEST(ModbusTcpClientTest, AddressesGivePortAndUnitOrDefaults)
{
    struct Case {
        const char *text;
        bool valid;
        const char *host;
        quint16 port;
        int unit;
    };
    const Case cases[] = {
        {"10.0.0.7", true, "10.0.0.7", 502, 1},
        {"io-module:5020", true, "io-module", 5020, 1},
        {"10.0.0.7/3", true, "10.0.0.7", 502, 3},
        {" localhost:1502/0 ", true, "localhost", 1502, 0},
        {"[::1]:1502", true, "::1", 1502, 1},
        {"fe80::1", true, "fe80::1", 502, 1},
        {"", false, "", 0, 0},
        {"host:0", false, "", 0, 0},
        {"host:70000", false, "", 0, 0},
        {"host:x", false, "", 0, 0},
        {"host/256", false, "", 0, 0},
        {":502", false, "", 0, 0},
    };
    for (const Case &c : cases) {
        const auto endpoint = ModbusTcpClient::ParseAddress(QString::fromLatin1(c.text));
        ASSERT_EQ(endpoint.has_value(), c.valid) << c.text;
        if (!c.valid)
            continue;
        EXPECT_EQ(endpoint->host, QLatin1String(c.host)) << c.text;
        EXPECT_EQ(endpoint->port, c.port) << c.text;
        EXPECT_EQ(endpoint->unit, c.unit) << c.text;
    }
}

TEST_F(SeamaxhelpersTest, SetOutputsReadsModifiesAndWritesAllFourOnBothPaths)
{
    struct Case {
        quint8 before;
        quint8 mask;
        bool set;
        quint8 after;
    };
    const Case cases[] = {{0x01, 0x04, true, 0x05}, {0x0D, 0x07, false, 0x08}, {0x0F, 0x01, true, 0x0F}, {0x00, 0x0F, false, 0x00}};
    ModbusServerThread server;
    ASSERT_NE(openShared(server), 0u);
    TVdEIODevice own;
    own.SetAddress(server.address());
    ASSERT_NE(own.Handle, 0u);
    for (const Case &c : cases) {
        server.setCoils(c.before);
        EXPECT_EQ(SeaMAXSetOutputs(c.mask, c.set), 0);
        EXPECT_EQ(server.coils(), c.after) << "shared device, from " << int(c.before);
        server.setCoils(c.before);
        EXPECT_EQ(SeaMAXSetOutputsOnHandle(own.Handle, c.mask, c.set), 0);
        EXPECT_EQ(server.coils(), c.after) << "own device, from " << int(c.before);
        EXPECT_EQ(own.ReadOutputs(), c.after);
    }
}

TEST_F(SeamaxhelpersTest, WithoutAnOpenDeviceNothingReachesTheModule)
{
    ModbusServerThread server;
    quint8 states = 0xAA;
    EXPECT_EQ(SeaMAXSetOutputs(0x04, true), -1);
    EXPECT_EQ(SeaMAXReadOutputs(&states), -1);
    EXPECT_EQ(SeaMAXSetOutputsOnHandle(0, 0x04, true), -1);
    EXPECT_EQ(SeaMAXReadInputs(0, &states), -1);
    EXPECT_EQ(states, 0xAA);
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(SeamaxhelpersTest, AFailedReadWritesNothing)
{
    ModbusServerThread server;
    server.setCoils(0x09);
    ASSERT_NE(openShared(server), 0u);
    server.setExceptionOnRead(true);
    EXPECT_EQ(SeaMAXSetOutputs(0x04, true), ModbusTcpClient::ExceptionAnswer);
    EXPECT_EQ(server.coilWrites(), 0);
    EXPECT_EQ(server.coils(), 0x09) << "the other outputs stay as they were";
    // An exception answer leaves the connection usable.
    server.setExceptionOnRead(false);
    EXPECT_EQ(SeaMAXSetOutputs(0x04, true), 0);
    EXPECT_EQ(server.coils(), 0x0D);
}

TEST_F(SeamaxhelpersTest, EnumeratingWithNothingAnsweringKeepsTheTargetList)
{
    setCandidates(QStringLiteral("127.0.0.1:%1").arg(DeadPort()), QStringLiteral("127.0.0.1:%1").arg(DeadPort()));
    ASSERT_TRUE(SeaMAXStartSearch());
    QStringList target{QStringLiteral("kept")};
    EXPECT_EQ(SeaMAXEnumerateDevices(&target), 0);
    EXPECT_TRUE(SeaMAXFoundDevices.isEmpty());
    EXPECT_EQ(target, QStringList{QStringLiteral("kept")});
    SeaMAXEndSearch();
    EXPECT_EQ(SeaMAXEnumerateDevices(&target), 0) << "no search open";
}

TEST_F(SeamaxhelpersTest, EnumeratingListsTheAnsweringCandidatesInOrderOnce)
{
    ModbusServerThread first;
    ModbusServerThread second;
    const QString dead = QStringLiteral("127.0.0.1:%1").arg(DeadPort());
    const QString secondAddress = QStringLiteral("localhost:%1").arg(second.port());
    setCandidates(secondAddress, QStringLiteral("%1, %2,LOCALHOST:%3").arg(dead, first.address()).arg(second.port()));
    ASSERT_TRUE(SeaMAXStartSearch());
    QStringList target{QStringLiteral("old")};
    EXPECT_EQ(SeaMAXEnumerateDevices(&target), 2);
    const QStringList expected{secondAddress, first.address()};
    EXPECT_EQ(SeaMAXFoundDevices, expected);
    EXPECT_EQ(target, expected);
    EXPECT_EQ(SeaMAXLastResult, 0);
}

TEST_F(SeamaxhelpersTest, PingAnswersForAFreshSearchAndFailsOnceTheFoundModuleStopped)
{
    ModbusServerThread server;
    setCandidates(server.address(), QString());
    EXPECT_FALSE(SeaMAXSearchIsAlive()) << "no search";
    ASSERT_TRUE(SeaMAXStartSearch());
    EXPECT_TRUE(SeaMAXSearchIsAlive());
    EXPECT_EQ(server.requests(), 0) << "a fresh search has nobody to ping";
    ASSERT_EQ(SeaMAXEnumerateDevices(), 1);
    EXPECT_TRUE(SeaMAXSearchIsAlive());
    server.stop();
    EXPECT_FALSE(SeaMAXSearchIsAlive());
}

TEST_F(SeamaxhelpersTest, OpenAndCloseKeepTheirResults)
{
    EXPECT_EQ(SeaMAXOpenDevice(QString()), 0u);
    EXPECT_FALSE(SeaMAXIsDeviceOpen());

    ModbusServerThread server;
    TVdEIODevice device;
    EXPECT_EQ(device.Address, QLatin1String("localhost"));
    device.Address = server.address();
    ASSERT_TRUE(device.Open());
    const TSeaMAXHandle handle = device.Handle;
    EXPECT_FALSE(device.Open()) << "already open";
    EXPECT_EQ(device.Handle, handle);
    server.setCoils(0x06);
    EXPECT_EQ(device.ReadOutputs(), 0x06) << "the first open stays usable";

    device.SetAddress(QString());
    EXPECT_EQ(device.Handle, 0u);
    EXPECT_EQ(device.Address, server.address());

    device.SetAddress(QStringLiteral("127.0.0.1:%1").arg(DeadPort()));
    EXPECT_EQ(device.Handle, 0u);
    EXPECT_EQ(SeaMAXLastResult, ModbusTcpClient::NoConnection);
    EXPECT_EQ(SeaMAXCloseDeviceHandle(0), 0);
    EXPECT_EQ(SeaMAXLastResult, ModbusTcpClient::NoConnection) << "closing nothing leaves the last result";
    EXPECT_EQ(device.ReadOutputs(), 0);
}

TEST_F(SeamaxhelpersTest, InputsArriveBitByPoint)
{
    ModbusServerThread server;
    TVdEIODevice device;
    device.SetAddress(server.address());
    ASSERT_NE(device.Handle, 0u);
    for (const quint8 inputs : {quint8(0x04), quint8(0x0B), quint8(0x00)}) {
        server.setInputs(inputs);
        quint8 read = 0xF0;
        EXPECT_EQ(SeaMAXReadInputs(device.Handle, &read), 0);
        EXPECT_EQ(read, inputs);
    }
}

TEST_F(SeamaxhelpersTest, AStoppedModuleCostsItsTimeOutsOnce)
{
    ModbusServerThread server;
    ASSERT_NE(openShared(server), 0u);
    server.stop();
    QElapsedTimer clock;
    clock.start();
    EXPECT_LT(SeaMAXSetOutputs(0x01, true), 0);
    EXPECT_LT(clock.elapsed(), 1200);
    for (int call = 0; call < 3; ++call) {
        clock.restart();
        quint8 states = 0;
        EXPECT_EQ(SeaMAXReadOutputs(&states), -1);
        EXPECT_EQ(SeaMAXSetOutputs(0x02, true), -1);
        // Asking the module again would cost an answer's time-out (500 ms); half of it leaves a
        // loaded machine room without letting such a wait pass.
        EXPECT_LT(clock.elapsed(), 250);
    }
    EXPECT_TRUE(SeaMAXIsDeviceOpen()) << "the device stays open until someone closes it";
}

TEST_F(SeamaxhelpersTest, AModuleThatStopsAnsweringTimesOut)
{
    // A peer that accepts and never answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(SeaMAXOpenDevice(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort())), 0u);
    EXPECT_LT(clock.elapsed(), 1200);
    TVdEIODevice device;
    device.SetAddress(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()));
    EXPECT_EQ(SeaMAXLastResult, ModbusTcpClient::NoAnswer);
}

TEST_F(SeamaxhelpersTest, VersionIsFourNumbers)
{
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(SeaMAXGetVersion()).hasMatch()) << qPrintable(SeaMAXGetVersion());
}

} // namespace
