/*
 * Carries the shared part of a card-operated station, from making the reader and data module to
 * closing them. A derived station supplies its data module and wizard through callbacks, and its
 * timers and actions through the public members, which must be set before the methods here use
 * them. A card taken marks the operation as started, a weigh-in arms the action for an added
 * ticket, and a stored ticket's number and table are kept for Re-print. BeforeDestruction closes
 * the running parts, and ReleaseCamerasAndCardReader frees them.
 */
#include "Unattended/Common/Screens/FrameUnattendedCardStation.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "Cameras/Screens/FrameIPCamera.h"
#include "Database/DMDatabase.h"
#include "Devices/Readers/DMCardReader2.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Data/DMUnattendedBase.h"
#include "Unattended/Common/Screens/StationProcessLog.h"
#include "Unattended/Common/Screens/StationSettings.h"

TFrameUnattendedCardStation::TFrameUnattendedCardStation(QWidget *owner, const Profile &profile) : TFrameUnattendedKiosk(owner, profile) {}

// Defaulted here and not in the header, because the unique_ptr needs the complete TDMCardReader2
// type to delete it.
TFrameUnattendedCardStation::~TFrameUnattendedCardStation() = default;

// The order counts: the reader's failures are followed before anything else is made, and KioskData
// is used only after makeDataModule has run. The camera frame gets no parent, so it stays this
// class's to delete.
void TFrameUnattendedCardStation::MakeCardReaderDataAndCameras(const std::function<void()> &makeDataModule)
{
    const TQuietSchemaNotices quiet;
    FDMCardReader2 = std::make_unique<TDMCardReader2>(nullptr);
    // The card reader's failures are the station's to show: a driver meets no dialog of it.
    FollowCardReader(FDMCardReader2.get());
    makeDataModule();
    ShowListWeightsInDisplayedUnit(*KioskData()->ShownWeights);
    if (FWeighOutSettings->IPCameraCaptureEnabled)
        FFrameIPCamera = new TFrameIPCamera(nullptr);
}

// A card that is not taken returns early and leaves FOperationStarted as it was.
bool TFrameUnattendedCardStation::TakeDriversCard(Data::Query *trucks, Data::Dataset *inbound,
                                                  const std::function<void(const QString &)> &addTruck)
{
    if (!TakeCard(FDMCardReader2.get(), trucks, inbound, FCardNumber, addTruck))
        return false;
    FOperationStarted = true;
    return true;
}

// Clearing the pointer makes KioskCamera return null from here on, and lets a second call pass
// without effect.
void TFrameUnattendedCardStation::ReleaseCamerasAndCardReader()
{
    delete FFrameIPCamera;
    FFrameIPCamera = nullptr;
    FDMCardReader2.reset();
}

Ui::LayoutGroup *TFrameUnattendedCardStation::BeginStationLayout(const std::function<void()> &buildWizard)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    dxLayoutControl1 = new Ui::LayoutControl(this);
    dxLayoutControl1->setObjectName(QStringLiteral("dxLayoutControl1"));
    outer->addWidget(dxLayoutControl1);
    dxLayoutControl1->beginUpdate();
    BuildStatusArea(dxLayoutControl1->root());
    buildWizard();
    // Needs the wizard's pages, so it follows buildWizard.
    AlignTopRowWithThePages();
    Ui::LayoutGroup *root = dxLayoutControl1->root();
    BuildKeyboardGroup(root);
    // The staff's keyboard key is checked while the keyboard is open, however it was opened
    // or closed (the driver's button, the search field's close, a page turn), so that each
    // press of it turns the keyboard over.
    if (ActionToggleTouchKeyboard)
        connect(dxLayoutGroupKeyboard, &Ui::LayoutGroup::expandedChanged, ActionToggleTouchKeyboard, &QAction::setChecked);
    return root;
}

// Only the height is corrected for hidden pages. If the hint is 900 with a page of 400 showing and
// the tallest page needs 650, the result is 900 + 250 = 1150. Starting from the shown page keeps
// the difference from going below 0. Without a wizard the plain hint and border are returned.
QSize TFrameUnattendedCardStation::WholeContentSize() const
{
    const int border = 2 * dxLayoutControl1->frameWidth();
    QSize whole = dxLayoutControl1->widget()->sizeHint() + QSize(border, border);
    // The content's hint holds the page shown now; each page keeps the room it needs once shown.
    if (const QWidget *shown = dxWizardControl1 ? dxWizardControl1->page(dxWizardControl1->activePageIndex()) : nullptr) {
        int tallest = shown->minimumSizeHint().height();
        for (int page = 0; page < dxWizardControl1->pageCount(); ++page)
            tallest = qMax(tallest, dxWizardControl1->page(page)->minimumSizeHint().height());
        whole.rheight() += tallest - shown->minimumSizeHint().height();
    }
    return whole;
}

