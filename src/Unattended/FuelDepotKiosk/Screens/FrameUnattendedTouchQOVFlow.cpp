// The driver's path through the fuel-depot kiosk: what each page shows and enables on entry,
// the wizard's buttons, Weigh In, Weigh Out and Update Tare, the card that finds its truck, the
// wait timers with the signal, the time-out and the cancel question, and Refresh.
#include "Unattended/FuelDepotKiosk/Screens/FrameUnattendedTouchQOV.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include "Devices/Readers/DMCardReader2.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Readers/DeviceMessages.h"
#include "Devices/DigitalIO/Seamaxhelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Platform/Ui/Controls/ActivityIndicator.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/FuelDepotKiosk/Data/DMUnattendedQOV.h"

namespace {

const QString DefaultCancelPrompt = QStringLiteral("Are you sure you want to cancel this operation?\n\n");

// What a page enables on entry. Cancel "shown" is made visible and keeps the state the page
// before left it.
struct PageButtons {
    bool cancelShownOnly;
    bool cancel;
    bool back;
    bool next;
    bool finish;
    bool refresh;
    bool tools;
};

constexpr PageButtons ButtonsOfPage[] = {
    {false, false, false, false, false, false, false}, // Zero
    {false, true, false, false, false, true, true},    // Operation
    {false, true, true, true, false, true, true},      // Category
    {true, false, true, true, false, true, true},      // Customer
    {true, false, true, true, false, true, true},      // Order
    {true, false, true, true, false, true, true},      // Product
    {true, false, true, true, false, true, true},      // Load #
    {false, true, true, true, false, true, true},      // Carrier/Owner
    {false, true, true, true, false, true, true},      // Truck
    {false, true, true, true, false, false, true},     // Trailer
    {false, true, true, true, true, false, false},     // Print
};

QString valueOf(const Data::Dataset *list, const char *column)
{
    return UnattendedLists::CurrentValue(list, QString::fromLatin1(column)).toString();
}

} // namespace

void TFrameUnattendedTouchQOV::dxWizardControl1PageChanged()
{
    if (!FDMUnattended)
        return;
    const int page = dxWizardControl1->activePageIndex();
    ShowKeyboard(false);
    setProcessState(FPageDescriptions.value(page));
    ShowPageInstructions(dxFormattedLabelPageZero1);
    // The card in front on the page before is the driver's choice there.
    if (page > PageOperation)
        FocusTopCard(GridOfPage(page - 1));
    // A list whose page the driver sees is the driver's choice from now on.
    if (Data::Dataset *list = DatasetOfPage(page))
        FDMUnattended->SetUnchosen(list, false);
    switch (page) {
    case PageZero:
        FDMUnattended->ForgetUnchosen();
        // Each visit starts from nothing: no operation, weigh-in, card or summary of the last one.
        FCurrentOperation = 0;
        FChosenInbound = 0;
        FCardNumber.clear();
        FSummarySource = SummarySource::None;
        ForgetStoredTicket();
        for (QWidget *group : {static_cast<QWidget *>(dxLayoutGroupSelections1), static_cast<QWidget *>(dxLayoutGroupMsgPrintComplete),
                               static_cast<QWidget *>(dxLayoutGroupMsgWeighInComplete), static_cast<QWidget *>(dxLayoutGroupMsgSaveFailed)})
            group->hide();
        for (int list = PageCategory; list <= PageTrailer1; ++list) {
            if (Data::Dataset *dataset = DatasetOfPage(list); dataset && dataset->isActive())
                dataset->first();
            ShowCurrentCardInFront(GridOfPage(list));
        }
        FOperationStarted = false;
        TimerOperationTimeout->stop();
        break;
    case PageOperation: {
        // From now on the Zero page thanks the driver.
        FPageZero1Enabled = false;
        FPageZero2Enabled = true;
        showTablesList();
        FCurrentOperation = 0;
        const Data::Dataset *inbound = FDMUnattended->QueryTicketInbound;
        ActionWeighOut->setEnabled(inbound->isActive() && inbound->recordCount() >= 1);
        break;
    }
    case PageCustomer:
        ActionSignalStop->trigger();
        break;
    case PagePrint:
        // The summary and net are the chosen weigh-in's, whatever row the list stood on.
        if (FChosenInbound > 0)
            FDMUnattended->QueryTicketInbound->locate(QStringLiteral("serial_number"), FChosenInbound);
        showPrintMessage(dxLayoutGroupSelections1);
        ActionPrint->setEnabled(true);
        setPrintTexts();
        refreshPrintLabels();
        showNet();
        break;
    default:
        break;
    }
    setPageButtons(page);
    fitListView(page);
    if (page == PageOrder)
        SkipPageWhenFewRecords(FDMUnattended->QueryOrder, PageOrderItem, 2);
}

