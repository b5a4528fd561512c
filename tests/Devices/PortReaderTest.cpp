/*
 * Drives the card reader and the generic port reader against pseudo terminals, local sockets and
 * the simulator, and checks what they post to the screen, show as alerts and dialogs, and serve on
 * their status page. A test typically creates a reader with one device, posts settings rows,
 * triggers PortConnect and waits for messages; a data message then calls for PopData to fetch the
 * packet and ParseData to cut it. The screen and the list of shown alerts outlive a single reader,
 * so loops clear the one and remember the length of the other. Waiting is done with time limits
 * while events keep running.
 */
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <memory>

#include "Devices/LineReopener.h"
#include "Devices/Readers/DMCardReader2.h"
#include "Devices/Readers/DMCardReader2Settings.h"
#include "Devices/Readers/DMPort.h"
#include "Devices/Readers/DMPortSettings.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ports/Port.h"
#include "Platform/Ports/RequestServer.h"
#include "Platform/Ports/UdpServer.h"
#include "PortDeviceFixture.h"
#include "SlowDisk.h"
#include "ToolProcess.h"
#include "support/Operator/Alerts.h"
#include "support/Operator/Dialogs.h"
#include "support/WaitFor.h"
#include "support/Fakes/UnreachableServer.h"

namespace {

// Gives a port number that nothing holds at the moment, for readers that have to listen on a port
// known beforehand. It is not reserved, so it should be used soon.
quint16 freePort()
{
    return ClosedLoopbackPort();
}

// A reader of either kind with one device, posting to the fixture's screen.
class Readers : public PortDeviceFixture {
protected:
    template <typename Reader>
    std::unique_ptr<Reader> make()
    {
        auto reader = std::make_unique<Reader>();
        reader->GetSettings()->AddDevice();
        // The window is set after the device was added, so messages posted while adding it would
        // not be counted by a test. It belongs to the fixture and outlives a reader held by the
        // test.
        reader->NotifyWindow = &screen;
        return reader;
    }
    std::unique_ptr<TDMPort> makeGeneric() { return make<TDMPort>(); }
    std::unique_ptr<TDMCardReader2> makeCardReader() { return make<TDMCardReader2>(); }

    // The card reader and the pass reader, each with the message its read card posts.
    struct ReaderKind {
        // Both kinds are handled through the base class, and the message number is what lets one
        // test body wait for the card of either.
        const char *name;
        bool cardReader;
        quint32 data;
    };
    static constexpr ReaderKind readerKinds[] = {{"card reader", true, WM_CARDREADER_DATA}, {"pass reader", false, WM_DEVICE_DATA}};
    std::unique_ptr<TDMPort> makeReader(const ReaderKind &kind)
    {
        // The first branch is converted to the base pointer by hand, because both branches of the
        // choice need one common type.
        return kind.cardReader ? std::unique_ptr<TDMPort>(makeCardReader()) : makeGeneric();
    }
    // One card held to the reader, framed as the readers frame it.
    const QByteArray heldCard{"\x02" "000004D5F1B680\r\n"};
};

TEST_F(Readers, ParseDataCutsBetweenTheMarkersAsEachReaderDoes)
{
    // Counted from the start marker as position 1, the two blanks are 2 and 3 and the digits 12340
    // are 4 to 8, which is where the positions in the first case come from.
    const QString weight = QStringLiteral("\x02  12340 KG\r\n");
    const QString trimmedWeight = QStringLiteral("12340 KG");
    const QString shifted = QStringLiteral("Z\x02" "ABC\nXYZ");
    struct Case {
        const char *name;
        QString raw;
        const char *start;
        const char *end;
        int startPosition;
        int endPosition;
        QString generic;
        QString card;
    };
    // The positions apply when both markers are found in order, the start is at least 2 and the
    // end is not below it; otherwise the packet is taken whole and trimmed. With Z, marker, ABC,
    // line feed and XYZ, the positions 2 to 6 reach the X. The generic reader returns it, while
    // the card reader stops at the end marker in position 5. With several start markers the last
    // one counts.
    const Case cases[] = {
        {"positions inside the packet", weight, "^B", "^J", 4, 8, "12340", "12340"},
        {"start position 0", weight, "^B", "^J", 0, 8, trimmedWeight, trimmedWeight},
        {"start position 1", weight, "^B", "^J", 1, 8, trimmedWeight, trimmedWeight},
        {"end below start", weight, "^B", "^J", 8, 4, trimmedWeight, trimmedWeight},
        {"empty start marker", weight, "", "^J", 4, 8, trimmedWeight, trimmedWeight},
        {"start marker absent", weight, "^A", "^J", 4, 8, trimmedWeight, trimmedWeight},
        {"end marker absent", weight, "^B", "^C", 4, 8, trimmedWeight, trimmedWeight},
        {"end marker before start", QStringLiteral("\n\x02 12340 \n"), "^B", "^J", 2, 4, "12340", "12340"},
        {"end marker first", QStringLiteral("\n\x02 12340"), "^B", "^J", 2, 4, "12340", "12340"},
        {"cut ends at or after the end marker", shifted, "^B", "^J", 2, 6, "ABC\nX", "ABC\n"},
        {"card packet without positions", QStringLiteral("\x02" "0012345678\r\n"), "^B", "^J", 0, 0, "0012345678", "0012345678"},
        // Noise before the packet, as a broken swipe leaves it on the line, with and without a
        // start marker of its own.
        {"noise before the packet", QStringLiteral("#~\x7f" "\x02" "0012345678\r\n"), "^B", "^J", 1, 0, "0012345678", "0012345678"},
        {"a broken packet before the packet", QStringLiteral("\x02" "00#~\x02" "0012345678\r\n"), "^B", "^J", 1, 0, "0012345678",
         "0012345678"},
        {"a broken packet before a cut", QStringLiteral("\x02" "9\x02" "0012345678\r\n"), "^B", "^J", 2, 11, "0012345678", "0012345678"},
    };
    auto generic = makeGeneric();
    auto card = makeCardReader();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantMap packet{{QStringLiteral("start_string"), QLatin1String(c.start)},
                                 {QStringLiteral("end_string"), QLatin1String(c.end)},
                                 {QStringLiteral("start_condition"), c.startPosition},
                                 {QStringLiteral("end_condition"), c.endPosition}};
        // The new framing applies as soon as the row is posted; neither reader has to be connected
        // or created again between the cases.
        setPacket(generic.get(), packet);
        setPacket(card.get(), packet);
        EXPECT_EQ(generic->ParseData(c.raw), c.generic);
        EXPECT_EQ(card->ParseData(c.raw), c.card);
        // The raw text is kept with its markers and any noise, whatever the cut returned.
        EXPECT_EQ(card->LastRawText, c.raw);
    }
}

