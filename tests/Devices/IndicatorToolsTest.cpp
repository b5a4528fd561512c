/*
 * Runs the indicator simulator and the scale probe as separate processes and checks what passes
 * between them over a pseudo terminal, TCP and UDP. Where the simulator provides the line, it
 * starts first and prints the terminal path or port it got, and the test hands that to the probe.
 * In the UDP test the order is turned round, with the listening socket bound before the simulator
 * starts. The link test has no probe and looks at what a stopped simulator leaves in the file
 * system.
 */
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <csignal>
#include <memory>
#include <gtest/gtest.h>

#include "ToolProcess.h"
#include "support/TestEnvironment.h"

namespace {

// Both probe tests append these after their own connection arguments. ^B and ^M are the control
// notation for the bytes 2 and 13, which the simulator strings spell as \x02 and \r, so the two
// sides have to be changed together.
const QStringList exampleMarkers = {QStringLiteral("--start"), QStringLiteral("^B"), QStringLiteral("--end"), QStringLiteral("^M"),
                                    QStringLiteral("--condition"), QStringLiteral("Gross=G"), QStringLiteral("--condition"),
                                    QStringLiteral("Motion=M"), QStringLiteral("--condition"), QStringLiteral("Units=lb")};

TEST(IndicatorTools, ProbeReadsTheSimulatorOverAPseudoTerminal)
{
    // The backslashes are doubled so that the simulator receives the escapes as text and turns
    // them into bytes itself.
    Tool simulator(VENDREL_INDICATOR_SIM, {QStringLiteral("--pty"), QStringLiteral("--string"), QStringLiteral("\\n\\x02  12340lbGM\\r"),
                                           QStringLiteral("--interval"), QStringLiteral("50")});
    // Dropping four characters removes the "PTY " prefix. If no such line comes in time the result
    // is empty, and the next check stops the test before a probe is started on no port.
    const QString pty = simulator.lineStarting(QStringLiteral("PTY "), 30000).mid(4);
    ASSERT_FALSE(pty.isEmpty());
    Tool probe(VENDREL_SCALE_PROBE, QStringList{QStringLiteral("--port"), pty, QStringLiteral("--count"), QStringLiteral("2")} + exampleMarkers);
    const QString line = probe.lineStarting(QStringLiteral("weight="), 10000);
    // The raw field shows the line feed sent before the start marker as ^J. The comparison is by
    // prefix because the number of microseconds that follows differs from run to run.
    EXPECT_TRUE(line.startsWith(QStringLiteral("weight=12340 status=0x61 raw=^J^B'  12340lbGM'^M since_last_byte_us="))) << line.toStdString();
    // With a count of 2 the probe has to end by itself; nothing here stops it.
    EXPECT_TRUE(probe.waitForFinished(10000));
}

TEST(IndicatorTools, ProbeConnectsToATcpIndicatorThatAnswersReadCommands)
{
    // Port 0 lets the system pick a free port, which the simulator then reports after "LISTEN ".
    // It sends its string in answer to the two bytes R and carriage return, so a probe that does
    // not ask gets no weight.
    Tool simulator(VENDREL_INDICATOR_SIM, {QStringLiteral("--tcp-listen"), QStringLiteral("0"), QStringLiteral("--answer"), QStringLiteral("R\\r"),
                                           QStringLiteral("--string"), QStringLiteral("\\x02 -42 lbG\\r")});
    const QString port = simulator.lineStarting(QStringLiteral("LISTEN "), 5000).mid(7);
    ASSERT_FALSE(port.isEmpty());
    // The CmdRead condition 'R'^M yields exactly the bytes the simulator was told to answer.
    Tool probe(VENDREL_SCALE_PROBE, QStringList{QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:") + port, QStringLiteral("--count"),
                                                QStringLiteral("2"), QStringLiteral("--condition"), QStringLiteral("CmdRead='R'^M")}
                                        + exampleMarkers);
    const QString line = probe.lineStarting(QStringLiteral("weight="), 10000);
    // Unlike the first test the string is negative and has no M, so both the weight and the status
    // differ. The blank that closes the prefix keeps a longer status value from matching.
    EXPECT_TRUE(line.startsWith(QStringLiteral("weight=-42 status=0x70 "))) << line.toStdString();
}

// A reader plugged in under a link: ended the ways a test ends it, the simulator takes its link
// with it; a link a second simulator has moved to its own terminal since is left to that one.
TEST(IndicatorTools, AnEndedSimulatorTakesItsLinkButNotOneMovedToAnotherSimulator)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString link = folder.filePath(QStringLiteral("ttyGate"));
    // Starts a simulator on the shared link name and returns it with its terminal path. The caller
    // has to keep the returned pointer, because the process belongs to it.
    const auto plugIn = [&] {
        auto reader = std::make_unique<Tool>(VENDREL_INDICATOR_SIM, QStringList{QStringLiteral("--pty"), QStringLiteral("--control"),
                                                                                  QStringLiteral("--once"), QStringLiteral("--link"), link});
        const QString pty = reader->lineStarting(QStringLiteral("PTY "), 30000).mid(4);
        return std::pair{std::move(reader), pty};
    };
    for (const int ending : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(ending);
        auto [reader, pty] = plugIn();
        ASSERT_FALSE(pty.isEmpty());
        // Checked before the signal is sent, so that a link missing afterwards was removed by the
        // ending and was not absent from the start.
        ASSERT_EQ(QFileInfo(link).symLinkTarget(), pty);
        ASSERT_EQ(::kill(pid_t(reader->processId()), ending), 0);
        ASSERT_TRUE(reader->waitForFinished(10000));
        // Asks whether the link itself is there, not whether its target exists: a link left behind
        // to a vanished terminal does not count as existing but is still a symbolic link.
        EXPECT_FALSE(QFileInfo(link).isSymLink()) << "the link still leads to " << QFileInfo(link).symLinkTarget().toStdString();
    }

    auto [first, firstPty] = plugIn();
    auto [second, secondPty] = plugIn();
    ASSERT_FALSE(secondPty.isEmpty());
    ASSERT_NE(firstPty, secondPty);
    // Letting go of the first simulator while the link already leads to the second terminal shows
    // that it compares the target before it removes the link.
    first.reset();
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), secondPty);
}

TEST(IndicatorTools, SimulatorSendsDatagramsAsGiven)
{
    // The socket is bound before the simulator starts, since the single datagram would be lost if
    // it were sent with nobody listening.
    QUdpSocket listener;
    ASSERT_TRUE(listener.bind(QHostAddress::LocalHost, 0));
    Tool simulator(VENDREL_INDICATOR_SIM, {QStringLiteral("--udp"), QStringLiteral("127.0.0.1:%1").arg(listener.localPort()),
                                           QStringLiteral("--hex"), QStringLiteral("02 31 0D"), QStringLiteral("--count"), QStringLiteral("1")});
    ASSERT_TRUE(listener.waitForReadyRead(5000));
    QByteArray datagram(int(listener.pendingDatagramSize()), '\0');
    listener.readDatagram(datagram.data(), datagram.size());
    // The literal is split after \x02 because a hex escape takes in each hex digit that follows,
    // and the 1 would become part of it.
    EXPECT_EQ(datagram, QByteArray("\x02" "1\r"));
}

} // namespace
