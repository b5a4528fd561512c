#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

#include "Devices/Packethelpers.h"
#include "Platform/Ports/DataPacket.h"
#include "Platform/Ports/Port.h"
#include "Platform/Ports/UdpServer.h"
#include "ScaleFixture.h"
#include "SlowDisk.h"
#include "support/Operator/Dialogs.h"
#include "support/WaitFor.h"

namespace {

const QByteArray exampleFrame("\n\x02  12340lbGM\r");

QByteArray frameOf(int weight)
{
    return QByteArray("\x02  ") + QByteArray::number(weight) + QByteArray("lbG\r");
}

// A scale on a pseudo-terminal with the markers of the indicator example: STX ... CR, G, M, lb.
class PtyScale : public ScaleFixture {
protected:
    void SetUp() override
    {
        ScaleFixture::SetUp();
        ASSERT_TRUE(pty.isOpen());
        makeFramedScale(QStringLiteral("Pit"));
        addCondition(QStringLiteral("Gross"), QStringLiteral("G"));
        addCondition(QStringLiteral("Motion"), QStringLiteral("M"));
        addCondition(QStringLiteral("Units"), QStringLiteral("lb"));
    }
    void connectTo(int timeOut = 5000)
    {
        setPort({{QStringLiteral("port_name"), pty.slavePath()}, {QStringLiteral("time_out"), timeOut}});
        Pump(50);
        screen.messages.clear();
        scale->PortConnect->trigger();
        ASSERT_TRUE(scale->IsPortOpen());
        ASSERT_TRUE(screen.waitFor(WM_SCALE_CONNECTED, 1, 2000));
    }

    PseudoTerminal pty;
};

// A second reader of the line, as another program that opens the device: made before the
// scale's port, it is told of the indicator's bytes first and takes them, so the port's own read
// finds the line empty. With `lastCallFoundNothing` its read ends on a non-blocking call that
// found nothing, as the event loop's own calls often do, and the thread's last error number is
// then "try again" when the port looks at it.
class OtherReader {
public:
    OtherReader(const QString &device, bool lastCallFoundNothing)
    {
        m_line = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NONBLOCK | O_NOCTTY);
        if (m_line < 0 || ::pipe2(m_empty, O_NONBLOCK) != 0)
            return;
        m_notifier = std::make_unique<QSocketNotifier>(m_line, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this, lastCallFoundNothing] {
            char buffer[256];
            if (::read(m_line, buffer, sizeof buffer) > 0)
                took = true;
            char nothing;
            if (lastCallFoundNothing)
                (void)::read(m_empty[0], &nothing, 1);
        });
    }
    ~OtherReader()
    {
        leave();
        for (int end : m_empty)
            if (end >= 0)
                ::close(end);
    }
    bool isOpen() const { return m_notifier != nullptr; }
    void leave()
    {
        m_notifier.reset();
        if (m_line >= 0)
            ::close(m_line);
        m_line = -1;
    }
    bool took = false;