TEST_F(Readers, ABadMarkerIsRefusedAndTheFramingStays)
{
    auto reader = makeGeneric();
    QString refused;
    QObject::connect(reader.get(), &TDMPort::framingRefused, [&](const QString &message) { refused = message; });
    // A valid marker is stored first. Without it, an end marker of carriage return after the
    // refusal could not be told from a default.
    setPacket(reader.get(), {{QStringLiteral("end_string"), QStringLiteral("^M")}});
    setPacket(reader.get(), {{QStringLiteral("end_string"), QStringLiteral("#x")}});
    EXPECT_EQ(refused, QStringLiteral("Numeric constant expected after #"));
    EXPECT_EQ(reader->EndMarker, QStringLiteral("\r"));
}

TEST_F(Readers, TheNewestPacketIsPoppedFirst)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.isOpen());
    auto reader = makeGeneric();
    setPort(reader.get(), {{QStringLiteral("port_name"), device.slavePath()}});
    reader->PortConnect->trigger();
    ASSERT_TRUE(reader->IsPortOpen());
    // One write carries both packets, so the reader has to split them itself, here with the
    // markers a new device starts with.
    device.write("\x02" "first\n\x02" "second\n");
    // Popping has to wait for both messages, because a pop after the first one could return the
    // older packet and hide the order.
    ASSERT_TRUE(screen.waitFor(WM_DEVICE_DATA, 2, 3000));
    // A popped packet still has its markers; cutting them off is left to ParseData. Popping beyond
    // the last packet gives an empty string, so a surplus message does no harm.
    EXPECT_EQ(reader->PopData(), QStringLiteral("\x02" "second\n"));
    EXPECT_EQ(reader->PopData(), QStringLiteral("\x02" "first\n"));
    EXPECT_EQ(reader->PopData(), QString());
}

TEST_F(Readers, ACardHeldOnceArrivesOnceOverAPseudoTerminal)
{
    // With --control the simulator sends nothing by itself and waits for lines on its input, so
    // the test decides when a card is held.
    Tool simulator(VENDREL_INDICATOR_SIM, {QStringLiteral("--pty"), QStringLiteral("--control"), QStringLiteral("--once")});
    const QString pty = simulator.lineStarting(QStringLiteral("PTY "), 30000).mid(4);
    ASSERT_FALSE(pty.isEmpty());
    auto reader = makeCardReader();
    setPort(reader.get(), {{QStringLiteral("port_name"), pty}});
    reader->PortConnect->trigger();
    ASSERT_TRUE(screen.waitFor(WM_CARDREADER_CONNECTED, 1, 2000));
    // The order matters here: the message that there is no data comes before the one that the
    // reader is connected.
    ASSERT_GE(screen.messages.size(), 2);
    EXPECT_EQ(screen.messages.at(0).msg, WM_CARDREADER_NO_DATA);
    EXPECT_EQ(screen.messages.at(1).msg, WM_CARDREADER_CONNECTED);
    ASSERT_TRUE(reader->IsPortOpen());

    // The simulator decodes the escapes, so the backslashes have to reach it as text. Its SENT
    // line then separates a card that was not sent from one that was not read.
    simulator.writeLine("\\x02000004D5F1B680\\r\\n");
    ASSERT_FALSE(simulator.lineStarting(QStringLiteral("SENT "), 3000).isEmpty());
    ASSERT_TRUE(screen.waitFor(WM_CARDREADER_DATA, 1, 3000));
    // Waits on after the first card, so that a second delivery of the same card would have time to
    // show up in the count.
    Pump(400);
    EXPECT_EQ(screen.count(WM_CARDREADER_DATA), 1);
    EXPECT_EQ(reader->ParseData(reader->PopData()), QStringLiteral("000004D5F1B680"));

    reader->PortDisconnect->trigger();
    EXPECT_TRUE(screen.waitFor(WM_CARDREADER_DISCONNECTED, 1, 2000));
    EXPECT_FALSE(reader->IsPortOpen());
}

