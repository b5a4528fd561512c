// What the terminal does when the driver finishes: Print weighs the truck in, completes its open
// weigh-in or writes a one-pass ticket, as the stations' shared rule says; Update Tare stores the
// truck's tare; Re-print prints the last ticket again.
#include "Unattended/ReferenceTerminal/Screens/FrameUnattendedTouch2.h"

#include <QDateTime>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "Database/DMDatabase.h"
#include "Devices/Scale/DMScale.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Desktop/SystemSounds.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Unattended/Common/Data/DMUnattended.h"
#include "Unattended/Common/Screens/PrintPage.h"
#include "Unattended/Common/Screens/VisitSave.h"

namespace {

QString currentText(const Data::Dataset *list, const char *column)
{
    if (!list->isActive() || list->isEmpty())
        return QString();
    const Data::Field *field = list->findField(QString::fromLatin1(column));
    return field ? field->asString() : QString();
}

int currentInteger(const Data::Dataset *list, const char *column)
{
    if (!list->isActive() || list->isEmpty())
        return 0;
    const Data::Field *field = list->findField(QString::fromLatin1(column));
    return field && !field->isNull() ? field->asInteger() : 0;
}

// The wizard's information panel shows a message on one line.
QString panelText(const QString &message)
{
    return QString(message).replace(QStringLiteral("\r\n\r\n"), QStringLiteral(" "));
}

} // namespace

TDMUnattendedBase *TFrameUnattendedTouch2::KioskData() const
{
    return FDMUnattended.get();
}

QString TFrameUnattendedTouch2::TicketWriteError() const
{
    return FDMUnattended->LastWriteError();
}

void TFrameUnattendedTouch2::ActionPrintExecute()
{
    FDMUnattended->TicketAddedAction = nullptr;
    // A reading in motion is waited out; the settled reading prints.
    if (!WeightSettled(QStringLiteral("ActionPrintExecute()"), [this] { ActionPrintExecute(); }))
        return;
    // Only the truck's own weigh-in is completed: a list that still shows another truck's
    // completes nothing.
    switch (VisitSave::Of(FOperation, OwnWeighIn(), VisitSave::TruckUsesStoredTare(FDMUnattended->QueryTruck))) {
    case VisitSave::Kind::WeighIn:
        FinishWeighIn();
        break;
    case VisitSave::Kind::CompleteWeighIn:
        FinishWeighOut();
        break;
    case VisitSave::Kind::OnePass:
        FinishOnePass();
        break;
    }
}

int TFrameUnattendedTouch2::FinishWeighIn()
{
    const int weight = FDMScale->GetWeight();
    const bool manual = FDMScale->IsManualWeight();
    // A truck identified by its card that uses its stored data takes its own order and item.
    const bool fromTruck = !FCardNumber.isEmpty() && currentInteger(FDMUnattended->QueryTruck, "use_stored_tare") > 0;
    return finishPath(QStringLiteral("FinishWeighIn()"), 1, [this, weight, manual, fromTruck](QString &tableName) {
        return FDMUnattended->AddInboundTicket(tableName, weight, manual, fromTruck);
    });
}

int TFrameUnattendedTouch2::FinishWeighOut()
{
    const int weight = FDMScale->GetWeight();
    const bool manual = FDMScale->IsManualWeight();
    // The weigh-in chosen now is the one completed, whatever the list shows by the time it is written.
    const int chosen = currentInteger(FDMUnattended->QueryTicketInbound, "serial_number");
    return finishPath(QStringLiteral("FinishWeighOut()"), 2, [this, weight, manual, chosen](QString &tableName) {
        return FDMUnattended->CompleteInboundTicket(tableName, weight, manual, chosen);
    });
}

int TFrameUnattendedTouch2::FinishOnePass()
{
    const int weight = FDMScale->GetWeight();
    const bool manual = FDMScale->IsManualWeight();
    if (ScaleHasWeight() && RefuseGrossBelowTare(QStringLiteral("FinishOnePass()"), weight, FDMUnattended->OnePassTotalTare()))
        return 0;
    return finishPath(QStringLiteral("FinishOnePass()"), 2, [this, weight, manual](QString &tableName) {
        return FDMUnattended->AddCompleteTicket(tableName, weight, manual);
    });
}

int TFrameUnattendedTouch2::finishPath(const QString &routine, int operation, const TicketWrite &write)
{
    QString tableName;
    FSavePath = routine;
    const int serial = RunSavePath(routine, operation, write, tableName);
    FSavePath.clear();
    KeepLastTicket(serial, tableName);
    ActionReprint->setEnabled(true);
    return FLastSerialNumber;
}

void TFrameUnattendedTouch2::showPrintMessage(QWidget *message)
{
    TPrintPage::ShowOnly(message, {dxLayoutGroupPrintSelections, dxLayoutGroupPrintPrinted, dxLayoutGroupPrintWeighedIn, dxLayoutGroupPrintFailed});
    KeepRoomForPrintPage();
}

