/*
 * Gives the scale tests an indicator's end of a serial line, a recorder for the module's window
 * messages and a fixture that builds the module over a new settings file. Tests write frames to
 * the pseudo-terminal's master side while the module opens the slave path. The waiting helpers run
 * the event loop between looks, since a plain blocking wait would keep the module from reading or
 * answering. Settings are written through the module's own datasets, and probe() looks at the same
 * file over a separate SQLite connection.
 */
#include "ScaleFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QThread>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "support/Data/DataFolder.h"
#include "support/WaitFor.h"

PseudoTerminal::PseudoTerminal()
{
    char name[256] = {};
    termios raw{};
    // Raw mode turns off echo, line editing and the translation of CR to LF; without it a frame's
    // closing CR would reach the port as another character.
    cfmakeraw(&raw);
    if (openpty(&m_master, &m_slave, name, &raw, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(name);
}

PseudoTerminal::~PseudoTerminal()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

// The system may take only part of the bytes, so the rest goes out in further rounds. An error
// ends the call without a report, as does a write after hangUp(), when the descriptor is -1.
void PseudoTerminal::write(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

void PseudoTerminal::hangUp()
{
    if (m_master >= 0)
        ::close(m_master);
    // Keeps the destructor from closing the same number again, which the system may have given to
    // another file by then, and makes isOpen() false.
    m_master = -1;
}

QSerialPort *OpenLineOf(const Ports::Port &port, int timeoutMs)
{
    QSerialPort *line = nullptr;
    WaitFor([&] {
        // Closed lines are passed over, and if several are open the last in the list is taken. The
        // result remains a child of the port, so the caller must not delete it.
        for (QSerialPort *candidate : port.findChildren<QSerialPort *>())
            if (candidate->isOpen())
                line = candidate;
        return line != nullptr;
    }, timeoutMs);
    return line;
}

void AdapterName::pointAt(const QString &device)
{
    // QFile::link() does not replace an existing name, so an old link has to go first. Removing it
    // leaves the device it points to alone.
    remove();
    QFile::link(device, path());
}

void AdapterName::remove()
{
    QFile::remove(path());
}

bool PseudoTerminal::streamUntil(const QByteArray &frame, const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QElapsedTimer sent;
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // `sent` is invalid until the first write, so the first frame goes out at once and later
        // ones at least 100 ms apart. If the condition already holds on entry, nothing is written.
        if (!sent.isValid() || sent.elapsed() >= 100) {
            write(frame);
            sent.start();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Turns between the event loop, where the module does its writing, and a short poll of the master
// side. It may return more than `atLeast` bytes, and when the time is up it returns what has come,
// possibly nothing. After hangUp() poll() ignores the negative descriptor, so the call just runs
// out its time.
QByteArray PseudoTerminal::read(int atLeast, int timeoutMs)
{
    QByteArray received;
    QDeadlineTimer deadline(timeoutMs);
    while (received.size() < atLeast && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        pollfd fd{m_master, POLLIN, 0};
        if (::poll(&fd, 1, 5) > 0 && (fd.revents & POLLIN)) {
            char buffer[256];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0)
                received.append(buffer, n);
        }
    }
    return received;
}

ScreenWindow::ScreenWindow()
{
    // Started before the message map is installed, as each recorded message takes its time from
    // this clock.
    clock.start();
    Sys::InstallMessageMap(this, [this](Sys::WindowMessage &message) { messages.append({message.msg, clock.elapsed()}); });
}

int ScreenWindow::count(quint32 msg) const
{
    int n = 0;
    for (const Received &received : messages)
        n += received.msg == msg ? 1 : 0;
    return n;
}

// `n` is a total that includes messages already recorded, not a number of new ones; callers clear
// `messages` or add to an earlier count.
bool ScreenWindow::waitFor(quint32 msg, int n, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (count(msg) < n && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    // Counted afresh, so a message that came in the last round before the deadline still passes.
    return count(msg) >= n;
}

void Pump(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

void ScaleFixture::SetUp()
{
    dataFolder = PrepareTestDataFolder();
    QFile::remove(settingsFile());
}

void ScaleFixture::TearDown()
{
    // The module goes first, while `screen`, which it notifies, still exists. The probe's handle
    // below is a temporary that ends with its statement, since removeDatabase() expects no handle
    // still in use.
    scale.reset();
    if (QSqlDatabase::contains(QStringLiteral("scale-probe"))) {
        QSqlDatabase::database(QStringLiteral("scale-probe")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("scale-probe"));
    }
    Sys::ResetCommandLineArguments();
}

QString ScaleFixture::settingsFile() const
{
    return dataFolder + QStringLiteral("/scale-settings.sqlite");
}

QSqlDatabase ScaleFixture::probe()
{
    if (!QSqlDatabase::contains(QStringLiteral("scale-probe"))) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("scale-probe"));
        db.setDatabaseName(settingsFile());
        db.open();
    }
    return QSqlDatabase::database(QStringLiteral("scale-probe"));
}

// Gives -1 when the query fails or finds no row; a NULL value reads as 0.
int ScaleFixture::scalar(const QString &sql)
{
    QSqlQuery q(probe());
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

void ScaleFixture::exec(const QString &sql)
{
    QSqlQuery q(probe());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
}

namespace {

// QVariantMap runs in key order, not in the order the caller wrote: device_layer is set before
// ip_address, mode and tcp_port. Fields not named keep their values, and nothing is stored before
// post().
void writeRow(Data::Dataset *dataset, const QVariantMap &values)
{
    dataset->edit();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        dataset->fieldByName(it.key())->setValue(it.value());
    dataset->post();
}

} // namespace

void ScaleFixture::setPort(const QVariantMap &values)
{
    writeRow(scale->Settings->QueryScalePort, values);
}

void ScaleFixture::setPacket(const QVariantMap &values)
{
    writeRow(scale->Settings->QueryScaleDataPacket, values);
}

void ScaleFixture::addCondition(const QString &description, const QString &conditionStr, bool enabled, int position)
{
    Data::Query *condition = scale->Settings->QueryScaleCondition;
    condition->append();
    condition->fieldByName(QStringLiteral("description"))->setValue(description);
    condition->fieldByName(QStringLiteral("condition_str"))->setValue(conditionStr);
    condition->fieldByName(QStringLiteral("enabled"))->setValue(enabled ? 1 : 0);
    condition->fieldByName(QStringLiteral("pos"))->setValue(position);
    condition->post();
}

void ScaleFixture::makeModule()
{
    // On a second call the new module is built before the old one is released; a test that needs
    // the old one gone first resets `scale` itself.
    scale = std::make_unique<TDMScale>(nullptr, nullptr, nullptr);
    scale->NotifyWindow = &screen;
}

void ScaleFixture::makeFramedScale(const QString &name)
{
    makeModule();
    scale->EnableDataSources();
    scale->SetScaleName(name);
    // The caret form names a control character by the letter 0x40 above it: B is 0x42, so ^B is
    // 0x02 (STX), and M is 0x4D, so ^M is 0x0D (CR). The scale must be selected first, since this
    // writes to the current scale's packet row.
    setPacket({{QStringLiteral("start_string"), QStringLiteral("^B")}, {QStringLiteral("end_string"), QStringLiteral("^M")}});
}
