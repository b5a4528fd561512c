// The main window's first show: the status bar's figures, the log-in, the first start's road
// (the Getting Started wizard, or joining the database's measurement system) and the tile the
// command line asks for.
#include "App/FormMain.h"

#include <QScopedValueRollback>
#include <QScreen>

#include "Accounting/Screens/FrameChartLoadSummary.h"
#include "App/FormMainParts.h"
#include "App/MainFormDatabase.h"
#include "App/VdWizardGettingStarted.h"
#include "Database/DMDatabase.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/System/SystemHelpers.h"
#include "Helper/System/VersionHelpers.h"
#include "MasterData/Modules/SiteMeasurementSystem.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/StatusBar.h"
#include "Platform/Ui/Navigation/TileControl.h"

using namespace FormMainParts;

namespace {

bool has96Dpi(const QWidget *window)
{
    const QScreen *screen = window ? window->screen() : QGuiApplication::primaryScreen();
    return screen && qRound(screen->logicalDotsPerInch()) == 96;
}

TFormMain::FirstRunWizardRunner &firstRunWizardRunner()
{
    static TFormMain::FirstRunWizardRunner runner;
    if (!runner) {
        runner = [](QWidget *mainWindow) {
            TVdWizardGettingStarted wizard(mainWindow);
            wizard.exec();
            wizard.ApplyChoices();
        };
    }
    return runner;
}

} // namespace

void TFormMain::SetFirstRunWizardRunner(FirstRunWizardRunner runner)
{
    firstRunWizardRunner() = std::move(runner);
}

void TFormMain::RunGettingStartedWizard()
{
    try {
        firstRunWizardRunner()(this);
    } catch (const std::exception &error) {
        Ui::ShowException(error);
    }
}

