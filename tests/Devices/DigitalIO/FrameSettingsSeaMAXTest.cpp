#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <memory>

#include "DigitalIOFixture.h"
#include "Devices/DigitalIO/DigitalIOLayer.h"
#include "Devices/Screens/FrameSettingsSeaMAX.h"
#include "ModbusServerThread.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "support/Fakes/SilentServer.h"
#include "support/Operator/Dialogs.h"
#include "support/Operator/WindowAnswers.h"
#include "support/Display/WindowFit.h"
#include "support/WaitFor.h"

namespace {

using Page = TFrameSettingsSeaMAX;

class FrameSettingsSeaMAXTest : public DigitalIOFixture {
protected:
    // The page as the settings window makes it, after its first search with the candidates.
    std::unique_ptr<Page> searchedPage(const QString &searchAddresses)
    {
        setCandidates(QString(), searchAddresses);
        std::unique_ptr<Page> page(Ui::Create<Page>(nullptr));
        page->resize(1000, 700);
        page->show();
        EXPECT_TRUE(WaitFor([&] { return status(*page).contains(QLatin1String(" found in ")); }, 5000)) << qPrintable(status(*page));
        return page;
    }
    static QString status(const Page &page) { return page.dxLayoutLabeledItemEnumDevicesCaption->text(); }
    static int statusImage(const Page &page) { return page.dxLayoutLabeledItemEnumDevicesImage->property("imageIndex").toInt(); }
    static int inputImage(const Page &page, int point) { return page.dxLayoutImageItemInput[point]->property("imageIndex").toInt(); }
    static QList<bool> switches(const Page &page)
    {
        QList<bool> on;
        for (QPushButton *toggle : page.dxToggleSwitch)
            on.append(toggle->isChecked());
        return on;
    }
    // A click on the box of "Poll inputs", where the user clicks.
    static void clickPollInputs(Page &page)
    {
        QCheckBox *box = page.dxLayoutCheckBoxItemPollInputs;
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    static void settle(Page &page)
    {
        QCoreApplication::processEvents();
        page.dxLayoutControl1->rebuildIfPending();
    }
};

TEST_F(FrameSettingsSeaMAXTest, TheFirstSearchListsTheModulesWithItsTime)
{
    ModbusServerThread first;
    ModbusServerThread second;
    auto page = searchedPage(first.address() + QLatin1Char(',') + second.address());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^2 found in (\\d+ ms|\\d+\\.\\d\\d secs)$")).match(status(*page)).hasMatch()) << qPrintable(status(*page));
    EXPECT_EQ(page->cxComboBoxDeviceAddress->count(), 2);
    EXPECT_EQ(page->cxComboBoxDeviceAddress->itemText(0), first.address());
    EXPECT_EQ(page->cxComboBoxDeviceAddress->currentIndex(), -1);
    EXPECT_EQ(statusImage(*page), Page::ImageBlack);
    settle(*page);
    EXPECT_FALSE(page->dxToggleSwitch[0]->isEnabled());
    EXPECT_FALSE(page->dxLayoutCheckBoxItemPollInputs->isEnabled());
    EXPECT_FALSE(page->ActionDeviceClose->isEnabled());
    EXPECT_TRUE(page->dxLayoutLabeledItemVersionString->markup().startsWith(QLatin1String("Driver version: ")));
}

TEST_F(FrameSettingsSeaMAXTest, ChoosingAModuleShowsItsOutputsAndSwitchesThem)
{
    ModbusServerThread first;
    ModbusServerThread second;
    second.setCoils(0x09);
    auto page = searchedPage(first.address() + QLatin1Char(',') + second.address());
    page->cxComboBoxDeviceAddress->setCurrentIndex(1);
    settle(*page);
    EXPECT_NE(page->Device()->Handle, 0u);
    EXPECT_EQ(statusImage(*page), Page::ImageGreen);
    EXPECT_EQ(switches(*page), (QList<bool>{true, false, false, true}));
    EXPECT_TRUE(page->dxToggleSwitch[2]->isEnabled());
    EXPECT_TRUE(page->ActionDeviceClose->isEnabled());
    EXPECT_EQ(second.coilWrites(), 0) << "showing the outputs writes nothing";
    EXPECT_EQ(SeaMAXDeviceHandle, 0u) << "the page never opens the traffic signal's device";

    second.setCoils(0x01);
    QTest::mouseClick(page->dxToggleSwitch[2], Qt::LeftButton);
    EXPECT_EQ(second.coils(), 0x05);
    EXPECT_EQ(page->dxToggleSwitch[2]->text(), QLatin1String("On"));
    QTest::mouseClick(page->dxToggleSwitch[2], Qt::LeftButton);
    EXPECT_EQ(second.coils(), 0x01);
    EXPECT_EQ(first.coilWrites(), 0);
}

TEST_F(FrameSettingsSeaMAXTest, PollingFollowsTheInputsUntilUnchecked)
{
    ModbusServerThread server;
    auto page = searchedPage(server.address());
    page->Timer1->setInterval(20);
    page->cxComboBoxDeviceAddress->setCurrentIndex(0);
    settle(*page);
    ASSERT_TRUE(page->dxLayoutCheckBoxItemPollInputs->isEnabled());
    server.setInputs(0x05);
    clickPollInputs(*page);
    ASSERT_TRUE(WaitFor([&] { return inputImage(*page, 0) == Page::ImageGreen; }));
    EXPECT_EQ(inputImage(*page, 1), Page::ImageBlack);
    EXPECT_EQ(inputImage(*page, 2), Page::ImageGreen);
    EXPECT_EQ(inputImage(*page, 3), Page::ImageBlack);
    server.setInputs(0x08);
    ASSERT_TRUE(WaitFor([&] { return inputImage(*page, 3) == Page::ImageGreen; }));
    EXPECT_EQ(inputImage(*page, 0), Page::ImageBlack);

    clickPollInputs(*page);
    EXPECT_FALSE(page->Timer1->isActive());
    server.setInputs(0x01);
    QTest::qWait(100);
    EXPECT_EQ(inputImage(*page, 3), Page::ImageGreen) << "the images stay where they were";
    EXPECT_EQ(inputImage(*page, 0), Page::ImageBlack);
}

TEST_F(FrameSettingsSeaMAXTest, ANewSearchClosesTheModuleAndClearsTheChoice)
{
    ModbusServerThread server;
    auto page = searchedPage(server.address());
    page->cxComboBoxDeviceAddress->setCurrentIndex(0);
    clickPollInputs(*page);
    ASSERT_TRUE(page->Timer1->isActive());
    ASSERT_NE(page->Device()->Handle, 0u);
    page->ActionDeviceEnum->trigger();
    EXPECT_EQ(page->Device()->Handle, 0u);
    EXPECT_EQ(page->cxComboBoxDeviceAddress->currentIndex(), -1);
    EXPECT_FALSE(page->dxLayoutCheckBoxItemPollInputs->isChecked());
    EXPECT_FALSE(page->Timer1->isActive());
    EXPECT_TRUE(status(*page).startsWith(QLatin1String("1 found in "))) << qPrintable(status(*page));
    settle(*page);
    EXPECT_FALSE(page->dxToggleSwitch[0]->isEnabled());
}

TEST_F(FrameSettingsSeaMAXTest, AModuleThatWentTellsItCouldNotBeOpened)
{
    auto server = std::make_unique<ModbusServerThread>();
    auto page = searchedPage(server->address());
    ASSERT_EQ(page->cxComboBoxDeviceAddress->count(), 1);
    server.reset();
    DialogAnswerer answerer;
    page->cxComboBoxDeviceAddress->setCurrentIndex(0);
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_TRUE(answerer.texts().first().startsWith(QLatin1String("The device could not be opened."))) << qPrintable(answerer.texts().first());
    EXPECT_TRUE(answerer.texts().first().contains(QLatin1String("Error code: -1"))) << qPrintable(answerer.texts().first());
    settle(*page);
    EXPECT_EQ(page->Device()->Handle, 0u);
    EXPECT_EQ(statusImage(*page), Page::ImageBlack);
    EXPECT_FALSE(page->dxToggleSwitch[0]->isEnabled());
}

TEST_F(FrameSettingsSeaMAXTest, ASearchWithoutModulesCountsNone)
{
    auto page = searchedPage(QStringLiteral("127.0.0.1:%1").arg(DeadPort()));
    EXPECT_TRUE(status(*page).startsWith(QLatin1String("0 found in "))) << qPrintable(status(*page));
    EXPECT_EQ(page->cxComboBoxDeviceAddress->count(), 0);
    page.reset();
    EXPECT_EQ(SeaMAXSearchHandle, 0u) << "leaving the page ends the search";
}

// Three addresses of the search list take the connection and never answer (a module that hangs,
// another program on its port): the page's search waits for them beside the window, all at once,
// so it is over in about one answer's time-out, the window answers and its timers run meanwhile,
// and the module that answers is listed alone.
TEST_F(FrameSettingsSeaMAXTest, ModulesThatNeverAnswerAreWaitedForBesideTheWindowAllAtOnce)
{
    SilentServer silent[3];
    ModbusServerThread module;
    QStringList addresses;
    for (const SilentServer &server : silent) {
        ASSERT_TRUE(server.isListening());
        addresses << QStringLiteral("127.0.0.1:%1").arg(server.port());
    }
    addresses.insert(1, module.address());
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    // Ticks while the search is under way: it shows the wait cursor.
    int ticks = 0;
    QTimer ticking;
    ticking.callOnTimeout([&] { ticks += QGuiApplication::overrideCursor() != nullptr; });
    ticking.start(20);
    WindowAnswers::longestStallMs();
    setCandidates(QString(), addresses.join(QLatin1Char(',')));
    std::unique_ptr<Page> page(Ui::Create<Page>(nullptr));
    page->resize(1000, 700);
    page->show();
    ASSERT_TRUE(WaitFor([&] { return status(*page).contains(QLatin1String(" found in ")); }, 5000)) << qPrintable(status(*page));
    const qint64 stalled = WindowAnswers::longestStallMs();
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms while the modules were asked";
    EXPECT_GE(ticks, 3) << "the window's timers stopped while the modules were asked";
    const QRegularExpressionMatch took = QRegularExpression(QStringLiteral("^1 found in (?:(\\d+) ms|(\\d+\\.\\d\\d) secs)$")).match(status(*page));
    ASSERT_TRUE(took.hasMatch()) << qPrintable(status(*page));
    const double tookMs = took.captured(1).isEmpty() ? took.captured(2).toDouble() * 1000 : took.captured(1).toDouble();
    EXPECT_LT(tookMs, 3 * DigitalIO::AnswerTimeoutMs) << "the modules were asked one after another";
    ASSERT_EQ(page->cxComboBoxDeviceAddress->count(), 1);
    EXPECT_EQ(page->cxComboBoxDeviceAddress->itemText(0), module.address());
}

} // namespace

namespace {

// A search that waits for a module that never answers takes the longest and says so in the
// longest words the page shows beside the device's choice ("1 found in 503 ms"): at the width the settings window gives the page on a
// small notebook's screen, the answer, the choice and the outputs stand whole, nothing scrolls
// sideways.
TEST_F(FrameSettingsSeaMAXTest, ASlowSearchsAnswerStandsWholeBesideTheChoiceOnASmallScreen)
{
    SilentServer silent;
    ModbusServerThread module;
    ASSERT_TRUE(silent.isListening());
    setCandidates(QString(), QStringLiteral("127.0.0.1:%1,%2").arg(silent.port()).arg(module.address()));
    std::unique_ptr<Page> page(Ui::Create<Page>(nullptr));
    // The page's room at 1024 x 600 beside the settings window's list of pages.
    page->resize(660, 540);
    page->show();
    ASSERT_TRUE(WaitFor([&] { return status(*page).contains(QLatin1String(" found in ")); }, 5000)) << qPrintable(status(*page));
    settle(*page);
    const QStringList faults = WindowFitFaults(page.get(), QRect(QPoint(0, 0), SmallScreen));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
