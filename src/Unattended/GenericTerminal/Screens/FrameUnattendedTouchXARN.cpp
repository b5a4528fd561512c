// The Generic industry's terminal: its components, construction (which opens the scale), the
// page flow, the wait for zero and for a vehicle, the I/O module's keep-alive, the process log,
// the view modes and teardown.
#include "Unattended/GenericTerminal/Screens/FrameUnattendedTouchXARN.h"

#include <QActionGroup>
#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "Database/DMDatabase.h"
#include "Platform/Ui/Core/ScaledFont.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Devices/DigitalIO/Seamaxhelpers.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Controls/ActivityIndicator.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/GridRecordCards.h"
#include "Platform/Ui/Controls/ImageSlider.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/Led.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Shell/TileScreens.h"
#include "Unattended/Common/Screens/StationStart.h"
#include "Unattended/Common/Screens/StationTile.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Data/DMUnattended.h"
#include "Unattended/Common/Screens/KioskNamedParts.h"
#include "Unattended/Common/Screens/VisitTimers.h"
#include "Unattended/Common/Screens/KioskWizardButtons.h"
#include "Unattended/Common/Screens/SelectionListViews.h"
#include "Unattended/Common/Screens/SelectionGrid.h"

// Guides a driver through a weighing visit as a chain of wizard pages, from the zero check through
// the pick lists to taring or printing. The page number is the shared key: texts, button states,
// page builders, grids and datasets are found by it, so the tables below must keep the order of
// the pages. Arriving on a page runs dxWizardControl1PageChanged, which refreshes that page's
// list, settles the choice made on the page before and may move on by itself when a list offers no
// choice. SetWaitForZero switches between waiting for an empty scale and waiting for a vehicle,
// while a separate keep-alive timer brings the I/O module up step by step. Construction binds the
// lists before it opens the scale, and teardown silences timers and scale before the data module
// goes.
static void initGenericKioskResources()
{
    // Qt does not allow this macro inside a namespace, which is why the function stands outside
    // the anonymous one below. It registers the pictures behind the :/trafficsignal/ paths, so it
    // has to run before buildStatusArea loads them.
    Q_INIT_RESOURCE(TrafficSignal);
}

namespace {

// The page holds its controls in its middle, whatever room the frame leaves it, and asks for
// their room: a page that the keyboard or the process log shortens never cuts them.
void CentreOnPage(QWidget *page, std::initializer_list<QWidget *> controls)
{
    // Every control goes into the same cell, 0,0, so several controls lie on top of each other.
    // The print page relies on this: its preview box and its printed box share the middle, and a
    // hidden one takes no room.
    auto *layout = new QGridLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *control : controls)
        layout->addWidget(control, 0, 0, Qt::AlignCenter);
}

// The texts stay plain literals here and go through tr() where they are used, so the table can be
// a constant that exists before any translator is installed.
struct PageText {
    const char *title;
    const char *description;
};
// Indexed directly by page number, so a new page needs its row at the same position. Page 4, for
// instance, reads the fifth row, "Select an Operation". The title goes to the wizard when the page
// is added, the description to the information panel when the page is shown.
const PageText PageTexts[] = {
    {"Please move off scale. Checking zero, please wait...", "Please move off scale. Checking zero, please wait..."},
    {"Select a Vehicle Type", "Select a Vehicle Type and tap Next to continue"},
    {"Select an Owner", "Select an Owner and tap Next to continue"},
    {"Select a Truck", "Select a Truck and tap Next to continue"},
    {"Select an Operation", "Select an Operation"},
    {"Tare weight updated", "Tare weight has been updated. Please move off scale."},
    {"Select a Customer", "Select a Customer and tap Next to continue"},
    {"Select an Order", "Select an Order and tap Next to continue"},
    {"Select a Lot Number", "Select a Lot Number and tap Next to continue"},
    {"Print a ticket", "Tap the Print button to print a ticket"},
};

// The list pages: grid name, columns shown on the cards.
struct ListPage {
    // The wizard page number, which is not the position in the list: customers are on page 6 but
    // stand at index 3, because the operation and tare pages between them have no list.
    int page;
    const char *grid;
    QList<TSelectionGrid::Column> columns;
};
// The order of the entries is a contract. FGrids and FLayoutViews are filled in the order the
// selection pages are built, and bindLists pairs its data sources by the same index, so an entry
// moved here alone would show one list's data in another list's grid. The static is built at the
// first call and shared afterwards.
const QList<ListPage> &ListPages()
{
    using T = TFrameUnattendedTouchXARN;
    static const QList<ListPage> pages = {
        {T::PageVehicleType, "cxGridVehicleType", {{"type", "Vehicle Type"}}},
        {T::PageOwner, "cxGridOwner", {{"owner", "Owner"}}},
        {T::PageTruck,
         "cxGridTruck",
         {{"truck_id", "Truck ID"}, {"vehicle_type", "Vehicle Type"}, {"owner", "Owner"}, {"description", "Description"}, {"tare_shown", "Tare"},
          {"tare_date", "Last tared"}}},
        {T::PageCustomer,
         "cxGridCustomer",
         {{"customer_id", "Customer ID"}, {"name", "Name"}, {"addr1", "Address 1"}, {"addr2", "Address 2"}, {"addr3", "Address 3"}}},
        {T::PageOrder, "cxGridOrder", {{"contract_id", "Order ID"}, {"owner", "Owner"}, {"description", "Description"}}},
        {T::PageOrderItem, "cxGridOrderItem", {{"item", "Lot Number"}, {"description", "Description"}}},
    };
    return pages;
}

// Turns a page number into the index shared by ListPages, FGrids and FLayoutViews; page 7, the
// orders, gives 4.
int ListIndexOfPage(int page)
{
    return TSelectionGrid::IndexOfPage(ListPages(), page);
}

// Which wizard buttons each page enables (Cancel, Back, Next, Finish, Refresh); -1 leaves the
// button as it is.
struct PageButtons {
    // These are ints because cancel, back, next and finish know three states. Refresh knows two:
    // setPageButtons tests it with != 0, so a -1 there would enable it.
    int cancel, back, next, finish, refresh;
};
// One row for each page number. The -1 for Cancel on the customer, order and lot pages keeps the
// state the earlier page set: a driver coming from the operation page, whose row says 1, can still
// cancel.
const PageButtons ButtonsOfPage[] = {
    {0, 0, 0, 0, 0},  // Zero
    {1, 0, 1, 0, 1},  // Vehicle type
    {1, 1, 1, 0, 1},  // Owner
    {1, 1, 1, 0, 1},  // Truck
    {1, 1, 0, 0, 0},  // Operation
    {0, 0, 0, 0, 0},  // Tare updated
    {-1, 1, 1, 0, 1}, // Customer
    {-1, 1, 1, 0, 1}, // Order
    {-1, 1, 1, 0, 1}, // Lot number
    {1, 1, 1, 1, 0},  // Print
};