// The log members stay null until this has run, so the methods that show or hide the log need it
// first.
void TFrameUnattendedCardStation::BuildProcessLog(Ui::LayoutGroup *root, bool takesLeftoverHeight)
{
    const TStationProcessLog::Parts log = TStationProcessLog::Build(this, root, takesLeftoverHeight);
    dxLayoutGroupLog = log.group;
    cxGridLogDBTableView1 = log.lines;
    cxLabelProcessState = log.processState;
}

// Can be run again after a settings change: the unique connection keeps one ticket from triggering
// the slot twice. The wizard, the timers and ActionTicketAdded must exist by then.
void TFrameUnattendedCardStation::ApplySiteSettings()
{
    FZeroRange = FWeighOutSettings->ZeroRange;
    FMinimumWeight = FWeighOutSettings->MinimumWeight;
    TStationSettings::Apply(*this, dxWizardControl1, TimerOperationTimeout, TimerClearTicketPrinted);
    StartIODevice();
    // Without the switch another station's ticket changes nothing here.
    if (!Sys::FindCmdLineSwitchValue(QStringLiteral("bidirectional")))
        disconnect(ActionTicketAdded, &QAction::triggered, this, &TFrameUnattendedCardStation::ActionTicketAddedExecute);
    else
        connect(ActionTicketAdded, &QAction::triggered, this, &TFrameUnattendedCardStation::ActionTicketAddedExecute, Qt::UniqueConnection);
    FTestMode = FWeighOutSettings->UnattendedTestMode != 0;
}

void TFrameUnattendedCardStation::BeforeDestruction()
{
    // Set before anything is closed, so that code running during the closing can already see it.
    FBeingDestroyed = true;
    CloseAsStationGoes({TimerOperationTimeout, TimerWaitForVehicle, TimerWaitForZero}, FDMCardReader2.get(), FFrameIPCamera);
}

void TFrameUnattendedCardStation::resizeEvent(QResizeEvent *event)
{
    TFrameUnattendedKiosk::resizeEvent(event);
    FitInstructionsToWindow();
}

void TFrameUnattendedCardStation::ShowProcessLogArea(bool shown)
{
    dxLayoutGroupLog->setVisible(shown);
}

// The fitting waits for the next pass of the event loop, when the layout has settled. The table is
// the timer's context object, so the call is dropped if the table goes first.
void TFrameUnattendedCardStation::ActionProcessLogVisibleExecute()
{
    const bool shown = ActionProcessLogVisible->isChecked();
    dxLayoutGroupLog->setVisible(shown);
    MakeRoomForProcessLog(shown);
    // The columns fit the lines in sight once the table has its height below the page.
    if (shown)
        QTimer::singleShot(0, cxGridLogDBTableView1, [lines = cxGridLogDBTableView1] { lines->applyBestFit(); });
}

// Setting the action to null makes it work once per arming; BeforeTicketWrite arms it again.
void TFrameUnattendedCardStation::ActionTicketAddedExecute()
{
    TimerClearTicketPrinted->start();
    KioskData()->TicketAddedAction = nullptr;
}

void TFrameUnattendedCardStation::BeforeTicketWrite(int operation)
{
    if (operation == 1)
        KioskData()->TicketAddedAction = ActionTicketAdded;
}

void TFrameUnattendedCardStation::TicketPrinted()
{
    ActionReprint->setEnabled(true);
    dxWizardControl1->customButton(1)->setEnabled(true);
}

// A save that stored nothing leaves the earlier ticket in place: after ticket 57, a call with 0
// still leaves 57 to print. Number and table change together, as the number is looked up in that
// table.
void TFrameUnattendedCardStation::KeepLastTicket(int serialNumber, const QString &tableName)
{
    if (serialNumber > 0) {
        FLastSerialNumber = serialNumber;
        FLastTicketTable = tableName;
    }
}

// Does nothing until a ticket has been kept. The repaint draws the disabled button at once, before
// printing holds up the event loop; TicketPrinted turns both the action and the button on again.
void TFrameUnattendedCardStation::ActionReprintExecute()
{
    if (FLastSerialNumber < 1)
        return;
    ActionReprint->setEnabled(false);
    dxWizardControl1->customButton(1)->setEnabled(false);
    dxWizardControl1->repaint();
    ReprintTicket(FLastTicketTable, FLastSerialNumber);
}
