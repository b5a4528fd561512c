// What the fuel-depot kiosk does when the driver finishes: Print weighs the truck in, completes
// the chosen weigh-in or writes a one-pass ticket, then keeps the snapshots with the row, prints
// it and mails its summary; Re-print prints the last ticket again.
#include "Unattended/FuelDepotKiosk/Screens/FrameUnattendedTouchQOV.h"

#include <QComboBox>
#include <QLayout>
#include <QPushButton>
#include <QTimer>

#include "Devices/Scale/DMScale.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Unattended/FuelDepotKiosk/Data/DMUnattendedQOV.h"
#include "Unattended/Common/Screens/PrintPage.h"

namespace {

const QString NotSavedText = QStringLiteral("Your Ticket could not be saved.\r\n\r\nPlease see the scale office.");
const QString NotPrintedText = QStringLiteral("Your Ticket was saved but could not be printed.\r\n\r\nPlease see the scale office.");
const QString AlreadyCompletedText = QStringLiteral("This Ticket has already been completed.\r\n\r\nPlease see the scale office.");

// The wizard's information panel shows the first line of a message: the page shows it whole.
QString panelText(const QString &message)
{
    return message.section(QStringLiteral("\r\n"), 0, 0);
}

} // namespace

TDMUnattendedBase *TFrameUnattendedTouchQOV::KioskData() const
{
    return FDMUnattended.get();
}

QString TFrameUnattendedTouchQOV::TicketWriteError() const
{
    return FDMUnattended->LastWriteError();
}

bool TFrameUnattendedTouchQOV::HasManualWeightRecord(TDMScale *scale)
{
    return scale && scale->ManualWeight != nullptr;
}

void TFrameUnattendedTouchQOV::ActionPrintExecute()
{
    FDMUnattended->TicketAddedAction = nullptr;
    // A reading in motion is waited out; the settled reading prints.
    if (!WeightSettled(QStringLiteral("ActionPrintExecute()"), [this] { ActionPrintExecute(); }))
        return;
    int inbound = FChosenInbound;
    switch (PrintSave(inbound)) {
    case VisitSave::Kind::WeighIn:
        SaveInboundTicket();
        break;
    case VisitSave::Kind::CompleteWeighIn:
        FChosenInbound = inbound;
        SaveCompletedInboundTicket();
        break;
    case VisitSave::Kind::OnePass:
        SaveCompleteTicket();
        break;
    }
}

VisitSave::Kind TFrameUnattendedTouchQOV::PrintSave(int &inbound) const
{
    inbound = FChosenInbound;
    if (FCurrentOperation == 1)
        return VisitSave::Kind::WeighIn;
    // Only a weigh-in chosen for this truck is completed: the one Weigh Out or the card picked,
    // else the chosen truck's own. Another truck's ticket that the list shows is never touched.
    const QString truckId = cxLookupComboBoxTruckID->currentData().toString();
    if (inbound == 0 && FCurrentOperation != 2)
        inbound = WeighInOfTruck(truckId);
    // Only a truck known to weigh without its stored tare is weighed in for want of a weigh-in.
    const bool storedTare =
        truckId.isEmpty()
        || VisitSave::UsesStoredTare(FDMUnattended->QueryTruck->lookup(QStringLiteral("truck_id"), truckId, QStringLiteral("use_stored_tare")));
    return VisitSave::Of(FCurrentOperation, inbound, storedTare);
}

int TFrameUnattendedTouchQOV::SaveInboundTicket()
{
    const int weight = FDMScale->GetWeight();
    const bool manual = HasManualWeightRecord(FDMScale.get()) && FDMScale->IsManualWeight();
    return runSave(QStringLiteral("SaveInboundTicket()"), 1, [this, weight, manual](QString &tableName) {
        FDMUnattended->OwnerText = cxLookupComboBoxOwner->currentData().toString();
        FDMUnattended->TruckText = cxLookupComboBoxTruckID->currentData().toString();
        FDMUnattended->TrailerText = cxLookupComboBoxTrailer1->currentData().toString();
        return FDMUnattended->AddInboundTicket(tableName, weight, manual);
    });
}

int TFrameUnattendedTouchQOV::SaveCompletedInboundTicket()
{
    const int weight = FDMScale->GetWeight();
    const bool manual = HasManualWeightRecord(FDMScale.get()) && FDMScale->IsManualWeight();
    return runSave(QStringLiteral("SaveCompletedInboundTicket()"), 2, [this, weight, manual](QString &tableName) {
        return FDMUnattended->CompleteInboundTicket(tableName, weight, manual, FChosenInbound);
    });
}