void TFrameUnattendedTouchQOV::setPageButtons(int page)
{
    if (page < 0 || page >= PageCount)
        return;
    const PageButtons &buttons = ButtonsOfPage[page];
    using Button = Ui::WizardControl::Button;
    QPushButton *cancel = dxWizardControl1->button(Button::Cancel);
    cancel->setVisible(true);
    if (!buttons.cancelShownOnly)
        cancel->setEnabled(buttons.cancel);
    dxWizardControl1->button(Button::Back)->setEnabled(buttons.back);
    dxWizardControl1->button(Button::Next)->setEnabled(buttons.next);
    dxWizardControl1->button(Button::Finish)->setEnabled(buttons.finish);
    ActionRefresh->setEnabled(buttons.refresh);
    dxWizardControl1->customButton(0)->setEnabled(buttons.refresh);
    dxWizardControl1->customButton(2)->setEnabled(buttons.tools);
    if (page == PagePrint)
        dxWizardControl1->customButton(1)->setEnabled(false);
}

// The header and instruction of the Print page say what Finish or Print will do.
void TFrameUnattendedTouchQOV::setPrintTexts()
{
    int inbound = 0;
    const bool weighIn = PrintSave(inbound) == VisitSave::Kind::WeighIn;
    dxWizardControl1->button(Ui::WizardControl::Button::Finish)->setText(weighIn ? tr("Finish") : tr("Print"));
    const QString description = weighIn ? tr("Tap the Finish button to create an Inbound Ticket") : tr("Tap the Print button to complete the Ticket");
    FPageDescriptions[PagePrint] = description;
    setProcessState(description);
    dxWizardControl1->setPageTitle(PagePrint, weighIn ? tr("Create an Inbound Ticket") : tr("Complete the Ticket"));
    const QString caption = weighIn ? QStringLiteral("To create an Inbound Ticket, tap the [B]Finish[/B] button.")
                                    : QStringLiteral("To complete the Ticket, tap the [B]Print[/B] button.");
    dxLayoutLabeledItem2->setMarkup(caption + QStringLiteral("\n\nTo make corrections, tap the [B]Back[/B] button."));
    dxLayoutLabeledItem2->show();
}

bool TFrameUnattendedTouchQOV::SkipPageWhenFewRecords(Data::Dataset *dataset, int page, int minimum)
{
    if (!FMovingForward || (dataset->isActive() && dataset->recordCount() >= minimum))
        return false;
    dxWizardControl1->setActivePageIndex(page);
    return true;
}

