#include <QObject>
#include <QPointer>
#include <QSerialPort>
#include <gtest/gtest.h>

#include "Platform/Ports/Port.h"
#include "ScaleFixture.h"
#include "support/WaitFor.h"

// An indicator's serial line that goes away under the port: the adapter pulled, played by the
// other end of a pseudo-terminal closing. Such a line hangs up: every read of it returns nothing
// at once and it is signalled as readable again straight away.

namespace {

const QByteArray frame("\x02  4200lbG\r");

// The serial line the port reads now, and how many of its reads found nothing. A port that
// notices the hang-up reads the dead line once; one that does not reads it in a loop.
class LineWatch {
public:
    explicit LineWatch(Ports::Port &port)
    {
        m_line = OpenLineOf(port);
        if (m_line)
            QObject::connect(m_line, &QSerialPort::errorOccurred, &m_context, [this](QSerialPort::SerialPortError error) {
                if (error != QSerialPort::NoError)
                    ++emptyReads;
            });
    }
    bool found() const { return m_line != nullptr; }
    bool closed() const { return !m_line || !m_line->isOpen(); }
    int emptyReads = 0;

private:
    QObject m_context;
    QPointer<QSerialPort> m_line;
};

class SerialLine : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(first.isOpen() && second.isOpen() && third.isOpen());
        name.pointAt(first.slavePath());
        port.setSerialDevice(name.path());
        QObject::connect(&port, &Ports::Port::dataReceived, [this](const QByteArray &bytes) { received += bytes; });
        port.open();
    }

    PseudoTerminal first, second, third;
    AdapterName name;
    Ports::Port port;
    QByteArray received;
};

} // namespace

TEST_F(SerialLine, AnUnpluggedLineIsClosedAtItsFirstEmptyRead)
{
    LineWatch line(port);
    ASSERT_TRUE(line.found());
    name.remove();
    first.hangUp();
    ASSERT_TRUE(WaitFor([&] { return line.closed(); })) << "the port read the dead line " << line.emptyReads << " times";
    EXPECT_EQ(line.emptyReads, 1);
    EXPECT_FALSE(port.isOpen()) << "the adapter's name went with it: opening it again finds nothing";
    Pump(100);
    EXPECT_EQ(line.emptyReads, 1);
    EXPECT_FALSE(port.isOpen()) << "nothing tries again but the port's owner";
}

// Plugged in again under its name, the adapter is read through the port at once, with nothing
// from the port's owner; the dead line was read only once.
TEST_F(SerialLine, AnAdapterPluggedInAgainIsReadAtOnce)
{
    LineWatch unplugged(port);
    ASSERT_TRUE(unplugged.found());
    name.pointAt(second.slavePath());
    first.hangUp();
    ASSERT_TRUE(WaitFor([&] { return unplugged.closed() && port.isOpen(); })) << "the dead line was read " << unplugged.emptyReads << " times";
    second.write(frame);
    EXPECT_TRUE(WaitFor([&] { return received == frame; })) << "received: " << received.toStdString();
    EXPECT_EQ(unplugged.emptyReads, 1);
}

// A line opened again that dies before a byte has come through it is not opened again by the
// port (that would only spin), but it is closed all the same and read no more; the owner's own
// opening then reads the adapter.
TEST_F(SerialLine, ALineThatDiesAgainBeforeAByteIsClosedAndLeftToItsOwner)
{
    LineWatch unplugged(port);
    name.pointAt(second.slavePath());
    first.hangUp();
    ASSERT_TRUE(WaitFor([&] { return unplugged.closed() && port.isOpen(); }));
    LineWatch reopened(port);
    ASSERT_TRUE(reopened.found());

    name.pointAt(third.slavePath());
    second.hangUp();
    ASSERT_TRUE(WaitFor([&] { return reopened.closed(); })) << "the port read the dead line " << reopened.emptyReads << " times";
    EXPECT_EQ(reopened.emptyReads, 1);
    EXPECT_FALSE(port.isOpen());

    port.open();
    third.write(frame);
    EXPECT_TRUE(WaitFor([&] { return received == frame; })) << "received: " << received.toStdString();
}