int TFrameUnattendedTouchQOV::SaveCompleteTicket()
{
    const int weight = FDMScale->GetWeight();
    const bool manual = HasManualWeightRecord(FDMScale.get()) && FDMScale->IsManualWeight();
    if (ScaleHasWeight() && RefuseGrossBelowTare(QStringLiteral("SaveCompleteTicket()"), weight, FDMUnattended->OnePassTotalTare()))
        return 0;
    return runSave(QStringLiteral("SaveCompleteTicket()"), 2, [this, weight, manual](QString &tableName) {
        return FDMUnattended->AddCompleteTicket(tableName, weight, manual);
    });
}

int TFrameUnattendedTouchQOV::runSave(const QString &routine, int operation, const TicketWrite &write)
{
    QString tableName;
    const int serial = RunSavePath(routine, operation, write, tableName);
    KeepLastTicket(serial, tableName);
    ActionReprint->setEnabled(FLastSerialNumber > 0);
    return serial;
}

void TFrameUnattendedTouchQOV::showPrintMessage(QWidget *message)
{
    TPrintPage::ShowOnly(message, {dxLayoutGroupSelections1, dxLayoutGroupMsgPrintComplete, dxLayoutGroupMsgWeighInComplete, dxLayoutGroupMsgSaveFailed});
}

void TFrameUnattendedTouchQOV::ShowSaveCompleted(int operation)
{
    // The row is done with: the next Print is a weighing of its own.
    ForgetStoredTicket();
    Ui::MarkupLabel *message = operation == 1 ? dxLayoutGroupMsgWeighInComplete : dxLayoutGroupMsgPrintComplete;
    // The driver reads what became of the print, not that it printed whatever happened.
    if (operation != 1)
        dxLayoutGroupMsgPrintComplete->setMarkup(PrintOutcomeText());
    showPrintMessage(message);
    dxWizardControl1->setInfoPanelCaption(panelText(message->markup()));
    TimerClearTicketPrinted->start();
}

void TFrameUnattendedTouchQOV::ShowSaveFailed(bool stored)
{
    FDMUnattended->TicketAddedAction = nullptr;
    const QString text = stored                                    ? NotPrintedText
                         : FDMUnattended->LastWriteLostConnection() ? OutageNotStoredText()
                         : FDMUnattended->LastWriteAlreadyCompleted() ? AlreadyCompletedText
                                                                      : NotSavedText;
    dxLayoutGroupMsgSaveFailed->setMarkup(text);
    showPrintMessage(dxLayoutGroupMsgSaveFailed);
    dxWizardControl1->setInfoPanelCaption(panelText(text));
}

void TFrameUnattendedTouchQOV::ShowWeighingNotice(const QString &text)
{
    FDMUnattended->TicketAddedAction = nullptr;
    dxLayoutGroupMsgSaveFailed->setMarkup(text);
    // The visit goes on on this page: the notice stands above the ticket, which stays in view,
    // so that once the reading is good the page shows the weights and choices Print stores.
    showPrintMessage(dxLayoutGroupMsgSaveFailed);
    dxLayoutGroupSelections1->show();
    // The notice says what to do now: the page's instruction gives way to it, as at the
    // reference terminal, and the page keeps the room of the ticket below it.
    dxLayoutLabeledItem2->hide();
    // Measured once the layouts have taken in the notice and the instruction's going.
    for (QWidget *holder : {dxLayoutGroupSelections1, dxLayoutGroupSelections1->parentWidget()})
        if (holder && holder->layout())
            holder->layout()->activate();
    KeepRoomForShownPage(dxWizardControl1);
    dxWizardControl1->setInfoPanelCaption(panelText(text));
}

QList<const Data::Dataset *> TFrameUnattendedTouchQOV::MailContactLists() const
{
    // The truck's contact comes from the owner's truck list, where the driver chose it.
    return {FDMUnattended->QueryCompanyInfo, FDMUnattended->QueryCustomer, FDMUnattended->QueryOrder, FDMUnattended->FDMemTableTruck};
}

QString TFrameUnattendedTouchQOV::MailSummaryColumns() const
{
    return QStringLiteral("ticket_date, truck_id, customer_id,\ncontract_id, item, gross, tare, net, ticket_unit,\ncarrier_id, trailer_1, station, ")
           + MailTicketUnitColumns();
}

void TFrameUnattendedTouchQOV::AddMailBodyLines(const Data::Dataset &ticket, QStringList &body) const
{
    body << MailDateLine(ticket) << QStringLiteral("Load # ") + MailText(ticket, "station") << QString()
         << QStringLiteral("Customer: ") + MailText(ticket, "customer_id") << QStringLiteral("Product: ") + MailText(ticket, "item")
         << QStringLiteral("Carrier: ") + MailText(ticket, "carrier_id") << QStringLiteral("Truck: ") + MailText(ticket, "truck_id")
         << QStringLiteral("Trailer: ") + MailText(ticket, "trailer_1") << QString() << MailWeightLines(ticket);
}
