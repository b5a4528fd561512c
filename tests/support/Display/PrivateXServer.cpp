#include "support/Display/PrivateXServer.h"

#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

PrivateXServer::PrivateXServer(WindowManager windowManager, QSize screen)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) {
        m_error = QStringLiteral("Xvfb is not installed");
        return;
    }
    // With -displayfd the server takes the first free display and writes its number to stdout.
    // Keys do not repeat for a minute: on a loaded machine the typing tool may be held up
    // between a key's press and its release past the usual half second, and the server would
    // type the key again and again ("T100" became "T1000000...").
    m_server.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                             QStringLiteral("-ardelay"), QStringLiteral("60000"), QStringLiteral("-arinterval"), QStringLiteral("60000")});
    if (!m_server.waitForStarted(10000)) {
        m_error = m_server.errorString();
        return;
    }
    QByteArray out;
    for (int i = 0; i < 100 && !out.contains('\n') && m_server.state() == QProcess::Running; ++i) {
        m_server.waitForReadyRead(100);
        out += m_server.readAllStandardOutput();
    }
    const QByteArray number = out.trimmed();
    if (number.isEmpty()) {
        m_error = QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(m_server.readAllStandardError());
        return;
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(number);
    if (windowManager == WindowManager::Openbox)
        startWindowManager();
}

void PrivateXServer::startWindowManager()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (program.isEmpty()) {
        m_error = QStringLiteral("openbox is not installed (scripts/setup installs it)");
        m_display.clear();
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    m_windowManager.setProcessEnvironment(environment);
    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.start(program, {QStringLiteral("--sm-disable")});
    if (!m_windowManager.waitForStarted(10000)) {
        m_error = QStringLiteral("openbox did not start: ") + m_windowManager.errorString();
        m_display.clear();
        return;
    }
    // Openbox takes the screen within a moment; windows mapped before it would stay unframed.
    QProcess probe;
    probe.setProcessEnvironment(environment);
    for (int i = 0; i < 50; ++i) {
        probe.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        probe.waitForFinished(2000);
        if (probe.readAllStandardOutput().contains("window id"))
            return;
        QThread::msleep(100);
    }
}

PrivateXServer::~PrivateXServer()
{
    if (m_windowManager.state() != QProcess::NotRunning) {
        m_windowManager.terminate();
        if (!m_windowManager.waitForFinished(5000))
            m_windowManager.kill();
        m_windowManager.waitForFinished(5000);
    }
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
}