void TFrameUnattendedTouchQOV::wizardButtonClick(int kind, bool &handled)
{
    using Button = Ui::WizardControl::Button;
    if (Button(kind) == Button::Next && HoldNextForHiddenChoice(dxWizardControl1)) {
        handled = true;
        return;
    }
    switch (Button(kind)) {
    case Button::Back:
    case Button::Next:
        FOperationStarted = true;
        FMovingForward = Button(kind) == Button::Next;
        FDMUnattended->TicketAddedAction = nullptr;
        if (FWaitForZero)
            SetWaitForZero(false);
        TimerWaitForVehicle->stop();
        ActionSignalStop->trigger();
        ShowKeyboard(false);
        // Every move starts the full time-out anew; 0 minutes leaves it off.
        TimerOperationTimeout->stop();
        if (TimerOperationTimeout->interval() > 0)
            TimerOperationTimeout->start();
        FCancelPrompt = DefaultCancelPrompt;
        break;
    case Button::Cancel:
        FOperationStarted = true;
        FMovingForward = true;
        ActionCancel->trigger();
        handled = true;
        break;
    case Button::Finish:
        FOperationStarted = true;
        FMovingForward = true;
        // The print clears the ticket-added action as it starts; a weigh-in it stores arms it
        // again for the other kiosk's completion, so it is not cleared after the print. The
        // overload gate has no limit on this kiosk: every Finish goes on to the print.
        FDMUnattended->TicketAddedAction = nullptr;
        ActionPrint->trigger();
        TimerOperationTimeout->stop();
        handled = true;
        dxActivityIndicator1->setActive(TimerOperationTimeout->isActive());
        return;
    case Button::Help:
        break;
    }
    FDMUnattended->TicketAddedAction = nullptr;
    dxActivityIndicator1->setActive(TimerOperationTimeout->isActive());
}

void TFrameUnattendedTouchQOV::customButtonClicked(int index)
{
    switch (index) {
    case 0: ActionRefresh->trigger(); break;
    case 1: ActionReprint->trigger(); break;
    case 2: searchActivePage(); break;
    default: break;
    }
}

void TFrameUnattendedTouchQOV::ActionWeighInExecute()
{
    FCurrentOperation = 1;
    FOperationStarted = true;
    FChosenInbound = 0;
    FSummarySource = SummarySource::Lists;
    dxWizardControl1->setActivePageIndex(PageCategory);
    dxWizardControl1->button(Ui::WizardControl::Button::Finish)->setText(tr("Finish"));
}

void TFrameUnattendedTouchQOV::ActionWeighOutExecute()
{
    FCurrentOperation = 2;
    FOperationStarted = true;
    FSummarySource = SummarySource::Inbound;
    // The weigh-in the driver picked is the one completed, whatever the list shows later.
    Data::Dataset *inbound = FDMUnattended->QueryTicketInbound;
    FChosenInbound = UnattendedLists::CurrentValue(inbound, QStringLiteral("serial_number")).toInt();
    // Each master list before its details: the truck and trailer are sought among the owner's.
    const struct {
        Data::Dataset *list;
        const char *key;
        const char *column;
    } lists[] = {{FDMUnattended->QueryCustomer, "customer_id", "customer_id"}, {FDMUnattended->QueryOrder, "contract_id", "contract_id"},
                 {FDMUnattended->QueryOrderItem, "item", "item"},              {FDMUnattended->QueryStation, "description", "station"},
                 {FDMUnattended->QueryOwner, "owner", "carrier_id"},           {FDMUnattended->FDMemTableTruck, "truck_id", "truck_id"},
                 {FDMUnattended->FDMemTableTrailer1, "truck_id", "trailer_1"}};
    QStringList values;
    for (const auto &l : lists)
        values << valueOf(inbound, l.column);
    for (int i = 0; i < int(std::size(lists)); ++i)
        ProcessLookup(lists[i].list, QString::fromLatin1(lists[i].key), values.at(i));
    for (int page = PageCategory; page <= PageTrailer1; ++page)
        ShowCurrentCardInFront(GridOfPage(page));
    dxWizardControl1->setActivePageIndex(PagePrint);
    dxWizardControl1->button(Ui::WizardControl::Button::Finish)->setText(tr("Print"));
}

