#include "IndicatorProcess.h"

#include <QDeadlineTimer>
#include <QFile>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

IndicatorProcess::IndicatorProcess() = default;

IndicatorProcess::~IndicatorProcess()
{
    stop();
}

void IndicatorProcess::stop()
{
    // An unplugged adapter's name goes with it, and before the line does: a link left pointing
    // at the pseudo-terminal, even while the simulator is being ended, would lead the program's
    // scale, which opens its port name again at once when the line fails, to the next
    // pseudo-terminal of that number: another test's, whose strings the two programs would then
    // share.
    if (!m_link.isEmpty()) {
        const QByteArray link = QFile::encodeName(m_link);
        char target[256] = {};
        const ssize_t length = ::readlink(link.constData(), target, sizeof target - 1);
        if (length > 0 && QFile::decodeName(QByteArray(target, int(length))) == m_device)
            ::unlink(link.constData());
    }
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString IndicatorProcess::frameOf(int pounds, bool moving)
{
    return QStringLiteral("\\x02%1lbG%2\\r").arg(pounds, 8).arg(moving ? QStringLiteral("M") : QString());
}

bool IndicatorProcess::start(int pounds, const QString &link)
{
    m_link = link.isEmpty() ? m_linkFolder.filePath(QStringLiteral("indicator")) : link;
    const QStringList arguments{QStringLiteral("--pty"), QStringLiteral("--control"), QStringLiteral("--interval"), QStringLiteral("100"),
                                QStringLiteral("--string"), frameOf(pounds), QStringLiteral("--link"), m_link};
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral(VENDREL_INDICATOR_SIM), arguments);
    if (!m_process.waitForStarted(5000)) {
        m_error = m_process.errorString();
        return false;
    }
    m_device = waitForLine(QStringLiteral("PTY "), 5000);
    if (m_device.isEmpty())
        m_error = QStringLiteral("the simulator named no pseudo-terminal");
    return !m_device.isEmpty();
}

bool IndicatorProcess::playWeight(int pounds, bool moving)
{
    return playText(frameOf(pounds, moving));
}

bool IndicatorProcess::playText(const QString &text)
{
    m_process.write(text.toLatin1() + '\n');
    return waitForLine(QStringLiteral("STRING "), 5000) == text;
}

bool IndicatorProcess::drain()
{
    const int fd = ::open(QFile::encodeName(device()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool flushed = ::tcflush(fd, TCIFLUSH) == 0;
    ::close(fd);
    return flushed;
}

QString IndicatorProcess::waitForLine(const QString &prefix, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        while (m_process.canReadLine()) {
            const QString line = QString::fromLatin1(m_process.readLine()).trimmed();
            if (line.startsWith(prefix))
                return line.mid(prefix.size());
        }
        if (!m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
    }
    return QString();
}
