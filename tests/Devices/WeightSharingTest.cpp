/*
 * Feeds a scale indicator frames through a pseudo-terminal and checks what comes out elsewhere: on
 * the HTTP status page, in UDP datagrams and on a remote display's serial line. The tests on the
 * shared fixture store the settings rows they need, connect the scale, and wait for its weight
 * message after each frame before they look at the output. One test works on the page server
 * alone, without a scale. The two display tests that depend on how long a port takes to open are
 * also run in a child program with slow lock-file syncs. The last test covers the indicator
 * presets, which fill the port and packet rows.
 */
#include <QDeadlineTimer>
#include <QHostInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "Devices/Packethelpers.h"
#include "Platform/Ports/Port.h"
#include "Platform/Ports/RequestServer.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "ScaleFixture.h"
#include "SlowDisk.h"
#include "support/Operator/Alerts.h"
#include "support/Operator/Dialogs.h"
#include "support/WaitFor.h"
#include "support/Fakes/UnreachableServer.h"

namespace {

quint16 freeTcpPort()
{
    return ClosedLoopbackPort();
}

void writeRow(Data::Dataset *dataset, const QVariantMap &values)
{
    // All values go into one edit of the dataset's current row and are stored together by the
    // post; columns that are not named keep what they held, which lets a test change
    // send_raw_string alone later on.
    dataset->edit();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        dataset->fieldByName(it.key())->setValue(it.value());
    dataset->post();
}

// A scale on a pseudo-terminal whose status page, UDP client and remote display are set up.
class SharedScale : public ScaleFixture {
protected:
    void SetUp() override
    {
        ScaleFixture::SetUp();
        makeFramedScale(QStringLiteral("Pit"));
        addCondition(QStringLiteral("Gross"), QStringLiteral("G"));
        addCondition(QStringLiteral("Units"), QStringLiteral("lb"));
        // The scale opens the slave end of the terminal as its serial port, while the tests write
        // frames to the other end in the indicator's place.
        setPort({{QStringLiteral("port_name"), indicator.slavePath()}});
    }
    void connectScale()
    {
        // The disconnect comes first so that the scale opens afresh with the rows the test has
        // just stored, also when it was connected before.
        scale->PortDisconnect->trigger();
        scale->SetScaleName(QStringLiteral("Pit"));
        ASSERT_TRUE(scale->IsPortOpen());
        // Messages from before the connect are dropped, so that the counts taken in weigh start
        // from this connection.
        screen.messages.clear();
    }
    void weigh(const QByteArray &frame)
    {
        // The count is taken before the frame is written, so that an earlier message cannot end
        // the wait: with 2 messages seen, it waits for the third. The message is expected for a
        // frame that gives no weight too, as tests also send strings without markers through here.
        const int before = screen.count(WM_SCALE_WEIGHT);
        indicator.write(frame);
        ASSERT_TRUE(screen.waitFor(WM_SCALE_WEIGHT, before + 1, 3000));
    }
    PseudoTerminal indicator;
};

// Runs a program while the event loop goes on, and gives its standard output.
QByteArray runWithEvents(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    QDeadlineTimer deadline(15000);
    // The loop pumps events instead of blocking until the program ends, because the page curl asks
    // for is served by this same test program, and a blocked event loop would leave curl without
    // an answer.
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
        Pump(20);
    const QByteArray errors = process.readAllStandardError();
    if (!errors.isEmpty() || process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " exit " << process.exitCode() << ": " << errors.toStdString();
    return process.readAllStandardOutput();
}

TEST_F(SharedScale, StatusPageLinesWithEscapedValues)
{
    const quint16 port = freeTcpPort();
    writeRow(scale->Settings->QueryScaleServer, {{QStringLiteral("port"), port}, {QStringLiteral("update_interval"), 1000}});
    connectScale();
    // The frame mixes control characters and markup, so the page must show it in two ways: the
    // weight as a plain 1200, and the raw string with 0x02 as ^B, <b> as &lt;b&gt; and the
    // carriage return as ^M.
    weigh("\x02 <b>1200 lbG\r");
    // With -i curl also prints the status line and the blank line after it, so the header is
    // compared together with the page. The page is expected for /favicon.ico just as another test
    // gets it for the root path.
    const QByteArray answer = runWithEvents(QStringLiteral("curl"), {QStringLiteral("--http1.0"), QStringLiteral("-s"), QStringLiteral("-i"),
                                                                   QStringLiteral("http://127.0.0.1:%1/favicon.ico").arg(port)});
    QList<QByteArray> lines = answer.split('\n');
    // The answer has 26 lines, each ended by a line feed, so the split gives 27 pieces, the last
    // of them empty. A line added to the page changes this number as well as the list below.
    ASSERT_EQ(lines.size(), 27) << answer.toStdString();
    EXPECT_TRUE(lines.takeLast().isEmpty());
    for (const QByteArray &l : lines)
        EXPECT_TRUE(l.endsWith('\r')) << "every line ends with CR LF";
    for (QByteArray &l : lines)
        l.chop(1);
    const QList<QByteArray> expected = {
        "HTTP/1.0 200 OK",
        "",
        "<html>",
        "<head>",
        "<title>Pit</title>",
        "<script type=\"text/JavaScript\">",
        "<!--",
        "function timedRefresh(timeoutPeriod) {",
        "setTimeout(\"location.reload(true);\",timeoutPeriod);",
        "}",
        "-->",
        "</script>",
        "</head>",
        "<body onload=\"JavaScript:timedRefresh(1000);\">",
        "<p style=\"font-size:x-large;font-weight:bold;\">1200</p>",
        "<p>^B' &lt;b&gt;1200 lbG'^M</p>",
        "<ul style=\"list-style:none;padding:0;\">",
        "<li>Pit</li>",
        "<li>" + Sys::ComputerName().toHtmlEscaped().toLatin1() + "</li>",
        "<li>" + scale->GetServerAddress().toLatin1() + "</li>",
        "DATE",
        "<li>Update interval (ms):&nbsp;1000</li>",
        "</ul>",
        "<p><a href=\"https://en.wikipedia.org/wiki/ASCII#Control_characters\" target=\"_blank\">ASCII control codes</a></p>",
        "</body>",
        "</html>",
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The date differs from run to run, so this line is checked by its shape only: a list item
        // that starts with a visible character and holds a digit.
        if (expected.at(i) == "DATE")
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^<li>\\S.*\\d.*</li>$")).match(QString::fromLatin1(lines.at(i))).hasMatch()) << lines.at(i).toStdString();
        else
            EXPECT_EQ(lines.at(i), expected.at(i)) << "line " << i + 1;
    }
    EXPECT_TRUE(scale->GetServerAddress().endsWith(QStringLiteral(":%1").arg(port)));

    scale->PortDisconnect->trigger();
    EXPECT_FALSE(scale->IdTCPServer1->isActive()) << "the next reload finds no server";
}

// A status page port another program holds (a second copy of this one on the same computer, say)
// is told once at the connect, naming that port, and the scale is read all the same; the port is
// asked for again without a word and the page is served once it is free. After a disconnect the
// port is asked for no more.
TEST_F(SharedScale, AStatusPagePortHeldByAnotherProgramIsToldOnceAndServedOnceItIsFree)
{
    auto holder = std::make_unique<QTcpServer>();
    // Port 0 lets the system pick a free port, and the holder keeps it, so the scale's own attempt
    // to listen on that number has to fail.
    ASSERT_TRUE(holder->listen(QHostAddress::Any, 0));
    const quint16 port = holder->serverPort();
    writeRow(scale->Settings->QueryScaleServer, {{QStringLiteral("port"), port}});
    DialogAnswerer answerer;
    // The list may already hold alerts from earlier on, so only those past this count belong to
    // the test.
    const int alertsBefore = int(ShownAlertTexts().size());
    connectScale();
    const QString told =
        QStringLiteral("The status page of Pit is trying to listen on TCP port %1.\n\nThat port is already in use by another application.").arg(port);
    EXPECT_EQ(answerer.texts(), QStringList{told});
    ASSERT_TRUE(WaitFor([&] { return ShownAlertTexts().size() > alertsBefore; }, 5000));
    EXPECT_TRUE(ShownAlertTexts().mid(alertsBefore).join(QLatin1Char('|')).contains(told))
        << ShownAlertTexts().mid(alertsBefore).join(QLatin1Char('|')).toStdString();
    weigh("\x02 1200 lbG\r");
    EXPECT_EQ(scale->GetWeight(), 1200) << "the scale is read without its status page";
    Pump(1500);
    EXPECT_FALSE(scale->IdTCPServer1->isActive());

    holder.reset();
    // Nothing here connects the scale again; only its own repeated tries can make the server
    // active once the holder is gone.
    ASSERT_TRUE(WaitFor([&] { return scale->IdTCPServer1->isActive(); }, 20000)) << "the freed port was not asked for again";
    const QByteArray page = runWithEvents(QStringLiteral("curl"), {QStringLiteral("--http1.0"), QStringLiteral("-s"),
                                                                 QStringLiteral("http://127.0.0.1:%1/").arg(port)});
    EXPECT_TRUE(page.contains("<p style=\"font-size:x-large;font-weight:bold;\">1200</p>")) << page.toStdString();
    EXPECT_EQ(answerer.texts().size(), 1) << "the tries after the connect are silent";

    // Held again and let go: a disconnected scale takes no port.
    scale->PortDisconnect->trigger();
    // The new holder takes the same number the settings row still names, so this connect fails to
    // listen as the first one did. The disconnect comes before the port is let go, so that a later
    // success could only come from a retry the disconnect did not end.
    holder = std::make_unique<QTcpServer>();
    ASSERT_TRUE(holder->listen(QHostAddress::Any, port));
    connectScale();
    EXPECT_EQ(answerer.texts().size(), 2) << "each connect tells it";
    scale->PortDisconnect->trigger();
    holder.reset();
    // Two retry periods and half a second more: a retry still running would have found the free
    // port and taken it by then.
    Pump(2 * Ports::RequestServer::PortRetryMs + 500);
    EXPECT_FALSE(scale->IdTCPServer1->isActive()) << "the port was asked for after the disconnect";
}

TEST(StatusPageServer, IdleOversizedAndSurplusConnectionsAreDropped)
{
    Ports::RequestServer server;
    server.setAnswer([] { return QByteArray("HTTP/1.0 200 OK\r\n\r\nok\r\n"); });
    server.setActive(true);
    // No port was named, so the server is asked which one it listens on.
    const quint16 port = server.listeningPort();
    ASSERT_NE(port, 0);

    QTcpSocket oversized;
    oversized.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(oversized.waitForConnected(2000));
    // The bytes go 100 beyond the limit and hold no line end, so their size alone must make the
    // server drop the connection.
    oversized.write(QByteArray(Ports::RequestServer::MaxHeadBytes + 100, 'x'));
    QList<QTcpSocket *> idle;
    for (int i = 0; i < Ports::RequestServer::MaxConnections + 1; ++i) {
        // The server is the parent of these sockets and deletes them as it goes at the end of the
        // test.
        auto *socket = new QTcpSocket(&server);
        socket->connectToHost(QHostAddress::LocalHost, port);
        idle << socket;
    }
    auto closedCount = [&] {
        int n = 0;
        // A socket leaves the unconnected state as soon as connectToHost is called, so one found
        // in that state here has been closed or refused, not merely left waiting to connect.
        for (QTcpSocket *socket : idle)
            n += socket->state() == QAbstractSocket::UnconnectedState ? 1 : 0;
        return n;
    };
    // The idle clients are one more than the limit. Two of them are surplus while the oversized
    // client still takes a place, but only one if it was dropped first; the wait therefore looks
    // for two while the check below asks for at least one. These two seconds must end before the
    // request time-out, or the idle clients would all be gone when the check expects some to be
    // left.
    QDeadlineTimer quick(2000);
    while ((oversized.state() != QAbstractSocket::UnconnectedState || closedCount() < 2) && !quick.hasExpired())
        Pump(20);
    EXPECT_EQ(oversized.state(), QAbstractSocket::UnconnectedState) << "a head beyond the limit is dropped";
    EXPECT_GE(closedCount(), 1) << "connections beyond the limit are closed at once";
    EXPECT_LT(closedCount(), idle.size()) << "the idle ones wait for their time-out";

    QDeadlineTimer slow(Ports::RequestServer::RequestTimeoutMs + 3000);
    while (closedCount() < idle.size() && !slow.hasExpired())
        Pump(50);
    EXPECT_EQ(closedCount(), idle.size()) << "idle clients are dropped after the time-out";
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(SharedScale, UdpListenerGetsEveryRawStringUnchanged)
{
    QUdpSocket listener;
    // The listener is bound before the row is written, as the row needs the port number the system
    // chose.
    ASSERT_TRUE(listener.bind(QHostAddress::LocalHost, 0));
    writeRow(scale->Settings->QueryScaleUDPClient, {{QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")},
                                                    {QStringLiteral("port"), listener.localPort()},
                                                    {QStringLiteral("enabled"), 1}});
    connectScale();
    // The second string has no start marker and the third holds angle brackets: the listener must
    // get text that gives no weight, and must get it without the escaping the status page does.
    const QList<QByteArray> sent = {"\x02 100 lbG\r", "no markers at all\r", "\x02 <300> lbG\r"};
    for (const QByteArray &frame : sent)
        weigh(frame);
    QList<QByteArray> received;
    QDeadlineTimer deadline(3000);
    while (received.size() < sent.size() && !deadline.hasExpired()) {
        Pump(20);
        // Several datagrams may be waiting after one pump. Each is read whole into a buffer of its
        // own size, so the comparison below checks where every string begins and ends as well as
        // their order.
        while (listener.hasPendingDatagrams()) {
            QByteArray datagram(int(listener.pendingDatagramSize()), '\0');
            listener.readDatagram(datagram.data(), datagram.size());
            received << datagram;
        }
    }
    EXPECT_EQ(received, sent);
}

TEST_F(SharedScale, RemoteDisplayGetsTheWeightOrTheRawString)
{
    PseudoTerminal display;
    writeRow(scale->Settings->QueryScaleRemoteDisplayPort, {{QStringLiteral("port_name"), display.slavePath()},
                                                            {QStringLiteral("send_raw_string"), 0}});
    connectScale();
    ASSERT_TRUE(scale->PortRemoteDisplay->isOpen());
    weigh("\x02 -20 lbG\r");
    EXPECT_EQ(display.read(3, 2000), QByteArray("-20")) << "the parsed weight, no line end";
    weigh("no markers\r");
    // Silence can only be shown by waiting, so the read is given 300 ms in which a byte could
    // still come.
    EXPECT_TRUE(display.read(1, 300).isEmpty()) << "a rejected string gives the display nothing";

    writeRow(scale->Settings->QueryScaleRemoteDisplayPort, {{QStringLiteral("send_raw_string"), 1}});
    EXPECT_FALSE(scale->PortRemoteDisplay->isOpen()) << "a changed row closes the display port";
    // Storing the row closed the display's port, so it has to be opened again before a frame can
    // reach the display.
    scale->PortConnect->trigger();
    weigh("\x02 55 lbG\r");
    // Nine bytes are the whole frame, from the 0x02 at its start to the carriage return at its
    // end; the parsed weight alone would be the two bytes "55".
    EXPECT_EQ(display.read(9, 2000), QByteArray("\x02 55 lbG\r"));
}

// A remote display that is not plugged in: the scale's alert says so once (at once, or when an
// open that waited on a busy disk ends), the display's port does not stay open for a line that
// never came, and the scale itself is read as before.
TEST_F(SharedScale, AMissingRemoteDisplayIsToldOnceAndTheScaleIsReadAnyway)
{
    const QString missing = MissingSerialDevice();
    writeRow(scale->Settings->QueryScaleRemoteDisplayPort, {{QStringLiteral("port_name"), missing}, {QStringLiteral("send_raw_string"), 0}});
    const qsizetype alertsBefore = ShownAlertTexts().size();
    connectScale();
    ASSERT_TRUE(WaitFor([&] { return ShownAlertTexts().size() > alertsBefore; }, 20000)) << "the missing display is told";
    EXPECT_FALSE(scale->PortRemoteDisplay->isOpen()) << "no display line is claimed";
    EXPECT_FALSE(scale->PortRemoteDisplay->write("-1")) << "nothing is kept for a display that is not there";
    // On the slow disk the scale's own port may still be opening when the alert comes. The frame
    // waits for that to end, as weigh allows only three seconds for its message.
    ASSERT_TRUE(WaitFor([&] { return !scale->ApdWinsockPort1->isOpening(); }, 20000));
    weigh("\x02 -20 lbG\r");
    EXPECT_EQ(scale->WeightText, QStringLiteral("-20"));
    // The alerts are read after the write and the weighing, so that a second one raised by either
    // would be counted too.
    const QStringList alerts = ShownAlertTexts().mid(alertsBefore);
    ASSERT_EQ(alerts.size(), 1) << alerts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(alerts.first().startsWith(QStringLiteral("Pit: ") + missing)) << alerts.first().toStdString();
}

// Weights parsed while the display's line is still opening are not sent when it comes (a run of
// old weights at once); the display gets the weight parsed after, alone.
TEST_F(SharedScale, WeightsWhileTheDisplaysLineOpensAreNotSentLate)
{
    PseudoTerminal display;
    writeRow(scale->Settings->QueryScaleRemoteDisplayPort, {{QStringLiteral("port_name"), display.slavePath()},
                                                            {QStringLiteral("send_raw_string"), 0}});
    connectScale();
    // Both lines are brought up first, and then the display's alone is closed and opened again, so
    // that the scale is already being read while the display's line is opening.
    ASSERT_TRUE(WaitFor([&] { return !scale->ApdWinsockPort1->isOpening() && !scale->PortRemoteDisplay->isOpening(); }, 20000));
    scale->RemoteDisplayPortDisconnect->trigger();
    scale->RemoteDisplayPortConnect->trigger();
    int weighedWhileOpening = 0;
    for (const QByteArray &frame : {QByteArray("\x02 -21 lbG\r"), QByteArray("\x02 -22 lbG\r"), QByteArray("\x02 -23 lbG\r")}) {
        // Where the disk is quick the open may be over before the first frame; the loop then ends
        // early, and the test still checks that the weight sent afterwards arrives.
        if (!scale->PortRemoteDisplay->isOpening())
            break;
        weigh(frame);
        ++weighedWhileOpening;
    }
    if (OnSlowDisk()) {
        EXPECT_GT(weighedWhileOpening, 0) << "the display's open went on beside the window";
    }
    ASSERT_TRUE(WaitFor([&] { return !scale->PortRemoteDisplay->isOpening(); }, 20000));
    ASSERT_TRUE(scale->PortRemoteDisplay->isOpen());
    weigh("\x02 -25 lbG\r");
    // Each weight is three characters long and the line keeps their order, so an old weight sent
    // late would be read here in place of the new one: "-21" instead of "-25".
    EXPECT_EQ(display.read(3, 5000), QByteArray("-25"));
}

// The same on a computer whose disk is busy as each serial lock file is synced, so that the
// display's open ends beside the window.
TEST(RemoteDisplayOnABusyDisk, AMissingDisplayIsToldAndOldWeightsAreNotSent)
{
    // These are the names of two tests above, joined by a colon, so the child must report 2 passed
    // tests. A test renamed there has to be renamed here, or the child runs one test and the count
    // does not match.
    ExpectPassOnSlowDisk(QStringLiteral("SharedScale.AMissingRemoteDisplayIsToldOnceAndTheScaleIsReadAnyway:SharedScale.WeightsWhileTheDisplaysLineOpensAreNotSentLate"));
}

TEST_F(ScaleFixture, IndicatorPresetAsksAndFillsPortAndPacket)
{
    auto settings = std::make_unique<TDMScaleSettings>();
    settings->EnsureScale(QStringLiteral("Pit"));
    // Joins eleven values in a fixed order, the six of the port and then the five of the packet.
    // In "1200|4|7|2|Not connected|5000|^M|^C|1|1|0" the baud rate is 1200, the time-out 5000, the
    // start string ^M, the end string ^C and the length 0.
    auto portRow = [&] {
        QStringList values;
        for (const char *column : {"baud_rate", "parity", "data_bits", "stop_bits", "port_name", "time_out"})
            values << settings->QueryScalePort->fieldByName(QLatin1String(column))->asString();
        for (const char *column : {"start_string", "end_string", "start_condition", "end_condition", "length"})
            values << settings->QueryScaleDataPacket->fieldByName(QLatin1String(column))->asString();
        return values.join(QLatin1Char('|'));
    };
    const QString before = portRow();
    ASSERT_TRUE(settings->FDMemTableScaleType->locate(QStringLiteral("ID"), 2));
    {
        // The answerer lives in a block of its own, so that it is gone before the next one, which
        // gives the other answer, is made.
        DialogAnswerer no(Ui::mbNo);
        settings->ApplyIndicatorPreset();
        ASSERT_EQ(no.texts(), QStringList{"Do you want to use the default Port and Data Packet settings for the Astec indicator?"});
    }
    // After a No, all eleven values must be the same as before the question.
    EXPECT_EQ(portRow(), before);
    ASSERT_TRUE(settings->FDMemTableScaleType->locate(QStringLiteral("ID"), 3));
    {
        DialogAnswerer yes(Ui::mbYes);
        settings->ApplyIndicatorPreset();
    }
    EXPECT_EQ(portRow(), QStringLiteral("1200|4|7|2|Not connected|5000|^M|^C|1|1|0"));
    EXPECT_EQ(settings->QueryScalePort->state(), Data::DatasetState::Edit) << "left for the page to save or undo";
    // The port row is still being edited from the preset before, and the next preset must replace
    // its values there: the baud rate goes from 1200 to 9600 and the end string from ^C to ^M.
    ASSERT_TRUE(settings->FDMemTableScaleType->locate(QStringLiteral("ID"), 9));
    {
        DialogAnswerer yes(Ui::mbYes);
        settings->ApplyIndicatorPreset();
    }
    EXPECT_EQ(portRow(), QStringLiteral("9600|1|7|1|Not connected|5000|^B|^M|5|10|0"));
}

} // namespace
