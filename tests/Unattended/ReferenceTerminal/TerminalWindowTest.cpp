#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QSpinBox>

#include "Devices/DigitalIO/ModbusServerThread.h"
#include "TerminalFixture.h"
#include "Unattended/ReferenceTerminal/Screens/FormUnattended.h"
#include "Unattended/Common/Screens/FrameSettingsUnattended.h"

namespace {

using Page = TFrameUnattendedTouch2::Page;

// The terminal in its own window, as the tile shows it with "Open in new window".
class TerminalWindow : public TerminalFixture {
protected:
    void TearDown() override
    {
        if (window)
            QFile::remove(settingsFile());
        window.reset();
        TerminalFixture::TearDown();
    }
    void makeWindow()
    {
        Sys::SetCommandLineArguments(arguments);
        window.reset(Ui::Create<TFormUnattended>(nullptr));
    }
    QString settingsFile() const { return window ? window->SettingsFileName() : QString(); }
    TFrameUnattendedTouch2 *terminal() const { return window->Terminal(); }

    std::unique_ptr<TFormUnattended> window;
};

TEST_P(TerminalWindow, ClosingHidesTheWindowAndClosesTheScaleAndShowingItAgainWaitsForZero)
{
    makeWindow();
    QFile::remove(settingsFile());
    EXPECT_EQ(window->parentWidget(), nullptr) << "a window of its own, not transient for the main window";
    window->show();
    window->setGeometry(40, 50, 500, 400); // whole on the screen, so kept
    ASSERT_TRUE(WaitFor([&] { return terminal()->ScaleModule()->IsPortOpen(); }, 5000));
    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(WaitFor([&] { return !terminal()->WaitingForZero(); }, 5000));
    const QRect placed = window->geometry();

    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(terminal()->ScaleModule()->IsPortOpen());
    EXPECT_TRUE(QFile::exists(settingsFile()));

    ASSERT_TRUE(indicator.playWeight(5000));
    window->show();
    EXPECT_TRUE(terminal()->ScaleModule()->IsPortOpen());
    EXPECT_TRUE(terminal()->WaitingForZero());
    EXPECT_EQ(terminal()->dxWizardControl1->activePageIndex(), Page::PageZero);
    EXPECT_EQ(window->geometry(), placed);

    // Full screen at the last close: the next window starts maximised and without a border.
    window->ActionViewFullScreen->trigger();
    window->close();
    window.reset();
    makeWindow();
    EXPECT_TRUE(window->ActionViewFullScreen->isChecked());
    // The desktops here cover the task bar with a borderless window in the full-screen state.
    EXPECT_TRUE(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) << int(window->windowState());
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    // Left, it is the framed normal window it was before the full screen it closed in, not
    // full screen again.
    window->show();
    window->ActionViewFullScreen->trigger();
    EXPECT_FALSE(window->windowState() & Qt::WindowFullScreen) << int(window->windowState());
    EXPECT_FALSE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->geometry(), placed);
}

// Closed, the window serves no driver: its light is off as the program's end leaves it, and
// nothing turns it green again (it went on flashing green after the close).
TEST_P(TerminalWindow, ClosingTheWindowTurnsTheLightOffAsTheProgramsEndDoes)
{
    useModule();
    makeWindow();
    window->show();
    ASSERT_TRUE(WaitFor([&] { return terminal()->ScaleModule()->IsPortOpen(); }, 5000));
    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(WaitFor([&] { return module->coils() == 0x04; }, 10000)) << "green while a vehicle is awaited: " << int(module->coils());

    window->close();
    EXPECT_TRUE(WaitFor([&] { return module->coils() == 0x00; }, 5000)) << int(module->coils());
    // The wait for a vehicle would flash or hold green again: it does not.
    WaitFor([] { return false; }, 2000);
    EXPECT_EQ(module->coils(), 0x00);
    EXPECT_FALSE(terminal()->CardReader()->IsPortOpen());
    // Shown again, it serves again: green while a vehicle is awaited.
    window->show();
    ASSERT_TRUE(indicator.playWeight(0));
    EXPECT_TRUE(WaitFor([&] { return module->coils() == 0x04; }, 15000)) << int(module->coils());
}

// The staff's F11 during a driver's operation changes the window, not the operation.
TEST_P(TerminalWindow, FullScreenAndBackKeepTheDriversPage)
{
    makeWindow();
    QFile::remove(settingsFile());
    window->show();
    ASSERT_TRUE(WaitFor([&] { return terminal()->ScaleModule()->IsPortOpen(); }, 5000));
    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(WaitFor([&] { return terminal()->dxWizardControl1->activePageIndex() == Page::PageVehicleType; }, 5000));
    window->ActionViewFullScreen->trigger();
    ASSERT_TRUE(WaitFor([&] { return window->isVisible() && (window->windowFlags() & Qt::FramelessWindowHint); }, 5000));
    EXPECT_FALSE(terminal()->WaitingForZero());
    EXPECT_EQ(terminal()->dxWizardControl1->activePageIndex(), Page::PageVehicleType);
    // The scale 5000 lb would hold a new wait for zero: none started.
    ASSERT_TRUE(indicator.playWeight(5000));
    window->ActionViewFullScreen->trigger();
    ASSERT_TRUE(WaitFor([&] { return window->isVisible() && !(window->windowFlags() & Qt::FramelessWindowHint); }, 5000));
    WaitFor([] { return false; }, 500);
    EXPECT_FALSE(terminal()->WaitingForZero());
    EXPECT_EQ(terminal()->dxWizardControl1->activePageIndex(), Page::PageVehicleType);
    EXPECT_TRUE(terminal()->ScaleModule()->IsPortOpen());
}