// The adapter of a card or pass reader pulled, and plugged in again only after the port's own
// reopening found nothing under its name: while connected, the reader keeps opening the line
// again, reads the next card, and stops trying once it is let go.
TEST_F(Readers, AnAdapterBackAfterThePortsOwnReopenFailedIsReadAgain)
{
    for (const ReaderKind &kind : readerKinds) {
        SCOPED_TRACE(kind.name);
        // The second terminal stands in for the adapter after it is plugged in again, because a
        // terminal that was hung up cannot be used as a working line any more.
        PseudoTerminal first, second;
        ASSERT_TRUE(first.isOpen() && second.isOpen());
        // The reader is given this name and not the terminal's path, so the name can lead nowhere
        // for a while and then to another device without a change to the settings.
        AdapterName adapter;
        adapter.pointAt(first.slavePath());
        // The screen is shared by both passes, and the counts below start from an empty list.
        screen.messages.clear();
        std::unique_ptr<TDMPort> reader = makeReader(kind);
        setPort(reader.get(), {{QStringLiteral("port_name"), adapter.path()}});
        reader->PortConnect->trigger();
        ASSERT_TRUE(reader->IsPortOpen());
        first.write(heldCard);
        ASSERT_TRUE(screen.waitFor(kind.data, 1, 5000));
        const QString read = reader->ParseData(reader->PopData());
        ASSERT_FALSE(read.isEmpty());

        int lost = 0, failed = 0, opened = 0;
        // The connections end with this object. It is declared after the counters and so destroyed
        // before them and before the reader, and a signal sent while the reader closes cannot
        // reach a counter that is gone.
        QObject context;
        QObject::connect(reader->ApdWinsockPort1, &Ports::Port::lineLost, &context, [&] { ++lost; });
        QObject::connect(reader->SerialLineReopener, &LineReopener::attempted, &context, [&](bool ok) { ++(ok ? opened : failed); });
        // The name goes before the line is hung up. The other way round, the port's own reopening
        // could still find the terminal and the reopener would have nothing to do.
        adapter.remove();
        first.hangUp();
        // Two failed tries show that the reopener goes on after a failure and does not give up
        // after the first.
        ASSERT_TRUE(WaitFor([&] { return failed >= 2; }, 20000)) << "lost " << lost << ", failed tries " << failed;
        // The port's own reopening found nothing; on a busy or slow machine each try that fails
        // beside the window says so too.
        EXPECT_GE(lost, 1) << "the port's own reopening found nothing";
        EXPECT_EQ(opened, 0) << "a try was told as opened while the adapter was away";
        EXPECT_FALSE(reader->IsPortOpen());

        // The name now leads to a different terminal, so the line can open only if the name is
        // looked up again at the try.
        adapter.pointAt(second.slavePath());
        ASSERT_TRUE(WaitFor([&] { return opened == 1; }, 20000));
        EXPECT_TRUE(reader->IsPortOpen());
        second.write(heldCard);
        // The message from the first terminal is still in the list, so the second card makes the
        // count 2.
        ASSERT_TRUE(screen.waitFor(kind.data, 2, 5000));
        EXPECT_EQ(reader->ParseData(reader->PopData()), read);

        // Let go while the adapter is away again: nothing opens it any more.
        reader->PortDisconnect->trigger();
        // Failed and successful tries are added up, because a try after the disconnect would be
        // wrong whichever way it ended.
        const int tries = failed + opened;
        adapter.remove();
        // Three times the first pause leaves room for a reopener that was not stopped to make
        // itself known.
        Pump(3 * LineReopener::FirstPauseMs);
        EXPECT_EQ(failed + opened, tries);
        EXPECT_FALSE(reader->IsPortOpen());
    }
}

// The same adapter pulled and put back on a computer whose disk is busy as each serial lock file
// is synced: no try counts as opened before its line is there (a station would say its reader is
// ready while it is gone).
TEST(ReadersOnABusyDisk, AnAdapterBackAfterThePortsOwnReopenFailedIsReadAgain)
{
    // The test to run is named by text, so renaming it or its fixture means changing this string
    // as well. The same holds for the other test of this suite.
    ExpectPassOnSlowDisk(QStringLiteral("Readers.AnAdapterBackAfterThePortsOwnReopenFailedIsReadAgain"));
}

TEST_F(Readers, ASerialRowNotConnectedOpensNothingButStillServesAndSaysConnected)
{
    // The port row is left as AddDevice made it. The answerer collects dialog texts, so an
    // unexpected question is recorded and can be checked below.
    DialogAnswerer answerer;
    auto reader = makeCardReader();
    reader->PortConnect->trigger();
    // The connected message does not prove an open line: it comes here although the port stays
    // closed. Code that needs the line has to ask IsPortOpen.
    EXPECT_TRUE(screen.waitFor(WM_CARDREADER_CONNECTED, 1, 2000));
    EXPECT_FALSE(reader->ApdWinsockPort1->isOpen());
    // The status page belongs to the connect and not to the line, so it is served even with no
    // device chosen.
    EXPECT_TRUE(reader->IdTCPServer1->isActive());
    EXPECT_TRUE(answerer.texts().isEmpty());
    EXPECT_TRUE(ShownAlertTexts().isEmpty());
}