// A picture for the Tare-updated and printed boxes: a scale deck with a tick.
QPixmap DonePicture()
{
    // A new QPixmap has undefined contents, so it is filled with transparency before anything is
    // painted; the label's own background then shows around the tick.
    QPixmap image(96, 72);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(22, 36), QPointF(40, 54), QPointF(74, 16)}));
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 4));
    painter.drawLine(QPointF(6, 66), QPointF(90, 66));
    return image;
}

QLabel *PictureLabel(QWidget *parent)
{
    auto *picture = new QLabel(parent);
    picture->setPixmap(DonePicture());
    picture->setAlignment(Qt::AlignCenter);
    return picture;
}

// The system's short date and long time, as each line of the process log starts.
QString LogStamp()
{
    // A long time format such as "HH:mm:ss t" becomes "HH:mm:ss " once the zone mark is removed,
    // and trimmed() takes off the space left behind. No separator follows the stamp, so the logged
    // text has to bring its own.
    const QLocale locale;
    QString time = locale.timeFormat(QLocale::LongFormat);
    // The zone name is no part of a time of day.
    time.remove(QLatin1Char('t'));
    return locale.toString(QDateTime::currentDateTime(), locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + time.trimmed());
}

} // namespace

// The order of the steps matters. Actions come before the layout, because the operation page takes
// its button captions from them. The widgets come before the settings that show or hide them, and
// the data module comes before the lists that are bound to it. The scale follows when gauge and
// lists are ready, and the first wait state is chosen last of these.
TFrameUnattendedTouchXARN::TFrameUnattendedTouchXARN(QWidget *owner)
    : TFrameUnattendedKiosk(owner, [] {
          // The base class needs the profile before this class's body runs, so it is made in place
          // by a lambda. It captures nothing, since no member of this class exists yet at that
          // point.
          Profile profile{QStringLiteral("TFrameUnattendedTouchXARN"), QStringLiteral("DMUnattended")};
          profile.ownSettingsFile = false;
          profile.followsConnection = false;
          return profile;
      }())
{
    initGenericKioskResources();
    // The tables the terminal writes are made or brought up to date here, facing the driver.
    const TQuietSchemaNotices quiet;
    buildActions();
    buildTimers();
    buildLayout();
    // 4, 5.
    HideLayoutGroupBorders(dxLayoutControl1);
    FZeroRange = FWeighOutSettings->ZeroRange;
    FMinimumWeight = FWeighOutSettings->MinimumWeight;
    // The setting is in minutes and the timer in milliseconds: 5 becomes 300000. A negative
    // setting is raised to 0, which SetWaitForZero and the page handler read as "no time-out".
    TimerOperationTimeout->setInterval(qMax(0, FWeighOutSettings->OperationTimeout) * 60000);
    // This setting is in seconds: 10 becomes 10000 milliseconds, and a negative one becomes 0.
    TimerClearTicketPrinted->setInterval(qMax(0, FWeighOutSettings->OperationCompleteMessageDuration) * 1000);
    // Only 2 and 3 select an effect; any other number, 0 and 1 included, changes pages without a
    // transition.
    switch (FWeighOutSettings->PageTransitionEffect) {
    case 2: dxWizardControl1->setTransition(Ui::WizardControl::Transition::Fade); break;
    case 3: dxWizardControl1->setTransition(Ui::WizardControl::Transition::Slide); break;
    default: dxWizardControl1->setTransition(Ui::WizardControl::Transition::None); break;
    }
    // 6, 7.
    FDMReportCustomTicket = std::make_unique<TDMReportCustomTicket>(nullptr);
    // This hides the layout items and leaves the lamps in being, so code that switches JvLED1 and
    // JvLED2 needs no check of the setting.
    dxLayoutItemLED1->setVisible(FWeighOutSettings->DetectOnOffScale != 0);
    dxLayoutItemLED2->setVisible(FWeighOutSettings->DetectOnOffScale != 0);
    // 8. The I/O module: only the setting names it; this terminal reads no switch.
    SeaMAXStartSearch();
    // The address is stored before the handler below runs, as the handler compares it with the
    // devices it finds. That direct call makes the first attempt at once instead of one interval
    // later. With an empty address it ends in the failed-ping branch, and the timer is then not
    // started.
    FIODeviceAddress = FWeighOutSettings->IODeviceIPAddress;
    TimerKeepAliveTimer();
    if (!FIODeviceAddress.isEmpty())
        TimerKeepAlive->start();
    // 9. The lists.
    FDMUnattended.reset(Ui::Create<TDMUnattended>(nullptr));
    // Until the data module exists, dxWizardControl1PageChanged returns at its first check. Page
    // changes during the building of the wizard therefore touch no query.
    ShowListWeightsInDisplayedUnit(*FDMUnattended->ShownWeights);
    bindLists();
    // 10. The scale.
    OpenScale();
    // 11, 12.
    SetWaitForZero(FWeighOutSettings->UnattendedTestMode == 0);
    // In test mode SetWaitForZero(false) has just gone to the vehicle type page, so the terminal
    // can be used without an empty scale. Otherwise SetWaitForZero(true) leaves the page alone,
    // and the zero page has to be chosen here.
    if (FWeighOutSettings->UnattendedTestMode == 0)
        dxWizardControl1->setActivePageIndex(PageZero);
    // Zero stands for "no ticket to print again"; the page handler enables the re-print button
    // only while this number is above 0.
    FLastSerialNumber = 0;
    setReprintEnabled(false);
    // The setting decides whether the button can be seen at all. Enabling goes on regardless
    // through setReprintEnabled, on a button that may be hidden.
    dxWizardControl1->customButton(ButtonReprint)->setVisible(FWeighOutSettings->AllowReprint != 0);
    // 13.
    QApplication::restoreOverrideCursor();
}

// What can call back into the frame is silenced first, then the devices are closed, and the
// objects they work with go last. Member widgets are still alive throughout, because Qt deletes
// the children after this body has ended.
TFrameUnattendedTouchXARN::~TFrameUnattendedTouchXARN()
{
    // Set before anything else, so that a page change set off by the teardown returns at once in
    // dxWizardControl1PageChanged.
    FBeingDestroyed = true;
    for (QTimer *timer : {TimerKeepAlive, TimerOperationTimeout, TimerWaitForVehicle, TimerWaitForZero, TimerClearTareUpdated, TimerClearTicketPrinted})
        timer->stop();
    // The scale has to let go of the gauge and of this frame while both still exist.
    CloseScale();
    CloseIODevice(QStringLiteral("~TFrameUnattendedTouchXARN()"));
    // The list holds plain pointers, so clearing it deletes no view. From here on CardViewOfPage
    // answers null.
    FLayoutViews.clear();
    FDMReportCustomTicket.reset();
    FDMUnattended.reset();
}

