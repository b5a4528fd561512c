#include "support/Display/PrivateXServer.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <csignal>

#include "support/Fakes/StoppableChild.h"

namespace {

// How long openbox may take to take the screen. It is a moment on an idle machine; on a loaded
// one beside other roads it has taken seconds, so the limit is generous and only a window
// manager that never comes fails the run.
constexpr int windowManagerLimitMs = 60000;

} // namespace

PrivateXServer::PrivateXServer(WindowManager windowManager, QSize screen)
{
    startServer(screen);
    if (!m_display.isEmpty() && windowManager == WindowManager::Openbox)
        startWindowManager();
}

PrivateXServer::PrivateXServer(WindowManager windowManager, const QList<QRect> &monitors)
{
    QRect desk;
    for (const QRect &monitor : monitors)
        desk |= monitor;
    startServer(desk.size());
    if (m_display.isEmpty())
        return;
    if (!setMonitors(monitors)) {
        m_display.clear();
        return;
    }
    if (windowManager == WindowManager::Openbox)
        startWindowManager();
}

bool PrivateXServer::setMonitors(const QList<QRect> &monitors)
{
    const QString xrandr = QStandardPaths::findExecutable(QStringLiteral("xrandr"));
    if (xrandr.isEmpty()) {
        m_error = QStringLiteral("xrandr is not installed (scripts/setup installs it): the screen cannot be divided into monitors");
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    // The first monitor takes the server's one output, and with it the place of the primary one.
    for (int index = 0; index < monitors.size(); ++index) {
        const QRect &area = monitors.at(index);
        // At 96 dots to the inch, a monitor's millimetres.
        const auto millimetres = [](int pixels) { return qRound(pixels * 25.4 / 96); };
        const QString geometry = QStringLiteral("%1/%2x%3/%4+%5+%6")
                                     .arg(area.width()).arg(millimetres(area.width())).arg(area.height()).arg(millimetres(area.height()))
                                     .arg(area.x()).arg(area.y());
        QProcess set;
        set.setProcessEnvironment(environment);
        set.setProcessChannelMode(QProcess::MergedChannels);
        set.start(xrandr, {QStringLiteral("--setmonitor"), QStringLiteral("Monitor-%1").arg(index + 1), geometry,
                           index == 0 ? QStringLiteral("screen") : QStringLiteral("none")});
        if (!set.waitForFinished(10000) || set.exitStatus() != QProcess::NormalExit || set.exitCode() != 0) {
            m_error = QStringLiteral("xrandr could not set the monitor %1: %2").arg(geometry, QString::fromLocal8Bit(set.readAll()));
            return false;
        }
    }
    return true;
}

void PrivateXServer::startServer(QSize screen)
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
    // With -noreset the server keeps its state when its last client goes: it would otherwise
    // reset between two clients (the probe that checks the window manager, the program, a
    // screenshot), and whatever came during the reset was refused or lost the window manager.
    m_server.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                             QStringLiteral("-noreset"), QStringLiteral("-ardelay"), QStringLiteral("60000"), QStringLiteral("-arinterval"),
                             QStringLiteral("60000")});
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
    // A test holds it: no job control meant for the test may let it go on.
    StoppableChild::KeepOutOfTheTestsJobControl(m_windowManager);
    m_windowManager.start(program, {QStringLiteral("--sm-disable")});
    if (!m_windowManager.waitForStarted(10000)) {
        m_error = QStringLiteral("openbox did not start: ") + m_windowManager.errorString();
        m_display.clear();
        return;
    }
    // Windows mapped before openbox takes the screen stay unframed, unplaced and without the
    // focus: a run that went on without it would fail far from the cause, or pass on a screen
    // unlike a desktop. So the server is not handed out until openbox has taken it.
    if (!waitForWindowManager(environment)) {
        m_windowManager.kill();
        m_windowManager.waitForFinished(5000);
        m_display.clear();
    }
}

bool PrivateXServer::waitForWindowManager(const QProcessEnvironment &environment)
{
    const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
    if (xprop.isEmpty()) {
        m_error = QStringLiteral("xprop is not installed (scripts/setup installs it): the window manager cannot be awaited");
        return false;
    }
    const QDeadlineTimer deadline(windowManagerLimitMs);
    QProcess probe;
    probe.setProcessEnvironment(environment);
    while (true) {
        // A window manager that has taken the screen names its check window on the root.
        probe.start(xprop, {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        probe.waitForFinished(int(qMax<qint64>(1000, deadline.remainingTime())));
        if (probe.readAllStandardOutput().contains("window id"))
            return true;
        if (probe.state() != QProcess::NotRunning) {
            probe.kill();
            probe.waitForFinished(5000);
        }
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("no window manager took the screen %1 within %2 s").arg(m_display).arg(windowManagerLimitMs / 1000);
            return false;
        }
        // The pause between two looks ends at once when openbox quits.
        if (m_windowManager.waitForFinished(100) || m_windowManager.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("no window manager took the screen %1: openbox quit (exit code %2)")
                          .arg(m_display)
                          .arg(m_windowManager.exitCode());
            return false;
        }
    }
}

PrivateXServer::~PrivateXServer()
{
    if (m_windowManager.state() != QProcess::NotRunning) {
        holdWindowManager(false);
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

void PrivateXServer::holdWindowManager(bool held)
{
    if (m_windowManager.state() != QProcess::Running)
        return;
    if (held)
        StoppableChild::Stop(m_windowManager.processId());
    else
        StoppableChild::LetGoOn(m_windowManager.processId());
}