TEST_F(Readers, AUdpReaderSaysDisconnectedButNotConnected)
{
    auto reader = makeCardReader();
    // A device_layer of 2 makes the row a UDP device and 1 makes it TCP; a row without it is
    // serial. The layer is posted by itself before the address and port.
    setPort(reader.get(), {{QStringLiteral("device_layer"), 2}});
    setPort(reader.get(), {{QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")}, {QStringLiteral("tcp_port"), QString::number(freePort())}});
    EXPECT_TRUE(screen.waitFor(WM_CARDREADER_PORT_CHANGED, 1, 2000));
    reader->PortConnect->trigger();
    // This message shows that the connect was carried out, so the missing connected message below
    // is not just a late one.
    ASSERT_TRUE(screen.waitFor(WM_CARDREADER_NO_DATA, 1, 2000));
    EXPECT_TRUE(reader->IsPortOpen());
    // Gives a wrongly posted message time to arrive before it is counted as absent.
    Pump(200);
    EXPECT_EQ(screen.count(WM_CARDREADER_CONNECTED), 0);
    reader->PortDisconnect->trigger();
    EXPECT_TRUE(screen.waitFor(WM_CARDREADER_DISCONNECTED, 1, 2000));
    EXPECT_FALSE(reader->IsPortOpen());
}

// A UDP reader whose port another program holds (a second copy of this one, say) is told so once
// at the connect; the port is asked for again without a word, and once it is free the reader
// hears its device.
TEST_F(Readers, AUdpReaderOnAHeldPortIsToldOnceAndHearsItsDeviceOnceThePortIsFree)
{
    // Held by a pointer so that the port can be freed in the middle of the test while the reader
    // stays connected.
    auto holder = std::make_unique<QUdpSocket>();
    ASSERT_TRUE(holder->bind(QHostAddress::LocalHost, 0));
    const quint16 port = holder->localPort();
    DialogAnswerer answerer;
    auto reader = makeCardReader();
    setPort(reader.get(), {{QStringLiteral("device_layer"), 2}});
    setPort(reader.get(), {{QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")}, {QStringLiteral("tcp_port"), QString::number(port)}});
    reader->PortConnect->trigger();
    EXPECT_FALSE(reader->IsPortOpen());
    // Comparing the whole list checks the wording and also that there was just one dialog.
    EXPECT_EQ(answerer.texts(), QStringList{QStringLiteral("%1 is trying to listen on UDP port %2.\n\nThat port is already in use by "
                                                           "another application.")
                                                .arg(reader->Settings->GetDeviceName())
                                                .arg(port)});
    // The reader asks for the port again during this time; it must stay closed, and the later
    // count shows that these tries opened no dialog.
    Pump(1500);
    EXPECT_FALSE(reader->IsPortOpen());

    holder.reset();
    // Nothing triggers a connect here, so the port can open only through the reader's own repeated
    // tries.
    ASSERT_TRUE(WaitFor([&] { return reader->IsPortOpen(); }, 20000)) << "the freed port was not asked for again";
    QUdpSocket device;
    device.writeDatagram(QByteArray("\x02<b>1234</b>\r\n"), QHostAddress::LocalHost, port);
    EXPECT_TRUE(screen.waitFor(WM_CARDREADER_DATA, 1, 20000));
    // Counted after the port was taken, which covers the failed tries as well as the one that
    // succeeded.
    EXPECT_EQ(answerer.texts().size(), 1) << "the tries after the connect are silent";
    reader->PortDisconnect->trigger();
}

// At a terminal (no dialogs, its own note for a reader that does not open), a UDP reader whose
// port another program holds is told to the note as a line that does not open: once, then as
// repeats at each connect while it stays held, with no alert. Once it has the port its line is
// opened, which tells the terminal the reader is back, and the device is heard.
TEST_F(Readers, AUdpReaderOnAHeldPortAtATerminalIsNotedAsNotOpenAndOpenedOnceThePortIsFree)
{
    auto holder = std::make_unique<QUdpSocket>();
    ASSERT_TRUE(holder->bind(QHostAddress::LocalHost, 0));
    const quint16 port = holder->localPort();
    DialogAnswerer answerer;
    // Alerts pile up over the whole run and are not cleared, so the test remembers where its own
    // begin.
    const int alertsBefore = int(ShownAlertTexts().size());
    auto reader = makeCardReader();
    reader->ShowErrorDialogs = false;
    QStringList notes;
    // The prefix puts the repeated flag into the recorded text, so one comparison of the list
    // checks the texts, their order and which of them were repeats.
    reader->OpenFailureNote = [&](const QString &text, bool repeated) { notes << (repeated ? QStringLiteral("again: ") : QString()) + text; };
    int opened = 0;
    QObject::connect(reader.get(), &TDMPort::LineOpened, [&] { ++opened; });
    setPort(reader.get(), {{QStringLiteral("device_layer"), 2}});
    setPort(reader.get(), {{QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")}, {QStringLiteral("tcp_port"), QString::number(port)}});
    const QString told = QStringLiteral("%1 is trying to listen on UDP port %2.\n\nThat port is already in use by another application.")
                             .arg(reader->Settings->GetDeviceName())
                             .arg(port);
    reader->PortConnect->trigger();
    EXPECT_FALSE(reader->IsPortOpen());
    // A second connect without a disconnect has to report the held port again, but marked as a
    // repeat, so that a terminal can keep its present note.
    reader->PortConnect->trigger();
    EXPECT_EQ(notes, (QStringList{told, QStringLiteral("again: ") + told})) << "noted as a line that does not open";
    Pump(1500);
    // A UDP line has no peer whose absence could be noticed, so having the port is what counts as
    // opened.
    EXPECT_EQ(opened, 0) << "no line while the port is held";

    holder.reset();
    ASSERT_TRUE(WaitFor([&] { return reader->IsPortOpen(); }, 20000)) << "the freed port was not asked for again";
    // The signal is waited for apart from the open state, since what a terminal acts on is the
    // signal.
    EXPECT_TRUE(WaitFor([&] { return opened == 1; }, 5000)) << "the line opened once it has the port: " << opened;
    QUdpSocket device;
    device.writeDatagram(QByteArray("\x02<b>1234</b>\r\n"), QHostAddress::LocalHost, port);
    EXPECT_TRUE(screen.waitFor(WM_CARDREADER_DATA, 1, 20000));
    // Still the two notes from the two connects: the tries in between and the successful one added
    // none.
    EXPECT_EQ(notes.size(), 2) << notes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(answerer.texts(), QStringList()) << "no dialog at a terminal";
    // Filtered by the words UDP port, so that alerts about other matters do not fail the test.
    EXPECT_EQ(ShownAlertTexts().mid(alertsBefore).filter(QStringLiteral("UDP port")), QStringList()) << "no alert over the driver's buttons";

    // Connected again on a free port, the line opens at the connect.
    reader->PortDisconnect->trigger();
    // Starting from 0 again makes the next check count the new connect alone. It looks at the
    // counter without waiting, so the signal has to come during the trigger.
    opened = 0;
    reader->PortConnect->trigger();
    EXPECT_TRUE(reader->IsPortOpen());
    EXPECT_EQ(opened, 1) << "a free port opens the line at the connect";
    reader->PortDisconnect->trigger();
}

// A reader waiting for its device on a TCP port another program holds (a second copy of this
// one on the same reader): told once naming that port, then the port is asked for again without
// a word until it is free, and the device that connects is read.
TEST_F(Readers, ATcpServerReaderOnAHeldPortIsToldOnceAndReadsItsDeviceOnceThePortIsFree)
{
    for (const ReaderKind &kind : readerKinds) {
        SCOPED_TRACE(kind.name);
        auto holder = std::make_unique<QTcpServer>();
        ASSERT_TRUE(holder->listen(QHostAddress::LocalHost, 0));
        const quint16 port = holder->serverPort();
        // Created anew for each kind, so the dialog counts start at 0 in both passes.
        DialogAnswerer answerer;
        const int alertsBefore = int(ShownAlertTexts().size());
        screen.messages.clear();
        std::unique_ptr<TDMPort> reader = makeReader(kind);
        setPort(reader.get(), {{QStringLiteral("device_layer"), 1}});
        // Mode 1 makes the reader the listening side. With mode 0 it would connect to the holder
        // and the port being held would be no obstacle.
        setPort(reader.get(), {{QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")}, {QStringLiteral("tcp_port"), QString::number(port)},
                               {QStringLiteral("mode"), 1}});
        reader->PortConnect->trigger();
        EXPECT_FALSE(reader->IsPortOpen());
        const QString told = QStringLiteral("%1 is trying to listen on TCP port %2.\n\nThat port is already in use by another application.")
                                 .arg(reader->Settings->GetDeviceName())
                                 .arg(port);
        EXPECT_EQ(answerer.texts(), QStringList{told});
        // The dialog text is there right after the connect, but the alert may be shown later and
        // is waited for.
        ASSERT_TRUE(WaitFor([&] { return ShownAlertTexts().size() > alertsBefore; }, 5000));
        // Searched for within the joined alerts, because an alert puts more in front of the text
        // than the dialog does.
        EXPECT_TRUE(ShownAlertTexts().mid(alertsBefore).join(QLatin1Char('|')).contains(told))
            << ShownAlertTexts().mid(alertsBefore).join(QLatin1Char('|')).toStdString();
        Pump(1500);
        EXPECT_FALSE(reader->IsPortOpen());

        holder.reset();
        ASSERT_TRUE(WaitFor([&] { return reader->IsPortOpen(); }, 20000)) << "the freed port was not asked for again";
        QTcpSocket device;
        device.connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(WaitFor([&] { return device.state() == QAbstractSocket::ConnectedState; }, 20000));
        // The packet goes over a connection made after the port was freed, so reading it proves
        // that the reader accepts devices and does not merely hold the port.
        device.write(heldCard);
        EXPECT_TRUE(screen.waitFor(kind.data, 1, 20000));
        EXPECT_EQ(answerer.texts().size(), 1) << "the tries after the connect are silent";
        // A TCP port that cannot be had must not be reported in the words used for a serial one.
        EXPECT_FALSE(ShownAlertTexts().mid(alertsBefore).join(QLatin1Char('|')).contains(QLatin1String("serial port")));
        reader->PortDisconnect->trigger();
    }
}

TEST_F(Readers, TcpReadersAlertWhenTheirConnectionOpensAndCloses)
{
    // The listening side has to be there first. As a client the reader needs a device that already
    // listens and has told its port; as a server it has to be connected before the device is
    // started.
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "client" : "server");
        auto reader = makeCardReader();
        setPort(reader.get(), {{QStringLiteral("device_layer"), 1}});
        std::unique_ptr<Tool> device;
        QString port;
        if (mode == 0) {
            device = std::make_unique<Tool>(VENDREL_INDICATOR_SIM, QStringList{QStringLiteral("--tcp-listen"), QStringLiteral("0"),
                                                                               QStringLiteral("--control"), QStringLiteral("--once")});
            port = device->lineStarting(QStringLiteral("LISTEN "), 5000).mid(7);
        } else {
            // The number has to be known before the reader listens, since both the settings row
            // and the simulator's argument need it.
            port = QString::number(freePort());
        }
        setPort(reader.get(), {{QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")}, {QStringLiteral("tcp_port"), port},
                               {QStringLiteral("mode"), mode}});
        reader->PortConnect->trigger();
        if (mode == 1)
            device = std::make_unique<Tool>(VENDREL_INDICATOR_SIM, QStringList{QStringLiteral("--tcp-connect"), QStringLiteral("127.0.0.1:") + port,
                                                                               QStringLiteral("--control"), QStringLiteral("--once")});
        // The same text is expected in both modes, built from the address in the settings. The
        // port in it ties the alert to this pass, as alerts from the first pass are still in the
        // list.
        const QString opened = QStringLiteral("127.0.0.1:%1 is open").arg(port);
        const QString closed = QStringLiteral("127.0.0.1:%1 is closed").arg(port);
        EXPECT_TRUE(WaitFor([&] { return ShownAlertTexts().join(QLatin1Char('\n')).contains(opened); }, 3000))
            << ShownAlertTexts().join(QLatin1Char('|')).toStdString();
        // Ending the simulator breaks the connection from the device's side; the reader itself is
        // not told to disconnect.
        device.reset();
        EXPECT_TRUE(WaitFor([&] { return ShownAlertTexts().join(QLatin1Char('\n')).contains(closed); }, 3000))
            << ShownAlertTexts().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(Readers, OpenFailuresAlertOnceAndAskOnlyWhenDialogsAreWanted)
{
    PseudoTerminal held;
    ASSERT_TRUE(held.isOpen());
    // A second port object in this process takes the terminal first, which is enough for the
    // reader to find it in use.
    Ports::Port holder;
    holder.setSerialDevice(held.slavePath());
    holder.open();
    // Opening may go on after open returns, so the test waits for it to end before it relies on
    // the terminal being held.
    ASSERT_TRUE(WaitFor([&] { return !holder.isOpening(); }, 20000));
    ASSERT_TRUE(holder.isOpen());
    struct Case {
        const char *name;
        QString device;
        bool dialogs;
        const char *text;
    };
    // The first two cases differ in the cause of the failure and the last two only in the dialog
    // flag, so each difference in the result has one explanation.
    const Case cases[] = {
        {"missing device, dialogs off", MissingSerialDevice(), false, "That port is no longer available."},
        {"held device, dialogs off", held.slavePath(), false, "That port is already in use by another application."},
        {"held device, dialogs on", held.slavePath(), true, "That port is already in use by another application."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DialogAnswerer answerer;
        const int alertsBefore = int(ShownAlertTexts().size());
        screen.messages.clear();
        auto reader = makeCardReader();
        reader->ShowErrorDialogs = c.dialogs;
        setPort(reader.get(), {{QStringLiteral("port_name"), c.device}});
        reader->PortConnect->trigger();
        // The connected message comes even though the open fails, as it does for a row with no
        // port chosen.
        EXPECT_TRUE(screen.waitFor(WM_CARDREADER_CONNECTED, 1, 2000));
        // At once, or when an open that waited on a busy disk ends; by then the next try may be
        // under way.
        ASSERT_TRUE(WaitFor([&] { return ShownAlertTexts().size() > alertsBefore; }, 20000));
        EXPECT_TRUE(!reader->IsPortOpen() || reader->ApdWinsockPort1->isOpening());
        const QStringList alerts = ShownAlertTexts().mid(alertsBefore);
        // Further tries may already have been made by now, so a count of 1 also covers that they
        // raise no alert of their own.
        ASSERT_EQ(alerts.size(), 1) << ShownAlertTexts().join(QLatin1Char('|')).toStdString();
        // The start of the alert names the kind of reader, the device and the port, so a user with
        // several readers can tell which one failed.
        EXPECT_TRUE(alerts.first().startsWith(QStringLiteral("DMCardReader2: ") + reader->GetSettings()->GetDeviceName()
                                              + QStringLiteral(" is trying to use serial port ") + c.device))
            << alerts.first().toStdString();
        EXPECT_TRUE(alerts.first().contains(QLatin1String(c.text)));
        // The flag decides about the dialog alone; the alert was raised in all three cases.
        EXPECT_EQ(answerer.texts().size(), c.dialogs ? 1 : 0);
        if (c.dialogs) {
            EXPECT_TRUE(answerer.texts().first().contains(QLatin1String(c.text)));
        }
    }
}

// The same failed opens on a computer whose disk is busy as each serial lock file is synced, so
// that they fail beside the window: each is told once, as one that fails at once is.
TEST(ReadersOnABusyDisk, OpenFailuresAlertOnceAndAskOnlyWhenDialogsAreWanted)
{
    ExpectPassOnSlowDisk(QStringLiteral("Readers.OpenFailuresAlertOnceAndAskOnlyWhenDialogsAreWanted"));
}

TEST_F(Readers, TheWatchdogRepeatsOnlyForASilentSerialDevice)
{
    PseudoTerminal serial;
    QTcpServer tcp;
    // The server listens but sends nothing, which gives the reader an open connection to a device
    // that stays silent.
    ASSERT_TRUE(tcp.listen(QHostAddress::LocalHost, 0));
    struct Case {
        const char *name;
        int timeOut;
        bool overTcp;
        int atLeast;
        int atMost;
    };
    // Counted with the one every connect posts.
    const Case cases[] = {{"serial", 300, false, 4, 5}, {"tcp", 300, true, 2, 2}, {"serial without time-out", 0, false, 1, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        screen.messages.clear();
        auto reader = makeGeneric();
        // The layer is posted first by itself and the remaining fields follow in one post; fields
        // that do not belong to the chosen layer are filled in as well.
        if (c.overTcp)
            setPort(reader.get(), {{QStringLiteral("device_layer"), 1}});
        setPort(reader.get(), {{QStringLiteral("port_name"), c.overTcp ? QStringLiteral("Not connected") : serial.slavePath()},
                               {QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")},
                               {QStringLiteral("tcp_port"), QString::number(tcp.serverPort())},
                               {QStringLiteral("time_out"), c.timeOut}});
        reader->PortConnect->trigger();
        ASSERT_TRUE(reader->IsPortOpen());
        // In 1300 ms a time-out of 300 ms runs out four times, at 300, 600, 900 and 1200. With the
        // message from the connect that makes 5, and the lower limit of 4 allows for one that
        // comes late. Over TCP exactly one more follows the connect, and without a time-out none
        // does.
        Pump(1300);
        EXPECT_GE(screen.count(WM_DEVICE_NO_DATA), c.atLeast);
        EXPECT_LE(screen.count(WM_DEVICE_NO_DATA), c.atMost);
    }
}

TEST_F(Readers, AReadCommandPollsTheDevice250msAfterEachParse)
{
    // The simulator sends a card for each carriage return it receives and nothing otherwise, so
    // every card seen below was asked for.
    Tool simulator(VENDREL_INDICATOR_SIM, {QStringLiteral("--pty"), QStringLiteral("--answer"), QStringLiteral("\\r"), QStringLiteral("--string"),
                                           QStringLiteral("\\x02") + QStringLiteral("0012345678\\r\\n")});
    const QString pty = simulator.lineStarting(QStringLiteral("PTY "), 30000).mid(4);
    ASSERT_FALSE(pty.isEmpty());
    auto reader = makeCardReader();
    // #13 is the carriage return the simulator waits for. Adding the condition is enough to enable
    // the read action, before the reader has any port.
    addCondition(reader.get(), QStringLiteral("CmdRead"), QStringLiteral("#13"));
    EXPECT_TRUE(reader->DeviceRead->isEnabled());
    setPort(reader.get(), {{QStringLiteral("port_name"), pty}});

    // The screen consumes each card as the terminals do.
    QObject consumer;
    QList<qint64> parsedAt;
    QStringList cards;
    QElapsedTimer clock;
    clock.start();
    // Popping and parsing happen inside the handler because the next read command is timed from
    // the parse. A window that only noted the message would stop the polling after the first card.
    Sys::InstallMessageMap(&consumer, [&](Sys::WindowMessage &message) {
        if (message.msg == WM_CARDREADER_DATA) {
            cards << reader->ParseData(reader->PopData());
            parsedAt << clock.elapsed();
        }
    });
    // Takes the place of the fixture's screen and has to be set before the connect, so that the
    // first card already reaches the handler.
    reader->NotifyWindow = &consumer;
    reader->PortConnect->trigger();
    // Three parses give two gaps to measure.
    ASSERT_TRUE(WaitFor([&] { return parsedAt.size() >= 3; }, 4000));
    EXPECT_EQ(cards.first(), QStringLiteral("0012345678"));
    for (qsizetype i = 1; i < parsedAt.size(); ++i) {
        const qint64 gap = parsedAt.at(i) - parsedAt.at(i - 1);
        // The lower limit leaves 10 ms for timer tolerance below the 250 ms pause; the upper one
        // leaves room for the answer to travel and for a busy machine.
        EXPECT_GE(gap, 240);
        EXPECT_LT(gap, 600);
    }
}

TEST_F(Readers, EveryParsedPacketIsEchoedAndAnUnreachableHostChangesNothing)
{
    QUdpSocket listener;
    ASSERT_TRUE(listener.bind(QHostAddress::LocalHost, 0));
    auto reader = makeCardReader();
    // The device's port and the echo's port are different ones: cards arrive at the first, and the
    // listener on the second receives the copies.
    const quint16 devicePort = freePort();
    setPort(reader.get(), {{QStringLiteral("device_layer"), 2}});
    setPort(reader.get(), {{QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")}, {QStringLiteral("tcp_port"), QString::number(devicePort)}});
    // The second address lies in a range reserved for documentation, so no host answers there and
    // the echo goes nowhere.
    for (const QString &host : {QStringLiteral("127.0.0.1"), QStringLiteral("203.0.113.1")}) {
        SCOPED_TRACE(host.toStdString());
        // Posted while the reader is disconnected, and used from the connect that follows in the
        // same pass.
        setUdpClient(reader.get(), {{QStringLiteral("ip_address"), host}, {QStringLiteral("port"), listener.localPort()},
                                    {QStringLiteral("enabled"), 1}});
        screen.messages.clear();
        reader->PortConnect->trigger();
        QUdpSocket card;
        card.writeDatagram(QByteArray("\x02" "0012345678\r\n"), QHostAddress::LocalHost, devicePort);
        ASSERT_TRUE(screen.waitFor(WM_CARDREADER_DATA, 1, 3000));
        // Parsing is what sends the echo, so the listener is looked at only after this line.
        EXPECT_EQ(reader->ParseData(reader->PopData()), QStringLiteral("0012345678"));
        // Nothing can be received for the unreachable host; there the test is that the card was
        // still read as before.
        if (host == QLatin1String("127.0.0.1")) {
            ASSERT_TRUE(WaitFor([&] { return listener.hasPendingDatagrams(); }, 2000));
            QByteArray echoed(int(listener.pendingDatagramSize()), '\0');
            listener.readDatagram(echoed.data(), echoed.size());
            // The echo is the packet as it came, with markers and line end, although ParseData
            // returned just the digits.
            EXPECT_EQ(echoed, QByteArray("\x02" "0012345678\r\n"));
        }
        reader->PortDisconnect->trigger();
    }
}

// Fetches the status page as raw bytes, header included, the way a plain browser would. The result
// is empty when no connection is made and may be incomplete when the time runs out.
QByteArray fetchPage(quint16 port)
{
    QTcpSocket browser;
    browser.connectToHost(QHostAddress::LocalHost, port);
    // A blocking wait is possible here because the system completes the connection to a listening
    // socket before the server has accepted it.
    if (!browser.waitForConnected(2000))
        return {};
    // In HTTP/1.0 the server closes the connection after its answer, so the end of the page can be
    // told without reading a length.
    browser.write("GET / HTTP/1.0\r\n\r\n");
    QByteArray page;
    // From here on events have to run, because the server answering may live in this same thread.
    // What has arrived is gathered at each look.
    WaitFor([&] {
        page += browser.readAll();
        return browser.state() == QAbstractSocket::UnconnectedState;
    }, 3000);
    // Picks up bytes that came in together with the close, after the last look.
    return page + browser.readAll();
}

TEST_F(Readers, TheStatusPageShowsThePacketEscaped)
{
    auto reader = makeCardReader();
    const quint16 devicePort = freePort();
    setPort(reader.get(), {{QStringLiteral("device_layer"), 2}});
    setPort(reader.get(), {{QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")}, {QStringLiteral("tcp_port"), QString::number(devicePort)}});
    reader->PortConnect->trigger();
    ASSERT_TRUE(reader->IdTCPServer1->isActive());
    // Fetched before any packet has arrived, when the places for the value and the raw packet hold
    // a blank that keeps their lines from collapsing.
    const QByteArray before = fetchPage(reader->IdTCPServer1->listeningPort());
    EXPECT_TRUE(before.contains("<p style=\"font-size:x-large;font-weight:bold;\">&nbsp;</p>\r\n<p>&nbsp;</p>\r\n")) << before.toStdString();
    EXPECT_TRUE(before.contains("<li>Update interval (ms):&nbsp;0</li>"));
    EXPECT_TRUE(before.contains("<title>CardReader1</title>"));

    QUdpSocket sender;
    // The packet contains HTML tags, so a page that inserted it unchanged would show bold text in
    // place of the characters.
    sender.writeDatagram(QByteArray("\x02<b>1234</b>\r\n"), QHostAddress::LocalHost, devicePort);
    ASSERT_TRUE(screen.waitFor(WM_CARDREADER_DATA, 1, 3000));
    // The second page is fetched after the parse and not just after the arrival, so that the
    // packet has gone the way it does at a terminal.
    reader->ParseData(reader->PopData());
    const QByteArray after = fetchPage(reader->IdTCPServer1->listeningPort());
    // Two conversions are checked at once: the control characters appear in the ^ notation with
    // the printable part in quotes, and the angle brackets are escaped for HTML.
    EXPECT_TRUE(after.contains("<p>^B'&lt;b&gt;1234&lt;/b&gt;'^M^J</p>")) << after.toStdString();
    EXPECT_FALSE(after.contains("<b>1234"));
}


// A reader whose status page port another program holds (a second copy of this one on the same
// computer, say) is told once at the connect, naming that port, and reads its device all the
// same; the port is asked for again without a word and the page is served once it is free. After
// a disconnect the port is asked for no more. A terminal's card reader, which shows no dialogs,
// tells it by its alert alone.
TEST_F(Readers, AStatusPagePortHeldByAnotherProgramIsToldOnceAndServedOnceItIsFree)
{
    struct Case {
        ReaderKind kind;
        bool dialogs;
    };
    // The case without dialogs exists for the card reader alone, because the flag is set through
    // its own class below.
    const Case cases[] = {{readerKinds[0], true}, {readerKinds[1], true}, {readerKinds[0], false}};
    for (const Case &c : cases) {
        const ReaderKind &kind = c.kind;
        SCOPED_TRACE(std::string(kind.name) + (c.dialogs ? "" : ", without dialogs"));
        auto holder = std::make_unique<QTcpServer>();
        // Taken on all interfaces, so the page server cannot get the port on one the holder left
        // free.
        ASSERT_TRUE(holder->listen(QHostAddress::Any, 0));
        const quint16 pagePort = holder->serverPort();
        DialogAnswerer answerer;
        const int alertsBefore = int(ShownAlertTexts().size());
        screen.messages.clear();
        std::unique_ptr<TDMPort> reader = makeReader(kind);
        // For the pass reader the cast gives null and the flag is left alone, which is why its row
        // has to expect dialogs.
        if (auto *cardReader = qobject_cast<TDMCardReader2 *>(reader.get()))
            cardReader->ShowErrorDialogs = c.dialogs;
        // The device gets a port of its own over UDP, so the held page port is the only thing that
        // can fail at the connect.
        const quint16 devicePort = freePort();
        setPort(reader.get(), {{QStringLiteral("device_layer"), 2}});
        setPort(reader.get(), {{QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")}, {QStringLiteral("tcp_port"), QString::number(devicePort)}});
        // Has to be posted before the connect, which is when the page server first asks for its
        // port.
        WriteRow(reader->GetSettings()->QueryServer, {{QStringLiteral("port"), pagePort}});
        reader->PortConnect->trigger();
        const QString told = QStringLiteral("The status page of %1 is trying to listen on TCP port %2.\n\n"
                                            "That port is already in use by another application.")
                                 .arg(reader->Settings->GetDeviceName())
                                 .arg(pagePort);
        const QStringList dialogs = c.dialogs ? QStringList{told} : QStringList();
        // The list is compared right after the connect, so the dialog belongs to the connect
        // itself and not to a later try.
        EXPECT_EQ(answerer.texts(), dialogs);
        ASSERT_TRUE(WaitFor([&] { return ShownAlertTexts().size() > alertsBefore; }, 5000));
        EXPECT_TRUE(ShownAlertTexts().mid(alertsBefore).join(QLatin1Char('|')).contains(told))
            << ShownAlertTexts().mid(alertsBefore).join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(reader->IsPortOpen()) << "the device is read without its status page";
        QUdpSocket device;
        device.writeDatagram(heldCard, QHostAddress::LocalHost, devicePort);
        EXPECT_TRUE(screen.waitFor(kind.data, 1, 20000));
        // Leaves time for tries that fail while the port is held; they are checked for silence
        // further down.
        Pump(1500);
        EXPECT_FALSE(reader->IdTCPServer1->isActive());

        holder.reset();
        ASSERT_TRUE(WaitFor([&] { return reader->IdTCPServer1->isActive(); }, 20000)) << "the freed port was not asked for again";
        // The page has to come up on the configured port. Moving to another free one would leave a
        // bookmarked page unreachable.
        EXPECT_EQ(reader->IdTCPServer1->listeningPort(), pagePort);
        const QByteArray page = fetchPage(pagePort);
        EXPECT_TRUE(page.contains("<title>" + reader->Settings->GetDeviceName().toLatin1() + "</title>")) << page.toStdString();
        EXPECT_EQ(answerer.texts(), dialogs) << "the tries after the connect are silent";
        // The alert is checked apart from the dialog, as it is raised in all three cases and must
        // not be repeated by the tries.
        EXPECT_EQ(ShownAlertTexts().mid(alertsBefore).join(QLatin1Char('|')).count(QLatin1String("status page")), 1);

        // Held again and let go: a disconnected reader takes no port.
        reader->PortDisconnect->trigger();
        // The reader is disconnected first so that its page port is free again; otherwise the
        // holder could not take it back.
        holder = std::make_unique<QTcpServer>();
        ASSERT_TRUE(holder->listen(QHostAddress::Any, pagePort));
        reader->PortConnect->trigger();
        // One dialog from each of the two connects. The silence covers the tries that follow a
        // connect, not the next connect.
        EXPECT_EQ(answerer.texts().size(), c.dialogs ? 2 : 0) << "each connect tells it";
        reader->PortDisconnect->trigger();
        holder.reset();
        // Two full retry periods and half a second more, so that a retry timer left running after
        // the disconnect would have taken the freed port by now.
        Pump(2 * Ports::RequestServer::PortRetryMs + 500);
        EXPECT_FALSE(reader->IdTCPServer1->isActive()) << "the port was asked for after the disconnect";
    }
}

} // namespace
