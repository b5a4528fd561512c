#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

#include "Platform/Ports/Port.h"
#include "ScaleFixture.h"
#include "SlowDisk.h"
#include "support/Operator/WindowAnswers.h"
#include "support/WaitFor.h"

namespace {

// The serial ports' lock files as other programs read them (uucp's "LCK..<device>" in the
// system's lock folder), those that name this program.
QStringList locksOfThisProgram()
{
    QStringList names;
    const QDir folder(QStringLiteral("/var/lock"));
    for (const QString &name : folder.entryList({QStringLiteral("LCK..*")}, QDir::Files)) {
        QFile lock(folder.filePath(name));
        if (lock.open(QIODevice::ReadOnly) && lock.readLine().trimmed().toLongLong() == ::getpid())
            names << name;
    }
    return names;
}

// The scale's serial port on a computer whose disk is busy as the port's lock file is written
// and synced: the window goes on answering while the port opens, what is written to the port
// meanwhile reaches the indicator once the line is there, the indicator's weight is read, and the
// lock keeps its meaning for other programs: it names this program while the port is open, a
// second opening of the device is refused, and it goes when the port closes.
TEST(SerialLockFile, ALockFileSyncedOnABusyDiskDoesNotHoldTheWindow)
{
    if (!OnSlowDisk()) {
        ExpectPassOnSlowDisk(QStringLiteral("SerialLockFile.ALockFileSyncedOnABusyDiskDoesNotHoldTheWindow"));
        return;
    }

    PseudoTerminal indicator;
    ASSERT_TRUE(indicator.isOpen());
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    QWidget window;
    window.resize(300, 200);
    window.show();
    Ports::Port port;
    port.setSerialDevice(indicator.slavePath());
    QByteArray received;
    QObject::connect(&port, &Ports::Port::dataReceived, [&](const QByteArray &bytes) { received += bytes; });
    WindowAnswers::longestStallMs();
    QElapsedTimer clock;
    clock.start();
    port.open();
    EXPECT_LT(clock.elapsed(), 1000) << "the open went on beside the window";
    EXPECT_TRUE(port.isOpen());
    EXPECT_TRUE(port.write("R\r\n"));
    const QByteArray frame("\x02  4200lbG\r");
    indicator.write(frame);
    ASSERT_TRUE(WaitFor([&] { return received.contains(frame); }, 20000)) << received.toStdString();
    EXPECT_EQ(indicator.read(3, 5000), QByteArray("R\r\n"));
    const QString device = indicator.slavePath().mid(QStringLiteral("/dev/").size()).replace(QLatin1Char('/'), QLatin1Char('_'));
    EXPECT_EQ(locksOfThisProgram(), QStringList{QStringLiteral("LCK..") + device});

    Ports::Port second;
    second.setSerialDevice(indicator.slavePath());
    std::optional<Ports::PortError::Kind> refused;
    QObject::connect(&second, &Ports::Port::openFailed, [&](int kind) { refused = Ports::PortError::Kind(kind); });
    try {
        second.open();
    } catch (const Ports::PortError &error) {
        refused = error.kind();
    }
    ASSERT_TRUE(WaitFor([&] { return refused.has_value(); }, 10000));
    EXPECT_EQ(*refused, Ports::PortError::Kind::AlreadyOpen);
    EXPECT_FALSE(second.isOpen());

    port.close();
    EXPECT_TRUE(WaitFor([] { return locksOfThisProgram().isEmpty(); }, 5000)) << locksOfThisProgram().join(',').toStdString();
    const qint64 stalled = WindowAnswers::longestStallMs();
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
}

// A device polled while its line opens on a busy disk (the scale's read command at each time-out,
// a reader's at each watchdog turn): when the line comes it gets each request once, in the order
// first asked, as a device on a line that opened at once would have been asked, not a burst.
TEST(SerialLockFile, RequestsRepeatedWhileTheLineOpensReachTheDeviceOnce)
{
    if (!OnSlowDisk()) {
        ExpectPassOnSlowDisk(QStringLiteral("SerialLockFile.RequestsRepeatedWhileTheLineOpensReachTheDeviceOnce"));
        return;
    }
    PseudoTerminal indicator;
    ASSERT_TRUE(indicator.isOpen());
    Ports::Port port;
    port.setSerialDevice(indicator.slavePath());
    port.open();
    ASSERT_TRUE(port.isOpening());
    for (const QByteArray &request : {QByteArray("R\r\n"), QByteArray("R\r\n"), QByteArray("Z\r\n"), QByteArray("R\r\n"), QByteArray("Z\r\n")})
        EXPECT_TRUE(port.write(request));
    ASSERT_TRUE(WaitFor([&] { return !port.isOpening(); }, 20000));
    ASSERT_TRUE(port.isOpen());
    EXPECT_EQ(indicator.read(6, 5000), QByteArray("R\r\nZ\r\n"));
    EXPECT_TRUE(port.write("R\r\n"));
    EXPECT_EQ(indicator.read(3, 5000), QByteArray("R\r\n")) << "an open line takes every write";
}

} // namespace
