#include <QFile>
#include <QUdpSocket>

#include "Database/Log/DMLog.h"
#include "Unattended/ReferenceTerminal/TerminalWeighingFixture.h"
#include "support/Fakes/MissingSerialDevice.h"
#include "support/Operator/Alerts.h"
#include "support/Operator/ScreenPicture.h"

namespace {

// Cards held to the terminal's reader, a simulator on a pseudo-terminal that sends each card
// once; the reader opens as the vehicle timer finds the truck on the scale.
class TerminalCard : public TerminalWeighingFixture {
protected:
    void SetUp() override
    {
        TerminalWeighingFixture::SetUp();
        if (IsSkipped())
            return;
        useCardReader();
    }
    void openAtTheScale()
    {
        open();
        pointTheReader();
        frame->TimerWaitForVehicle->setInterval(100);
        weigh(0);
        ASSERT_EQ(page(), Page::PageVehicleType);
    }
    // The card's log entry has come (the reader's data arrives through the event loop).
    bool logged(const QString &entry) { return WaitFor([&] { return frameLog("WMProcessCard()").contains(entry); }, 10000); }
    QString chosen(Data::Query *list, const char *column) const { return current(list, column); }
};

TEST_P(TerminalCard, ACardFindsItsTruckAndPreselectsTheTrucksChoices)
{
    db()->execSQL("UPDATE vndrel30_truck SET use_stored_tare = 0");
    db()->execSQL("UPDATE vndrel30_truck SET zone = 'Z2', contract_item = 'M2' WHERE truck_id = 'T1'");
    // A second QD truck of another owner, so that the list shows the limit.
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, payroll_code) VALUES ('T5', 'QD', 'ZED', 'card-5')");
    openAtTheScale();
    TDMUnattended *data = frame->DataModule();
    const struct {
        const char *card;
        const char *truck;
        const char *type;
        const char *owner;
    } cases[] = {
        {"card-4", "T4", "QD", "BOLT"}, // by card number
        {"T3", "T3", "TT", "(Other)"},  // by truck ID
        {"CARD-1", "T1", "TT", "ACME"}, // letter case aside
    };
    for (const auto &c : cases) {
        ASSERT_NO_FATAL_FAILURE(nextCardVisit());
        holdCard(c.card);
        ASSERT_TRUE(logged(QStringLiteral("WMProcessCard()|Card Found|%1|").arg(QString::fromLatin1(c.card)))) << c.card << "\n" << frameLogText();
        EXPECT_EQ(page(), Page::PageOperation) << c.card;
        EXPECT_EQ(chosen(data->QueryTruck, "truck_id"), c.truck) << c.card;
        EXPECT_EQ(chosen(data->QueryVehicleType, "type"), c.type) << c.card;
        EXPECT_EQ(chosen(data->QueryOwner, "owner"), c.owner) << c.card;
        // The truck list is the chosen type and owner's again.
        EXPECT_NE(data->QueryTruck->masterSource(), nullptr) << c.card;
        EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_truck WHERE vehicle_type = :t AND COALESCE(NULLIF(owner, ''), '(Other)') = :o",
                        {QString::fromLatin1(c.type), QString::fromLatin1(c.owner)}),
                  data->QueryTruck->recordCount())
            << c.card;
    }
    EXPECT_EQ(chosen(data->QueryCustomer, "customer_id"), "C1");
    EXPECT_EQ(chosen(data->QueryOrder, "contract_id"), "O1");
    EXPECT_EQ(chosen(data->QueryOrderItem, "item"), "M2");
    EXPECT_EQ(chosen(data->QueryZone, "zone"), "Z2");
}

