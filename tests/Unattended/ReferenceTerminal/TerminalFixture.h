#pragma once

#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "Unattended/Common/TodaysLog.h"
#include "Devices/Readers/DMCardReader2.h"
#include "Devices/Readers/DMCardReader2Settings.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/DigitalIO/ModbusServerThread.h"
#include "Devices/DigitalIO/Seamaxhelpers.h"
#include "Devices/SimulatorLink.h"
#include "Devices/ToolProcess.h"
#include "EndToEnd/Site/IndicatorProcess.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/GridRecordCards.h"
#include "Platform/Ui/Controls/ImageSlider.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Unattended/Common/UnattendedFixture.h"
#include "Unattended/ReferenceTerminal/Screens/FrameUnattendedTouch2.h"
#include "Unattended/SecondCustomerKiosk/Screens/FrameUnattendedTouchHalvenrow.h"
#include "support/Operator/Dialogs.h"

// The terminal as the Unattended Kiosk tile opens it, on the yard of the module's tests: its
// scale reads the indicator simulator on a pseudo-terminal, its card reader a second simulator
// on one of its own, and with an I/O module its lamps are the coils of a Modbus server. With the
// second customer's module of the case, the kiosk is the second customer's.
// The reference terminal and the second customer's kiosk, which share the terminal's design.
inline auto EveryKiosk()
{
    return testing::Values(UnattendedCase(TicketEngine::SQLite), UnattendedCase(TicketEngine::SQLite, UnattendedModule::Halvenrow));
}

class TerminalFixture : public UnattendedModulesFixture {
protected:
    void SetUp() override
    {
        UnattendedModulesFixture::SetUp();
        if (IsSkipped())
            return;
        terminal.reset();
        // The terminal's dialogs are the tests' own to answer, or to leave unanswered.
        answerer.reset();
        // The log keeps the day's entries across modules; each test reads its own.
        ForgetTodaysLog();
        ASSERT_TRUE(indicator.start(0)) << indicator.error().toStdString();
        {
            // The scale first opens the port of the last test, which by now may be another
            // process's pseudo-terminal; a refusal is answered.
            DialogAnswerer stale(Ui::mbOK);
            PointTheScaleAt(indicator.device());
        }
        arguments = {QStringLiteral("vendrel")};
    }

    void TearDown() override
    {
        frame.reset();
        SeaMAXCloseDevice();
        SeaMAXEndSearch();
        Sys::ResetCommandLineArguments();
        UnattendedModulesFixture::TearDown();
    }

    void settings(const std::function<void(TWeighOutSettings &)> &change)
    {
        TWeighOutSettings weighOut;
        change(weighOut);
        weighOut.Save();
    }

    // The terminal made and shown as the tile does, its scale opened.
    void open()
    {
        Sys::SetCommandLineArguments(arguments);
        if (halvenrow())
            frame.reset(Ui::Create<TFrameUnattendedTouchHalvenrow>(nullptr));
        else
            frame.reset(Ui::Create<TFrameUnattendedTouch2>(nullptr));
        frame->resize(1366, 700);
        frame->show();
        frame->OpenScale();
    }

    bool halvenrow() const { return ModuleOf(GetParam()) == UnattendedModule::Halvenrow; }
    // The kiosk's class name: its log category and the stem of its settings file.
    QString kioskName() const { return halvenrow() ? QStringLiteral("TFrameUnattendedTouchHalvenrow") : QStringLiteral("TFrameUnattendedTouch2"); }

    void useModule()
    {
        module = std::make_unique<ModbusServerThread>();
        arguments << QStringLiteral("--iodevice-address") << module->address();
    }

    // The reader's simulator, sending each card once, and the terminal's reader on it.
    void useCardReader()
    {
        reader = std::make_unique<Tool>(VENDREL_INDICATOR_SIM,
                                        QStringList{QStringLiteral("--pty"), QStringLiteral("--control"), QStringLiteral("--once")} + readerLink.arguments());
        ASSERT_FALSE(reader->lineStarting(QStringLiteral("PTY "), 30000).isEmpty());
        readerDevice = readerLink.path();
        arguments << QStringLiteral("--cardreader-name") << QStringLiteral("Gate");
    }
    void pointTheReader()
    {
        Data::Dataset *port = frame->CardReader()->GetSettings()->QueryPort;
        port->edit();
        port->fieldByName(QStringLiteral("port_name"))->setValue(readerDevice);
        port->post();
    }

    // The indicator shows the weight and the terminal has taken it.
    void weigh(int weight)
    {
        ASSERT_TRUE(indicator.playWeight(weight));
        ASSERT_TRUE(WaitFor([&] { return frame->Weight() == weight && !frame->ScaleModule()->NoData; }, 30000))
            << "weight " << weight << " not taken, have " << frame->Weight();
        // The indicator sends every 100 ms: a weight equal to the last one is taken by then too.
        WaitFor([] { return false; }, 250);
    }

    // The visit ends and the scale reads zero: the terminal asks for a card at its first page
    // again (a card read on a later page is dropped).
    void nextCardVisit()
    {
        frame->SetWaitForZero(true);
        weigh(0);
        ASSERT_TRUE(WaitFor([&] { return !frame->WaitingForZero(); }, 10000));
    }

    int page() const { return frame->dxWizardControl1->activePageIndex(); }
    // What the wizard's information panel tells the driver.
    QString infoPanel() const { return frame->dxWizardControl1->findChild<QLabel *>(QStringLiteral("WizardInfoPanel"))->text(); }
    QPushButton *button(Ui::WizardControl::Button kind) const { return frame->dxWizardControl1->button(kind); }
    void press(Ui::WizardControl::Button kind)
    {
        QPushButton *pushed = button(kind);
        // A button that has just come up takes taps once its short guard is over, as a driver's
        // next tap comes.
        WaitFor([&] { return !frame->dxWizardControl1->isTapGuarded(kind); }, 5000);
        ASSERT_TRUE(pushed->isVisible() && pushed->isEnabled()) << pushed->objectName().toStdString();
        QTest::mouseClick(pushed, Qt::LeftButton);
    }
    // A tap on a card of the page's carousel.
    void tapCard(int wizardPage, const QString &text)
    {
        Ui::GridRecordCards *cards = frame->CardViewOfPage(wizardPage)->records();
        // The cards follow a list that was read again when the event loop comes round.
        QCoreApplication::processEvents();
        for (int row = 0; row < cards->recordCount(); ++row)
            if (cards->card(row)->property("text").toString().contains(text)) {
                QTest::mouseClick(cards->card(row), Qt::LeftButton);
                return;
            }
        FAIL() << "no card shows " << text.toStdString();
    }
    QString current(Data::Query *list, const char *field) const { return list->fieldByName(QString::fromLatin1(field))->asString(); }

    // The frame's log entries, as "type|message1|message2|message3".
    QStringList frameLog(const QString &type = QString()) { return logEntries(type, kioskName()); }
    // The entries as one text, for comparisons that print readably.
    std::string frameLogText(const QString &type = QString()) { return frameLog(type).join(QLatin1Char('\n')).toStdString(); }

    IndicatorProcess indicator;
    SimulatorLink readerLink;
    std::unique_ptr<Tool> reader;
    QString readerDevice;
    std::unique_ptr<ModbusServerThread> module;
    QStringList arguments;
    std::unique_ptr<TFrameUnattendedTouch2> frame;
};