void TFrameUnattendedTouchXARN::buildActions()
{
    const auto action = [this](const char *name, const QString &text) { return TKioskNamedParts::Action(this, name, text); };
    ActionPrint = action("ActionPrint", tr("Print"));
    ActionTare = action("ActionTare", tr("Tare"));
    ActionWeighOut = action("ActionWeighOut", tr("Weigh Out"));
    ActionSignalStop = action("ActionSignalStop", tr("Stop"));
    ActionSignalEnter = action("ActionSignalEnter", tr("Enter"));
    ActionCancel = action("ActionCancel", tr("Cancel"));
    ActionRefresh = action("ActionRefresh", tr("Refresh"));
    ActionReprint = action("ActionReprint", tr("Re-print"));
    ActionProcessLogVisible = action("ActionProcessLogVisible", tr("Process log"));
    ActionProcessLogVisible->setCheckable(true);
    ActionProcessLogVisible->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    ActionProcessLogVisible->setShortcutContext(Qt::WindowShortcut);

    // The view modes, listed in the popup menu; no control opens it.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    using Mode = Ui::GridLayoutView::ViewMode;
    // The address of each member pointer is handed over so that the helper can fill it in. Modes
    // travel as int and are cast back in SetLayoutViewMode; the callback's second number is not
    // needed here.
    ActionGroupViewMode = TKioskNamedParts::ViewModes(this, PopupMenu1,
                                                      {{&ActionlvvmCarousel, "ActionlvvmCarousel", tr("Carousel"), int(Mode::Carousel)},
                                                       {&ActionlvvmMultiColumn, "ActionlvvmMultiColumn", tr("Multi Column"), int(Mode::MultiColumn)},
                                                       {&ActionlvvmMultiRow, "ActionlvvmMultiRow", tr("Multi Row"), int(Mode::MultiRow)},
                                                       {&ActionlvvmSingleColumn, "ActionlvvmSingleColumn", tr("Single Column"), int(Mode::SingleColumn)},
                                                       {&ActionlvvmSingleRecord, "ActionlvvmSingleRecord", tr("Single Record"), int(Mode::SingleRecord)},
                                                       {&ActionlvvmSingleRow, "ActionlvvmSingleRow", tr("Single Row"), int(Mode::SingleRow)}},
                                                      [this](int mode, int) { SetLayoutViewMode(mode); });

    TKioskNamedParts::Tie(ActionPrint, &QAction::triggered, this, &TFrameUnattendedTouchXARN::ActionPrintExecute);
    TKioskNamedParts::Tie(ActionTare, &QAction::triggered, this, &TFrameUnattendedTouchXARN::ActionTareExecute);
    TKioskNamedParts::Tie(ActionWeighOut, &QAction::triggered, this, &TFrameUnattendedTouchXARN::ActionWeighOutExecute);
    TKioskNamedParts::Tie(ActionSignalStop, &QAction::triggered, this, &TFrameUnattendedTouchXARN::ActionSignalStopExecute);
    TKioskNamedParts::Tie(ActionSignalEnter, &QAction::triggered, this, &TFrameUnattendedTouchXARN::ActionSignalEnterExecute);
    TKioskNamedParts::Tie(ActionCancel, &QAction::triggered, this, &TFrameUnattendedTouchXARN::ActionCancelExecute);
    TKioskNamedParts::Tie(ActionRefresh, &QAction::triggered, this, &TFrameUnattendedTouchXARN::ActionRefreshExecute);
    TKioskNamedParts::Tie(ActionReprint, &QAction::triggered, this, &TFrameUnattendedTouchXARN::ActionReprintExecute);
    // Qt sends triggered when the user or trigger() sets the action off, but not on setChecked().
    // Code can therefore bring the check mark into line without running the handler.
    connect(ActionProcessLogVisible, &QAction::triggered, this, &TFrameUnattendedTouchXARN::ActionProcessLogVisibleExecute);
}

void TFrameUnattendedTouchXARN::buildTimers()
{
    TVisitTimers::Make(this, {1000, 60000});
}

// Items are added to the root in the order they are to stand: status area, wizard, process log,
// keyboard. The log is added inside buildWizard, so moving that call moves the log as well. The
// top row can be aligned with the pages only once both have been built, and beginUpdate and
// endUpdate must stay paired around it all.
void TFrameUnattendedTouchXARN::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    dxLayoutControl1 = new Ui::LayoutControl(this);
    dxLayoutControl1->setObjectName(QStringLiteral("dxLayoutControl1"));
    QFont font = dxLayoutControl1->font();
    // The family in use until now stays second, so a computer without Segoe UI falls back to it.
    font.setFamilies({QStringLiteral("Segoe UI"), font.family()});
    dxLayoutControl1->setFont(font);
    outer->addWidget(dxLayoutControl1);
    dxLayoutControl1->beginUpdate();
    buildStatusArea();
    buildWizard();
    AlignTopRowWithThePages();
    BuildKeyboardGroup(dxLayoutControl1->root());
    // This label is put in no layout and is hidden at once. It merely holds the state text that
    // setProcessState writes.
    cxLabelProcessState = new QLabel(this);
    cxLabelProcessState->setObjectName(QStringLiteral("cxLabelProcessState"));
    cxLabelProcessState->hide();
    dxLayoutControl1->endUpdate();
}