void TFrameUnattendedTouchQOV::ActionTareExecute()
{
    const QString truckId = valueOf(FDMUnattended->FDMemTableTruck, "truck_id");
    const QString question = QStringLiteral("Are you sure you want to update the Tare weight of Truck [B]%1[/B]?").arg(truckId);
    if (AskDriver(question, Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo, Ui::mbNo) != Ui::mrYes)
        return;
    try {
        FCurrentOperation = 4;
        FOperationStarted = true;
        StoreScaleWeightAsTare(valueOf(FDMUnattended->FDMemTableTruck, "truck_id"));
        // A second update within the message time keeps the first one's return to zero.
        if (!TimerClearTareUpdated->isActive())
            TimerClearTareUpdated->start();
    } catch (const std::exception &) {
        // The driver stays on the Operation page; the tare is as it was.
    }
}

void TFrameUnattendedTouchQOV::TimerClearTareUpdatedTimer()
{
    TimerClearTareUpdated->stop();
    SetWaitForZero(true);
}

// The Operation and selection pages take a card; the Zero and Print pages do not.
bool TFrameUnattendedTouchQOV::WaitsForCard() const
{
    const int page = dxWizardControl1->activePageIndex();
    return page >= PageOperation && page <= PageTrailer1;
}

bool TFrameUnattendedTouchQOV::HandleMessage(Sys::WindowMessage &message)
{
    if (message.msg != WM_CARDREADER_DATA)
        return false;
    WMProcessCard();
    return true;
}

void TFrameUnattendedTouchQOV::WMProcessCard()
{
    // The search sees every truck with its card number, not the owner's list.
    Data::Query *trucks = FDMUnattended->QueryTruck;
    Data::DataSource *master = trucks->masterSource();
    trucks->setMasterSource(nullptr);
    bool reattached = false;
    const auto reattach = qScopeGuard([trucks, master, &reattached] {
        if (!reattached)
            trucks->setMasterSource(master);
    });
    const auto addTruck = [this, trucks](const QString &card) {
        FDMUnattended->AddTruckForCard(card);
        // Read again with its open rules: the owner's truck and trailer lists take the new truck.
        trucks->close();
        trucks->open();
    };
    if (!TakeDriversCard(trucks, FDMUnattended->QueryTicketInbound, addTruck))
        return;
    const QString truckId = valueOf(trucks, "truck_id");
    const int useStoredTare = UnattendedLists::CurrentValue(trucks, QStringLiteral("use_stored_tare")).toInt();
    if (TimerWaitForVehicle->isActive()) {
        TimerWaitForVehicleTimer();
        TimerWaitForVehicle->stop();
        ActionSignalStop->trigger();
    }
    positionListsFromTruck(trucks);
    if (useStoredTare == 0) {
        // The owner's pages stand on the card's truck and its trailer, once the truck list is
        // read again under the owner (which fills the truck and trailer lists anew).
        const QString trailer = valueOf(trucks, "trailer_1");
        trucks->setMasterSource(master);
        reattached = true;
        ProcessLookup(FDMUnattended->FDMemTableTruck, QStringLiteral("truck_id"), truckId);
        if (!trailer.isEmpty())
            ProcessLookup(FDMUnattended->FDMemTableTrailer1, QStringLiteral("truck_id"), trailer);
        for (int page : {PageOwner, PageTruck, PageTrailer1})
            ShowCurrentCardInFront(GridOfPage(page));
        // A truck that uses no stored tare weighs twice: its card completes the truck's own open
        // weigh-in (never the one the list showed), else it weighs the truck in.
        FChosenInbound = WeighInOfTruck(truckId);
        FCurrentOperation = VisitSave::Of(0, FChosenInbound, false) == VisitSave::Kind::WeighIn ? 1 : 2;
        FSummarySource = FChosenInbound > 0 ? SummarySource::Inbound : SummarySource::Lists;
        dxWizardControl1->button(Ui::WizardControl::Button::Finish)->setText(FCurrentOperation == 1 ? tr("Finish") : tr("Print"));
        dxWizardControl1->setActivePageIndex(PageOwner);
        return;
    }
    printCardTruck(truckId);
}

