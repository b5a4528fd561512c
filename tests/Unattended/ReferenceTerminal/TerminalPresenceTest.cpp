/*
 * Drives the kiosk frame through its wizard pages and timers, and checks the signal lamps, the
 * cancel question and a lost database connection. A Modbus server stands in for the I/O module, so
 * a lamp can be read both as its coil byte and as the image on screen. Arguments and settings are
 * put in place before open(), and weigh(0) takes the terminal off the zero page before a card is
 * tapped. Timer intervals are shortened so that time-outs and flashes happen within a test, and
 * the log tells which branch a timer took.
 */
#include <QSignalSpy>

#include "Unattended/Common/TodaysLog.h"
#include "Database/DMDatabase.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/Controls/Led.h"
#include "TerminalFixture.h"

namespace {

using Button = Ui::WizardControl::Button;
using Page = TFrameUnattendedTouch2::Page;

// In the coil byte 0x01 is red, 0x02 the middle lamp and 0x04 green, and the on-screen image is
// checked beside it.
class TerminalLamps : public TerminalFixture {
protected:
    // The module's outputs after each of the next ticks of the timer.
    QList<quint8> coilsAfterTicks(QTimer *timer, int ticks)
    {
        QList<quint8> seen;
        // Qt calls slots in the order they were connected, so this reads the coils after the
        // frame's own handler for the same tick. It holds a reference to the local list and has to
        // be disconnected before the return. If the wait runs out, the list is short and the
        // caller's comparison fails.
        const auto connection = QObject::connect(timer, &QTimer::timeout, [&] { seen << module->coils(); });
        WaitFor([&] { return seen.size() >= ticks; }, 5000);
        QObject::disconnect(connection);
        return seen;
    }
    QString addressOf(quint16 port) const { return QStringLiteral("127.0.0.1:%1").arg(port); }
};

TEST_P(TerminalLamps, GreenFlashesUntilTheScaleIsAtZeroThenHoldsAndTheDriversFirstTapShowsRed)
{
    useModule();
    module->setCoils(0x01);
    // A load of 5000 keeps the scale off zero, so the terminal stays on the zero page and goes on
    // flashing.
    indicator.playWeight(5000);
    open();
    ASSERT_TRUE(SeaMAXIsDeviceOpen());
    frame->TimerWaitForZero->setInterval(120);
    frame->TimerWaitForZero->start();
    EXPECT_EQ(coilsAfterTicks(frame->TimerWaitForZero, 4), QList<quint8>({0x00, 0x04, 0x00, 0x04})) << "the red lamp left on goes off at the first tick";
    // Set ahead of weigh(0), because the terminal starts this timer itself on reaching the vehicle
    // page.
    frame->TimerWaitForVehicle->setInterval(120);
    weigh(0);
    ASSERT_EQ(page(), Page::PageVehicleType);
    EXPECT_EQ(coilsAfterTicks(frame->TimerWaitForVehicle, 3), QList<quint8>({0x04, 0x04, 0x04}));
    EXPECT_EQ(frame->dxImageSliderTrafficSignal->itemIndex(), TFrameUnattendedKiosk::SignalGreen);
    tapCard(Page::PageVehicleType, "TT");
    press(Button::Next);
    EXPECT_EQ(module->coils(), 0x01);
    EXPECT_EQ(frame->dxImageSliderTrafficSignal->itemIndex(), TFrameUnattendedKiosk::SignalRed);
    press(Button::Back);
    EXPECT_EQ(module->coils(), 0x01);
    module->setCoils(0x04);
    // Once stopped, this timer cannot write the coils between here and the last check.
    frame->TimerWaitForVehicle->stop();
    tapCard(Page::PageVehicleType, "QD");
    press(Button::Next);
    ASSERT_EQ(page(), Page::PageOperation);
    // Green is put back by hand, so the 0x01 read below must have been written by the step to the
    // customer page.
    module->setCoils(0x04);
    QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
    ASSERT_EQ(page(), Page::PageCustomer);
    EXPECT_EQ(module->coils(), 0x01) << "the customer page shows red";
}

TEST_P(TerminalLamps, WithoutAModuleTheOnScreenSignalFlashesAloneAndOnlyAnAddressIsLogged)
{
    const QString dead = addressOf(DeadPort());
    for (const QString &address : {dead, QString()}) {
        // The list is built anew on each pass, so the address switch of the first pass does not
        // reach the second, which runs with no address.
        arguments = {QStringLiteral("vendrel")};
        if (!address.isEmpty())
            arguments << QStringLiteral("--iodevice-address") << address;
        indicator.playWeight(5000);
        open();
        frame->TimerWaitForZero->setInterval(100);
        frame->TimerWaitForZero->start();
        QList<int> images;
        const auto connection = QObject::connect(frame->TimerWaitForZero, &QTimer::timeout, [&] { images << frame->dxImageSliderTrafficSignal->itemIndex(); });
        WaitFor([&] { return images.size() >= 3; }, 3000);
        QObject::disconnect(connection);
        ASSERT_GE(images.size(), 3);
        // Flashing has two states: the first and third images agree and the second differs.
        EXPECT_NE(images.at(0), images.at(1));
        EXPECT_EQ(images.at(0), images.at(2));
        const QStringList notOpen = frameLog(QStringLiteral("TimerWaitForZeroTimer()"));
        if (address.isEmpty()) {
            EXPECT_TRUE(notOpen.isEmpty());
            EXPECT_TRUE(frameLog(QStringLiteral("TimerKeepAliveTimer()")).isEmpty());
        } else {
            // The handler logs at every tick, so three ticks leave at least three lines.
            EXPECT_GE(notOpen.size(), 3);
            EXPECT_EQ(notOpen.value(0), "TimerWaitForZeroTimer()|Device not open|" + address + "|");
        }
        // The frame goes before the log is cleared, so nothing it writes while closing counts in
        // the next pass.
        frame.reset();
        ForgetTodaysLog();
    }
}

// Three openings give the three answers of the search: nothing found, a module found but not at
// the address asked for, and the module opened. The last one then loses its module. Each
// comparison right after open() is with the whole filtered log, so it also proves that the
// keep-alive ran exactly once by then.
TEST_P(TerminalLamps, TheKeepAliveSaysWhatItFoundOpensTheModuleAndClosesItWhenItStopsAnswering)
{
    const QString dead = addressOf(DeadPort());
    arguments << QStringLiteral("--iodevice-address") << dead;
    open();
    EXPECT_EQ(frameLogText(QStringLiteral("TimerKeepAliveTimer()")), QStringList({"TimerKeepAliveTimer()|SeaMAX: No devices found||"}).join(QLatin1Char('\n')).toStdString());
    frame.reset();
    // The SeaMAX functions belong to no frame, so the search is ended by hand, after the old frame
    // is gone and before the next one opens.
    SeaMAXEndSearch();

    module = std::make_unique<ModbusServerThread>();
    ForgetTodaysLog();
    // The search can now reach a live module while the switch still names the dead address. The
    // terminal must report that address as not found and must not open the other module.
    settings([&](TWeighOutSettings &s) { s.IODeviceSearchAddresses = module->address(); });
    open();
    EXPECT_EQ(frameLogText(QStringLiteral("TimerKeepAliveTimer()")), QStringList({"TimerKeepAliveTimer()|SeaMAX: Device not found|" + dead + "|"}).join(QLatin1Char('\n')).toStdString());
    EXPECT_FALSE(SeaMAXIsDeviceOpen());
    frame.reset();
    SeaMAXEndSearch();

    ForgetTodaysLog();
    arguments = {QStringLiteral("vendrel"), QStringLiteral("--iodevice-address"), module->address()};
    open();
    EXPECT_EQ(frameLogText(QStringLiteral("TimerKeepAliveTimer()")), QStringList({"TimerKeepAliveTimer()|SeaMAX: Open|" + module->address() + "|"}).join(QLatin1Char('\n')).toStdString());
    EXPECT_TRUE(frame->JvLEDSeaMAXStatus->isOn());
    ASSERT_TRUE(frame->TimerKeepAlive->isActive());
    // Lit by hand, so that finding it dark later proves the failed ping put it out.
    frame->JvLEDInput1->setOn(true);
    module->stop();
    frame->TimerKeepAlive->setInterval(100);
    frame->TimerKeepAlive->start();
    // The first line is the earlier "Open", so the ping failure is the second one, at index 1.
    ASSERT_TRUE(WaitFor([&] { return frameLog(QStringLiteral("TimerKeepAliveTimer()")).size() >= 2; }, 5000));
    EXPECT_EQ(frameLog(QStringLiteral("TimerKeepAliveTimer()")).at(1), "TimerKeepAliveTimer()|SeaMAX: Device ping failed|" + module->address() + "|");
    EXPECT_EQ(frame->dxImageSliderTrafficSignal->itemIndex(), TFrameUnattendedKiosk::SignalOff);
    for (Ui::Led *lamp : {frame->JvLEDInput1, frame->JvLEDInput2, frame->JvLEDVehiclePosition, frame->JvLEDSeaMAXStatus})
        EXPECT_FALSE(lamp->isOn()) << lamp->objectName().toStdString();
    EXPECT_FALSE(SeaMAXIsDeviceOpen());
}

TEST_P(TerminalLamps, AnAddressInOtherLetterCaseStillOpensAndTheSwitchWinsOverTheSetting)
{
    module = std::make_unique<ModbusServerThread>();
    // The two addresses differ only in letter case. The log line therefore shows which one was
    // used, and the open device shows that the case did not matter.
    const QString setting = QStringLiteral("localhost:%1").arg(module->port());
    const QString switched = QStringLiteral("LOCALHOST:%1").arg(module->port());
    settings([&](TWeighOutSettings &s) { s.IODeviceIPAddress = setting; });
    arguments << QStringLiteral("--iodevice-address") << switched;
    open();
    EXPECT_EQ(frame->IODeviceAddress(), switched);
    EXPECT_EQ(frameLogText(QStringLiteral("TimerKeepAliveTimer()")), QStringList({"TimerKeepAliveTimer()|SeaMAX: Open|" + switched + "|"}).join(QLatin1Char('\n')).toStdString());
    EXPECT_TRUE(SeaMAXIsDeviceOpen());
}

TEST_P(TerminalLamps, APressOnTheSignalLightsTheLampOfItsThird)
{
    useModule();
    open();
    Ui::ImageSlider *signal = frame->dxImageSliderTrafficSignal;
    // The cases sit on the borders between the thirds. With a height of 300, h is 100: y 99 is
    // still the top lamp, 100 is the middle one and 200 the bottom one.
    const int h = signal->height() / 3;
    const struct {
        int y;
        quint8 coils;
        int image;
    } cases[] = {{h - 1, 0x01, 0}, {h, 0x02, 1}, {2 * h, 0x04, 2}};
    for (const auto &c : cases) {
        // All four low coils start on, so an exact match proves that the press also turned the
        // others off.
        module->setCoils(0x0F);
        QTest::mousePress(signal, Qt::LeftButton, {}, QPoint(signal->width() / 2, c.y));
        EXPECT_EQ(module->coils(), c.coils) << c.y;
        EXPECT_EQ(signal->itemIndex(), c.image) << c.y;
    }
    // At y 1 a left press would light red (0x01), so the 0x04 left by the last case shows that
    // this press did nothing.
    QTest::mousePress(signal, Qt::RightButton, {}, QPoint(signal->width() / 2, 1));
    EXPECT_EQ(module->coils(), 0x04) << "only the left button sets a lamp";
}

class TerminalCancel : public TerminalFixture {};

// A load counts from a magnitude above 100, on either side of zero: 101 and -101 bring the
// sentence about moving off, exactly 100 does not, and in test mode 101 does not either.
TEST_P(TerminalCancel, TheMoveOffLineAsksOnlyWhenALoadIsOnTheScaleOutsideTestMode)
{
    const struct {
        bool testMode;
        int weight;
        bool moveOff;
    } cases[] = {{false, 101, true}, {false, -101, true}, {false, 100, false}, {true, 101, false}};
    for (const auto &c : cases) {
        settings([&](TWeighOutSettings &s) { s.UnattendedTestMode = c.testMode ? 1 : 0; });
        open();
        weigh(0);
        weigh(c.weight);
        ASSERT_EQ(page(), Page::PageVehicleType);
        // The answerer has to exist before the press, because the question is modal and press()
        // comes back only once it is closed.
        DialogAnswerer answerer(Ui::mbNo);
        press(Button::Cancel);
        ASSERT_EQ(answerer.texts().size(), 1);
        const QString question = answerer.texts().at(0);
        EXPECT_EQ(question.contains("If you click Yes, you must move off the scale."), c.moveOff) << c.weight << " " << c.testMode;
        EXPECT_TRUE(question.endsWith("If you do not choose Yes or No, the operation will be canceled automatically in 1 minute."))
            << question.toStdString();
        EXPECT_EQ(page(), Page::PageVehicleType) << "No goes on with the operation";
        frame.reset();
    }
}

TEST_P(TerminalCancel, AQuestionNobodyAnswersClosesItselfAndTheTerminalWaitsForZeroAgain)
{
    open();
    weigh(0);
    tapCard(Page::PageVehicleType, "TT");
    press(Button::Next);
    ASSERT_EQ(page(), Page::PageOwner);
    frame->TimerCloseCancelDialog->setInterval(300);
    // Runs inside the dialog's own event loop while press() below is blocked, 200 ms before the
    // shortened timer closes the question.
    QTimer::singleShot(100, [&] { EXPECT_TRUE(frame->CancelDialog->isVisible()); });
    press(Button::Cancel);
    EXPECT_FALSE(frame->CancelDialog->isVisible());
    EXPECT_EQ(page(), Page::PageZero);
    EXPECT_TRUE(frame->WaitingForZero());
    const QStringList cancel = frameLog(QStringLiteral("ActionCancelExecute()"));
    EXPECT_EQ(cancel.join('\n').toStdString(), "ActionCancelExecute()|ShowModal()||\nActionCancelExecute()|ShowModal()|Cancel|2");
    EXPECT_EQ(frameLog(QStringLiteral("TimerCloseCancelDialogTimer()")).size(), 1);
    EXPECT_TRUE(frame->dxLayoutLabeledItemZeroInstructions->isVisible());
}

TEST_P(TerminalCancel, ATimedOutOperationAnsweredNoStartsTheFullTimeOutAgain)
{
    open();
    weigh(0);
    tapCard(Page::PageVehicleType, "TT");
    // Long enough that a loaded machine still finds most of the time-out left after the answer.
    frame->TimerOperationTimeout->setInterval(1500);
    press(Button::Next);
    ASSERT_TRUE(frame->TimerOperationTimeout->isActive());
    DialogAnswerer answerer(Ui::mbNo);
    ASSERT_TRUE(WaitFor([&] { return !answerer.texts().isEmpty(); }, 10000));
    EXPECT_TRUE(answerer.texts().at(0).contains("The system has timed out waiting for user input.")) << answerer.texts().at(0).toStdString();
    EXPECT_TRUE(answerer.texts().at(0).contains("Do you want to cancel this operation?"));
    ASSERT_TRUE(WaitFor([&] { return !frame->CancelDialog->isVisible(); }, 10000));
    EXPECT_TRUE(frame->TimerOperationTimeout->isActive());
    // A full restart gives 1500 ms, so up to 500 ms may pass between the answer and this line.
    EXPECT_GT(frame->TimerOperationTimeout->remainingTime(), 1000);
    // The time-out wording must not stay behind for the next question, which may come from the
    // Cancel button.
    EXPECT_EQ(frame->CancelMessage(), "Are you sure you want to cancel this operation?\n\n");
    EXPECT_EQ(page(), Page::PageOwner);
    // Stopped so that it does not ask again while the test is being taken down.
    frame->TimerOperationTimeout->stop();
}

TEST_P(TerminalCancel, ALostConnectionStopsTheTerminalAndItsReturnStartsAtTheZeroPage)
{
    useModule();
    open();
    weigh(0);
    tapCard(Page::PageVehicleType, "TT");
    press(Button::Next);
    ASSERT_TRUE(frame->ScaleModule()->IsPortOpen());
    // Green beforehand, so the red read after the loss was written by the terminal's reaction to
    // it.
    module->setCoils(0x04);
    Data::Connection *connection = DMDatabase->GetConnection();
    // The signal is emitted by hand and the database itself stays up; only the terminal's handling
    // of the loss and the return is tested.
    emit connection->lost(connection);
    ASSERT_TRUE(WaitFor([&] { return infoPanel() == "Lost connection to server."; }));
    EXPECT_EQ(module->coils(), 0x01);
    for (QTimer *timer : {frame->TimerKeepAlive, frame->TimerOperationTimeout, frame->TimerWaitForVehicle, frame->TimerWaitForZero})
        EXPECT_FALSE(timer->isActive()) << timer->objectName().toStdString();
    EXPECT_FALSE(frame->ScaleModule()->IsPortOpen());

    // The zero page may last only until the scale's first zero comes in: the pages shown are
    // recorded, not polled.
    QList<int> shown;
    QObject::connect(frame->dxWizardControl1, &Ui::WizardControl::pageChanged, frame.get(), [&shown](int index) { shown << index; });
    DMDatabase->Recovering = true;
    emit connection->restored(connection);
    ASSERT_TRUE(WaitFor([&] { return !shown.isEmpty(); })) << "no page after the restore";
    EXPECT_EQ(shown.first(), int(Page::PageZero)) << "pages shown: " << testing::PrintToString(shown);
    EXPECT_TRUE(frame->ScaleModule()->IsPortOpen());
    EXPECT_TRUE(frame->TimerKeepAlive->isActive());
}

// A TEST_P suite runs only through a line like this one, so a new suite in this file needs its
// own.
INSTANTIATE_TEST_SUITE_P(Engines, TerminalLamps, EveryKiosk(), unattendedCaseName);
INSTANTIATE_TEST_SUITE_P(Engines, TerminalCancel, EveryKiosk(), unattendedCaseName);

} // namespace