void TFrameUnattendedTouchXARN::buildStatusArea()
{
    Ui::LayoutGroup *root = dxLayoutControl1->root();
    dxLayoutGroupTop = root->addGroup(QStringLiteral("dxLayoutGroupTop"), QString());
    dxLayoutGroupTop->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    dxLayoutGroupTop->setCaptionVisible(false);
    dxLayoutGroupTop->setShowBorder(false);

    dxImageSliderTrafficSignal = new Ui::ImageSlider(this);
    dxImageSliderTrafficSignal->setObjectName(QStringLiteral("dxImageSliderTrafficSignal"));
    // The pictures are chosen by index, so their order must agree with the signal constants,
    // SignalOff among them. A picture inserted in the middle would make the signal show the wrong
    // light.
    dxImageSliderTrafficSignal->setImages({QPixmap(QStringLiteral(":/trafficsignal/signal-red.svg")), QPixmap(QStringLiteral(":/trafficsignal/signal-yellow.svg")),
                                           QPixmap(QStringLiteral(":/trafficsignal/signal-green.svg")), QPixmap(QStringLiteral(":/trafficsignal/signal-dark.svg"))});
    dxImageSliderTrafficSignal->setItemIndex(SignalOff);
    dxImageSliderTrafficSignal->setFixedSize(48, 120);
    dxImageSliderTrafficSignal->setEnabled(false);
    dxLayoutGroupTop->addItem(QStringLiteral("dxLayoutItemTrafficSignal"), QString(), dxImageSliderTrafficSignal)->setCaptionVisible(false);

    dxActivityIndicator1 = new Ui::ActivityIndicator(this);
    dxActivityIndicator1->setObjectName(QStringLiteral("dxActivityIndicator1"));
    dxActivityIndicator1->setFixedSize(48, 48);
    dxLayoutGroupTop->addItem(QStringLiteral("dxLayoutItemActivityIndicator"), QString(), dxActivityIndicator1)->setCaptionVisible(false);

    Ui::LayoutGroup *detectors = dxLayoutGroupTop->addGroup(QStringLiteral("dxLayoutGroupDetectors"), QString());
    detectors->setCaptionVisible(false);
    detectors->setShowBorder(false);
    detectors->setMaximumWidth(200);
    // Off lamps show the workspace colour.
    const QColor off = palette().color(QPalette::Mid);
    // Each lamp starts dark, since nothing is known of the detectors or the module yet. The off
    // colour is captured by value when the lamp is made, so a later change of palette does not
    // reach it.
    const auto led = [this, off](const char *name, const QColor &colour, const QString &hint) {
        auto *lamp = new Ui::Led(this);
        lamp->setObjectName(QString::fromLatin1(name));
        lamp->setColor(colour);
        lamp->setOffColor(off);
        lamp->setOn(false);
        lamp->setToolTip(hint);
        return lamp;
    };
    JvLED1 = led("JvLED1", Qt::green, tr("Detector 1"));
    JvLED2 = led("JvLED2", Qt::green, tr("Detector 2"));
    JvLEDSeaMAXStatus = led("JvLEDSeaMAXStatus", QColor(0xff, 0x8c, 0x00), QString());
    dxLayoutItemLED1 = detectors->addItem(QStringLiteral("dxLayoutItemLED1"), QStringLiteral("1"), JvLED1);
    dxLayoutItemLED2 = detectors->addItem(QStringLiteral("dxLayoutItemLED2"), QStringLiteral("2"), JvLED2);
    detectors->addItem(QStringLiteral("dxLayoutItemSeaMAXStatus"), tr("SeaMAX I/O Device"), JvLEDSeaMAXStatus);

    Ui::LayoutGroup *display = dxLayoutGroupTop->addGroup(QStringLiteral("dxLayoutGroupScaleDisplay"), QString());
    display->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    display->setCaptionVisible(false);
    display->setShowBorder(false);
    cxButtonZeroScale2 = new QPushButton(tr("Zero"), this);
    cxButtonZeroScale2->setObjectName(QStringLiteral("cxButtonZeroScale2"));
    cxButtonZeroScale2->setFixedSize(96, 50);
    display->addItem(QStringLiteral("dxLayoutItemZeroScale2"), QString(), cxButtonZeroScale2)->setCaptionVisible(false);
    dxGaugeControl1 = new Ui::GaugeControl(this);
    dxGaugeControl1->setObjectName(QStringLiteral("dxGaugeControl1"));
    dxGaugeControl1DigitalScale1 = dxGaugeControl1->addScale(Ui::GaugeScaleKind::Digital);
    // The digits shown here are also read back: MessageWeight takes the weight from this scale's
    // text.
    dxGaugeControl1DigitalScale1->setDigitCount(6);
    dxGaugeControl1->setMinimumSize(260, 90);
    dxGaugeControl1->setMaximumWidth(420);
    display->addItem(QStringLiteral("dxLayoutItemScaleDisplay"), QString(), dxGaugeControl1)->setCaptionVisible(false);
    // The weight's unit beside the digits, as at the other stations: filled at each weight.
    dxLayoutLabeledItemScaleUnits = new QLabel(this);
    dxLayoutLabeledItemScaleUnits->setObjectName(QStringLiteral("dxLayoutLabeledItemScaleUnits"));
    display->addItem(QStringLiteral("dxLayoutItemScaleUnits"), QString(), dxLayoutLabeledItemScaleUnits)->setCaptionVisible(false);
    // Stands last because it passes on the pointers themselves: the status lamp, both detectors
    // and the signal must have been made by now.
    SetIOLamps(JvLEDSeaMAXStatus, {JvLED1, JvLED2}, dxImageSliderTrafficSignal);
}

void TFrameUnattendedTouchXARN::buildWizard()
{
    Ui::LayoutGroup *body = dxLayoutControl1->root()->addGroup(QStringLiteral("dxLayoutGroupBody"), QString());
    body->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    body->setCaptionVisible(false);
    body->setShowBorder(false);
    body->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
    dxWizardControl1 = new Ui::WizardControl(this);
    dxWizardControl1->setObjectName(QStringLiteral("dxWizardControl1"));
    dxWizardControl1->setButtonSize(144, 50);
    body->addItem(QStringLiteral("dxLayoutItemWizard"), QString(), dxWizardControl1)->setCaptionVisible(false);
    cxMemoProcessLog = new QPlainTextEdit(this);
    cxMemoProcessLog->setObjectName(QStringLiteral("cxMemoProcessLog"));
    cxMemoProcessLog->setReadOnly(true);
    // The editor drops its oldest lines beyond this number, which keeps a terminal that runs for
    // days from growing its log without end.
    cxMemoProcessLog->setMaximumBlockCount(ProcessLogLines);
    cxMemoProcessLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Below the wizard, a third of the screen high: beside it the log pushed the wizard's buttons
    // off a 1366 or 1024 pixel wide screen.
    cxMemoProcessLog->setMinimumHeight(120);
    cxMemoProcessLog->setMaximumHeight(220);
    dxLayoutItemProcessLog = dxLayoutControl1->root()->addItem(QStringLiteral("dxLayoutItemProcessLog"), QString(), cxMemoProcessLog);
    dxLayoutItemProcessLog->setCaptionVisible(false);
    // Hidden until ActionProcessLogVisible or ShowProcessLogArea asks for it; lines are collected
    // in the meantime all the same.
    dxLayoutItemProcessLog->setVisible(false);

    // There must be one builder for each page number, since the loop below runs to PageCount
    // without looking at the array's length. The selection builders also append to FGrids and
    // FLayoutViews, so the order in which they run fixes the index of each list.
    const std::function<QWidget *()> builders[] = {
        [this] { return buildZeroPage(); },
        [this] { return buildSelectionPage(PageVehicleType); },
        [this] { return buildSelectionPage(PageOwner); },
        [this] { return buildSelectionPage(PageTruck); },
        [this] { return buildOperationPage(); },
        [this] { return buildTareUpdatedPage(); },
        [this] { return buildSelectionPage(PageCustomer); },
        [this] { return buildSelectionPage(PageOrder); },
        [this] { return buildSelectionPage(PageOrderItem); },
        [this] { return buildPrintPage(); },
    };
    // The pageChanged signal is connected further down, so a page that becomes active while it is
    // added does not run the page logic on a half-built wizard.
    for (int page = 0; page < PageCount; ++page)
        dxWizardControl1->addPage(builders[page](), tr(PageTexts[page].title));
    // Room for a list and the buttons, and on a 600 pixel high screen the keyboard below.
    FitPagesToScreenHeight(dxWizardControl1, 240);
    dxWizardControl1->setPageVisible(PageTareUpdated, false);
    // The descriptions are shown in the information panel, never in the header.
    dxWizardControl1->setInfoPanelCaption(tr(PageTexts[PageZero].description));
    // The captions are found later through ButtonRefresh, ButtonReprint and ButtonKeyboard, so
    // their order has to agree with those constants.
    TKioskWizardButtons::Set(dxWizardControl1, {tr("Refresh"), tr("Re-print"), tr("Keyboard")}, ButtonKeyboard, [this](int i) { customButtonClicked(i); });
    connect(dxWizardControl1, &Ui::WizardControl::buttonClick, this,
            [this](Ui::WizardControl::Button kind, bool &handled) { dxWizardControl1ButtonClick(int(kind), handled); });
    connect(dxWizardControl1, &Ui::WizardControl::pageChanged, this, &TFrameUnattendedTouchXARN::dxWizardControl1PageChanged);
}