void TFormMain::FormShow()
{
    if (FFirstShowDone)
        return;
    FFirstShowDone = true;

    QWidget *mainForm = Ui::MainForm() ? Ui::MainForm() : this;
    if (has96Dpi(mainForm)) {
        dxNavBar1->setItemFont(font());
        applyWindowFontToPages();
    }
    // Each figure says what it is: bare numbers side by side read as nothing.
    dxStatusBar1->textPanel(PanelAddress)->setPanelText(QStringLiteral("Address: ") + FDMSystem->JvComputerInfoEx1.LocalIPAddress());
    dxStatusBar1->textPanel(PanelTotalMemory)->setPanelText(QStringLiteral("Memory: ") + GetTotalPhysicalMemoryText());
    TimerUpdateRAMUsageTimer();
    dxStatusBar1->textPanel(PanelVersion)->setPanelText(GetFileVersion());

    try {
        Execute(FileDataSourceLogIn);
    } catch (const std::exception &error) {
        // Shown as any error of an event handler is; the rest of the first show still runs,
        // so that a locked-down start without a database still ends the program.
        Ui::ShowException(error);
    }

    dxTileControl1->beginUpdate();
    dxTileControl1->setTitleText(GetProductNameAndVersion());
    dxTileControl1->endUpdate();
    // The first start on this computer asks for the measurement system and the ticket printer;
    // both go into the database, so the wizard waits for a start that has one.
    FFirstStartOwed = !FStateFileExisted;
    // A session that is already ending (a termination signal during the log-in) asks nothing.
    // The wizard comes once the connect's own messages (queued before it) are handled: run
    // inside its modal loop, the lists' first load and the schema's change events held its
    // pages (Next did not answer) and raised their errors over it.
    const bool runRoad = MainFormDatabase().IsConnected() && !FEndingSession;

    const std::optional<QString> home = Sys::FindCmdLineSwitchValue(QStringLiteral("home"));
    if (home && *home == QLatin1String("disabled")) {
        ActionHome->setEnabled(false);
        ActionFileSettings->setEnabled(false);
        FCloseQueryAttached = false;
    }
    if (!ActionHome->isEnabled() && !MainFormDatabase().IsConnected()) {
        // Closing from inside the show would leave the window half shown.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }

    Ui::TileItem *tile = switchTile();
    // The switch's tile opens once the connect's own messages (queued before this) are handled:
    // they load the lists (the ticket tables among them) that its screen opens on, as a click
    // on the tile finds them. Without a database the switch waits for nothing and opens nothing.
    if (!runRoad && !(tile && MainFormDatabase().IsConnected()))
        return;
    // The connect's own call of the road waits for this one, which comes before the tile.
    FFirstShowRoadQueued = runRoad;
    const auto road = [this, runRoad, tile] {
        Ui::AfterStepsBeside(this, [this, runRoad, tile] {
            FFirstShowRoadQueued = false;
            if (!MainFormDatabase().IsConnected() || FEndingSession || Ui::IsTerminating())
                return;
            if (runRoad)
                RunFirstStartRoad();
            if (tile && MainFormDatabase().IsConnected() && !FEndingSession && !dxTileControl1->activeDetailItem()) {
                tile->setEnabled(TileHasScreen(tile));
                tile->click();
            }
        });
    };
    QMetaObject::invokeMethod(this, road, Qt::QueuedConnection);
}

Ui::TileItem *TFormMain::switchTile()
{
    const std::optional<QString> tileSwitch = Sys::FindCmdLineSwitchValue(QStringLiteral("tile"));
    if (!tileSwitch)
        return nullptr;
    Ui::TileItem *tile = nullptr;
    if (*tileSwitch == QLatin1String("charts")) {
        // Opened by the switch, the Charts screen waits for the user to choose a chart.
        AutoSelectFirstChart = false;
        tile = dxTileControl1ItemGraphs;
    } else if (*tileSwitch == QLatin1String("fast-reports")) {
        tile = dxTileControl1ItemFastReports;
    } else if (*tileSwitch == QLatin1String("kiosk")) {
        Execute(ActionViewFullScreen);
        tile = dxTileControl1ItemUnattendedTouch2;
    } else if (*tileSwitch == QLatin1String("print-tickets")) {
        tile = dxTileControl1ItemTicket;
    }
    return tile;
}

// The road runs once the connect's own messages (queued before it) are handled: run inside the
// wizard's modal loop, the lists' first load and the schema's change events held its pages (Next
// did not answer) and raised their errors over it; nor inside the connect's preparation of the
// database, whose waits beside the window run the queue. A session that is already ending (a
// termination signal during the log-in) asks nothing.
void TFormMain::queueFirstStartRoad()
{
    if (FEndingSession)
        return;
    QMetaObject::invokeMethod(this, [this] { Ui::AfterStepsBeside(this, [this] { RunFirstStartRoad(); }); }, Qt::QueuedConnection);
}

// Whichever connect made it, a new database (on every engine) gets the same road: the connect
// told the locale's measurement system, and the wizard lets the site choose its own. A
// database another computer made is joined: this computer takes its system and is told which,
// and a first start here shows the wizard with that system fixed.
void TFormMain::RunFirstStartRoad()
{
    // The first show and the connect each queue the road; the second, run inside the wizard's
    // modal loop, would open a second wizard over the first.
    if (FFirstStartRoadRunning || !MainFormDatabase().IsConnected() || FEndingSession || Ui::IsTerminating())
        return;
    const QScopedValueRollback running(FFirstStartRoadRunning, true);
    // Kept as every release kept it, so that a computer already joined is not told again.
    const QString database = MainFormDatabase().GetDataSourceKey();
    if (DMDatabase && DMDatabase->NewDatabaseMade) {
        SiteMeasurementSystem::MarkJoined(database);
        FFirstStartOwed = false;
        markFirstStartDone();
        RunGettingStartedWizard();
        if (DMDatabase)
            DMDatabase->NewDatabaseMade = false;
        return;
    }
    SiteMeasurementSystem::JoinDatabase(database);
    if (std::exchange(FFirstStartOwed, false)) {
        markFirstStartDone();
        RunGettingStartedWizard();
    }
}

// The window's state file says this computer has started the program: written as the wizard
// comes, not only at a clean exit, so that a program killed or a computer that lost power
// does not greet the site with the wizard again at the next start.
void TFormMain::markFirstStartDone()
{
    cxPropertiesStore1->StoreToQuietly();
}