TEST_P(TerminalCard, ACardLongerThanTheColumnIsCutForBothLookUpsAndANewTruck)
{
    settings([](TWeighOutSettings &s) { s.ProcessNewCard = true; });
    printerRow();
    db()->execSQL("UPDATE vndrel30_truck SET use_stored_tare = 0");
    db()->execSQL("UPDATE vndrel30_truck SET payroll_code = '12345678901234567890' WHERE truck_id = 'T2'");
    openAtTheScale();
    holdCard("12345678901234567890EXTRA");
    ASSERT_TRUE(logged("WMProcessCard()|Card Found|12345678901234567890|")) << frameLogText();
    EXPECT_EQ(chosen(frame->DataModule()->QueryTruck, "truck_id"), "T2");

    // An unknown long card: a stored-tare truck of its first twenty characters, weighed in.
    ASSERT_NO_FATAL_FAILURE(nextCardVisit());
    weigh(14000);
    holdCard("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    ASSERT_TRUE(logged("WMProcessCard()|New Card|ABCDEFGHIJKLMNOPQRST|")) << frameLogText();
    ASSERT_TRUE(WaitFor([&] { return frame->LastSerialNumber() > 0; }, 10000)) << frameLogText();
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = 'ABCDEFGHIJKLMNOPQRST' AND payroll_code = 'ABCDEFGHIJKLMNOPQRST' "
                    "AND vehicle_type = 'NS' AND use_stored_tare = 1"),
              1);
    const QVariantMap row = storedRow(frame->LastTicketTable(), frame->LastSerialNumber());
    EXPECT_EQ(row.value("truck_id").toString(), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(row.value("parent_serial_number").toInt(), -1);
    EXPECT_EQ(printMessage(), "Your Truck has been Weighed In.\r\n\r\nPlease move off the scale.");
    EXPECT_EQ(frameLog("WMProcessCard()").filter("New Card").size(), 1) << "found at once after the insert";
}

TEST_P(TerminalCard, AStoredTareTruckIsWeighedInAndAtTheNextCardCompleted)
{
    settings([](TWeighOutSettings &s) { s.OperationCompleteMessageDuration = 300; });
    printerRow();
    openAtTheScale();
    weigh(14000);
    holdCard("card-2");
    ASSERT_TRUE(WaitFor([&] { return frame->LastSerialNumber() > 0; }, 10000)) << frameLogText();
    const int weighIn = frame->LastSerialNumber();
    EXPECT_EQ(page(), Page::PagePrint);
    EXPECT_EQ(printMessage(), "Your Truck has been Weighed In.\r\n\r\nPlease move off the scale.");
    EXPECT_FALSE(frame->dxLayoutGroupPrintSelections->isVisibleTo(frame.get()));

    // The truck leaves and comes back: the terminal asks for a card at its first page again.
    ASSERT_NO_FATAL_FAILURE(nextCardVisit());
    weigh(36000);
    holdCard("card-2");
    ASSERT_TRUE(WaitFor([&] { return printMessage().startsWith("Your Ticket has been printed."); }, 10000)) << frameLogText();
    EXPECT_EQ(frame->LastSerialNumber(), weighIn);
    const QVariantMap row = storedRow("tickets_a", weighIn);
    EXPECT_EQ(row.value("gross").toInt(), 36000);
    EXPECT_EQ(row.value("tare").toInt(), 14000);
    EXPECT_EQ(ticketRows(), 1);
    EXPECT_TRUE(jobsSettleAt(2));
}

// A card is taken only on the pages that ask for one. One held to the reader while the terminal
// waits for the scale to return to zero was taken once the scale read 0 and stored a weigh-in of
// 0 lb; one read on the Print page started the visit anew.
TEST_P(TerminalCard, ACardReadWhileTheTerminalDoesNotAskForOneIsDroppedAndLogged)
{
    db()->execSQL("UPDATE vndrel30_truck SET use_stored_tare = 1");
    printerRow();
    openAtTheScale();
    ASSERT_TRUE(WaitFor([&] { return frame->CardReader()->IsPortOpen(); }, 10000));
    weigh(30000);
    frame->SetWaitForZero(true);
    ASSERT_FALSE(frame->CardReader()->IsPortOpen()) << "the reader closes while the terminal waits for zero";
    reader->writeLine("\\x02card-2\\r\\n");
    ASSERT_TRUE(reader->lineStarting(QStringLiteral("SENT "), 5000).contains("card-2"));
    weigh(0);
    ASSERT_TRUE(logged("WMProcessCard()|Card dropped|card-2|read before the reader was open")) << frameLogText();
    WaitFor([] { return false; }, 500);
    EXPECT_EQ(ticketRows(), 0) << "no weigh-in of 0 lb";
    EXPECT_EQ(page(), Page::PageVehicleType);
    EXPECT_TRUE(frameLog("WMProcessCard()").filter("Card Found").isEmpty()) << frameLogText();

    // On the Print page the driver's own choices stand.
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T1", frame->cxButtonWeighIn));
    holdCard("card-2");
    ASSERT_TRUE(logged("WMProcessCard()|Card dropped|card-2|another page is shown")) << frameLogText();
    EXPECT_EQ(page(), Page::PagePrint);
    EXPECT_EQ(chosen(frame->DataModule()->QueryTruck, "truck_id"), "T1");
    EXPECT_EQ(ticketRows(), 0);

    // Back at the first page with a truck on the scale, the card is taken: T2 weighs in at 14,000.
    ASSERT_NO_FATAL_FAILURE(nextCardVisit());
    weigh(14000);
    holdCard("card-2");
    ASSERT_TRUE(WaitFor([&] { return ticketRows() == 1; }, 10000)) << frameLogText();
    const QVariantMap row = storedRow("tickets_a", frame->LastSerialNumber());
    EXPECT_EQ(row.value("truck_id").toString(), "T2");
    EXPECT_EQ(row.value("tare").toInt(), 14000) << "a weigh-in keeps its weight as the tare";
    EXPECT_EQ(row.value("parent_serial_number").toInt(), -1);
}