private:
    int m_line = -1;
    int m_empty[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// A read that finds the line empty is a read error of the port. Whatever the error says, the
// port goes on reading: once the other reader has gone, the indicator's next frame is weighed
// at once, long before the scale's time-out would open the line again. The reopened line is
// still refused to a second port.
TEST_F(PtyScale, AReadErrorLeavesThePortReadingTheNextFrames)
{
    struct Case {
        const char *name;
        bool lastCallFoundNothing;
        int weight;
    };
    for (const Case &c : {Case{"a resource error", true, 4321}, Case{"a plain read error", false, 4322}}) {
        SCOPED_TRACE(c.name);
        OtherReader other(pty.slavePath(), c.lastCallFoundNothing);
        ASSERT_TRUE(other.isOpen());
        connectTo(60000);
        QPointer<QSerialPort> line = OpenLineOf(*scale->ApdWinsockPort1);
        ASSERT_TRUE(line);
        bool failed = false;
        QObject::connect(line, &QSerialPort::errorOccurred, [&](QSerialPort::SerialPortError error) {
            if (error == QSerialPort::NoError)
                return;
            failed = true;
            other.leave();
        });
        pty.write(frameOf(100));
        ASSERT_TRUE(WaitFor([&] { return failed; })) << "the other reader took the frame: " << other.took;

        pty.write(frameOf(c.weight));
        EXPECT_TRUE(WaitFor([&] { return scale->GetWeight() == c.weight; }, 20000)) << "the scale shows " << scale->GetWeight();
        EXPECT_TRUE(scale->IsPortOpen());
        Ports::Port second;
        second.setSerialDevice(pty.slavePath());
        EXPECT_THROW(second.open(), Ports::PortError) << "the line is still held by the scale";
        scale->PortDisconnect->trigger();
    }
}

TEST_F(PtyScale, ExampleStringGivesWeightStatusAndOneMessage)
{
    connectTo();
    EXPECT_EQ(screen.count(WM_SCALE_NO_DATA), 1) << "every connect starts silent";
    pty.write(exampleFrame);
    ASSERT_TRUE(screen.waitFor(WM_SCALE_WEIGHT, 1, 3000));
    Pump(100);
    EXPECT_EQ(screen.count(WM_SCALE_WEIGHT), 1);
    EXPECT_EQ(scale->GetWeight(), 12340);
    EXPECT_EQ(scale->Status, 0x61);
    EXPECT_FALSE(scale->NoData);
    EXPECT_EQ(scale->RawString, QString::fromLatin1(exampleFrame));
}

TEST_F(PtyScale, BurstEndsOnTheNewestString)
{
    connectTo();
    QByteArray burst;
    for (int weight : {1000, 2000, 3000, 4000, 5000})
        burst += frameOf(weight);
    pty.write(burst);
    ASSERT_TRUE(screen.waitFor(WM_SCALE_WEIGHT, 1, 3000));
    Pump(200);
    EXPECT_EQ(scale->GetWeight(), 5000);
    EXPECT_FALSE(scale->StringWaiting);
    EXPECT_LE(screen.count(WM_SCALE_WEIGHT), 5);
    EXPECT_EQ(scale->RawString, QString::fromLatin1(frameOf(5000)));
}

// The strings are written one over the other into the string the scale keeps: a short one after
// a long one, and bytes above 127, arrive as sent. A byte above 127 glued to the digits is a
// damaged weight: that frame leaves the weight before it.
TEST_F(PtyScale, EachStringArrivesWholeWhateverCameBefore)
{
    connectTo();
    const QByteArray frames[] = {QByteArray("\x02  12340lbGM T 4000lb \xb0" "C\r"), QByteArray("\x02 5lbG\r"), QByteArray("\x02 \xe9" "70lbG\r")};
    const qint32 weights[] = {12340, 5, 5};
    for (int n = 0; n < 3; ++n) {
        pty.write(frames[n]);
        for (int i = 0; i < 150 && scale->RawString != QString::fromLatin1(frames[n]); ++i)
            Pump(20);
        EXPECT_EQ(scale->RawString, QString::fromLatin1(frames[n])) << n;
        EXPECT_EQ(scale->GetWeight(), weights[n]) << n;
    }
}

TEST_F(PtyScale, SilenceGivesTheTimeOutMessageAfterTimeOut)
{
    connectTo(300);
    pty.write(frameOf(4200));
    ASSERT_TRUE(screen.waitFor(WM_SCALE_WEIGHT, 1, 3000));
    const qint64 weighedAt = screen.messages.constLast().atMs;
    ASSERT_TRUE(screen.waitFor(WM_SCALE_NO_DATA, 2, 3000));
    const qint64 silentAfter = screen.messages.constLast().atMs - weighedAt;
    EXPECT_GE(silentAfter, 250);
    EXPECT_LT(silentAfter, 1000);
    EXPECT_TRUE(scale->NoData);
    EXPECT_EQ(scale->GetWeight(), 0);
    EXPECT_EQ(scale->Status, 0);
}

TEST_F(PtyScale, ReadCommandFollowsEachAnswerAfter250Ms)
{
    addCondition(QStringLiteral("CmdRead"), QStringLiteral("'R'^M"));
    ASSERT_TRUE(scale->ScaleRead->isEnabled());
    connectTo();
    ASSERT_EQ(pty.read(2, 2000), QByteArray("R\r")) << "the poll starts when the port opens";
    for (int answer = 0; answer < 2; ++answer) {
        QElapsedTimer sinceAnswer;
        pty.write(frameOf(100 + answer));
        sinceAnswer.start();
        ASSERT_EQ(pty.read(2, 2000), QByteArray("R\r"));
        EXPECT_GE(sinceAnswer.elapsed(), 230);
        // A poll that waited for the data time-out instead comes 1,250 ms after the answer at the
        // earliest; below a second a loaded machine still passes the one that follows the answer.
        EXPECT_LT(sinceAnswer.elapsed(), 1000);
    }
    EXPECT_EQ(scale->GetWeight(), 101);
}

TEST_F(PtyScale, CommandsGoOutDecodedOnce)
{
    // The zero command written as the quoted text #5 is the two characters # and 5.
    addCondition(QStringLiteral("CmdZero"), QStringLiteral("'#5'"));
    addCondition(QStringLiteral("CmdTare"), QStringLiteral("T^M"));
    connectTo();
    EXPECT_FALSE(scale->ScaleGrossNet->isEnabled());
    scale->ScaleZero->trigger();
    EXPECT_EQ(pty.read(2, 2000), QByteArray("#5"));
    scale->ScaleTare->trigger();
    EXPECT_EQ(pty.read(2, 2000), QByteArray("T\r"));
    scale->ScaleGrossNet->trigger();
    EXPECT_TRUE(pty.read(1, 300).isEmpty()) << "a disabled command sends nothing";
}

TEST_F(PtyScale, ManualWeightStopsBothWatchdogs)
{
    addCondition(QStringLiteral("CmdRead"), QStringLiteral("'R'^M"));
    connectTo(300);
    pty.read(2, 2000);
    SetManualWeightDialogFunction([](TManualWeight &manual) {
        manual.Weight = QStringLiteral("777");
        manual.RecordAsManual = false;
        return int(Ui::mrOk);
    });
    auto restore = qScopeGuard([] { SetManualWeightDialogFunction(nullptr); });
    const int silentBefore = screen.count(WM_SCALE_NO_DATA);
    scale->ScaleManualWeightEnter->trigger();
    ASSERT_TRUE(screen.waitFor(WM_SCALE_WEIGHT, 1, 2000));
    EXPECT_TRUE(pty.read(1, 800).isEmpty()) << "no poll while the manual weight is in effect";
    EXPECT_EQ(screen.count(WM_SCALE_NO_DATA), silentBefore) << "no time-out blanks it";
    EXPECT_EQ(scale->WeightText, QStringLiteral("777"));
    EXPECT_EQ(scale->GetManualWeight(), 777);
    EXPECT_FALSE(scale->IsManualWeight());

    pty.write(frameOf(5));
    Pump(200);
    EXPECT_EQ(scale->WeightText, QStringLiteral("777")) << "indicator strings do not replace it";

    scale->ScaleManualWeightClear->trigger();
    EXPECT_EQ(scale->GetManualWeight(), 0);
    EXPECT_EQ(pty.read(2, 2000), QByteArray("R\r")) << "clearing brings the poll back";
}

TEST_F(PtyScale, LockedWeightFollowsTheIndicatorWithoutMessages)
{
    connectTo();
    scale->ScaleLockWeight->trigger();
    ASSERT_TRUE(scale->WeightLocked);
    EXPECT_EQ(scale->ScaleLockWeight->toolTip(), QStringLiteral("Unlock Weight"));
    pty.write(frameOf(10));
    pty.write(frameOf(20));
    Pump(300);
    EXPECT_EQ(screen.count(WM_SCALE_WEIGHT), 0);
    EXPECT_EQ(scale->GetWeight(), 20);
    scale->ScaleLockWeight->trigger();
    pty.write(frameOf(30));
    ASSERT_TRUE(screen.waitFor(WM_SCALE_WEIGHT, 1, 2000));
    EXPECT_EQ(scale->GetWeight(), 30);
}

TEST_F(PtyScale, DisconnectShowsTheIdleText)
{
    connectTo();
    pty.write(frameOf(99));
    ASSERT_TRUE(screen.waitFor(WM_SCALE_WEIGHT, 1, 2000));
    scale->SetIdleWeightText(QStringLiteral("----"));
    scale->PortDisconnect->trigger();
    EXPECT_FALSE(scale->IsPortOpen());
    EXPECT_EQ(scale->WeightText, QStringLiteral("----"));
    EXPECT_TRUE(scale->ScaleName.isEmpty());
}

TEST_F(PtyScale, MissingSerialPortIsReported)
{
    DialogAnswerer answerer;
    const QString missing = MissingSerialDevice();
    setPort({{QStringLiteral("port_name"), missing}});
    scale->PortConnect->trigger();
    // At once, or when an open that waited on a busy disk ends.
    ASSERT_TRUE(WaitFor([&] { return !answerer.texts().isEmpty(); }, 20000));
    EXPECT_FALSE(scale->IsPortOpen());
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_TRUE(answerer.texts().first().startsWith(
        QStringLiteral("Pit is trying to use serial port %1.\n\nThat port is no longer available.").arg(missing)))
        << answerer.texts().first().toStdString();
    EXPECT_TRUE(screen.waitFor(WM_SCALE_CONNECTED, 1, 2000)) << "the connect goes on after the report";
}

// An indicator that is not plugged in when its scale connects is told, as above, and then looked
// for at every time-out as an unplugged one is: plugged in under the port's name, its weight is
// read, and a scale that asks for each reading asks the new line.
TEST_F(PtyScale, AnIndicatorPluggedInAfterTheConnectIsRead)
{
    struct Row {
        const char *name;
        bool readCommand;
    };
    for (const Row row : {Row{"streaming", false}, Row{"asked for each reading", true}}) {
        SCOPED_TRACE(row.name);
        PseudoTerminal line;
        AdapterName adapter;
        if (row.readCommand)
            addCondition(QStringLiteral("CmdRead"), QStringLiteral("'R'^M"));
        DialogAnswerer answerer;
        setPort({{QStringLiteral("port_name"), adapter.path()}, {QStringLiteral("time_out"), 300}});
        Pump(50);
        scale->PortConnect->trigger();
        ASSERT_TRUE(WaitFor([&] { return !answerer.texts().isEmpty(); }, 20000)) << "the missing line is told";
        // No line; on a busy disk the next try may be under way already.
        ASSERT_TRUE(!scale->IsPortOpen() || scale->ApdWinsockPort1->isOpening());
        EXPECT_EQ(answerer.texts().size(), 1) << "the missing line is told once";
        Pump(700);
        adapter.pointAt(line.slavePath());
        // A try may be under way as the line comes, and each open can wait on a busy disk.
        // The asks of the time-outs while that open was under way reach the line as one; a
        // time-out after it asks again.
        if (row.readCommand) {
            const QByteArray asked = line.read(2, 20000);
            EXPECT_TRUE(!asked.isEmpty() && QByteArray("R\r").repeated(asked.size() / 2) == asked)
                << "the new line is asked for a reading: " << asked.toStdString();
        }
        EXPECT_TRUE(line.streamUntil(frameOf(5120), [&] { return scale->GetWeight() == 5120; }, 20000))
            << "the scale reads " << scale->WeightText.toStdString();
        EXPECT_EQ(answerer.texts().size(), 1) << "the tries after the connect are silent";
        scale->PortDisconnect->trigger();
    }
}

// The same two connects on a computer whose disk is busy as each serial lock file is synced, so
// that every open of the scale's line ends beside the window: the missing indicator is told
// once, when its open ends, the tries after it stay silent without starting their wait again,
// and the indicator plugged in later is read.
TEST(ScaleOnABusyDisk, AMissingIndicatorIsToldOnceAndOnePluggedInLaterIsRead)
{
    ExpectPassOnSlowDisk(QStringLiteral("PtyScale.MissingSerialPortIsReported:PtyScale.AnIndicatorPluggedInAfterTheConnectIsRead"));
}

TEST_F(ScaleFixture, UdpDatagramGivesAWeight)
{
    quint16 port = 0;
    {
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
        port = probe.localPort();
    }
    makeModule();
    scale->EnableDataSources();
    scale->SetScaleName(QStringLiteral("Yard"));
    setPort({{QStringLiteral("device_layer"), 2}});
    EXPECT_EQ(scale->Settings->QueryScalePort->fieldByName(QStringLiteral("tcp_port"))->asString(), QStringLiteral("7777"));
    setPort({{QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")}, {QStringLiteral("tcp_port"), QString::number(port)}});
    scale->PortConnect->trigger();
    ASSERT_TRUE(scale->IsPortOpen());
    QUdpSocket indicator;
    indicator.writeDatagram(QByteArray("\x02 -250 kg\n"), QHostAddress::LocalHost, port);
    ASSERT_TRUE(screen.waitFor(WM_SCALE_WEIGHT, 1, 3000));
    EXPECT_EQ(scale->GetWeight(), -250) << "the new scale's negative marker is -";
    scale->PortDisconnect->trigger();
    EXPECT_EQ(scale->UDPServer1->bindingPort(), 9);
}

// A UDP scale whose port another program holds (a second copy of this one on the same scale)
// is told so at the connect, in the words of a serial port held, and reads nothing; the port is
// asked for again at each time-out without a word, and once it is free the scale reads.
TEST_F(ScaleFixture, AUdpPortHeldByAnotherProgramIsToldAndHadOnceItIsFree)
{
    auto holder = std::make_unique<QUdpSocket>();
    ASSERT_TRUE(holder->bind(QHostAddress::LocalHost, 0));
    const quint16 port = holder->localPort();
    makeModule();
    scale->EnableDataSources();
    scale->SetScaleName(QStringLiteral("Yard"));
    setPort({{QStringLiteral("device_layer"), 2}});
    setPort({{QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")},
             {QStringLiteral("tcp_port"), QString::number(port)},
             {QStringLiteral("time_out"), 300}});
    DialogAnswerer answerer;
    scale->PortConnect->trigger();
    EXPECT_FALSE(scale->IsPortOpen());
    EXPECT_EQ(answerer.texts(), QStringList{QStringLiteral("Yard is trying to listen on UDP port %1.\n\nThat port is already in use "
                                                           "by another application.").arg(port)});
    ASSERT_TRUE(screen.waitFor(WM_SCALE_NO_DATA, 2, 20000)) << "the time-outs stopped while the port was held";
    EXPECT_FALSE(scale->IsPortOpen());

    holder.reset();
    ASSERT_TRUE(WaitFor([&] { return scale->IsPortOpen(); }, 20000)) << "the freed port was not asked for again";
    QUdpSocket indicator;
    ASSERT_TRUE(WaitFor(
        [&] {
            indicator.writeDatagram(QByteArray("\x02 4120 kg\n"), QHostAddress::LocalHost, port);
            return scale->GetWeight() == 4120;
        },
        20000))
        << "the scale reads " << scale->WeightText.toStdString();
    EXPECT_EQ(answerer.texts().size(), 1) << "the tries after the connect are silent";
    scale->PortDisconnect->trigger();
}

// Frames of indicators in the field, each through the module's own port and settings rows:
// the packet row and the condition rows as a site would write them on the settings page.
struct FieldFrame {
    const char *family;
    QVariantMap packet;
    QList<std::tuple<QString, QString, int>> conditions; // description, string, position
    QByteArray bytes;
    qint32 weight;
    qint32 status;
};

TEST_F(ScaleFixture, FieldFramesReadThroughThePort)
{
    const QString start = QStringLiteral("start_string"), end = QStringLiteral("end_string");
    const QString from = QStringLiteral("start_condition"), to = QStringLiteral("end_condition");
    const FieldFrame frames[] = {
        {"noise before a frame", {{start, "^B"}, {end, "^M"}},
         {{"Gross", "G", 0}, {"Units", "lb", 0}}, QByteArray("\x02-99G1\x02  12340lbG\r"), 12340, 0x60},
        {"six digits at positions 5 to 10", {{start, "^B"}, {end, "^M"}, {from, 5}, {to, 10}},
         {{"Gross", "G", 0}, {"Motion", "M", 0}}, QByteArray("\x02GM 100000000000\r"), 100000, 0x21},
        {"start of packet", {{start, ""}, {end, "^J"}},
         {{"Units", "kg", 0}}, QByteArray("-12340 kg\r\n"), -12340, 0x70},
        {"status code before the weight", {{start, ""}, {end, "^M"}, {from, 5}, {to, 9}},
         {{"Motion", "80", 2}}, QByteArray("i80 16360     0\r"), 16360, 0x21},
        {"NUL end", {{start, "^B"}, {end, "^@"}},
         {{"Gross", "G", 0}, {"Units", "lb", 0}}, QByteArray("\x02  12340lbG\0", 12), 12340, 0x60},
        {"zero with decimals", {{start, "^B"}, {end, "^M"}},
         {{"Gross", "G", 0}, {"Units", "lb", 0}}, QByteArray("\x02   0.000lbG\r"), 0, 0x60},
    };
    int n = 0;
    for (const FieldFrame &frame : frames) {
        PseudoTerminal pty;
        ASSERT_TRUE(pty.isOpen());
        makeModule();
        scale->EnableDataSources();
        scale->SetScaleName(QStringLiteral("Field %1").arg(++n));
        setPacket(frame.packet);
        for (const auto &[description, text, position] : frame.conditions)
            addCondition(description, text, true, position);
        setPort({{QStringLiteral("port_name"), pty.slavePath()}, {QStringLiteral("time_out"), 5000}});
        Pump(20);
        scale->PortConnect->trigger();
        ASSERT_TRUE(scale->IsPortOpen()) << frame.family;
        screen.messages.clear();
        pty.write(frame.bytes);
        ASSERT_TRUE(screen.waitFor(WM_SCALE_WEIGHT, 1, 3000)) << frame.family;
        Pump(50);
        EXPECT_FALSE(scale->NoData) << frame.family;
        EXPECT_EQ(scale->GetWeight(), frame.weight) << frame.family << ": " << scale->WeightText.toStdString();
        EXPECT_EQ(scale->Status, frame.status) << frame.family;
        scale->PortDisconnect->trigger();
        scale.reset();
    }
}

// With gross and units rows, a packet of line noise that holds a start marker, a digit and an
// end marker leaves the scale as it was.
TEST_F(PtyScale, NoisePacketIsNoReading)
{
    connectTo();
    pty.write(QByteArray("\x02" "7\r"));
    ASSERT_TRUE(screen.waitFor(WM_SCALE_WEIGHT, 1, 3000));
    Pump(50);
    EXPECT_TRUE(scale->NoData);
    EXPECT_EQ(scale->WeightText, QString());
    pty.write(frameOf(4200));
    ASSERT_TRUE(screen.waitFor(WM_SCALE_WEIGHT, 2, 3000));
    Pump(50);
    EXPECT_EQ(scale->GetWeight(), 4200);
}

// Frames as a damaged line delivers them, each after a good one, through the port: a damaged
// frame changes no weight and restarts no watchdog, so the last good weight ages out as for a
// silent indicator, and the data log counts it; a whole frame reads at once.
TEST_F(PtyScale, DamagedFramesAreNoReadingAndAreCountedInTheLog)
{
    struct Case {
        const char *name;
        QByteArray frame;
        bool damaged;
        qint32 weight;
        qint32 status;
    };
    addCondition(QStringLiteral("Negative"), QStringLiteral("-"));
    QPlainTextEdit log;
    scale->LogControl = &log;
    connectTo(60000);
    const Case cases[] = {
        {"a letter for a digit", "\x02  41O50lbG\r", true, 41050, 0x60},
        {"a byte above 127", "\x02  41\xB0" "50lbG\r", true, 41050, 0x60},
        {"letters between digits", "\x02  4AB50lbG\r", true, 41050, 0x60},
        {"damage that leaves 00", "\x02  41\xB0" "00lbG\r", true, 41050, 0x60},
        {"half a frame", "050lbG\r", false, 41050, 0x60},
        {"motion", "\x02  41060lbGM\r", false, 41060, 0x61},
        {"below zero", "\x02 -  120lbG\r", false, -120, 0x70},
        {"the sign sent before the start", "-\x02    120lbG\r", false, -120, 0x70},
    };
    int damaged = 0;
    int messages = 0;
    for (const Case &c : cases) {
        pty.write(frameOf(41050));
        ASSERT_TRUE(screen.waitFor(WM_SCALE_WEIGHT, ++messages, 3000)) << c.name;
        ASSERT_EQ(scale->GetWeight(), 41050) << c.name;
        pty.write(c.frame);
        ASSERT_TRUE(screen.waitFor(WM_SCALE_WEIGHT, ++messages, 3000)) << c.name;
        EXPECT_EQ(scale->GetWeight(), c.weight) << c.name;
        EXPECT_EQ(scale->Status, c.status) << c.name;
        damaged += c.damaged ? 1 : 0;
        EXPECT_EQ(scale->DamagedFrames, damaged) << c.name;
    }
    const QStringList lines = log.toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.filter(QStringLiteral("Not a weight (damaged frame")).size(), 4) << log.toPlainText().toStdString();
    EXPECT_TRUE(log.toPlainText().contains(QStringLiteral("Not a weight (damaged frame 4): "))) << log.toPlainText().toStdString();
    scale->LogControl = nullptr;
}

// The last good weight goes at the time-out when only damaged frames follow it, as when the
// indicator falls silent.
TEST_F(PtyScale, OnlyDamagedFramesAgeTheWeightOut)
{
    connectTo(400);
    pty.write(frameOf(41050));
    ASSERT_TRUE(WaitFor([&] { return scale->GetWeight() == 41050; }));
    screen.messages.clear();
    for (int i = 0; i < 6; ++i) {
        pty.write("\x02  41O50lbG\r");
        Pump(100);
    }
    ASSERT_TRUE(screen.waitFor(WM_SCALE_NO_DATA, 1, 3000));
    EXPECT_TRUE(scale->NoData);
    EXPECT_FALSE(scale->HasWeight());
}

// An indicator whose frames hold a scale number, the weight and a tare, on a scale whose settings
// name no units marker and no positions: no weight is read (it read the tare, 0), the weight ages
// out as for a silent indicator, and the scale page's log says what to set.
TEST_F(ScaleFixture, SeveralNumbersWithoutUnitsOrPositionsGiveNoWeightAndTheLogSaysWhatToSet)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isOpen());
    makeFramedScale(QStringLiteral("Numbers"));
    setPacket({{QStringLiteral("start_string"), QStringLiteral("i")}});
    QPlainTextEdit log;
    scale->LogControl = &log;
    setPort({{QStringLiteral("port_name"), pty.slavePath()}, {QStringLiteral("time_out"), 400}});
    Pump(20);
    scale->PortConnect->trigger();
    ASSERT_TRUE(scale->IsPortOpen());
    // A frame of one number is the weight.
    ASSERT_TRUE(pty.streamUntil(QByteArray("i   16360\r"), [&] { return scale->GetWeight() == 16360; }, 10000));
    screen.messages.clear();
    for (int i = 0; i < 6; ++i) {
        pty.write(QByteArray("i80 16360     0\r"));
        Pump(100);
    }
    ASSERT_TRUE(screen.waitFor(WM_SCALE_NO_DATA, 1, 3000));
    EXPECT_FALSE(scale->HasWeight()) << "never 0 read from the tare";
    EXPECT_TRUE(log.toPlainText().contains(TDMScale::AmbiguousFrameNote())) << log.toPlainText().toStdString();
    EXPECT_TRUE(log.toPlainText().contains(QStringLiteral("set the weight's Start position and End position on the Data Packet tab")));
    scale->LogControl = nullptr;
}

// A scale set up for kilograms whose indicator sends pounds: without the site's unit table to
// convert it, the number is no weight to store (never 14,000 kg for 14,000 lb), and the log says why.
TEST_F(ScaleFixture, AReadingInTheOtherUnitIsNoWeightWithoutTheUnitTable)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isOpen());
    makeFramedScale(QStringLiteral("Metric"));
    addCondition(QStringLiteral("Gross"), QStringLiteral("G"));
    addCondition(QStringLiteral("Units"), QStringLiteral("kg"));
    QPlainTextEdit log;
    scale->LogControl = &log;
    setPort({{QStringLiteral("port_name"), pty.slavePath()}, {QStringLiteral("time_out"), 60000}});
    Pump(20);
    scale->PortConnect->trigger();
    ASSERT_TRUE(scale->IsPortOpen());
    screen.messages.clear();
    pty.write(QByteArray("\x02  6350kgG\r"));
    ASSERT_TRUE(screen.waitFor(WM_SCALE_WEIGHT, 1, 3000));
    EXPECT_TRUE(scale->HasWeight());
    EXPECT_EQ(scale->GetWeight(), 6350);
    pty.write(QByteArray("\x02 14000lbG\r"));
    ASSERT_TRUE(screen.waitFor(WM_SCALE_WEIGHT, 2, 3000));
    EXPECT_FALSE(scale->HasWeight()) << "a pound reading is no kilogram weight";
    EXPECT_TRUE(scale->UnitRefused);
    EXPECT_TRUE(log.toPlainText().contains(QStringLiteral("Not a weight (lb, the scale weighs in kg): "))) << log.toPlainText().toStdString();
    scale->LogControl = nullptr;
    scale->PortDisconnect->trigger();
}

