// The terminal's page flow: the two modes, what each page does as it is entered, which pages
// are passed over, the wizard's buttons and the instruction files.
#include "Unattended/ReferenceTerminal/Screens/FrameUnattendedTouch2.h"

#include <QPushButton>
#include <QTimer>

#include "Database/Log/DMLog.h"
#include "Devices/Readers/DMCardReader2.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Controls/ActivityIndicator.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/GridRecordCards.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Unattended/Common/Data/DMUnattended.h"
#include "Unattended/Common/Screens/VisitSave.h"

namespace {

// Indexed by Page, so the entries must stay in the order of the enum, one for each page up to
// PageCount. The Print page's entry is the one with a placeholder; dxWizardControl1PageChanged
// fills it with the caption the Finish button has at that moment.
const char *const PageDescriptions[] = {
    "Waiting for scale to return to zero, please move off scale...",
    "Select a Vehicle Type and tap Next to continue",
    "Select a Carrier/Owner and tap Next to continue",
    "Select a Truck and tap Next to continue",
    "Select an Operation",
    "Tare weight has been updated. Please move off scale.",
    "Select a Customer and tap Next to continue",
    "Select an Order and tap Next to continue",
    "Select a Material and tap Next to continue",
    "Select a Zone and tap Next to continue",
    // %1: the caption of the button that prints.
    "Tap the %1 button to print a ticket",
};

// Which wizard buttons each page enables: Cancel, Back, Next, Finish, and the Refresh and
// keyboard custom buttons.
struct PageButtons {
    bool cancel, back, next, finish, tools;
};
// Indexed by Page like PageDescriptions: a page added to the enum needs its row here at the same
// position, or every later page gets the buttons of its neighbour.
const PageButtons ButtonsOfPage[] = {
    {false, false, false, false, false}, // Zero
    {true, false, true, false, true},    // VehicleType
    {true, true, true, false, true},     // Owner
    {true, true, true, false, true},     // Truck
    {true, true, false, false, false},   // Operation
    {false, false, false, false, false}, // TareUpdated
    {true, true, true, false, true},     // Customer
    {true, true, true, false, true},     // Order
    {true, true, true, false, true},     // OrderItem
    {true, true, true, false, true},     // Zone
    {true, true, true, true, false},     // Print
};

// Reads a column of the truck list's current row as text. A closed list, an empty list, a missing
// column and an empty field can all end in an empty string, so callers cannot tell these cases
// apart.
QString TruckValue(TDMUnattended *module, const char *field)
{
    Data::Dataset *truck = module->QueryTruck;
    if (!truck->isActive() || truck->isEmpty())
        return QString();
    const Data::Field *found = truck->findField(QString::fromLatin1(field));
    return found ? found->asString() : QString();
}

} // namespace

