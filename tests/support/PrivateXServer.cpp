/*
 * Starts an Xvfb process in the constructor and ends it in the destructor, so the display lives as
 * long as the object. The constructor stops at its first failure, leaving the reason in m_error.
 * m_display is set only when a number came back.
 */
#include "support/PrivateXServer.h"

#include <QStandardPaths>

PrivateXServer::PrivateXServer()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) {
        m_error = QStringLiteral("Xvfb is not installed");
        return;
    }
    // With -displayfd the server takes the first free display and writes its number to stdout.
    m_server.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted(10000)) {
        m_error = m_server.errorString();
        return;
    }
    QByteArray out;
    // The number can arrive in pieces, so reading goes on to the newline, for at most 100 waits of
    // 100 ms, about 10 s; 99 then becomes ":99".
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
}

PrivateXServer::~PrivateXServer()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
}