int TFrameUnattendedTouchQOV::WeighInOfTruck(const QString &truckId) const
{
    return UnattendedLists::OpenWeighInOf(FDMUnattended->QueryTicketInbound, truckId);
}

// The truck's usual choices, in the order the lists follow one another, the category of its
// product before them. A customer, order, product or load number the truck does not name puts
// that list back on its first row (nothing stays from the driver before) and leaves it unchosen.
void TFrameUnattendedTouchQOV::positionListsFromTruck(Data::Dataset *trucks)
{
    const struct {
        Data::Dataset *list;
        const char *key;
        const char *column;
    } lists[] = {{FDMUnattended->QueryOwner, "owner", "owner"},
                 {FDMUnattended->QueryCustomer, "customer_id", "customer_id"},
                 {FDMUnattended->QueryOrder, "contract_id", "contract_id"},
                 {FDMUnattended->QueryOrderItem, "item", "contract_item"},
                 {FDMUnattended->QueryStation, "zone", "zone"}};
    // Read before the first move: the lists that follow may read the truck list again.
    QStringList values;
    for (const auto &l : lists)
        values << valueOf(trucks, l.column);
    // A truck without owner is listed under "(Other)".
    if (values.first().isEmpty())
        values.first() = QStringLiteral("(Other)");
    // The category list narrows the customers and products: it goes to the category of the
    // truck's product first, or the customer and product would be sought among another
    // category's, and the ticket stored without them.
    const QString category = FDMUnattended->CategoryOfProduct(values.at(1), values.at(2), values.at(3));
    if (!category.isEmpty())
        ProcessLookup(FDMUnattended->QueryCategory, QStringLiteral("parent_name"), category);
    for (int i = 0; i < int(std::size(lists)); ++i) {
        // An empty value names nothing, though a row with an empty key would match it.
        const bool unnamed = i > 0 && (values.at(i).isEmpty() || !ProcessLookup(lists[i].list, QString::fromLatin1(lists[i].key), values.at(i)));
        if (i == 0)
            ProcessLookup(lists[i].list, QString::fromLatin1(lists[i].key), values.at(i));
        if (unnamed && lists[i].list->isActive())
            lists[i].list->first();
        // The first row is shown, not chosen: the ticket takes none of it.
        FDMUnattended->SetUnchosen(lists[i].list, unnamed);
    }
    for (int page = PageCategory; page <= PageTrailer1; ++page)
        ShowCurrentCardInFront(GridOfPage(page));
}

// A truck with a stored tare weighs at once: its own open weigh-in is completed, else it is
// weighed in, with the truck of the card and its own trailer on the ticket.
void TFrameUnattendedTouchQOV::printCardTruck(const QString &truckId)
{
    const QString trailer = valueOf(FDMUnattended->QueryTruck, "trailer_1");
    Data::Dataset *inbound = FDMUnattended->QueryTicketInbound;
    const bool weighedIn = inbound->isActive() && inbound->locate(QStringLiteral("truck_id"), truckId, Data::LocateOption::CaseInsensitive);
    if (weighedIn) {
        FCurrentOperation = 2;
        FChosenInbound = UnattendedLists::CurrentValue(inbound, QStringLiteral("serial_number")).toInt();
        FSummarySource = SummarySource::Inbound;
    } else {
        // A truck the owner's list does not hold (a trailer's card) is chosen by the driver.
        if (!ProcessLookup(FDMUnattended->FDMemTableTruck, QStringLiteral("truck_id"), truckId)) {
            FCurrentOperation = 0;
            dxWizardControl1->setActivePageIndex(PageOwner);
            return;
        }
        FCurrentOperation = 1;
        FChosenInbound = 0;
        FSummarySource = SummarySource::Lists;
    }
    // The save that follows holds the event loop: the page shows at once, without its transition.
    const Ui::WizardControl::Transition transition = dxWizardControl1->transition();
    dxWizardControl1->setTransition(Ui::WizardControl::Transition::None);
    dxWizardControl1->setActivePageIndex(PagePrint);
    dxWizardControl1->setTransition(transition);
    if (FCurrentOperation == 1) {
        const bool hasTrailer = !trailer.isEmpty() && ProcessLookup(FDMUnattended->FDMemTableTrailer1, QStringLiteral("truck_id"), trailer);
        if (!hasTrailer) {
            const QSignalBlocker quiet(cxLookupComboBoxTrailer1);
            cxLookupComboBoxTrailer1->setCurrentIndex(-1);
        }
    }
    dxLayoutGroupSelections1->hide();
    dxLayoutGroupMsgPrintComplete->setVisible(FCurrentOperation == 2);
    dxLayoutGroupMsgWeighInComplete->setVisible(FCurrentOperation == 1);
    ActionPrint->setEnabled(true);
    ActionPrint->trigger();
}