// The Zero button does nothing yet: OpenScale connects it, together with its twin beside the
// gauge, and CloseScale disconnects both.
QWidget *TFrameUnattendedTouchXARN::buildZeroPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("dxWizardControlPageZero"));
    cxButtonZeroScale = new QPushButton(tr("Zero"), page);
    cxButtonZeroScale->setObjectName(QStringLiteral("cxButtonZeroScale"));
    cxButtonZeroScale->setFixedSize(144, 50);
    CentreOnPage(page, {cxButtonZeroScale});
    return page;
}

QWidget *TFrameUnattendedTouchXARN::buildOperationPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("dxWizardControlPageOperation"));
    cxGroupBoxOperation = new QWidget(page);
    cxGroupBoxOperation->setObjectName(QStringLiteral("cxGroupBoxOperation"));
    auto *layout = new QHBoxLayout(cxGroupBoxOperation);
    // The caption is copied from the action once, when the button is made. Afterwards a tap
    // triggers the action, and only the enabled state is carried back to the button.
    const auto big = [this](const char *name, QAction *action) {
        auto *button = new QPushButton(action->text(), cxGroupBoxOperation);
        button->setObjectName(QString::fromLatin1(name));
        button->setMinimumSize(220, 90);
        QFont font = button->font();
        font = Ui::ScaledFont(font, 1.6);
        button->setFont(font);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        // QAction::changed comes for any property that changes, so the enabled state is read
        // afresh each time. Naming the button as the context ends the connection together with the
        // button.
        connect(action, &QAction::changed, button, [button, action] { Ui::LayoutControl::setControlEnabled(button, action->isEnabled()); });
        return button;
    };
    cxButtonTare = big("cxButtonTare", ActionTare);
    cxButtonWeighOut = big("cxButtonWeighOut", ActionWeighOut);
    layout->addWidget(cxButtonTare);
    layout->addWidget(cxButtonWeighOut);
    CentreOnPage(page, {cxGroupBoxOperation});
    return page;
}

QWidget *TFrameUnattendedTouchXARN::buildTareUpdatedPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("dxWizardControlPageTareUpdated"));
    cxGroupBoxTareUpdated = new QWidget(page);
    cxGroupBoxTareUpdated->setObjectName(QStringLiteral("cxGroupBoxTareUpdated"));
    auto *layout = new QVBoxLayout(cxGroupBoxTareUpdated);
    layout->addWidget(PictureLabel(cxGroupBoxTareUpdated));
    auto *text = new QLabel(tr("Tare weight has been updated. Please move off scale."), cxGroupBoxTareUpdated);
    text->setObjectName(QStringLiteral("cxLabelTareUpdated"));
    layout->addWidget(text, 0, Qt::AlignHCenter);
    CentreOnPage(page, {cxGroupBoxTareUpdated});
    return page;
}

// Both boxes start hidden. The preview is shown when the wizard arrives on this page; the printed
// box has to be shown by whatever finishes the printing.
QWidget *TFrameUnattendedTouchXARN::buildPrintPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("dxWizardControlPagePrint"));
    cxGroupBoxTicketPreview = new QGroupBox(page);
    cxGroupBoxTicketPreview->setObjectName(QStringLiteral("cxGroupBoxTicketPreview"));
    // Without this a group box does not fill its own background, and the tool tip colours set
    // below would reach the text only.
    cxGroupBoxTicketPreview->setAutoFillBackground(true);
    QPalette tip = cxGroupBoxTicketPreview->palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, tip.color(QPalette::ToolTipText));
    cxGroupBoxTicketPreview->setPalette(tip);
    auto *grid = new QGridLayout(cxGroupBoxTicketPreview);
    // The rows must follow the order of the values in refreshPreviewLabels, which fills the labels
    // by position: row 2 is the truck in both places.
    const char *const captions[] = {"Vehicle Type:", "Owner:", "Truck ID:", "Order ID:", "Item:"};
    for (int row = 0; row < 5; ++row) {
        grid->addWidget(new QLabel(tr(captions[row]), cxGroupBoxTicketPreview), row, 0);
        auto *value = new QLabel(cxGroupBoxTicketPreview);
        value->setObjectName(QStringLiteral("cxDBLabelPreview%1").arg(row));
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        value->setMinimumWidth(200);
        grid->addWidget(value, row, 1);
        // Appended in row order, so the list index is the row number.
        FPreviewLabels << value;
    }
    cxGroupBoxTicketPreview->hide();
    cxGroupBoxTicketPrinted = new QGroupBox(page);
    cxGroupBoxTicketPrinted->setObjectName(QStringLiteral("cxGroupBoxTicketPrinted"));
    cxGroupBoxTicketPrinted->setFlat(true);
    auto *printed = new QVBoxLayout(cxGroupBoxTicketPrinted);
    printed->addWidget(PictureLabel(cxGroupBoxTicketPrinted));
    cxLabelTicketPrinted = new QLabel(tr("Ticket has been printed. Please move off scale."), cxGroupBoxTicketPrinted);
    cxLabelTicketPrinted->setObjectName(QStringLiteral("cxLabelTicketPrinted"));
    printed->addWidget(cxLabelTicketPrinted, 0, Qt::AlignHCenter);
    cxGroupBoxTicketPrinted->hide();
    CentreOnPage(page, {cxGroupBoxTicketPreview, cxGroupBoxTicketPrinted});
    return page;
}

// The page must be one of ListPages, because at() does not accept an index outside the list.
// Making the page also records its grid and card view, so each selection page has to be built
// exactly once and in list order.
QWidget *TFrameUnattendedTouchXARN::buildSelectionPage(int page)
{
    const ListPage &list = ListPages().at(ListIndexOfPage(page));
    // Indexed by page number, with blanks at 0, 4 and 5, which have no list. Page 6 gives the
    // object name dxWizardControlPageCustomer.
    static const char *const pageNames[] = {"", "VehicleType", "Owner", "Truck", "", "", "Customer", "Order", "OrderItem"};
    auto *host = new QWidget(this);
    host->setObjectName(QStringLiteral("dxWizardControlPage") + QString::fromLatin1(pageNames[page]));
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    const TSelectionGrid::Views views = TSelectionGrid::Make(host, QString::fromLatin1(list.grid), list.columns, false);
    layout->addWidget(views.grid);
    FGrids << views.grid;
    FLayoutViews << views.cards;
    return host;
}

