#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#ifdef __linux__
#include "support/Fakes/StoppableChild.h"
#endif

// The camera simulator (tools/camera-sim) as a child process on loopback. The test folder that
// uses it defines VENDREL_CAMERA_SIM as the program's path.
class CameraSimulator {
public:
    explicit CameraSimulator(const QStringList &arguments)
    {
        m_process.setProgram(QStringLiteral(VENDREL_CAMERA_SIM));
        m_process.setArguments(arguments);
#ifdef __linux__
        // A test freezes it: no job control meant for the test may thaw it.
        StoppableChild::KeepOutOfTheTestsJobControl(m_process);
#endif
        m_process.start();
        const QString line = firstLine();
        const qsizetype colon = line.lastIndexOf(QLatin1Char(':'));
        if (colon > 0)
            m_port = line.mid(colon + 1).toInt();
    }
    ~CameraSimulator()
    {
#ifdef __linux__
        if (m_process.state() != QProcess::NotRunning)
            thaw();
#endif
        stop();
    }

    static CameraSimulator http(const QStringList &more = {})
    {
        return CameraSimulator(QStringList{QStringLiteral("--http-listen"), QStringLiteral("0")} + more);
    }

    int port() const { return m_port; }
    bool running() const { return m_process.state() == QProcess::Running && m_port > 0; }
    // The MJPEG stream of an HTTP simulator.
    QString httpUrl() const { return QStringLiteral("http://127.0.0.1:%1/video").arg(m_port); }
    QString rtspUrl(const QString &path = QStringLiteral("/cam1")) const { return QStringLiteral("rtsp://127.0.0.1:%1%2").arg(m_port).arg(path); }
    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

    // The camera unplugged: the simulator ends, within a bounded wait.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }

#ifdef __linux__
    // The camera hangs: its connections stay open and it sends nothing, until thawed.
    void freeze() { StoppableChild::Stop(m_process.processId()); }
    void thaw() { StoppableChild::LetGoOn(m_process.processId()); }
#endif

    CameraSimulator(CameraSimulator &&) = delete;

private:
    QString firstLine()
    {
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            if (m_process.canReadLine())
                return QString::fromLatin1(m_process.readLine()).trimmed();
            if (!m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
                break;
        }
        return QString();
    }

    QProcess m_process;
    int m_port = 0;
};
