// A card held to the terminal's reader: the truck it names, every choice taken from the truck's
// record, and on to the Operation page, or straight to printing for a truck with a stored tare.
#include "Unattended/ReferenceTerminal/Screens/FrameUnattendedTouch2.h"

#include <QScopeGuard>
#include <QTimer>

#include "Devices/Readers/DMCardReader2.h"
#include "Devices/Readers/DeviceMessages.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Data/DMUnattended.h"

// The selection pages take a card; the Zero, Tare Updated and Print pages do not.
bool TFrameUnattendedTouch2::WaitsForCard() const
{
    const int page = dxWizardControl1->activePageIndex();
    return page >= PageVehicleType && page <= PageZone && page != PageTareUpdated;
}

bool TFrameUnattendedTouch2::HandleMessage(Sys::WindowMessage &message)
{
    if (message.msg != WM_CARDREADER_DATA)
        return false;
    WMProcessCard();
    return true;
}

void TFrameUnattendedTouch2::WMProcessCard()
{
    Data::Query *trucks = FDMUnattended->QueryTruck;
    // The look-up sees every truck, not only those of the chosen vehicle type and owner; the
    // list is limited again however the identification ends.
    Data::DataSource *master = trucks->masterSource();
    trucks->setMasterSource(nullptr);
    QString foundTruck;
    const auto reattach = qScopeGuard([&] {
        trucks->setMasterSource(master);
        if (!foundTruck.isEmpty()) {
            ProcessLookup(QStringLiteral("truck_id"), trucks, foundTruck);
            ShowCurrentCardInFront(GridOfPage(PageTruck));
        }
    });
    const auto addTruck = [this, trucks](const QString &card) {
        FDMUnattended->AddCardTruck(card);
        trucks->refresh();
    };
    if (!TakeDriversCard(trucks, FDMUnattended->QueryTicketInbound, addTruck))
        return;
    foundTruck = trucks->fieldByName(QStringLiteral("truck_id"))->asString();
    // Until a path below weighs at once, the driver's pages choose.
    FDMUnattended->ChoicesFromTruck = false;
    if (TimerWaitForVehicle->isActive()) {
        TimerWaitForVehicleTimer();
        TimerWaitForVehicle->stop();
        ActionSignalStop->trigger();
    }
    preselectFromTruck();
    const Data::Field *storedTare = trucks->findField(QStringLiteral("use_stored_tare"));
    ContinueAfterCard(storedTare && !storedTare->isNull() ? storedTare->asInteger() : 0, foundTruck);
}

void TFrameUnattendedTouch2::ContinueAfterCard(int useStoredTare, const QString &truckId)
{
    if (useStoredTare != 0) {
        PrintCardTruckAtOnce(truckId);
    } else {
        FOperation = 0;
        dxWizardControl1->setActivePageIndex(PageOperation);
    }
}

void TFrameUnattendedTouch2::PrintCardTruckAtOnce(const QString &truckId)
{
    Q_UNUSED(truckId)
    // Only the card's own truck's weigh-in is completed; the ticket takes nothing the driver
    // did not choose.
    const bool weighedIn = OwnWeighIn() > 0;
    FDMUnattended->ChoicesFromTruck = true;
    ShowPageAtOnce(PagePrint);
    FOperation = weighedIn ? 2 : 1;
    dxLayoutGroupPrintSelections->hide();
    dxLayoutGroupPrintPrinted->setVisible(FOperation == 2);
    dxLayoutGroupPrintWeighedIn->setVisible(FOperation == 1);
    ActionPrint->setEnabled(true);
    ActionPrint->trigger();
}

void TFrameUnattendedTouch2::ShowPageAtOnce(int page)
{
    // The save that follows holds the event loop: a page that fades or slides in would still be
    // on its way while the driver should be reading it.
    const Ui::WizardControl::Transition transition = dxWizardControl1->transition();
    dxWizardControl1->setTransition(Ui::WizardControl::Transition::None);
    dxWizardControl1->setActivePageIndex(page);
    dxWizardControl1->setTransition(transition);
}

// Each choice of the wizard from the truck's own record, in the order in which the lists follow
// one another. A customer, order, material or zone the truck does not name puts that list back
// on its first row (nothing stays from the driver before) and leaves it unchosen.
void TFrameUnattendedTouch2::preselectFromTruck()
{
    const Data::Query *trucks = FDMUnattended->QueryTruck;
    const auto truckValue = [trucks](const char *column) {
        const Data::Field *field = trucks->findField(QString::fromLatin1(column));
        return field ? field->asString() : QString();
    };
    const struct {
        Data::Dataset *list;
        const char *column;
        const char *truckColumn;
    } choices[] = {{FDMUnattended->QueryVehicleType, "type", "vehicle_type"}, {FDMUnattended->QueryOwner, "owner", "owner"},
                   {FDMUnattended->QueryCustomer, "customer_id", "customer_id"}, {FDMUnattended->QueryOrder, "contract_id", "contract_id"},
                   {FDMUnattended->QueryOrderItem, "item", "contract_item"},    {FDMUnattended->QueryZone, "zone", "zone"}};
    // Read before the first move: the lists that follow may narrow the truck list's master.
    QStringList values;
    for (const auto &choice : choices)
        values << truckValue(choice.truckColumn);
    int index = 0;
    for (const auto &choice : choices) {
        const bool afterTruck = choice.list != FDMUnattended->QueryVehicleType && choice.list != FDMUnattended->QueryOwner;
        // An empty value names nothing, though a row with an empty key would match it.
        const QString &value = values.at(index++);
        const bool found = !(afterTruck && value.isEmpty()) && ProcessLookup(QString::fromLatin1(choice.column), choice.list, value);
        if (!found && afterTruck && choice.list->isActive())
            choice.list->first();
        // The first row is shown, not chosen: the ticket takes none of it.
        FDMUnattended->SetUnchosen(choice.list, !found && afterTruck);
    }
    // The pages passed over on the way to Print take the card in front as the choice.
    for (int page : {PageVehicleType, PageOwner, PageCustomer, PageOrder, PageOrderItem, PageZone})
        ShowCurrentCardInFront(GridOfPage(page));
}