void TFrameUnattendedTouchXARN::bindLists()
{
    // Paired by index with FLayoutViews, so the order is that of ListPages: index 3 is the
    // customer in both.
    Data::DataSource *sources[] = {FDMUnattended->DataSourceVehicleType, FDMUnattended->DataSourceOwner, FDMUnattended->DataSourceTruck,
                                   FDMUnattended->DataSourceCustomer,    FDMUnattended->DataSourceOrder, FDMUnattended->DataSourceOrderItem};
    for (int i = 0; i < FLayoutViews.size(); ++i) {
        // The six grids over the lists of the data module, in carousel mode with the site's look;
        // their find panels go to this terminal's own handler.
        TSelectionListViews::BindCards(FLayoutViews.at(i), sources[i], TWeighOutSettings(), this,
                                       [this](bool visible) { FindPanelVisibilityChanged(visible); });
    }
    // The customer source is missing on purpose of the preview: no label there shows a customer,
    // so a change of that row needs no redraw.
    for (Data::DataSource *source : {FDMUnattended->DataSourceVehicleType, FDMUnattended->DataSourceOwner, FDMUnattended->DataSourceTruck,
                                     FDMUnattended->DataSourceOrder, FDMUnattended->DataSourceOrderItem})
        connect(source, &Data::DataSource::dataChange, this, &TFrameUnattendedTouchXARN::refreshPreviewLabels);
    // The queries are opened after views and labels are connected, so the first rows already reach
    // them. The call that follows fills the labels once more, whether or not opening sent a
    // signal.
    TStationStart::OpenPickLists({FDMUnattended->QueryVehicleType, FDMUnattended->QueryOwner, FDMUnattended->QueryTruck, FDMUnattended->QueryCustomer,
                              FDMUnattended->QueryOrder, FDMUnattended->QueryOrderItem});
    refreshPreviewLabels();
}

// Shows the current row of each list, not the card in front. The page handler therefore has to
// call frontCard for the page being left before the preview can be right.
void TFrameUnattendedTouchXARN::refreshPreviewLabels()
{
    const auto text = [](Data::Dataset *dataset, const char *field) {
        // A closed or empty list, like an unknown field name further down, gives an empty text.
        // The label is then cleared and does not keep the previous driver's value.
        if (!dataset || !dataset->isActive() || dataset->isEmpty())
            return QString();
        const Data::Field *found = dataset->findField(QString::fromLatin1(field));
        return found ? found->displayText() : QString();
    };
    const QString values[] = {text(FDMUnattended->QueryVehicleType, "type"), text(FDMUnattended->QueryOwner, "owner"),
                              text(FDMUnattended->QueryTruck, "truck_id"), text(FDMUnattended->QueryOrder, "contract_id"),
                              text(FDMUnattended->QueryOrderItem, "item")};
    for (int i = 0; i < FPreviewLabels.size(); ++i)
        FPreviewLabels.at(i)->setText(values[i]);
}

Ui::Grid *TFrameUnattendedTouchXARN::GridOfPage(int page) const
{
    // QList::value gives a null pointer for an index outside the list, so callers can ask for any
    // page and test the answer. The same holds for CardViewOfPage.
    return FGrids.value(ListIndexOfPage(page));
}

Ui::GridLayoutView *TFrameUnattendedTouchXARN::CardViewOfPage(int page) const
{
    return FLayoutViews.value(ListIndexOfPage(page));
}

// Null means either that the data module does not exist or that the page has no list. Loops over a
// range of pages count on this to skip the operation and tare pages.
Data::Dataset *TFrameUnattendedTouchXARN::DatasetOfPage(int page) const
{
    if (!FDMUnattended)
        return nullptr;
    switch (page) {
    case PageVehicleType: return FDMUnattended->QueryVehicleType;
    case PageOwner: return FDMUnattended->QueryOwner;
    case PageTruck: return FDMUnattended->QueryTruck;
    case PageCustomer: return FDMUnattended->QueryCustomer;
    case PageOrder: return FDMUnattended->QueryOrder;
    case PageOrderItem: return FDMUnattended->QueryOrderItem;
    default: return nullptr;
    }
}

// The frame keeps ownership; the pointer is null before the constructor makes the module and after
// the destructor has released it.
TDMUnattendedBase *TFrameUnattendedTouchXARN::KioskData() const
{
    return FDMUnattended.get();
}

// The gauge, the frame to be notified and the scale's name are all set before the port is
// connected, so the first weight to arrive already finds its receivers.
void TFrameUnattendedTouchXARN::OpenScale()
{
    FDMScale->SetGaugeScale(dxGaugeControl1DigitalScale1);
    FDMScale->NotifyWindow = this;
    FDMScale->EnableDataSources();
    {
        // The settings module is needed for the name alone. The braces end its life before the
        // port is opened.
        const std::unique_ptr<TDMScaleSettings> scaleSettings(new TDMScaleSettings(nullptr));
        FDMScale->SetScaleName(scaleSettings->GetScaleName());
    }
    FDMScale->PortConnect->trigger();
    for (QPushButton *button : {cxButtonZeroScale, cxButtonZeroScale2}) {
        // Earlier connections are dropped first, so a second call leaves each button with one
        // connection. With two, a single tap would zero the scale twice.
        disconnect(button, &QPushButton::clicked, nullptr, nullptr);
        connect(button, &QPushButton::clicked, FDMScale->ScaleZero, &QAction::trigger);
    }
}

// Undoes OpenScale from the frame's side first: the buttons, the notified frame and the gauge are
// detached before the port is disconnected. FDMScale would otherwise keep pointers to a frame that
// the destructor is about to take away.
void TFrameUnattendedTouchXARN::CloseScale()
{
    if (!FDMScale)
        return;
    for (QPushButton *button : {cxButtonZeroScale, cxButtonZeroScale2})
        disconnect(button, &QPushButton::clicked, nullptr, nullptr);
    FDMScale->NotifyWindow = nullptr;
    FDMScale->SetGaugeScale(nullptr);
    FDMScale->DisableDataSources();
    FDMScale->PortDisconnect->trigger();
}

// Reads the weight back from the digits on the gauge. " 12340 " gives 12340, while an empty
// display, "12.5" or any other text that is not a whole number gives 0. A caller cannot tell that
// 0 from a true zero.
qint32 TFrameUnattendedTouchXARN::MessageWeight() const
{
    bool whole = false;
    const int weight = dxGaugeControl1DigitalScale1->text().trimmed().toInt(&whole);
    return whole ? weight : 0;
}

