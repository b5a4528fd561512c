#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "support/TestEnvironment.h"

namespace {

// Starts a tool and reads its standard output line by line.
class Tool {
public:
    explicit Tool(const char *program, const QStringList &arguments)
    {
        m_process.setProgram(QString::fromLocal8Bit(program));
        m_process.setArguments(arguments);
        m_process.start();
    }
    ~Tool()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(3000))
                m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    // The next line, or an empty text when none comes in time.
    QString nextLine(int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!m_process.canReadLine() && !deadline.hasExpired()) {
            if (!m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
                break;
        }
        return m_process.canReadLine() ? QString::fromLatin1(m_process.readLine()).trimmed() : QString();
    }
    // The next line that starts with the prefix.
    QString lineStarting(const QString &prefix, int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            const QString line = nextLine(int(qMax<qint64>(1, deadline.remainingTime())));
            if (line.startsWith(prefix))
                return line;
        }
        return QString();
    }
    bool waitForFinished(int ms) { return m_process.waitForFinished(ms); }

private:
    QProcess m_process;
};

const QStringList exampleMarkers = {QStringLiteral("--start"), QStringLiteral("^B"), QStringLiteral("--end"), QStringLiteral("^M"),
                                    QStringLiteral("--condition"), QStringLiteral("Gross=G"), QStringLiteral("--condition"),
                                    QStringLiteral("Motion=M"), QStringLiteral("--condition"), QStringLiteral("Units=lb")};

TEST(IndicatorTools, ProbeReadsTheSimulatorOverAPseudoTerminal)
{
    Tool simulator(VENDREL_INDICATOR_SIM, {QStringLiteral("--pty"), QStringLiteral("--string"), QStringLiteral("\\n\\x02  12340lbGM\\r"),
                                           QStringLiteral("--interval"), QStringLiteral("50")});
    const QString pty = simulator.lineStarting(QStringLiteral("PTY "), 5000).mid(4);
    ASSERT_FALSE(pty.isEmpty());
    Tool probe(VENDREL_SCALE_PROBE, QStringList{QStringLiteral("--port"), pty, QStringLiteral("--count"), QStringLiteral("2")} + exampleMarkers);
    const QString line = probe.lineStarting(QStringLiteral("weight="), 10000);
    EXPECT_TRUE(line.startsWith(QStringLiteral("weight=12340 status=0x61 raw=^J^B'  12340lbGM'^M since_last_byte_us="))) << line.toStdString();
    EXPECT_TRUE(probe.waitForFinished(10000));
}

TEST(IndicatorTools, ProbeConnectsToATcpIndicatorThatAnswersReadCommands)
{
    Tool simulator(VENDREL_INDICATOR_SIM, {QStringLiteral("--tcp-listen"), QStringLiteral("0"), QStringLiteral("--answer"), QStringLiteral("R\\r"),
                                           QStringLiteral("--string"), QStringLiteral("\\x02 -42 lbG\\r")});
    const QString port = simulator.lineStarting(QStringLiteral("LISTEN "), 5000).mid(7);
    ASSERT_FALSE(port.isEmpty());
    Tool probe(VENDREL_SCALE_PROBE, QStringList{QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:") + port, QStringLiteral("--count"),
                                                QStringLiteral("2"), QStringLiteral("--condition"), QStringLiteral("CmdRead='R'^M")}
                                        + exampleMarkers);
    const QString line = probe.lineStarting(QStringLiteral("weight="), 10000);
    EXPECT_TRUE(line.startsWith(QStringLiteral("weight=-42 status=0x70 "))) << line.toStdString();
}

TEST(IndicatorTools, SimulatorSendsDatagramsAsGiven)
{
    QUdpSocket listener;
    ASSERT_TRUE(listener.bind(QHostAddress::LocalHost, 0));
    Tool simulator(VENDREL_INDICATOR_SIM, {QStringLiteral("--udp"), QStringLiteral("127.0.0.1:%1").arg(listener.localPort()),
                                           QStringLiteral("--hex"), QStringLiteral("02 31 0D"), QStringLiteral("--count"), QStringLiteral("1")});
    ASSERT_TRUE(listener.waitForReadyRead(5000));
    QByteArray datagram(int(listener.pendingDatagramSize()), '\0');
    listener.readDatagram(datagram.data(), datagram.size());
    EXPECT_EQ(datagram, QByteArray("\x02" "1\r"));
}

} // namespace