void TFrameUnattendedTouchQOV::TimerWaitForZeroTimer()
{
    FlashEnterLamp(QStringLiteral("TimerWaitForZeroTimer()"));
}

void TFrameUnattendedTouchQOV::TimerWaitForVehicleTimer()
{
    const bool vehicle = WatchCardReader(FDMCardReader2.get(), FMinimumWeight, FCardNumber);
    if (SeaMAXIsDeviceOpen())
        setProcessState(ReaderWaitText(vehicle));
    HoldEnterLamp(QStringLiteral("TimerWaitForVehicleTimer()"));
}

void TFrameUnattendedTouchQOV::CardReaderAvailabilityChanged()
{
    // Told at once while the station waits at the reader, not at the vehicle timer's next tick.
    if (TimerWaitForVehicle->isActive() && SeaMAXIsDeviceOpen())
        setProcessState(ReaderWaitText(FWeight >= FMinimumWeight));
}

void TFrameUnattendedTouchQOV::TimerOperationTimeoutTimer()
{
    TimerOperationTimeout->stop();
    dxActivityIndicator1->setActive(false);
    FCancelPrompt = tr("[B]The system has timed out waiting for user input.[/B]\n\n") + tr("Do you want to cancel this operation?\n\n");
    ActionCancel->trigger();
}

QString TFrameUnattendedTouchQOV::CancelQuestion() const
{
    return CancelQuestionText(FCancelPrompt, FTestMode);
}

void TFrameUnattendedTouchQOV::ActionCancelExecute()
{
    TimerOperationTimeout->stop();
    const int result = AskCancelQuestion(CancelQuestion());
    FCancelPrompt = DefaultCancelPrompt;
    if (result == Ui::mrNo) {
        if (FOperationStarted && TimerOperationTimeout->interval() > 0)
            TimerOperationTimeout->start();
        dxActivityIndicator1->setActive(FOperationStarted);
        return;
    }
    FPageZero1Enabled = true;
    FPageZero2Enabled = false;
    SetWaitForZero(true);
}

void TFrameUnattendedTouchQOV::ActionRefreshExecute()
{
    const int page = dxWizardControl1->activePageIndex();
    if (page < PageOperation || page > PageTrailer1)
        return;
    Data::Dataset *list = DatasetOfPage(page);
    if (page >= PageTruck) {
        // The truck and trailer lists are filled from the truck query whenever it opens.
        FDMUnattended->QueryTruck->close();
        FDMUnattended->QueryTruck->open();
    } else if (list && list->isActive()) {
        list->refresh();
    }
    if (!list || !list->isActive())
        return;
    list->first();
    SetGridTopRecord(GridOfPage(page), 0);
}

void TFrameUnattendedTouchQOV::ActionSignalStopExecute()
{
    SetSignalLamp(LampRed, SignalRed, QStringLiteral("ActionSignalStopExecute()"));
}

void TFrameUnattendedTouchQOV::ActionSignalEnterExecute()
{
    SetSignalLamp(LampGreen, SignalGreen, QStringLiteral("ActionSignalEnterExecute()"));
}
