/*
 * Runs a scale module against real loopback sockets that play the indicator, with the module first
 * as TCP client and then as listening server, and also checks the scale lookup and the data log.
 * The TCP tests share one path: TcpScale selects a framed scale on device layer 1, the test posts
 * address, port and mode to the port row, and PortConnect opens the connection from that row.
 * Weights come back through the event loop, either as messages recorded by `screen` or through
 * GetWeight(), so each reading is waited for. The last two tests use the plain fixture and need no
 * connection.
 */
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include "Platform/Ports/Port.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "ScaleFixture.h"
#include "support/Operator/Dialogs.h"
#include "support/WaitFor.h"
#include "support/Fakes/UnreachableServer.h"

namespace {

// The server test must know the port number before the scale listens, and a QTcpServer kept open
// here to get one would hold the very port the scale has to take.
quint16 freeTcpPort()
{
    return ClosedLoopbackPort();
}

class TcpScale : public ScaleFixture {
protected:
    void SetUp() override
    {
        // The order matters: the base prepares the data folder and removes the old settings file
        // before a module opens it, and setPort() writes through `scale`, which is null until
        // makeFramedScale() has run.
        ScaleFixture::SetUp();
        makeFramedScale(QStringLiteral("Gate"));
        // Posted alone, ahead of the rest: a change of layer resets the address, port and mode
        // columns, so the tests write those afterwards.
        setPort({{QStringLiteral("device_layer"), 1}});
    }
};

TEST_F(TcpScale, ClientReadsTheIndicatorAndRefusesANewAddressWhileOpen)
{
    QTcpServer indicator;
    // Port 0 lets the system choose a free port, which serverPort() then reports, so the test
    // depends on no fixed number.
    ASSERT_TRUE(indicator.listen(QHostAddress::LocalHost, 0));
    setPort({{QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")}, {QStringLiteral("tcp_port"), QString::number(indicator.serverPort())}});
    scale->PortConnect->trigger();
    ASSERT_TRUE(indicator.waitForNewConnection(3000));
    QTcpSocket *socket = indicator.nextPendingConnection();
    // The space after \x02 also ends the hex escape; with the digits directly behind it, the
    // compiler would read them as part of the same character.
    socket->write("\x02 880 kg\r");
    socket->flush();
    ASSERT_TRUE(screen.waitFor(WM_SCALE_WEIGHT, 1, 3000));
    EXPECT_EQ(scale->GetWeight(), 880);

    Data::Dataset *port = scale->Settings->QueryScalePort;
    port->edit();
    // The refusal comes from setValue() itself, while the row is still being edited, and not from
    // the later post.
    EXPECT_THROW(port->fieldByName(QStringLiteral("ip_address"))->setValue(QStringLiteral("127.0.0.2")), Ports::PortError);
    EXPECT_TRUE(scale->IsPortOpen()) << "a refused setting keeps the connection";
    // The address the connection already uses must be accepted while it is open; it also leaves
    // the row with a valid address for the post below.
    port->fieldByName(QStringLiteral("ip_address"))->setValue(QStringLiteral("127.0.0.1"));
    port->fieldByName(QStringLiteral("baud_rate"))->setValue(19200);
    EXPECT_TRUE(scale->IsPortOpen()) << "a line setting keeps the connection";
    port->post();
    EXPECT_FALSE(scale->IsPortOpen()) << "the posted row is applied whole, which disconnects";
}

// A connection the indicator breaks while it sends is made again at once: its next strings are
// weighed without the operator connecting the scale again.
TEST_F(TcpScale, AClientConnectsAgainAtOnceWhenTheIndicatorBreaksTheConnection)
{
    QTcpServer indicator;
    ASSERT_TRUE(indicator.listen(QHostAddress::LocalHost, 0));
    // With a time-out of 60,000 ms, a new connection soon after the break cannot be the retry that
    // a time-out brings.
    setPort({{QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")}, {QStringLiteral("tcp_port"), QString::number(indicator.serverPort())},
             {QStringLiteral("time_out"), 60000}});
    scale->PortConnect->trigger();
    ASSERT_TRUE(WaitFor([&] { return indicator.hasPendingConnections(); }));
    QTcpSocket *first = indicator.nextPendingConnection();
    first->write("\x02 880 kg\r");
    ASSERT_TRUE(WaitFor([&] { return scale->GetWeight() == 880; }));

    // abort() drops the connection at once and discards unsent data, which is why the 880 is
    // awaited first.
    first->abort();
    ASSERT_TRUE(WaitFor([&] { return indicator.hasPendingConnections(); })) << "the scale connects again";
    QTcpSocket *second = indicator.nextPendingConnection();
    second->write("\x02 990 kg\r");
    // 990 differs from the earlier 880, so a weight left over from the first connection cannot
    // pass.
    EXPECT_TRUE(WaitFor([&] { return scale->GetWeight() == 990; })) << "the scale shows " << scale->GetWeight();
    EXPECT_TRUE(scale->IsPortOpen());
}

// Mode 1 swaps the roles: the scale listens and the test's socket connects to it as the indicator.
// The port counts as open while it listens, before an indicator is there.
TEST_F(TcpScale, ServerWaitsForTheIndicatorToConnect)
{
    const quint16 listenPort = freeTcpPort();
    setPort({{QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")}, {QStringLiteral("tcp_port"), QString::number(listenPort)},
             {QStringLiteral("mode"), 1}});
    scale->PortConnect->trigger();
    ASSERT_TRUE(scale->IsPortOpen());
    QTcpSocket indicator;
    indicator.connectToHost(QHostAddress::LocalHost, listenPort);
    // The system can complete this connection before the scale has taken it from the listen queue;
    // only the weight below shows that the scale reads it.
    ASSERT_TRUE(indicator.waitForConnected(3000));
    indicator.write("\x02 1500 kg\r");
    indicator.flush();
    ASSERT_TRUE(screen.waitFor(WM_SCALE_WEIGHT, 1, 3000));
    EXPECT_EQ(scale->GetWeight(), 1500);
}

// A scale that waits for its indicator on a TCP port another program holds (a second copy of
// this one on the same scale) is told so at the connect, naming the port it listens on, and reads
// nothing; the port is asked for again at each time-out without a word, and once it is free the
// indicator's connection is taken and read.
TEST_F(TcpScale, AServerPortHeldByAnotherProgramIsToldAndListenedOnOnceItIsFree)
{
    // Held by pointer so that reset() can free the port in the middle of the test.
    auto holder = std::make_unique<QTcpServer>();
    ASSERT_TRUE(holder->listen(QHostAddress::LocalHost, 0));
    const quint16 listenPort = holder->serverPort();
    setPort({{QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")}, {QStringLiteral("tcp_port"), QString::number(listenPort)},
             {QStringLiteral("mode"), 1}, {QStringLiteral("time_out"), 300}});
    DialogAnswerer answerer;
    scale->PortConnect->trigger();
    EXPECT_FALSE(scale->IsPortOpen());
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_TRUE(answerer.texts().first().startsWith(
        QStringLiteral("Gate is trying to listen on TCP port %1.\n\nThat port is already in use by another application.").arg(listenPort)))
        << answerer.texts().first().toStdString();
    // A connect can bring a no-data message of its own, so a single one would not show that a
    // time-out has passed.
    ASSERT_TRUE(screen.waitFor(WM_SCALE_NO_DATA, 2, 20000)) << "the time-outs stopped while the port was held";

    holder.reset();
    ASSERT_TRUE(WaitFor([&] { return scale->IsPortOpen(); }, 20000)) << "the freed port was not asked for again";
    QTcpSocket indicator;
    indicator.connectToHost(QHostAddress::LocalHost, listenPort);
    ASSERT_TRUE(indicator.waitForConnected(10000));
    // The frame is sent again at each look because, with a time-out of 300 ms, the weight of a
    // single frame could come and age out between two looks.
    EXPECT_TRUE(WaitFor(
        [&] {
            indicator.write("\x02 1500 kg\r");
            indicator.flush();
            return scale->GetWeight() == 1500;
        },
        20000));
    EXPECT_EQ(answerer.texts().size(), 1) << "the tries after the connect are silent";
    scale->PortDisconnect->trigger();
}

TEST_F(TcpScale, ChangingTheDeviceLayerResetsTheConnectionColumns)
{
    Data::Dataset *port = scale->Settings->QueryScalePort;
    auto text = [port](const char *field) { return port->fieldByName(QLatin1String(field))->asString(); };
    // These values differ from the defaults expected below, so a column that the change of layer
    // left alone would show, as 4001 in place of 7777.
    setPort({{QStringLiteral("ip_address"), QStringLiteral("10.1.1.1")}, {QStringLiteral("tcp_port"), QStringLiteral("4001")},
             {QStringLiteral("mode"), 1}});
    setPort({{QStringLiteral("device_layer"), 2}});
    EXPECT_EQ(QStringList({text("port_name"), text("ip_address"), text("tcp_port"), text("mode")}),
              (QStringList{"Not connected", "0.0.0.0", "7777", "0"}));
    setPort({{QStringLiteral("device_layer"), 0}});
    EXPECT_EQ(QStringList({text("port_name"), text("ip_address"), text("tcp_port"), text("mode")}),
              (QStringList{"Not connected", "", "", "0"}));
    EXPECT_EQ(scale->DeviceLayer, 0);
}

TEST_F(ScaleFixture, ChoosingAScaleInTheLookupConnectsToIt)
{
    // A bare module, with no scale selected, so that the selection can only come from the combo
    // box.
    makeModule();
    scale->Settings->EnsureScale(QStringLiteral("North"));
    scale->Settings->EnsureScale(QStringLiteral("South"));
    scale->EnableDataSources();
    QWidget parent;
    auto *combo = qobject_cast<QComboBox *>(scale->cxEditRepositoryScaleLookupComboBoxScaleName->createEditor(&parent));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 2);
    // Drops what the setup sent, so the counts below belong to the choice alone.
    screen.messages.clear();
    combo->setCurrentIndex(combo->findText(QStringLiteral("South")));
    ASSERT_TRUE(screen.waitFor(WM_SCALE_SELECTED, 1, 2000));
    EXPECT_EQ(scale->ScaleName, QStringLiteral("South"));
    // Neither scale was given a port, yet the message is expected: it tells that the connect was
    // carried out, not that a line is open. Exactly one means that the choice connects once.
    EXPECT_EQ(screen.count(WM_SCALE_CONNECTED), 1);
}

TEST_F(ScaleFixture, DataLogShowsControlCharactersWhenAsked)
{
    QPlainTextEdit memo;
    scale = std::make_unique<TDMScale>(nullptr, nullptr, &memo);
    scale->AddToLog(QStringLiteral("\x02 12\r"));
    // The flag acts on strings logged from now on; the line already in the memo keeps its form.
    scale->ShowControlCharacters = true;
    scale->AddToLog(QStringLiteral("\x02 12\r"));
    // With the flag off, STX stays a raw character and the CR shows only as the end of the line.
    // With it on, the same string gives ^B, the printable run in quotes as ' 12', then ^M and a
    // line break.
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("\x02 12\n^B' 12'^M\n"));
    scale->LogControlClear->trigger();
    EXPECT_TRUE(memo.toPlainText().isEmpty());
}

} // namespace
