/*
 * Runs the built program as one computer of the site, on an X server and in a home folder of its
 * own. The constructors connect to the display, start launches the program and connects to its
 * probe, and stop or kill ends it. Check error() after construction: without a display, start
 * returns false and screen() and display() have no object to return.
 */
#include "OfficeComputer.h"

#include <QDir>
#include <QFile>
#include <QTest>

OfficeComputer::OfficeComputer(const QString &name, const QString &home, QSize screen)
    : m_name(name), m_home(home), m_x(PrivateXServer::WindowManager::Openbox, screen)
{
    connectToDisplay();
}

OfficeComputer::OfficeComputer(const QString &name, const QString &home, const QList<QRect> &monitors)
    : m_name(name), m_home(home), m_x(PrivateXServer::WindowManager::Openbox, monitors)
{
    connectToDisplay();
}

void OfficeComputer::connectToDisplay()
{
    if (m_x.display().isEmpty()) {
        m_error = m_x.errorText();
        return;
    }
    m_display = std::make_unique<XDisplay>(m_x.display());
    m_screen = std::make_unique<ProbedScreen>(*m_display, m_probe);
}

// Runs before the members are destroyed, so the program ends while its X server and probe client
// still exist.
OfficeComputer::~OfficeComputer()
{
    stop();
}

QProcessEnvironment OfficeComputer::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The same folders as the test's own private home, below this computer's home.
    const QString base = m_home;
    environment.insert(QStringLiteral("HOME"), base);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), base + QStringLiteral("/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), base + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), base + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), base + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("VENDREL_MACHINE_FOLDER"), base + QStringLiteral("/machine"));
    environment.insert(QStringLiteral("ODBCSYSINI"), base + QStringLiteral("/odbc"));
    // Makes the program draw on the X server even when the test itself runs on another Qt
    // platform.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (m_display)
        environment.insert(QStringLiteral("DISPLAY"), m_x.display());
    // LC_ALL outranks the other two, so setting LANG alone would lose to an inherited LC_ALL.
    if (!m_locale.isEmpty()) {
        for (const char *variable : {"LANG", "LC_ALL", "LC_MEASUREMENT"})
            environment.insert(QLatin1String(variable), m_locale);
    }
    return environment;
}

bool OfficeComputer::start()
{
    if (!m_display)
        return false;
    const QString probePath = QDir(m_home).filePath(QStringLiteral("runtime/vendrel-probe"));
    // A file left by an earlier run must not be taken for the new program's probe.
    QFile::remove(probePath);
    QProcessEnvironment environment = this->environment();
    environment.insert(QStringLiteral("VENDREL_UI_PROBE"), probePath);
    m_program.setProcessEnvironment(environment);
    m_program.setProcessChannelMode(QProcess::ForwardedChannels);
    m_program.start(QStringLiteral(VENDREL_PROGRAM_FILE), m_arguments);
    if (!m_program.waitForStarted(10000)) {
        m_error = m_program.errorString();
        return false;
    }
    // When this fails the process may still be running, though start returns false; stop or the
    // destructor ends it.
    if (!m_probe.connectTo(probePath, 60000)) {
        m_error = m_probe.lastError();
        return false;
    }
    return true;
}

// Asks the program to end and gives it 30 seconds, then forces it. The last wait returns at once
// if it has already ended.
void OfficeComputer::stop()
{
    if (m_program.state() == QProcess::NotRunning)
        return;
    // Its window's worst stall up to now, before it is closed (checked when the road ends).
    m_probe.takeWorstStall();
    m_program.terminate();
    if (!m_program.waitForFinished(30000))
        m_program.kill();
    m_program.waitForFinished(5000);
}

void OfficeComputer::kill()
{
    if (m_program.state() == QProcess::NotRunning)
        return;
    // Asked first, since a killed program can no longer answer its probe.
    m_probe.takeWorstStall();
    m_program.kill();
    m_program.waitForFinished(10000);
}