// Exactly one of the two waiting timers is left running. Waiting for zero changes the state but
// not the page, so the caller picks the page; waiting for a vehicle also brings up the vehicle
// type page.
void TFrameUnattendedTouchXARN::SetWaitForZero(bool value)
{
    FWaitForZero = value;
    // Each weight above the zero band calls this again: a running timer keeps its beat.
    QTimer *on = value ? TimerWaitForZero : TimerWaitForVehicle;
    (value ? TimerWaitForVehicle : TimerWaitForZero)->stop();
    // QTimer::start on a running timer begins its interval again. Weights arriving faster than
    // that interval would then keep the timer from ever firing.
    if (!on->isActive())
        on->start();
    // A time-out of 0 minutes is no time-out: the timer is never started.
    TimerOperationTimeout->stop();
    // A QTimer with interval 0 would fire on each pass of the event loop, so 0 has to be kept away
    // from start().
    if (!value && TimerOperationTimeout->interval() > 0)
        TimerOperationTimeout->start();
    dxActivityIndicator1->setActive(value);
    setProcessState(value ? tr("Waiting for scale to return to zero...") : tr("Waiting for vehicle..."));
    // Comes last, because the page change runs the page handler, which sets timers itself: on the
    // vehicle type page it stops the time-out started above.
    if (!value)
        dxWizardControl1->setActivePageIndex(PageVehicleType);
}

void TFrameUnattendedTouchXARN::setProcessState(const QString &text)
{
    cxLabelProcessState->setText(text);
}

void TFrameUnattendedTouchXARN::dxWizardControl1PageChanged()
{
    // The wizard can change pages before the data module is made and while the frame is torn down;
    // in both cases the queries below must not be touched.
    if (!FDMUnattended || FBeingDestroyed)
        return;
    const int page = dxWizardControl1->activePageIndex();
    // PageTexts and ButtonsOfPage are read with this number unchecked, so a wizard without an
    // active page has to be turned away here.
    if (page < 0 || page >= PageCount)
        return;
    dxWizardControl1->setInfoPanelCaption(tr(PageTexts[page].description));
    // Sets the general rule for the page about to show. The vehicle type and print pages override
    // it further down, which is why it must come before the switch.
    setReprintEnabled(FLastSerialNumber > 0);
    setPageButtons(page);
    switch (page) {
    case PageZero:
        FOperationStarted = false;
        // Puts each open list back on its first row, so the next driver does not start from the
        // last one's choice. The range also covers the operation and tare pages, for which
        // DatasetOfPage gives null.
        for (int list = PageVehicleType; list <= PageOrderItem; ++list)
            if (Data::Dataset *dataset = DatasetOfPage(list); dataset && dataset->isActive())
                dataset->first();
        break;
    case PageVehicleType:
        hideFindPanel(page);
        FDMUnattended->QueryVehicleType->refresh();
        // A new visit starts here, so the last ticket can no longer be printed again.
        FLastSerialNumber = 0;
        setReprintEnabled(false);
        TimerWaitForVehicle->start();
        ActionSignalEnter->trigger();
        // Must stay the last step of this case. With a single vehicle type the wizard moves on to
        // the owners, whose case stops the timer and turns the signal that were set just above;
        // done any earlier, those settings would win over the later page's.
        advanceWhenShort(page, PageOwner);
        break;
    case PageOwner:
        hideFindPanel(page);
        // The card left in front on the page before becomes the current row of its list, before
        // the next list is refreshed. The later pages repeat this pattern for their own
        // predecessors.
        frontCard(PageVehicleType);
        FDMUnattended->QueryOwner->refresh();
        // The driver is choosing now, so the wait for a vehicle ends and the signal turns to stop.
        TimerWaitForVehicle->stop();
        ActionSignalStop->trigger();
        break;
    case PageTruck:
        hideFindPanel(page);
        frontCard(PageOwner);
        FDMUnattended->QueryTruck->refresh();
        break;
    case PageOperation:
        frontCard(PageTruck);
        break;
    case PageTareUpdated:
        dxWizardControl1->button(Ui::WizardControl::Button::Cancel)->setVisible(true);
        break;
    case PageCustomer:
    case PageOrder:
        dxWizardControl1->button(Ui::WizardControl::Button::Cancel)->setVisible(true);
        hideFindPanel(page);
        DatasetOfPage(page)->refresh();
        // Relies on customer, order and lot number having consecutive page numbers. With one
        // customer and one order the wizard runs from the customer page through to the lot
        // numbers, each step handled inside the one before it.
        advanceWhenShort(page, page + 1);
        break;
    case PageOrderItem:
        dxWizardControl1->button(Ui::WizardControl::Button::Cancel)->setVisible(true);
        hideFindPanel(page);
        FDMUnattended->QueryOrderItem->refresh();
        frontCard(PageOrder);
        break;
    case PagePrint:
        // The lot has to become the current row before the labels are read, or the preview would
        // show the row that was current earlier.
        frontCard(PageOrderItem);
        refreshPreviewLabels();
        cxGroupBoxTicketPreview->show();
        // Turns off the button alone, after the general rule above may have enabled it; the action
        // keeps its state.
        dxWizardControl1->customButton(ButtonReprint)->setEnabled(false);
        ActionPrint->setEnabled(true);
        break;
    default:
        break;
    }
    // The page that shows now (an advance may have moved on) decides the time-out; every change
    // starts it anew.
    const int shown = dxWizardControl1->activePageIndex();
    TimerOperationTimeout->stop();
    // The zero and vehicle type pages lie below PageOwner and have no time-out, as nobody has
    // begun a visit there that could be left unfinished.
    if (TimerOperationTimeout->interval() > 0 && shown >= PageOwner)
        TimerOperationTimeout->start();
}

void TFrameUnattendedTouchXARN::setPageButtons(int page)
{
    // The index is not checked here; the page handler has already held it between 0 and PageCount.
    const PageButtons &buttons = ButtonsOfPage[page];
    const auto set = [this](Ui::WizardControl::Button kind, int state) {
        if (state >= 0)
            dxWizardControl1->button(kind)->setEnabled(state != 0);
    };
    set(Ui::WizardControl::Button::Cancel, buttons.cancel);
    set(Ui::WizardControl::Button::Back, buttons.back);
    set(Ui::WizardControl::Button::Next, buttons.next);
    set(Ui::WizardControl::Button::Finish, buttons.finish);
    // Action and button are set separately, so both have to be told. The same goes for the
    // re-print pair in setReprintEnabled.
    ActionRefresh->setEnabled(buttons.refresh != 0);
    dxWizardControl1->customButton(ButtonRefresh)->setEnabled(buttons.refresh != 0);
}

void TFrameUnattendedTouchXARN::setReprintEnabled(bool enabled)
{
    ActionReprint->setEnabled(enabled);
    dxWizardControl1->customButton(ButtonReprint)->setEnabled(enabled);
}