// The reader unplugged while the terminal waits for a truck's card: its place at the top said
// "Ready" with the green picture, and the log had no line. It says so, the log has a line, and
// plugged in again the reader reads the next card.
TEST_P(TerminalCard, AnUnpluggedReaderIsToldAndReadsAgainWhenPluggedIn)
{
    db()->execSQL("UPDATE vndrel30_truck SET use_stored_tare = 0");
    // The limits are for a loaded machine (the simulator alone took over 5 s to start at load
    // 70); a quiet one passes in about a second.
    const QString link = dir.filePath(QStringLiteral("gate"));
    const auto plugIn = [&] {
        reader = std::make_unique<Tool>(VENDREL_INDICATOR_SIM,
                                        QStringList{QStringLiteral("--pty"), QStringLiteral("--control"), QStringLiteral("--once"), QStringLiteral("--link"), link});
        return !reader->lineStarting(QStringLiteral("PTY "), 30000).isEmpty();
    };
    ASSERT_TRUE(plugIn());
    readerDevice = link;
    openAtTheScale();
    ASSERT_TRUE(WaitFor([&] { return frame->CardReader()->IsPortOpen(); }, 30000));
    ASSERT_EQ(frame->dxLayoutItemCardReader->caption(), "Ready");
    ForgetTodaysLog();

    reader.reset();
    ASSERT_TRUE(WaitFor([&] { return frame->dxLayoutItemCardReader->caption() == "Not available"; }, 30000)) << frameLogText();
    EXPECT_EQ(frame->dxImageSliderCardReader->itemIndex(), 0) << "the red picture";
    ASSERT_FALSE(frameLog("CardReader").isEmpty());
    EXPECT_TRUE(frameLog("CardReader").first().startsWith("CardReader|Not available|")) << frameLogText();

    ASSERT_TRUE(plugIn());
    ASSERT_TRUE(WaitFor([&] { return frame->dxLayoutItemCardReader->caption() == "Ready"; }, 30000)) << frameLogText();
    EXPECT_EQ(frame->dxImageSliderCardReader->itemIndex(), 1);
    EXPECT_TRUE(frameLog("CardReader").last().startsWith("CardReader|Available again|")) << frameLogText();
    holdCard("card-4");
    ASSERT_TRUE(logged("WMProcessCard()|Card Found|card-4|")) << frameLogText();
    EXPECT_EQ(page(), Page::PageOperation);
}

TEST_P(TerminalCard, AReadWhileTheVehicleTimerRunsStopsItAndShowsRed)
{
    db()->execSQL("UPDATE vndrel30_truck SET use_stored_tare = 0");
    useModule();
    openAtTheScale();
    ASSERT_TRUE(WaitFor([&] { return module->coils() == 0x04; }, 10000)) << "green while the vehicle is awaited";
    ASSERT_TRUE(frame->TimerWaitForVehicle->isActive());
    holdCard("card-4");
    ASSERT_TRUE(logged("WMProcessCard()|Card Found|card-4|")) << frameLogText();
    EXPECT_FALSE(frame->TimerWaitForVehicle->isActive());
    EXPECT_TRUE(WaitFor([&] { return module->coils() == 0x01; }, 5000)) << int(module->coils());
}