void TFrameUnattendedTouch2::showPrintNotice(const QString &text)
{
    dxLayoutGroupPrintFailed->setMarkup(text);
    showPrintMessage(dxLayoutGroupPrintFailed);
    dxLayoutGroupPrintSelections->show();
    // The notice says what to do now: the page's own instruction gives way to it.
    if (auto *instruction = findChild<Ui::MarkupLabel *>(QStringLiteral("dxLayoutLabeledItemPrintInstructions")))
        instruction->hide();
    KeepRoomForPrintPage();
    dxWizardControl1->setInfoPanelCaption(panelText(text));
}

void TFrameUnattendedTouch2::KeepRoomForPrintPage()
{
    // The page keeps the room of what it shows now, measured once its layout has taken it in.
    FPrintPageLayout->activate();
    KeepRoomForShownPage(dxWizardControl1);
}

void TFrameUnattendedTouch2::ShowSaveCompleted(int operation)
{
    // The row is done with: a card read on this page starts a weighing of its own.
    ForgetStoredTicket();
    QWidget *message = operation == 1 ? dxLayoutGroupPrintWeighedIn : dxLayoutGroupPrintPrinted;
    // The driver reads what became of the print, not that it printed whatever happened.
    if (auto *printed = qobject_cast<Ui::MarkupLabel *>(dxLayoutGroupPrintPrinted); printed && operation != 1)
        printed->setMarkup(LastPrintOutcome().kind() == PrintOutcome::Kind::Printed ? FTexts.printComplete : PrintOutcomeText());
    showPrintMessage(message);
    dxWizardControl1->setInfoPanelCaption(panelText(qobject_cast<Ui::MarkupLabel *>(message)->markup()));
    TimerClearTicketPrinted->start();
}

void TFrameUnattendedTouch2::ShowSaveFailed(bool stored)
{
    FDMUnattended->TicketAddedAction = nullptr;
    const QString text = stored                                    ? FTexts.notPrinted
                         : FDMUnattended->LastWriteLostConnection() ? OutageNotStoredText()
                         : FDMUnattended->LastWriteFoundCompleted() ? FTexts.alreadyCompleted
                                                                    : FTexts.notStored;
    showPrintNotice(text);
}

void TFrameUnattendedTouch2::ShowNoScaleWeight()
{
    ShowWeighingNotice(FTexts.noScaleWeight);
}

void TFrameUnattendedTouch2::ShowWeighingNotice(const QString &text)
{
    FDMUnattended->TicketAddedAction = nullptr;
    showPrintNotice(text);
}

bool TFrameUnattendedTouch2::CheckOverload()
{
    if (FAllowedWeight == 0 || FOverloadWeight < 1)
        return true;
    QString message = QStringLiteral("Truck ID [") + currentText(FDMUnattended->QueryTruck, "truck_id") + QStringLiteral("] is overloaded by ")
                      + QString::asprintf("%i", FOverloadWeight)
                      + (FDMScale->GetMeasurementSystem() == 1 ? QStringLiteral(" lb.\n\n") : QStringLiteral(" kg.\n\n"));
    int result = Ui::mrNo;
    if (FAllowOverloads) {
        message += QStringLiteral("Are you sure you want to print?\n");
        result = AskDriver(message, Ui::MsgDlgType::Warning, Ui::mbYes | Ui::mbNo, Ui::mbYes);
    } else {
        message += QStringLiteral("This Truck cannot weigh out overloaded.\n");
        AskDriver(message, Ui::MsgDlgType::Error, Ui::mbOK);
    }
    Sys::PlaySystemSound(QStringLiteral("SystemExclamation"));
    return result != Ui::mrNo;
}

void TFrameUnattendedTouch2::ActionTareExecute()
{
    const QString question = QStringLiteral("Are you sure you want to update the Tare weight of Truck [B]%1[/B]?")
                                 .arg(currentText(FDMUnattended->QueryTruck, "truck_id"));
    if (AskDriver(question, Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo, Ui::mbNo) != Ui::mrYes)
        return;
    FOperation = 4;
    FOperationStarted = true;
    const QString truckId = currentText(FDMUnattended->QueryTruck, "truck_id");
    try {
        // A tare typed in by hand says so on the truck, and on the tickets that copy it.
        StoreScaleWeightAsTare(truckId);
        dxWizardControl1->setPageVisible(PageTareUpdated, true);
        dxWizardControl1->setActivePageIndex(PageTareUpdated);
        TimerClearTareUpdated->start();
    } catch (const std::exception &error) {
        // The driver is shown nothing; the office finds why in the log.
        Log(QStringLiteral("UpdateTruckTare()"), truckId, QString::fromUtf8(error.what()).left(255));
    }
}

