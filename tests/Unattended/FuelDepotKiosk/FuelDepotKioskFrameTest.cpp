/*
 * Drives the unattended weighing kiosk from outside: feeds it weights, clicks, switches, files and
 * connection signals, then checks its pages, labels, timers, lamps, log and settings. The frame,
 * the argument list and the module come from the fixture and are shared by its helpers and the
 * tests. Switches, settings, files and the module are prepared before the frame is opened. After
 * that, weigh() moves the kiosk between pages, and resetting the frame ends it, which several
 * tests use to see what its destruction leaves behind.
 */
#include <QRegularExpression>

#include "Database/Helpers/Dbhelpers.h"
#include "FuelDepotKioskFixture.h"
#include "FolderImport/Data/DMFolderMonitor.h"
#include "FolderImport/Data/VdMonitoredItem.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/Led.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Shell/TileScreens.h"
#include "support/ThreadNames.h"

namespace {

// Adds cleanup by list to the fixture: a test enters the paths it creates, and TearDown() deletes
// them. GoogleTest runs TearDown() even when an ASSERT leaves the test body early, so a failed
// test does not leave its files to the next one.
class FuelDepotKioskFrame : public FuelDepotKioskFixture {
protected:
    void TearDown() override
    {
        for (const QString &folder : folders)
            QDir(folder).removeRecursively();
        // Removing a path that does not exist merely returns false, so a test may list a file
        // before writing it.
        for (const QString &file : files)
            QFile::remove(file);
        FuelDepotKioskFixture::TearDown();
    }

    // A folder of the data folder that the test fills; removed again after it.
    QString scratchFolder(const QString &path)
    {
        // Listed before it is created, so that a folder made only in part is still removed.
        folders << path;
        // Content left by an interrupted run would otherwise count as this test's own.
        QDir(path).removeRecursively();
        // EXPECT and not ASSERT, because the fatal form needs a function returning void and this
        // one returns the path.
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    // Replaces the file's whole content; the QFile flushes and closes when it goes out of scope. A
    // failed ASSERT leaves only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    static void writeText(const QString &path, const QByteArray &text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(text);
    }