// A reader whose line is gone is tried at each tick while the vehicle stays: the reader's place
// says so once, no alert stacks over the driver's buttons, and each try is a line of the process
// log that is on disk at once.
TEST_P(TerminalCard, AGoneReaderIsOneNoteAndItsRepeatsGoToTheLogOnDisk)
{
    open();
    readerDevice = MissingSerialDevice();
    pointTheReader();
    const int alertsBefore = int(ShownAlertTexts().size());
    frame->TimerWaitForVehicle->setInterval(100);
    weigh(0);
    ASSERT_TRUE(WaitFor([&] { return frameLog("CardReader").size() >= 3; }, 20000)) << frameLogText();
    const QStringList tries = frameLog("CardReader");
    EXPECT_TRUE(tries.first().startsWith("CardReader|Not available|")) << tries.first().toStdString();
    EXPECT_TRUE(tries.first().contains(QStringLiteral("is trying to use serial port %1. That port is no longer available.").arg(readerDevice)))
        << tries.first().toStdString();
    for (const QString &again : tries.mid(1))
        EXPECT_TRUE(again.startsWith("CardReader|Still not available|")) << again.toStdString();
    EXPECT_EQ(ShownAlertTexts().mid(alertsBefore).filter("is trying to use serial port"), QStringList());
    EXPECT_EQ(frame->dxLayoutItemCardReader->caption(), "Not available");
    // Read back from the disk with the terminal still open: nothing waits for a flush.
    QFile day(DMLog->GetDayTextFileName());
    ASSERT_TRUE(day.open(QIODevice::ReadOnly)) << day.fileName().toStdString();
    const QByteArray onDisk = day.readAll();
    EXPECT_TRUE(onDisk.contains("Still not available")) << onDisk.right(600).toStdString();
}

// A UDP reader whose port another program holds: the terminal said "Ready" and was never told.
// It says "Not available" with a line in the log and no alert over the driver's buttons; once the
// port is free it says "Ready" again and the reader reads the next card.
TEST_P(TerminalCard, AUdpReaderOnAHeldPortIsNotAvailableAndReadsOnceThePortIsFree)
{
    db()->execSQL("UPDATE vndrel30_truck SET use_stored_tare = 0");
    auto holder = std::make_unique<QUdpSocket>();
    ASSERT_TRUE(holder->bind(QHostAddress::LocalHost, 0));
    const quint16 port = holder->localPort();
    open();
    Data::Dataset *settings = frame->CardReader()->GetSettings()->QueryPort;
    settings->edit();
    settings->fieldByName(QStringLiteral("device_layer"))->setValue(2);
    settings->fieldByName(QStringLiteral("ip_address"))->setValue(QStringLiteral("127.0.0.1"));
    settings->fieldByName(QStringLiteral("tcp_port"))->setValue(QString::number(port));
    settings->post();
    const int alertsBefore = int(ShownAlertTexts().size());
    ForgetTodaysLog();
    frame->TimerWaitForVehicle->setInterval(100);
    weigh(0);
    ASSERT_TRUE(WaitFor([&] { return !frameLog("CardReader").isEmpty(); }, 20000)) << frameLogText();
    EXPECT_TRUE(frameLog("CardReader").first().startsWith("CardReader|Not available|")) << frameLogText();
    EXPECT_TRUE(frameLog("CardReader").first().contains(QStringLiteral("listen on UDP port %1").arg(port))) << frameLogText();
    EXPECT_EQ(frame->dxLayoutItemCardReader->caption(), "Not available");
    EXPECT_EQ(frame->dxImageSliderCardReader->itemIndex(), 0) << "the red picture";
    EXPECT_EQ(ShownAlertTexts().mid(alertsBefore).filter("UDP port"), QStringList());
    KeepWindowPictures(frame.get(), QStringLiteral("terminal-udp-reader-port-held"));

    holder.reset();
    ASSERT_TRUE(WaitFor([&] { return frame->dxLayoutItemCardReader->caption() == "Ready"; }, 30000)) << frameLogText();
    EXPECT_EQ(frame->dxImageSliderCardReader->itemIndex(), 1);
    EXPECT_TRUE(frameLog("CardReader").last().startsWith("CardReader|Available again|")) << frameLogText();
    KeepWindowPictures(frame.get(), QStringLiteral("terminal-udp-reader-port-free"));
    QUdpSocket device;
    device.writeDatagram(QByteArray("\x02" "card-4\r\n"), QHostAddress::LocalHost, port);
    ASSERT_TRUE(logged("WMProcessCard()|Card Found|card-4|")) << frameLogText();
    EXPECT_EQ(page(), Page::PageOperation);
}

TEST_P(TerminalCard, AnEmptyOrUnknownCardChangesNoPage)
{
    openAtTheScale();
    holdCard("");
    // The reader's framing leaves nothing of a bare frame.
    WaitFor([] { return false; }, 500);
    EXPECT_TRUE(frameLog("WMProcessCard()").isEmpty()) << frameLogText();
    holdCard("no-such-card");
    ASSERT_TRUE(logged("WMProcessCard()|Card Not Found|no-such-card|")) << frameLogText();
    EXPECT_EQ(page(), Page::PageVehicleType);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = 'no-such-card'"), 0);
    EXPECT_NE(frame->DataModule()->QueryTruck->masterSource(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, TerminalCard, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), unattendedCaseName);

} // namespace