// Switches the terminal between its two modes: true waits on the Zero page for the scale to clear,
// false opens the wizard for a driver and waits for a vehicle. It may be called again in the mode
// it is already in, so each step has to bear repeating.
void TFrameUnattendedTouch2::SetWaitForZero(bool value)
{
    FWaitForZero = value;
    dxLayoutLabeledItemZeroInstructions->setVisible(value && FZeroInstructionsEnabled);
    if (value) {
        dxLayoutLabeledItemZeroComplete->setVisible(FZeroCompleteEnabled);
        // On the Zero page already, there is no page to change to, so just the buttons are brought
        // up to date.
        if (dxWizardControl1->activePageIndex() != PageZero)
            dxWizardControl1->setActivePageIndex(PageZero);
        else
            setPageButtons(PageZero);
        // Reprint is offered while the last visit's ticket number is still known. The wizard's
        // custom button 1 does not follow the action by itself here, so its state is copied.
        ActionReprint->setEnabled(FLastSerialNumber > 0);
        dxWizardControl1->customButton(1)->setEnabled(ActionReprint->isEnabled());
        if (FDMCardReader2->IsPortOpen()) {
            CloseCardReader(FDMCardReader2.get(), tr("Waiting"));
        }
    } else {
        dxLayoutLabeledItemZeroComplete->setVisible(false);
        // Set before the page changes, because skipWhenSingle passes over short lists on a forward
        // move alone. With one vehicle type and three owners the wizard opens on PageOwner; with
        // fewer than two of both it opens on PageTruck.
        FForward = true;
        int first = PageTruck;
        if (FDMUnattended->QueryVehicleType->recordCount() >= 2)
            first = PageVehicleType;
        else if (FDMUnattended->QueryOwner->recordCount() >= 2)
            first = PageOwner;
        dxWizardControl1->setActivePageIndex(first);
        // The last ticket belongs to the visit that has ended; once the wizard opens for the next
        // driver it can no longer be reprinted.
        FLastSerialNumber = 0;
        ForgetStoredTicket();
        ActionReprint->setEnabled(false);
        dxWizardControl1->customButton(1)->setEnabled(false);
        FDMUnattended->TicketAddedAction = ActionTicketAdded;
    }
    // Each weight above the zero band calls this again: a running timer keeps its beat.
    QTimer *on = value ? TimerWaitForZero : TimerWaitForVehicle;
    // The two timers exclude each other: the one of the mode being left is stopped before the
    // other is started.
    QTimer *off = value ? TimerWaitForVehicle : TimerWaitForZero;
    off->stop();
    if (!on->isActive())
        on->start();
    dxActivityIndicator1->setActive(value);
    setProcessState(value ? tr("Waiting for scale to return to zero...") : tr("Waiting for vehicle..."));
}

// The label gets the plain state, while the wizard's panel gets the same text passed through
// WithOutageNotice. Setting the panel directly would leave that notice out.
void TFrameUnattendedTouch2::setProcessState(const QString &text)
{
    cxLabelProcessState->setText(text);
    dxWizardControl1->setInfoPanelCaption(WithOutageNotice(text));
}

