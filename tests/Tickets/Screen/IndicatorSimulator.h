#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "Devices/SimulatorLink.h"

#ifdef __linux__
#include <csignal>
#include <sys/prctl.h>
#endif

// The indicator simulator as a child process: it sends its strings over TCP (listening on a
// port of its choosing) or a pseudo-terminal, and says where on its first line. On a
// pseudo-terminal the program is given a link to it (pseudoTerminal), which goes with the simulator.
class IndicatorSimulator {
public:
    explicit IndicatorSimulator(const QStringList &arguments)
    {
        m_process.setProgram(QStringLiteral(VENDREL_INDICATOR_SIM));
        m_process.setArguments(arguments.contains(QStringLiteral("--pty")) ? arguments + m_link.arguments() : arguments);
#ifdef __linux__
        // A test program that is killed (or kills itself, as the signature test's child does)
        // runs no destructor: the simulator ends with it instead of playing on.
        m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
        m_process.start();
    }
    ~IndicatorSimulator() { stop(); }

    // A simulator on TCP that sends the string every interval.
    static QStringList tcpArguments(const QString &string, int intervalMs, int count = 0)
    {
        return {QStringLiteral("--tcp-listen"), QStringLiteral("0"), QStringLiteral("--string"), string, QStringLiteral("--interval"),
                QString::number(intervalMs), QStringLiteral("--count"), QString::number(count)};
    }

    // The value of the first line with the prefix ("LISTEN ", "PTY "); empty when none comes.
    QString announced(const QString &prefix, int timeoutMs = 5000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
                break;
            while (m_process.canReadLine()) {
                const QString line = QString::fromLatin1(m_process.readLine()).trimmed();
                if (line.startsWith(prefix))
                    return line.mid(prefix.size());
            }
        }
        return QString();
    }

    // With --pty: the port name for the program, a link to the pseudo-terminal; empty when the
    // simulator did not say it started.
    QString pseudoTerminal(int timeoutMs = 5000) { return announced(QStringLiteral("PTY "), timeoutMs).isEmpty() ? QString() : m_link.path(); }

    // With --control: the simulator sends this text (its escapes) from now on in place of its
    // strings; true once it said so.
    bool play(const QString &text, int timeoutMs = 5000)
    {
        m_process.write(text.toLatin1() + '\n');
        return announced(QStringLiteral("STRING "), timeoutMs) == text;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }

private:
    SimulatorLink m_link;
    QProcess m_process;
};
