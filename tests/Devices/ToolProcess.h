#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>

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
    qint64 processId() const { return m_process.processId(); }
    // Writes a line to the tool's standard input.
    void writeLine(const QByteArray &line)
    {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten(1000);
    }

private:
    QProcess m_process;
};