// Runs the entry steps of the page now shown, whether a button, a card or code led to it. The
// order matters: the page's own steps first, then the buttons, then the PageEntered hook, and last
// the skipping of short lists, which can change the page again.
void TFrameUnattendedTouch2::dxWizardControl1PageChanged()
{
    if (!FDMUnattended)
        return;
    const int page = dxWizardControl1->activePageIndex();
    ShowKeyboard(false);
    if (page == PagePrint) {
        const QString finish = dxWizardControl1->button(Ui::WizardControl::Button::Finish)->text();
        dxWizardControl1->setInfoPanelCaption(FWeighOutWeighsIn ? VisitSave::WeighedInInsteadText(TruckValue(FDMUnattended.get(), "truck_id"), finish)
                                                                : tr(PageDescriptions[page]).arg(finish));
    }
    else if (page >= 0 && page < PageCount)
        dxWizardControl1->setInfoPanelCaption(tr(PageDescriptions[page]));
    ShowPageInstructions(dxLayoutLabeledItemZeroInstructions);
    // A list whose page the driver sees is the driver's choice from now on.
    if (Data::Dataset *list = DatasetOfPage(page))
        FDMUnattended->SetUnchosen(list, false);
    switch (page) {
    case PageZero:
        FOperation = 0;
        FWeighOutWeighsIn = false;
        ForgetStoredTicket();
        FDMUnattended->ForgetUnchosen();
        for (QWidget *group : {static_cast<QWidget *>(dxLayoutGroupPrintFailed), dxLayoutGroupPrintSelections, dxLayoutGroupPrintPrinted,
                               dxLayoutGroupPrintWeighedIn})
            group->hide();
        ActionRefresh->setEnabled(false);
        // Besides the lists and the card, this makes the pages hidden for a completion visible
        // again, so the next driver is offered all of them.
        StartVisitFromNothing();
        FOperationStarted = false;
        // No operation is under way on the Zero page, so there is nothing left to time out.
        TimerOperationTimeout->stop();
        break;
    case PageVehicleType:
        // SetWaitForZero reads both flags: once this page has been entered, the next wait for zero
        // shows the completion text in place of the first instructions.
        FZeroInstructionsEnabled = false;
        FZeroCompleteEnabled = true;
        FOperation = 0;
        fitColumns(page);
        ActionRefresh->setEnabled(true);
        break;
    case PageOwner:
    case PageTruck:
        FOperation = 0;
        // Entering a page settles the list of the page before it on the card in front. Here page -
        // 1 is that list's page: PageVehicleType for PageOwner, PageOwner for PageTruck.
        FocusTopCard(GridOfPage(page - 1));
        fitColumns(page);
        ActionRefresh->setEnabled(true);
        break;
    case PageOperation:
        FOperation = 0;
        FWeighOutWeighsIn = false;
        FocusTopCard(GridOfPage(PageTruck));
        ActionRefresh->setEnabled(false);
        // A row in the inbound list rules out another weigh-in; a closed or empty list leaves it
        // open.
        ActionWeighIn->setEnabled(!FDMUnattended->QueryTicketInbound->isActive() || FDMUnattended->QueryTicketInbound->isEmpty());
        break;
    case PageTareUpdated:
        ActionRefresh->setEnabled(false);
        break;
    case PageCustomer:
        // The page starts on the customer in the truck's record. This runs at each entry, so
        // coming back to the page starts from the truck's customer again.
        ProcessLookup(QStringLiteral("customer_id"), FDMUnattended->QueryCustomer, TruckValue(FDMUnattended.get(), "customer_id"));
        ShowCurrentCardInFront(GridOfPage(page));
        fitColumns(page);
        ActionRefresh->setEnabled(true);
        ActionSignalStop->trigger();
        break;
    case PageOrder:
        // The customer is settled before the contract is looked up, since the orders follow the
        // customer list. The material page keeps the same order with its own master, the order.
        FocusTopCard(GridOfPage(PageCustomer));
        ProcessLookup(QStringLiteral("contract_id"), FDMUnattended->QueryOrder, TruckValue(FDMUnattended.get(), "contract_id"));
        ShowCurrentCardInFront(GridOfPage(page));
        fitColumns(page);
        ActionRefresh->setEnabled(true);
        break;
    case PageOrderItem:
        FocusTopCard(GridOfPage(PageOrder));
        ProcessLookup(QStringLiteral("item"), FDMUnattended->QueryOrderItem, TruckValue(FDMUnattended.get(), "contract_item"));
        ShowCurrentCardInFront(GridOfPage(page));
        fitColumns(page);
        ActionRefresh->setEnabled(true);
        break;
    case PageZone:
        // At a completion the material page was passed over and its list already stands on the
        // weigh-in's material; taking the card in front is left out so that this row stays.
        if (!FCompletingWeighIn)
            FocusTopCard(GridOfPage(PageOrderItem));
        ProcessLookup(QStringLiteral("zone"), FDMUnattended->QueryZone, DefaultZone());
        ShowCurrentCardInFront(GridOfPage(page));
        fitColumns(page);
        ActionRefresh->setEnabled(true);
        break;
    case PagePrint:
        FocusTopCard(GridOfPage(PageZone));
        refreshPrintLabels();
        showPrintInstruction();
        // Entry always shows the selections and hides the outcome messages. A caller that wants a
        // message at once, such as PrintCardTruckAtOnce, has to set the groups after the page
        // change, or this would undo it.
        dxLayoutGroupPrintSelections->show();
        dxLayoutGroupPrintPrinted->hide();
        dxLayoutGroupPrintWeighedIn->hide();
        dxLayoutGroupPrintFailed->hide();
        ActionRefresh->setEnabled(false);
        // setPageButtons leaves the custom buttons alone on the Print page, so all three are
        // switched off here.
        for (int i = 0; i < 3; ++i)
            dxWizardControl1->customButton(i)->setEnabled(false);
        ActionPrint->setEnabled(true);
        break;
    default:
        break;
    }
    // Has to follow the switch: the Refresh button's state is taken from ActionRefresh, which the
    // page's case has just set.
    setPageButtons(page);
    PageEntered(page);
    // Must stay last. It may move to the next page, which runs the entry steps for that page;
    // anything placed after it could then act on a page no longer shown.
    skipWhenSingle(page);
}