TEST(DataPackets, FixedLengthCutsTheStream)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isOpen());
    Ports::Port port;
    port.setSerialDevice(pty.slavePath());
    port.open();
    Ports::DataPacket packet;
    packet.setPort(&port);
    packet.setFraming(5, QByteArray());
    packet.setEnabled(true);
    QList<QByteArray> packets;
    QObject::connect(&packet, &Ports::DataPacket::stringPacket, [&](const QByteArray &p) { packets << p; });
    pty.write("ABCDEFGHIJ");
    for (int i = 0; i < 200 && packets.size() < 2; ++i)
        Pump(10);
    EXPECT_EQ(packets, (QList<QByteArray>{"ABCDE", "FGHIJ"}));
}

TEST(DataPackets, UnfinishedPacketTimesOutWithWhatCame)
{
    PseudoTerminal pty;
    Ports::Port port;
    port.setSerialDevice(pty.slavePath());
    port.open();
    Ports::DataPacket packet;
    packet.setPort(&port);
    packet.setFraming(0, QByteArray("\r"));
    packet.setTimeoutMs(200);
    packet.setEnabled(true);
    QList<QByteArray> timedOut;
    QObject::connect(&packet, &Ports::DataPacket::timeout, [&](const QByteArray &p) { timedOut << p; });
    pty.write("12");
    for (int i = 0; i < 100 && timedOut.isEmpty(); ++i)
        Pump(10);
    EXPECT_EQ(timedOut, QList<QByteArray>{"12"});
}