    // Deleted with everything in them, so only folders that belong wholly to the test may be
    // listed; single files in a shared folder go into the other list.
    QStringList folders;
    QStringList files;
};

TEST_P(FuelDepotKioskFrame, TheTileOpensTheKioskOnTheNamedScaleWithItsLiveWeight)
{
    RegisterFuelDepotKioskScreen();
    const TTileScreen *screen = TileScreens::Find("TFrameUnattendedTouchQOV");
    ASSERT_NE(screen, nullptr);
    arguments << "--scale-name" << "Scale 1";
    Sys::SetCommandLineArguments(arguments);
    QWidget mainWindow;
    TTileScreenContext context;
    context.mainWindow = &mainWindow;
    context.weighOutViewType = 7;
    QWidget *made = screen->create(context);
    frame.reset(qobject_cast<TFrameUnattendedTouchQOV *>(made));
    ASSERT_NE(frame, nullptr);
    // A parent widget deletes its children, and mainWindow dies at the end of this test while the
    // fixture's pointer still holds the frame. Detaching leaves one owner. It also hides the
    // widget, so show() has to follow.
    frame->setParent(nullptr);
    frame->resize(1366, 700);
    frame->show();
    EXPECT_FALSE(frame->ScaleModule()->IsPortOpen()) << "the scale opens once the screen shows";
    screen->afterShow(frame.get(), context);
    EXPECT_TRUE(frame->ScaleModule()->IsPortOpen());
    EXPECT_TRUE(frame->dxLayoutItemScaleDisplay->isCaptionVisible());
    EXPECT_EQ(frame->dxLayoutItemScaleDisplay->caption(), "Scale 1");
    // The expectation is taken from the scale's own action, so the check holds whether or not this
    // scale can be zeroed.
    const bool zero = frame->ScaleModule()->ScaleZero->isEnabled();
    EXPECT_EQ(frame->cxButtonZeroScale1->isVisibleTo(frame.get()), zero);
    EXPECT_EQ(frame->dxLayoutItemZeroScale2->isVisible(), zero);

    weigh(5000, true);
    EXPECT_TRUE(frame->JvLEDGross->isOn());
    EXPECT_TRUE(frame->JvLEDMotion->isOn());
    weigh(5000);
    EXPECT_TRUE(frame->JvLEDGross->isOn());
    EXPECT_FALSE(frame->JvLEDMotion->isOn());
}

TEST_P(FuelDepotKioskFrame, TheWaitForZeroEndsWithinTheZeroRangeAndASecondWaitChangesNothing)
{
    settings([](TWeighOutSettings &s) { s.ZeroRange = 100; });
    open();
    // The limit itself counts as zero, on both sides: with a range of 100, 150 and -150 keep the
    // kiosk waiting, while 100 and -100 end the wait.
    const struct {
        int weight;
        bool waiting;
    } cases[] = {{150, true}, {-150, true}, {100, false}, {-100, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.weight);
        weigh(c.weight);
        frame->SetWaitForZero(true);
        // The next message of the same weight decides.
        weigh(c.weight);
        EXPECT_EQ(frame->WaitingForZero(), c.waiting);
        EXPECT_EQ(page(), c.waiting ? Page::PageZero : Page::PageOperation);
        // Of these two timers one runs at a time: the zero timer during the wait, the vehicle
        // timer after it.
        EXPECT_EQ(frame->TimerWaitForZero->isActive(), c.waiting);
        EXPECT_EQ(frame->TimerWaitForVehicle->isActive(), !c.waiting);
    }
    // Leaving the wait shows the Operation page with its description as the status.
    EXPECT_FALSE(frame->MovingForward());
    EXPECT_EQ(frame->cxLabelProcessState->text(), "Select an Operation");

    // Far outside the range of 100, so the wait stays on for the second call.
    weigh(3000);
    frame->SetWaitForZero(true);
    ASSERT_EQ(page(), Page::PageZero);
    // Starting a running QTimer again registers a new timer with a new id, so an unchanged id
    // shows that the second call left it running.
    const int timerId = frame->TimerWaitForZero->timerId();
    const int vehicleStarts = frame->VehicleTimerStarts();
    frame->SetWaitForZero(true);
    EXPECT_EQ(page(), Page::PageZero);
    EXPECT_EQ(frame->TimerWaitForZero->timerId(), timerId) << "the wait's timer was not started again";
    EXPECT_EQ(frame->VehicleTimerStarts(), vehicleStarts);
}

// The net the completion stores: the chosen weigh-in's weight (14,000) against the scale's, the
// heavier of the two the gross. A total tare left on the weigh-in row is not what it stores.
TEST_P(FuelDepotKioskFrame, ThePrintPageShowsTheNetAgainstTheChosenWeighIn)
{
    open();
    weigh(0);
    Data::Query *inbound = frame->DataModule()->QueryTicketInbound;
    const int chosen = inbound->fieldByName("serial_number")->asInteger();
    // A misleading tare that would show up in the result: 15000 - 12000 gives 3000, whereas the
    // weigh-in's 14000 gives the expected 2000.
    db()->execSQL("UPDATE shipment_ticket SET total_tare = 15000 WHERE serial_number = :s", {chosen});
    inbound->refresh();
    // The refresh reads the rows anew, so the cursor is put back on the chosen ticket before the
    // click uses it.
    ASSERT_TRUE(inbound->locate("serial_number", chosen));
    QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
    ASSERT_EQ(page(), Page::PagePrint);
    weigh(12000);
    const QString net = frame->dxFormattedLabelNet->markup();
    // The colour may be any six hex digits; the number must be exactly 2000, without separator or
    // unit.
    EXPECT_TRUE(QRegularExpression(R"(^\[B\]\[COLOR=#[0-9A-Fa-f]{6}\]2000\[/COLOR\]\[/B\]$)").match(net).hasMatch()) << net.toStdString();

    press(Button::Back);
    ASSERT_EQ(page(), Page::PageTrailer1);
    // A label that still followed the scale would now show 14000 - 13000 = 1000.
    weigh(13000);
    EXPECT_EQ(frame->dxFormattedLabelNet->markup(), net) << "another page leaves the label alone";
}

TEST_P(FuelDepotKioskFrame, InstructionFilesFillTheZeroPageOrTheInstructionsGroup)
{
    // The module's folder also holds its query files: only the two instruction files come and go.
    const QString folder = QDir(DMDatabase->GetCommonSQLFolderName()).filePath("DMUnattendedQOV");
    files << folder + "/0.bbcode" << folder + "/1.bbcode";
    ASSERT_NO_FATAL_FAILURE(writeText(folder + "/0.bbcode", "[B]Drive on slowly.[/B]"));
    ASSERT_NO_FATAL_FAILURE(writeText(folder + "/1.bbcode", "Tap [B]Weigh In[/B] for a new load."));
    open();
    EXPECT_EQ(frame->dxFormattedLabelPageZero1->markup(), "[B]Drive on slowly.[/B]");
    EXPECT_FALSE(frame->dxLayoutGroupInstructions->isVisible());
    weigh(0);
    ASSERT_EQ(page(), Page::PageOperation);
    EXPECT_TRUE(frame->dxLayoutGroupInstructions->isVisible());
    EXPECT_EQ(frame->dxLayoutLabeledItemInstructions->markup(), "Tap [B]Weigh In[/B] for a new load.");
    // A fifth of the window's width with the fraction cut off: 1366 would give 273.
    EXPECT_EQ(frame->dxLayoutLabeledItemInstructions->maximumWidth(), int(frame->window()->width() * 0.2));
    QTest::mouseClick(frame->cxButtonWeighIn, Qt::LeftButton);
    ASSERT_EQ(page(), Page::PageCategory);
    EXPECT_FALSE(frame->dxLayoutGroupInstructions->isVisible()) << "no file for this page";
}

TEST_P(FuelDepotKioskFrame, TheGridViewsAreKeptUnderTheInstanceName)
{
    arguments << "--name" << "bay2";
    open();
    EXPECT_TRUE(frame->SettingsFileName().endsWith("/TFrameUnattendedTouchQOV_bay2_settings.ini")) << frame->SettingsFileName().toStdString();
    const QString file = frame->SettingsFileName();
    // Removed while the frame lives, so the file found after the reset must have been written by
    // the frame's destruction.
    QFile::remove(file);
    Ui::Grid *customers = frame->GridOfPage(Page::PageCustomer);
    customers->setLevelVisible(0, false);
    customers->setLevelVisible(1, true);
    frame.reset();
    EXPECT_TRUE(QFile::exists(file));
    open();
    EXPECT_EQ(frame->GridOfPage(Page::PageCustomer)->activeLevel(), 1);
    // The frame goes first, since destroying it writes the file again.
    frame.reset();
    QFile::remove(file);

    // The name becomes part of a file name, so one with a path in it is refused: the constructor
    // throws and no frame is made.
    arguments = {"vendrel", "--name", "../bay2"};
    Sys::SetCommandLineArguments(arguments);
    EXPECT_THROW(frame.reset(Ui::Create<TFrameUnattendedTouchQOV>(nullptr)), VdError);
}

TEST_P(FuelDepotKioskFrame, WithoutTheSwitchesAnotherKiosksTicketAndTheCamerasChangeNothing)
{
    open();
    // The cancel question waits for its text, a warning with Yes and No.
    ASSERT_NE(frame->CancelDialog, nullptr);
    EXPECT_EQ(frame->CancelDialog->dialogType(), Ui::MsgDlgType::Warning);
    EXPECT_NE(frame->CancelDialog->button(Ui::mbYes), nullptr);
    EXPECT_NE(frame->CancelDialog->button(Ui::mbNo), nullptr);
    EXPECT_FALSE(frame->CancelDialog->isVisible());
    EXPECT_EQ(frame->CameraFrame(), nullptr);
    EXPECT_FALSE(frame->dxLayoutItemIPCamera->isVisible());
    frame->ActionTicketAdded->trigger();
    EXPECT_FALSE(frame->TimerClearTicketPrinted->isActive());
    // The switch is added for a new frame, so the one opened without it is ended first.
    frame.reset();

    arguments << "--bidirectional";
    open();
    frame->ActionTicketAdded->trigger();
    EXPECT_TRUE(frame->TimerClearTicketPrinted->isActive());
}

TEST_P(FuelDepotKioskFrame, ALostConnectionStopsTheKioskUntilItIsRestored)
{
    useModule();
    open();
    ASSERT_TRUE(WaitFor([&] { return frame->JvLEDSeaMAXStatus->isOn(); }, 15000)) << frameLogText();
    weigh(0);
    ASSERT_EQ(page(), Page::PageOperation);
    // A pattern other than the 0x01 expected below, so that value must come from the handling of
    // the loss.
    module->setCoils(0x04);
    // Short enough that a vehicle wait started by mistake would show within the two seconds
    // watched below.
    frame->TimerWaitForVehicle->setInterval(100);
    const int vehicleStarts = frame->VehicleTimerStarts();
    Data::Connection *connection = DMDatabase->GetConnection();
    // The signal is emitted by hand; the test needs no real break in the connection.
    emit connection->lost(connection);
    ASSERT_TRUE(WaitFor([&] { return infoPanel() == "Lost connection to server."; }));
    EXPECT_EQ(module->coils(), 0x01);
    for (QTimer *timer : {frame->TimerKeepAlive, frame->TimerOperationTimeout, frame->TimerWaitForVehicle, frame->TimerWaitForZero})
        EXPECT_FALSE(timer->isActive()) << timer->objectName().toStdString();
    EXPECT_FALSE(frame->ScaleModule()->IsPortOpen());
    EXPECT_FALSE(frame->CardReader()->IsPortOpen());
    EXPECT_EQ(page(), Page::PageOperation);
    // The kiosk stays stopped: no wait for a vehicle starts while the database is gone.
    WaitFor([] { return false; }, 2000);
    EXPECT_FALSE(frame->TimerWaitForVehicle->isActive());
    EXPECT_EQ(frame->VehicleTimerStarts(), vehicleStarts);
    EXPECT_EQ(infoPanel(), "Lost connection to server.");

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

TEST_P(FuelDepotKioskFrame, ALostConnectionWhileWaitingForZeroKeepsTheZeroPage)
{
    open();
    weigh(3000);
    frame->SetWaitForZero(true);
    ASSERT_EQ(page(), Page::PageZero);
    const int vehicleStarts = frame->VehicleTimerStarts();
    Data::Connection *connection = DMDatabase->GetConnection();
    emit connection->lost(connection);
    ASSERT_TRUE(WaitFor([&] { return infoPanel() == "Lost connection to server."; }));
    EXPECT_EQ(page(), Page::PageZero);
    EXPECT_FALSE(frame->TimerWaitForVehicle->isActive());
    EXPECT_FALSE(frame->TimerWaitForZero->isActive());
    EXPECT_EQ(frame->VehicleTimerStarts(), vehicleStarts);
    DMDatabase->Recovering = true;
    emit connection->restored(connection);
    // The page was PageZero all along and proves nothing about the restore; the timer running
    // again does.
    ASSERT_TRUE(WaitFor([&] { return frame->TimerWaitForZero->isActive(); }));
    EXPECT_EQ(page(), Page::PageZero);
}

TEST_P(FuelDepotKioskFrame, FreeingTheKioskTurnsTheLampsOffAndWritesItsSettings)
{
    useModule();
    open();
    ASSERT_TRUE(WaitFor([&] { return frame->JvLEDSeaMAXStatus->isOn(); }, 15000)) << frameLogText();
    const QString file = frame->SettingsFileName();
    QFile::remove(file);
    // Binary 101, two coils on, so reading 0x00 afterwards shows that both were switched off.
    module->setCoils(0x05);
    frame.reset();
    EXPECT_EQ(module->coils(), 0x00);
    EXPECT_EQ(frameLog("BeforeDestruction()"), QStringList{"BeforeDestruction()|SeaMAX: Closed|" + module->address() + "|"});
    EXPECT_TRUE(QFile::exists(file));
}

TEST_P(FuelDepotKioskFrame, TheKioskHoldsTheMonitoredQueriesOfItsFolderWhileItRuns)
{
    // Cleared along with the common folder below, so the single monitored item expected can only
    // come from Units.sql.
    QDir(QDir(CurrentSQLFolder()).filePath("DMFolderMonitor")).removeRecursively();
    const QString folder = scratchFolder(QDir(CurrentCommonSQLFolder()).filePath("DMFolderMonitor"));
    ASSERT_NO_FATAL_FAILURE(writeText(folder + "/Units.sql", "SELECT unit_id, description FROM vndrel30_measurement_unit\n"));
    open();
    ASSERT_NE(frame->FolderMonitor(), nullptr);
    // Fatal, because front() on an empty container is undefined.
    ASSERT_EQ(frame->FolderMonitor()->MonitoredItems.size(), 1u);
    EXPECT_TRUE(frame->FolderMonitor()->MonitoredItems.front()->Query->isActive());
    // The watching thread takes its name once it runs, a moment after the watch is asked for.
    EXPECT_TRUE(WaitFor([] { return ThreadRunsNamed("File System Mon"); }, 10000)) << "the folder is watched while the kiosk runs";
    frame.reset();
    EXPECT_TRUE(WaitFor([] { return !ThreadRunsNamed("File System Mon"); }, 10000)) << "the watching ended with the kiosk";
}

TEST_P(FuelDepotKioskFrame, ALookUpFindsTheRowWithoutRegardToCaseAndLogsWhatItCannotDo)
{
    open();
    Data::MemTable *trucks = frame->DataModule()->FDMemTableTruck;
    ASSERT_TRUE(frame->DataModule()->QueryOwner->locate("owner", "ACME"));
    EXPECT_TRUE(ProcessLookup(trucks, "truck_id", "t1"));
    EXPECT_EQ(trucks->fieldByName("truck_id")->asString(), "T1");
    EXPECT_FALSE(ProcessLookup(trucks, "no_such_column", "T1"));
    Data::Query *station = frame->DataModule()->QueryStation;
    station->close();
    EXPECT_FALSE(ProcessLookup(station, "description", "L1"));
    QStringList entries;
    Data::MemTable *log = DMLog->FDMemTableLog;
    // The log also takes entries of other types. The two failed look-ups must leave one entry
    // each, in call order, and the successful one none.
    for (log->first(); !log->eof(); log->next())
        if (log->fieldByName("Type")->asString() == "ProcessLookup()")
            entries << log->fieldByName("Category")->asString() + "|" + log->fieldByName("Message1")->asString();
    EXPECT_EQ(entries, QStringList({"FDMemTableTruck|Locate", "QueryStation|QueryStation inactive"}));
}

// TEST_P bodies run only through an instantiation; each engine listed here runs the whole set
// once.
INSTANTIATE_TEST_SUITE_P(Engines, FuelDepotKioskFrame, testing::Values(TicketEngine::SQLite), ticketEngineName);

} // namespace