void TFrameUnattendedTouch2::setPageButtons(int page)
{
    // Keeps the index inside ButtonsOfPage, for instance when the wizard has no active page.
    if (page < 0 || page >= PageCount)
        return;
    const PageButtons &buttons = ButtonsOfPage[page];
    QPushButton *cancel = dxWizardControl1->button(Ui::WizardControl::Button::Cancel);
    cancel->setVisible(true);
    // The customer to zone pages keep the state Cancel had on the Operation page.
    if (page < PageCustomer || page > PageZone)
        cancel->setEnabled(buttons.cancel);
    dxWizardControl1->button(Ui::WizardControl::Button::Back)->setEnabled(buttons.back);
    dxWizardControl1->button(Ui::WizardControl::Button::Next)->setEnabled(buttons.next);
    dxWizardControl1->button(Ui::WizardControl::Button::Finish)->setEnabled(buttons.finish);
    if (page != PagePrint) {
        dxWizardControl1->customButton(0)->setEnabled(buttons.tools && ActionRefresh->isEnabled());
        dxWizardControl1->customButton(2)->setEnabled(buttons.tools);
    }
}

// A list of at most one row is passed over on a forward move; after Back every page stays.
void TFrameUnattendedTouch2::skipWhenSingle(int page)
{
    Data::Dataset *list = DatasetOfPage(page);
    if (!list || !FForward)
        return;
    // A closed list counts as short too. Each page passed over is judged again on entry, so
    // several can go by in one move: with one order and one material, PageOrder (7) leads to
    // PageOrderItem (8) and on to PageZone (9).
    if (!list->isActive() || list->recordCount() <= 1)
        dxWizardControl1->setActivePageIndex(page + 1);
}

void TFrameUnattendedTouch2::fitColumns(int page)
{
    // Best fit applies to the table view, which is the grid's level 1; at any other level nothing
    // is done.
    Ui::Grid *grid = GridOfPage(page);
    if (grid && grid->activeLevel() == 1)
        TableViewOfPage(page)->applyBestFit();
}

// Runs before the wizard acts on a button. Back and Next leave handled as it is, so the wizard
// makes the move itself; Cancel and Finish set it, because their actions decide what happens next.
void TFrameUnattendedTouch2::dxWizardControl1ButtonClick(int kind, bool &handled)
{
    using Button = Ui::WizardControl::Button;
    // Asked before anything else, so that a held Next leaves the direction, the timers and the
    // light as they were.
    if (Button(kind) == Button::Next && HoldNextForHiddenChoice(dxWizardControl1)) {
        handled = true;
        return;
    }
    switch (Button(kind)) {
    case Button::Back:
    case Button::Next:
        FOperationStarted = true;
        FForward = Button(kind) == Button::Next;
        // From here on the driver's pages choose, not the card's truck.
        FDMUnattended->ChoicesFromTruck = false;
        FDMUnattended->TicketAddedAction = nullptr;
        // SetWaitForZero(false) starts the vehicle timer, so it has to come before the timer is
        // stopped below; the other way round the timer would keep running during the operation.
        if (FWaitForZero)
            SetWaitForZero(false);
        TimerWaitForVehicle->stop();
        ActionSignalStop->trigger();
        ShowKeyboard(false);
        // A press starts the full time-out anew; 0 minutes switches it off.
        TimerOperationTimeout->stop();
        if (TimerOperationTimeout->interval() > 0)
            TimerOperationTimeout->start();
        FCancelMessage = tr("Are you sure you want to cancel this operation?\n\n");
        break;
    case Button::Cancel:
        FOperationStarted = true;
        FForward = true;
        ActionCancel->trigger();
        handled = true;
        break;
    case Button::Help:
        break;
    case Button::Finish:
        FOperationStarted = true;
        FForward = true;
        // Positive when the truck is over its allowed weight: 41000 on the scale against 40000
        // allowed gives 1000, and 38000 gives -2000. Set before CheckOverload is asked.
        FOverloadWeight = FWeight - FAllowedWeight;
        // A weigh-in prints without the question. At a weigh-out, a refusal leaves ActionPrint
        // untriggered.
        if (FOperation != 2 || CheckOverload())
            ActionPrint->trigger();
        TimerOperationTimeout->stop();
        handled = true;
        break;
    }
    // Needed a second time: SetWaitForZero(false) in the Back and Next case sets this action again
    // after it was cleared there.
    FDMUnattended->TicketAddedAction = nullptr;
    // The indicator shows that the time-out is running; with the time-out switched off it stays
    // still.
    dxActivityIndicator1->setActive(TimerOperationTimeout->isActive());
}