// A list of at most one row is passed over at once.
void TFrameUnattendedTouchXARN::advanceWhenShort(int page, int next)
{
    Data::Dataset *list = DatasetOfPage(page);
    // An empty list is passed over just like one with a single row; from two rows on the driver
    // has to choose. A missing list never advances. The check of the active page prevents a jump
    // when the wizard has already moved elsewhere.
    if (list && list->recordCount() <= 1 && dxWizardControl1->activePageIndex() == page)
        dxWizardControl1->setActivePageIndex(next);
}

// The grid's top record becomes its focused record, and with it its list's current row.
void TFrameUnattendedTouchXARN::frontCard(int page)
{
    // Pages without a card view give null and are passed over, so callers need not know which
    // pages have lists.
    if (Ui::GridLayoutView *cards = CardViewOfPage(page))
        cards->focusTopRecord();
}

void TFrameUnattendedTouchXARN::hideFindPanel(int page)
{
    if (Ui::GridLayoutView *cards = CardViewOfPage(page))
        cards->hideFindPanel();
}

void TFrameUnattendedTouchXARN::TimerWaitForZeroTimer()
{
    // A missing module is logged only when an address is set. A terminal that has none would
    // otherwise add the same line at each tick.
    if (SeaMAXIsDeviceOpen())
        FlashEnterLamp(QStringLiteral("TimerWaitForZeroTimer()"));
    else if (!FIODeviceAddress.isEmpty())
        AddProcessLog(QStringLiteral(": TimerWaitForZeroTimer: SeaMAX I/O: Not open"));
}

void TFrameUnattendedTouchXARN::TimerWaitForVehicleTimer()
{
    if (SeaMAXIsDeviceOpen()) {
        // The comparison is strict: with a minimum of 500, a weight of 500 still counts as no
        // vehicle, and 501 counts as one.
        setProcessState(FWeight > FMinimumWeight ? tr("Waiting for data from Keyscan...") : tr("Waiting for vehicle..."));
        HoldEnterLamp(QStringLiteral("TimerWaitForVehicleTimer()"));
    } else if (!FIODeviceAddress.isEmpty()) {
        AddProcessLog(QStringLiteral(": TimerWaitForVehicleTimer: SeaMAX I/O: Not open"));
    }
}

// Goes at most one round per tick: check the search, list the devices, open the configured one.
// Each failure returns and leaves the next attempt to the next tick, so the driver's screen is not
// held up by repeated tries.
void TFrameUnattendedTouchXARN::TimerKeepAliveTimer()
{
    const QString routine = QStringLiteral(": TimerKeepAliveTimer: SeaMAX I/O: ");
    // A lost search counts as a lost module. Signal and lamps go dark so that they do not show an
    // old state, the device is closed and a new search is started, whose result the next tick
    // looks at.
    if (FIODeviceAddress.isEmpty() || !SeaMAXSearchIsAlive()) {
        AddProcessLog(routine + QStringLiteral("Device ping failed"));
        dxImageSliderTrafficSignal->setItemIndex(SignalOff);
        for (Ui::Led *lamp : {JvLED1, JvLED2, JvLEDSeaMAXStatus}) {
            lamp->setActive(false);
            lamp->setOn(false);
        }
        SeaMAXCloseDevice();
        SeaMAXStartSearch();
        return;
    }
    // With the search alive and the device open there is nothing left to do; this is the normal
    // tick.
    if (SeaMAXIsDeviceOpen())
        return;
    // The result is a count when positive, 0 when nothing answered and an error code when
    // negative. The log line below tells the last two apart.
    const int found = SeaMAXEnumerateDevices(&FIODeviceList);
    if (found < 1) {
        JvLEDSeaMAXStatus->setActive(false);
        JvLEDSeaMAXStatus->setOn(false);
        AddProcessLog(found == 0 ? routine + QStringLiteral("No devices found") : routine + QString::asprintf("Error %i", found));
        return;
    }
    // The search stays alive here, so the next tick lists the devices again and finds one that has
    // come up since.
    if (!FIODeviceList.contains(FIODeviceAddress, Qt::CaseInsensitive)) {
        AddProcessLog(routine + QStringLiteral("Device not found at ") + FIODeviceAddress);
        return;
    }
    SeaMAXOpenDevice(FIODeviceAddress);
    // Success is judged by asking whether the device is open now, the same question the waiting
    // timers put before they use the lamps.
    if (SeaMAXIsDeviceOpen()) {
        JvLEDSeaMAXStatus->setOn(true);
        JvLEDSeaMAXStatus->setActive(true);
        AddProcessLog(routine + QStringLiteral("Device open at ") + FIODeviceAddress);
    } else {
        // The ended search fails the next tick's ping, which starts a fresh one.
        SeaMAXEndSearch();
        JvLEDSeaMAXStatus->setActive(false);
        JvLEDSeaMAXStatus->setOn(false);
        AddProcessLog(routine + QStringLiteral("Device open failed at ") + FIODeviceAddress);
    }
}

void TFrameUnattendedTouchXARN::AddProcessLog(const QString &text)
{
    // The stamp ends without a separator, so callers start their text with ": ".
    cxMemoProcessLog->appendPlainText(LogStamp() + text);
}

// The pages named here all have a card view, so the pointers are used unchecked. That holds until
// the destructor clears FLayoutViews, so this must not be called later.
void TFrameUnattendedTouchXARN::SetLayoutViewMode(int mode)
{
    // The customer grid keeps its mode.
    for (int page : {int(PageVehicleType), int(PageTruck), int(PageOwner), int(PageOrder), int(PageOrderItem)})
        CardViewOfPage(page)->setViewMode(Ui::GridLayoutView::ViewMode(mode));
}

// Changes the log's visibility alone; unlike the action's handler below, it neither folds the
// header nor looks at the check mark.
void TFrameUnattendedTouchXARN::ShowProcessLogArea(bool shown)
{
    dxLayoutItemProcessLog->setVisible(shown);
}

void TFrameUnattendedTouchXARN::ActionProcessLogVisibleExecute()
{
    // Qt has already flipped a checkable action when triggered arrives, so isChecked() is the
    // state now wanted.
    const bool shown = ActionProcessLogVisible->isChecked();
    dxLayoutItemProcessLog->setVisible(shown);
    FoldHeaderForProcessLog(shown);
}

void RegisterGenericKioskScreen()
{
    // Describes the screen without making it: the frame, and with it the scale connection, comes
    // into being when create is called. The main window becomes its Qt parent.
    TTileScreen screen;
    // The terminal opens its scale as it is made.
    screen.create = [](TTileScreenContext &context) -> QWidget * { return new TFrameUnattendedTouchXARN(context.mainWindow); };
    screen.beforeLeave = [](QWidget *page, TTileScreenContext &) { return AskToLeaveTheStation<TFrameUnattendedTouchXARN>(page); };
    // The station prints on this computer's printer rows of the ticket tables the lookups hold.
    screen.listsTheTicketTables = true;
    // The description is moved into the registry, so nothing may be set on it after this line.
    TileScreens::Register(QStringLiteral("TFrameUnattendedTouchXARN"), std::move(screen));
}