// A line is read by one port at a time, whatever name it is opened under: a second port on a
// link to the open line is refused (two readers would split the indicator's strings), and opens
// once the first has closed, reading every string.
TEST(SerialPorts, ALinkToAnOpenLineIsRefusedUntilTheLineIsClosed)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isOpen());
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("ttyScale"));
    ASSERT_TRUE(QFile::link(pty.slavePath(), link));
    Ports::Port first;
    first.setSerialDevice(pty.slavePath());
    first.open();
    ASSERT_TRUE(first.isOpen());
    Ports::Port second;
    second.setSerialDevice(link);
    try {
        second.open();
        ADD_FAILURE() << "the link opened the line a port has open";
    } catch (const Ports::PortError &error) {
        EXPECT_EQ(error.kind(), Ports::PortError::Kind::AlreadyOpen);
    }
    EXPECT_FALSE(second.isOpen());

    first.close();
    second.open();
    ASSERT_TRUE(second.isOpen());
    QByteArray received;
    QObject::connect(&second, &Ports::Port::dataReceived, [&](const QByteArray &bytes) { received += bytes; });
    const QByteArray frames("\x02     100lbG\r\x02     200lbG\r");
    pty.write(frames);
    for (int i = 0; i < 300 && received.size() < frames.size(); ++i)
        Pump(10);
    EXPECT_EQ(received, frames);
}

} // namespace