// The indexes are the positions of the wizard's custom buttons, the same that setPageButtons and
// SetWaitForZero enable: 0 Refresh, 1 Reprint, 2 keyboard.
void TFrameUnattendedTouch2::customButtonClicked(int index)
{
    switch (index) {
    case 0: ActionRefresh->trigger(); break;
    case 1: ActionReprint->trigger(); break;
    case 2: ToggleKeyboard(); break;
    default: break;
    }
}

void TFrameUnattendedTouch2::ActionRefreshExecute()
{
    const int page = dxWizardControl1->activePageIndex();
    Data::Dataset *list = DatasetOfPage(page);
    if (!list || !list->isActive())
        return;
    list->refresh();
    // After the reload the list goes to its first row and the grid is scrolled to the top as well,
    // so that the current row and the card in view agree.
    list->first();
    SetGridTopRecord(GridOfPage(page), 0);
}

void TFrameUnattendedTouch2::ActionWeighInExecute()
{
    FOperationStarted = true;
    FOperation = 1;
    FWeighOutWeighsIn = false;
    setCompletingWeighIn(false);
    dxWizardControl1->setPageVisible(PageTareUpdated, false);
    // The caption is set before the page changes: where the lists have at most one row, the change
    // below can run straight through to the Print page, which reads it.
    dxWizardControl1->button(Ui::WizardControl::Button::Finish)->setText(tr("Finish"));
    dxWizardControl1->setActivePageIndex(PageCustomer);
}

void TFrameUnattendedTouch2::ActionWeighOutExecute()
{
    // A truck with nothing to complete and no stored tare to weigh on is weighed in, as its
    // card would weigh it: the visit goes on as a weigh-in from here.
    if (VisitSave::Of(2, OwnWeighIn(), VisitSave::TruckUsesStoredTare(FDMUnattended->QueryTruck)) == VisitSave::Kind::WeighIn) {
        ActionWeighInExecute();
        FWeighOutWeighsIn = true;
        return;
    }
    FOperationStarted = true;
    FOperation = 2;
    dxWizardControl1->setPageVisible(PageTareUpdated, false);
    dxWizardControl1->button(Ui::WizardControl::Button::Finish)->setText(tr("Print"));
    // The completion of the truck's weigh-in stores the weights and the zone; the weigh-in keeps
    // its customer, order and material, so those pages are not offered and their lists stand on
    // the weigh-in's.
    setCompletingWeighIn(OwnWeighIn() > 0);
    if (FCompletingWeighIn) {
        // Relies on the OwnWeighIn call above having left the inbound list on this truck's row,
        // and must come before the Zone page is entered, as that page's entry does not move the
        // material list.
        showWeighInChoices();
        dxWizardControl1->setActivePageIndex(PageZone);
    } else {
        // No weigh-in of its own, so the truck weighs on its stored tare and the driver still has
        // to choose customer, order and material.
        dxWizardControl1->setActivePageIndex(PageCustomer);
    }
}

void TFrameUnattendedTouch2::showPrintInstruction()
{
    const QString caption = dxWizardControl1->button(Ui::WizardControl::Button::Finish)->text();
    if (auto *instruction = findChild<Ui::MarkupLabel *>(QStringLiteral("dxLayoutLabeledItemPrintInstructions"))) {
        instruction->setMarkup(FTexts.printInstruction.arg(caption));
        instruction->show();
    }
}