TEST_P(TerminalWindow, StayOnTopOnlyTicksItsMark)
{
    makeWindow();
    window->show();
    window->ActionViewStayOnTop->trigger();
    EXPECT_TRUE(window->ActionViewStayOnTop->isChecked());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
}

// The settings page of the terminals.
class TerminalSettingsPage : public TerminalFixture {
protected:
    std::unique_ptr<TFrameSettingsUnattended> makePage() { return std::unique_ptr<TFrameSettingsUnattended>(Ui::Create<TFrameSettingsUnattended>(nullptr)); }
    // The stored text of every key, to compare a visit's effect.
    static QStringList storedKeys()
    {
        TWeighOutSettings s;
        return {QString::number(s.MinimumWeight), QString::number(s.ZeroRange), s.IODeviceIPAddress, QString::number(s.OperationTimeout),
                QString::number(s.OperationCompleteMessageDuration), QString::number(s.PageTransitionEffect), QString::number(s.ScrollBars),
                QString::number(s.DetectOnOffScale), QString::number(s.AllowReprint), QString::number(s.DetectVehiclePosition),
                QString::number(s.UnattendedTestMode), QString::number(s.UnattendedNewWindow), QString::number(s.ProcessNewCard),
                QString::number(s.CarouselRecordCount), QString::number(s.CarouselAlphaLevel), QString::number(s.CarouselStartScale),
                QString::number(s.CarouselEndScale)};
    }
};

TEST_P(TerminalSettingsPage, ShowsTheStoredValuesAndAnUntouchedVisitKeepsThem)
{
    settings([](TWeighOutSettings &s) {
        s.MinimumWeight = 0;
        s.ZeroRange = 60;
        s.IODeviceIPAddress = "10.9.9.9";
        s.OperationTimeout = 0;
        s.ProcessNewCard = true;
        s.CarouselStartScale = 70;
    });
    const QStringList before = storedKeys();
    {
        const auto page = makePage();
        EXPECT_EQ(page->cxLabelMinimumWeight->text(), "0");
        EXPECT_EQ(page->cxLabelZeroRange->text(), "60");
        EXPECT_EQ(page->cxComboBox1->count(), 0) << "no module answers";
        EXPECT_EQ(page->cxComboBox1->currentText(), "10.9.9.9");
        EXPECT_EQ(page->SpinEditOperationTimeout->value(), 0);
        EXPECT_TRUE(page->cxCheckBoxProcessNewCard->isChecked());
        EXPECT_EQ(page->cxSpinEditCarouselStartScale->value(), 70);
        page->cxSpinEditOperationCompleteDuration->setValue(0);
        EXPECT_EQ(page->cxSpinEditOperationCompleteDuration->value(), 1) << "the message stays at least a second";
        page->cxSpinEditOperationCompleteDuration->setValue(5);
    }
    EXPECT_EQ(storedKeys(), before);
}

TEST_P(TerminalSettingsPage, AFoundModuleIsOfferedAndATypedAddressIsSavedAsTyped)
{
    ModbusServerThread server;
    settings([&](TWeighOutSettings &s) { s.IODeviceIPAddress = server.address(); });
    {
        const auto page = makePage();
        EXPECT_EQ(page->cxComboBox1->count(), 1);
        EXPECT_EQ(page->cxComboBox1->itemText(0), server.address());
        page->cxComboBox1->setEditText("192.168.7.40");
        page->cxTrackBarMinimumWeight->setValue(2400);
        EXPECT_EQ(page->cxLabelMinimumWeight->text(), "2400");
        page->cxCheckBoxUnattendedNewWindow->setChecked(true);
    }
    TWeighOutSettings stored;
    EXPECT_EQ(stored.IODeviceIPAddress, "192.168.7.40");
    EXPECT_EQ(stored.MinimumWeight, 2400);
    EXPECT_TRUE(stored.UnattendedNewWindow);
    EXPECT_FALSE(SeaMAXIsDeviceOpen());
}

INSTANTIATE_TEST_SUITE_P(Engines, TerminalWindow, testing::Values(TicketEngine::SQLite), unattendedCaseName);
INSTANTIATE_TEST_SUITE_P(Engines, TerminalSettingsPage, testing::Values(TicketEngine::SQLite), unattendedCaseName);

} // namespace