// The flag and the visibility of the three pages change together. DefaultZone and the Zone page's
// entry go by the flag, so hiding or showing these pages elsewhere would let the two drift apart.
void TFrameUnattendedTouch2::setCompletingWeighIn(bool completing)
{
    FCompletingWeighIn = completing;
    for (int page : {PageCustomer, PageOrder, PageOrderItem})
        dxWizardControl1->setPageVisible(page, !completing);
}

int TFrameUnattendedTouch2::OwnWeighIn() const
{
    // Const for this object, yet the look-up moves the inbound list's current row;
    // showWeighInChoices and DefaultZone depend on where it leaves it.
    return UnattendedLists::OpenWeighInOf(FDMUnattended->QueryTicketInbound, TruckValue(FDMUnattended.get(), "truck_id"));
}

void TFrameUnattendedTouch2::showWeighInChoices()
{
    // Expects the inbound list to stand on the weigh-in being completed. All three values are read
    // before the first list is moved, and a missing column is looked up as an empty string.
    const Data::Dataset *inbound = FDMUnattended->QueryTicketInbound;
    const auto value = [inbound](const char *column) {
        const Data::Field *field = inbound->findField(QString::fromLatin1(column));
        return field ? field->asString() : QString();
    };
    // Each master list before its details.
    const QString customer = value("customer_id");
    const QString order = value("contract_id");
    const QString item = value("item");
    ProcessLookup(QStringLiteral("customer_id"), FDMUnattended->QueryCustomer, customer);
    ProcessLookup(QStringLiteral("contract_id"), FDMUnattended->QueryOrder, order);
    ProcessLookup(QStringLiteral("item"), FDMUnattended->QueryOrderItem, item);
    for (int page : {PageCustomer, PageOrder, PageOrderItem})
        ShowCurrentCardInFront(GridOfPage(page));
}

QString TFrameUnattendedTouch2::DefaultZone() const
{
    // With zone B on the weigh-in and zone A on the truck, a completion starts on B; if the
    // weigh-in names no zone, or this is no completion, it starts on A.
    if (FCompletingWeighIn) {
        const Data::Dataset *inbound = FDMUnattended->QueryTicketInbound;
        const Data::Field *zone = inbound->isActive() && !inbound->isEmpty() ? inbound->findField(QStringLiteral("zone")) : nullptr;
        if (zone && !zone->asString().isEmpty())
            return zone->asString();
    }
    return TruckValue(FDMUnattended.get(), "zone");
}

// Each visit starts from nothing: every list back on its first row, no card, no page passed
// over for a completion, nothing taken from the last truck's record.
void TFrameUnattendedTouch2::StartVisitFromNothing()
{
    FCardNumber.clear();
    FDMUnattended->ChoicesFromTruck = false;
    setCompletingWeighIn(false);
    // Each master list before its details, so that a detail list read again is put back too.
    for (Data::Dataset *list : FDatasets)
        if (list && list->isActive())
            list->first();
    // Moving a list does not by itself settle which card is in view, so each grid is brought to
    // its list's current row afterwards.
    for (Ui::Grid *grid : std::as_const(FGrids))
        ShowCurrentCardInFront(grid);
}

bool TFrameUnattendedTouch2::ProcessLookup(const QString &keyField, Data::Dataset *dataset, const QString &value)
{
    // The leading colons pick the free function, which takes the dataset first; without them the
    // name would find this member.
    return ::ProcessLookup(dataset, keyField, value);
}



void TFrameUnattendedTouch2::TimerClearTareUpdatedTimer()
{
    // Stopped first, so that one timeout leads to one return to the Zero page.
    TimerClearTareUpdated->stop();
    SetWaitForZero(true);
}

void TFrameUnattendedTouch2::TimerClearTicketPrintedTimer()
{
    TimerClearTicketPrinted->stop();
    // The finished driver's choices are taken off the Print page before the terminal goes back to
    // waiting.
    dxLayoutGroupPrintSelections->hide();
    SetWaitForZero(true);
}
